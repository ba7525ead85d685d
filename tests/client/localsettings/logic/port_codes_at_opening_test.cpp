// A card port code the rows cannot show as read: an editable row (device mode) shows the
// layout the kind's rules choose, names it in the repair note and counts as changed, so the
// write that sends it is no surprise; a locked row whose code a network write still carries
// (the KW8MR-FX's Tova rows with its MADI Cat 2 rows) shows and sends the code as read.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;

struct PortCodesCase {
    const char* name;
    DeviceTypeCode type;
    std::vector<CSiltaModuleCode> read;       // module codes 0.. as the device holds them
    std::u16string line;                      // the repair note's line, empty for none
    std::vector<CSiltaModuleCode> written;    // what an untouched Write sends
};

const PortCodesCase kPortCodesCases[] = {
    {"generic KW57",
     5,
     {{13, 0}, {1, 5}, {7, 2}, {0, 2}},
     u"Unavailable I/O configuration found (Port A: 16 In, using \"16 Out\"; Port B: 8 In Reverse, using "
     u"\"16 In\"; Port C: 8/8 Standard, using \"16 In\").",
     {{13, 1}, {1, 0}, {7, 0}, {0, 2}}},
    {"Z4R-FX",
     33,
     {{7, 0}, {0, 2}, {7, 2}, {13, 6}},
     u"Unavailable I/O configuration found (TP - ID 3: 8/8 Standard, using \"16 In\"; TP - ID 4: 8 Out "
     u"Standard, using \"16 Out\").",
     {{7, 0}, {0, 2}, {7, 0}, {13, 1}}},
    {"KW8MR-FX",
     61,
     {{13, 0}, {16, 6}, {254, 2}},
     u"Unavailable I/O configuration found (TP - ID 2: 16 In, using \"16 Out\"; TP - ID 3: 8 Out Standard, "
     u"using \"8 Out Reverse\").",
     {{13, 1}, {16, 7}, {254, 2}}},
};

// Every other port "Disabled"; a ring and ID with room for all of them.
CSiltaLocalSettings PortCodesRecord(const PortCodesCase& c) {
    CSiltaLocalSettings r = gen_z4r_test::GenZ4rRecord(c.type, 2);
    r.globalSetup.inputMap.entries.fill(8);
    r.modules.fill({254, 2});
    for (size_t p = 0; p < c.read.size(); ++p) r.modules[p] = c.read[p];
    return r;
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> OpenPortCodes(CGenZ4rHost& host, const CSiltaLocalSettings& r,
                                                              LsMode mode) {
    std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(OnlineEditorKind(r.typeCode, mode));
    if (m) m->Open(host, {r, mode, nullptr, std::nullopt});
    return m;
}

TEST(LsPortCodesAtOpening, AnUnofferedLayoutIsNamedCountedAndWrittenAsShown) {
    for (const PortCodesCase& c : kPortCodesCases) {
        SCOPED_TRACE(c.name);
        CGenZ4rHost host;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m = OpenPortCodes(host, PortCodesRecord(c), LsMode::kDevice);
        ASSERT_TRUE(m);
        EXPECT_EQ(host.messages, std::vector<std::u16string>{c.line});
        EXPECT_TRUE(m->changed());
        host.messages.clear();
        ASSERT_TRUE(m->Write());
        ASSERT_TRUE(host.written);
        for (size_t p = 0; p < c.written.size(); ++p) EXPECT_EQ(host.written->modules[p], c.written[p]) << p;
    }
}

TEST(LsPortCodesAtOpening, AnOfferedLayoutOpensWithoutALine) {
    for (const PortCodesCase& c : kPortCodesCases) {
        SCOPED_TRACE(c.name);
        CGenZ4rHost host;
        CSiltaLocalSettings r = PortCodesRecord(c);
        for (size_t p = 0; p < c.written.size(); ++p) r.modules[p] = c.written[p];
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m = OpenPortCodes(host, r, LsMode::kDevice);
        ASSERT_TRUE(m);
        EXPECT_EQ(host.messages, std::vector<std::u16string>{});
        EXPECT_FALSE(m->changed());
    }
}

// The KW8MR-FX's network write carries its Tova rows with the MADI Cat 2 rows; the rows are
// locked, so they show the codes as read (kinds its list lacks too) and send them back so.
TEST(LsPortCodesAtOpening, LockedTovaRowsAWriteCarriesShowAndSendTheCodesAsRead) {
    const std::vector<CSiltaModuleCode> read = {{13, 0}, {16, 6}, {1, 3}, {2, 4}, {254, 2}, {0, 2}, {17, 9}};
    for (DeviceTypeCode type : {DeviceTypeCode(61), DeviceTypeCode(62)}) {
        SCOPED_TRACE(int(type));
        CSiltaLocalSettings r = gen_z4r_test::GenZ4rRecord(type, 2);
        std::copy(read.begin(), read.end(), r.modules.begin());
        CGenZ4rHost host;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m = OpenPortCodes(host, r, LsMode::kNetwork);
        ASSERT_TRUE(m);
        EXPECT_EQ(host.messages, std::vector<std::u16string>{});
        EXPECT_FALSE(m->changed());
        for (size_t p = 0; p < read.size(); ++p) {
            const CLsList* kind = m->List(kLsIdPortKinds[p]);
            const CLsList* layout = m->List(kLsIdPortLayouts[p]);
            ASSERT_TRUE(kind && layout);
            EXPECT_FALSE(kind->enabled || layout->enabled) << p;
            EXPECT_EQ(kind->SelectedData(), read[p].kind) << p;
            EXPECT_EQ(layout->SelectedData(), read[p].layout) << p;
        }
        ASSERT_TRUE(m->Write());
        ASSERT_TRUE(host.written);
        for (size_t p = 0; p < read.size(); ++p) EXPECT_EQ(host.written->modules[p], read[p]) << p;
    }
}

}  // namespace
}  // namespace silta
