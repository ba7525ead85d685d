// A value an editor must change at opening is named in the repair box, and the editor counts
// as changed, also where no control shows the value: an untouched Write then sends the change.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;

struct NamedRepairCase {
    const char* name;
    DeviceTypeCode type;
    LsMode mode;
    std::function<void(CSiltaLocalSettings&)> set;
    std::u16string named;  // the words the line names the value with
    std::function<uint8_t(const CSiltaLocalSettings&)> value;
    uint8_t written;
};

// Audio takes the whole 1 Gb ring: no room for System Ethernet.
void NamedFullRing(CSiltaLocalSettings& r) {
    r.globalSetup.system.systemEthernet = 1;
    r.globalSetup.system.audioChannels = 64;
}
uint8_t NamedSystemEthernet(const CSiltaLocalSettings& r) { return r.globalSetup.system.systemEthernet; }

// A Z4R whose AES port A holds the model's own module: port B and master priority are locked.
void NamedZ4rPortAOwnKind(CSiltaLocalSettings& r) {
    r.modules[1] = {GetModuleKindOfType(r.typeCode), 1};
    r.masterPriority = 1;
}
uint8_t NamedMasterPriority(const CSiltaLocalSettings& r) { return r.masterPriority; }

TEST(LsNamedRepairs, AValueTheEditorMustChangeIsNamedAndCountsAsChanged) {
    const NamedRepairCase cases[] = {
        // The split leaves no room; the Z4 base models and the Z4R show no box for it.
        {"Z4 base type 10", 10, LsMode::kDevice, NamedFullRing, u"System Ethernet", NamedSystemEthernet, 0},
        {"Z4 base type 11", 11, LsMode::kDevice, NamedFullRing, u"System Ethernet", NamedSystemEthernet, 0},
        {"Z4 base type 14", 14, LsMode::kDevice, NamedFullRing, u"System Ethernet", NamedSystemEthernet, 0},
        {"Z4R type 19", 19, LsMode::kDevice, NamedFullRing, u"System Ethernet", NamedSystemEthernet, 0},
        {"KW8ME (a box shows it)", 9, LsMode::kDevice, NamedFullRing, u"System Ethernet", NamedSystemEthernet, 0},
        {"Z4R port A, device mode", 18, LsMode::kDevice, NamedZ4rPortAOwnKind, u"master priority",
         NamedMasterPriority, 0},
        // A network write takes the hidden box as the device holds it: no line, no change.
        {"Z4R port A, network mode", 21, LsMode::kNetwork, NamedZ4rPortAOwnKind, u"", NamedMasterPriority, 1},
    };
    for (const NamedRepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaLocalSettings r = gen_z4r_test::GenZ4rRecord(c.type, 2);
        r.globalSetup.inputMap.entries.fill(8);
        c.set(r);
        CGenZ4rHost host;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(OnlineEditorKind(c.type, c.mode));
        m->Open(host, {r, c.mode, nullptr, std::nullopt});
        if (c.named.empty()) {
            EXPECT_EQ(m->repairText(), u"");
            EXPECT_FALSE(m->changed());
        } else {
            EXPECT_NE(m->repairText().find(c.named), std::u16string::npos)
                << std::string(m->repairText().begin(), m->repairText().end());
            EXPECT_TRUE(m->changed());
        }
        ASSERT_TRUE(m->Write());
        ASSERT_TRUE(host.written);
        EXPECT_EQ(c.value(*host.written), c.written);
    }
}

}  // namespace
}  // namespace silta
