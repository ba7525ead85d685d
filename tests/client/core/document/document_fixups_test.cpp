// The fix-ups after opening: conflicting global settings and missing Ethernet addresses.

#include <gtest/gtest.h>

#include "client/core/document/document_tqs.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/ethernet_auto_address.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/support/text.h"

namespace silta {
namespace {

constexpr DeviceTypeCode kFxType = 32;         // Ethernet link family
constexpr DeviceTypeCode kSatelliteType = 12;  // analog satellite link family
constexpr DeviceTypeCode kTpType = 47;         // not FX

// Arrays hold one value for each of the two devices. The rate afterwards is a single value because
// both devices end up equal, while the Ethernet flags may still differ when nothing is fixed.
struct SetupCase {
    const char* what;
    DeviceTypeCode type;
    uint8_t rates[2];
    uint8_t ethernet[2];
    std::u16string message;  // empty: nothing fixed
    uint8_t rate;                 // afterwards, in both devices
    uint8_t ethernetAfter[2];
};

TEST(DocumentFixUps, ConflictingGlobalSettingsAreResetWithOneMessage) {
    const std::u16string_view rateLine = u"\n     - conflicting sample rate settings, default value of 48 kHz was forced";
    const std::u16string_view ethernetLine = u"\n     - confilicting Ethernet transport settings, the flag was dropped";
    const std::u16string one = u"The following inconsistency in global settings was fixed when loading configuration:";
    const std::u16string two = u"The following inconsistencies in global settings were fixed when loading configuration:";
    // A single fix uses the singular heading and ends with a full stop, while two fixes use the
    // plural one and are joined by a semicolon. Rates 2 and 4 both become 1, which neither device
    // had, so the result is a fixed default and not the first device's value. Differing Ethernet
    // flags both drop to 0, except among satellite types, where they are left alone.
    const SetupCase cases[] = {
        {"rates 0 and 3", kFxType, {0, 3}, {1, 1}, one + std::u16string(rateLine) + u".", 1, {1, 1}},
        {"Ethernet differs", kFxType, {3, 3}, {1, 0}, one + std::u16string(ethernetLine) + u".", 3, {0, 0}},
        {"both", kFxType, {2, 4}, {0, 1}, two + std::u16string(rateLine) + u";" + std::u16string(ethernetLine) + u".", 1, {0, 0}},
        {"Ethernet differs among satellites", kSatelliteType, {3, 3}, {1, 0}, u"", 3, {1, 0}},
        {"consistent", kFxType, {5, 5}, {1, 1}, u"", 5, {1, 1}},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingDocumentHost host;
        CSiltaDocTqs doc(host);
        // As a script leaves it: the network's setup is the first device's.
        doc.network.globalSetup.system.sampleRate = c.rates[0];
        doc.network.globalSetup.system.systemEthernet = c.ethernet[0];
        for (uint8_t i = 0; i < 2; ++i) {
            // The devices go into slots 4 and 7, so the fix-up has to pass over empty slots before
            // and between them.
            ASSERT_TRUE(doc.network.SetDevice(c.type, uint8_t(4 + 3 * i)));
            CSiltaSystemSetup& s = doc.network.GetDevice(4 + 3 * i)->globalSetup.system;
            s.sampleRate = c.rates[i];
            s.systemEthernet = c.ethernet[i];
        }
        doc.FixUpGlobalSettings();
        if (c.message.empty()) {
            EXPECT_TRUE(host.messages.empty());
            // The document counts as modified only when something was fixed, which is also when a
            // message appears.
            EXPECT_FALSE(host.modified);
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.message) << test::Narrow(host.messages[0].text);
            EXPECT_EQ(host.messages[0].icon, DocumentMessageIcon::kInformation);
            EXPECT_TRUE(host.modified);
        }
        for (int i = 0; i < 2; ++i) {
            const CSiltaSystemSetup& s = doc.network.GetDevice(4 + 3 * i)->globalSetup.system;
            EXPECT_EQ(s.sampleRate, c.rate) << i;
            EXPECT_EQ(s.systemEthernet, c.ethernetAfter[i]) << i;
        }
    }
}

// With no device there is nothing to compare or fill in, so both fix-ups must finish without a
// message or a change.
TEST(DocumentFixUps, EmptyNetworkNeedsNoFixUp) {
    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    doc.FixUpGlobalSettings();
    doc.FixUpEthernetAddresses();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(host.modified);
}

// A parent of 255 means none. Mode 0 is automatic 24x24, 1 is automatic 24x8 and 2 is manual. The
// last field holds bytes 4 and 5 of the MAC address, and a zero in byte 5 is what the automatic
// cases here treat as missing.
struct AddressCase {
    const char* what;
    DeviceTypeCode type;
    uint8_t parent;
    uint8_t mode;
    uint8_t mac45[2];  // before
};

TEST(DocumentFixUps, DevicesWithoutAddressesGetThemByTheirEthernetMode) {
    constexpr uint8_t kSlot = 5;
    const AddressCase cases[] = {
        {"manual under a parent", kTpType, 2, 2, {0, 0}},
        {"manual FX under a parent", kFxType, 2, 2, {0, 0}},
        {"manual without parent", kTpType, 255, 2, {0, 0}},
        {"auto 24x24", kTpType, 2, 0, {0, 0}},
        {"auto 24x8", kFxType, 255, 1, {0, 0}},
        {"address already set", kTpType, 2, 0, {0, 9}},
        {"unknown mode", kTpType, 2, 3, {0, 0}},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingDocumentHost host;
        CSiltaDocTqs doc(host);
        ASSERT_TRUE(doc.network.SetDevice(c.type, kSlot));
        // Refers to the device inside the document, so after the fix-up it shows the new values.
        CSiltaDevice& d = *doc.network.GetDevice(kSlot);
        d.parentId = c.parent;
        d.ethernetSetup.mode = c.mode;
        d.ethernetSetup.mac[4] = c.mac45[0];
        d.ethernetSetup.mac[5] = c.mac45[1];
        // Copied before the fix-up, so a case that must change nothing, such as the set address or
        // the unknown mode 3, is compared with its starting state.
        CSiltaEthernetSetup expected = d.ethernetSetup;
        // With bytes 0 and 9 the address is already set, so the expected value stays as copied.
        if (c.mac45[1] == 0 && c.mode == 0)
            FillAutoEthernetAddress24x24(kSlot, c.type, c.parent, &expected.address, &expected.mask, &expected.mac);
        if (c.mac45[1] == 0 && c.mode == 1)
            FillAutoEthernetAddress24x8(kSlot, c.type, c.parent, &expected.address, &expected.mask, &expected.mac);
        doc.FixUpEthernetAddresses();
        if (c.mode == 2) {
            // Slot 5 gives 6 and 0 when the device stands alone. An FX type does so even under a
            // parent, so the case under slot 2 also gets 6 and 0, while the non-FX type there gets
            // 3 and 6.
            const bool standsAlone = IsFxTypeOrGeneric(c.type) || c.parent == 255;
            expected.mac[4] = standsAlone ? kSlot + 1 : c.parent + 1;
            expected.mac[5] = standsAlone ? 0 : kSlot + 1;
        }
        // Compares the whole setup, so a change to the address, the mask or the other MAC bytes
        // would fail too.
        EXPECT_EQ(d.ethernetSetup, expected);
        // Filling in addresses does not mark the document modified, unlike the reset of global
        // settings.
        EXPECT_FALSE(host.modified);
    }
    // The worked example: a non-FX device in slot 5 under slot 2 gets 3 and 6.
    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    ASSERT_TRUE(doc.network.SetDevice(kTpType, kSlot));
    CSiltaDevice& d = *doc.network.GetDevice(kSlot);
    d.parentId = 2;
    d.ethernetSetup.mode = 2;
    d.ethernetSetup.mac[4] = d.ethernetSetup.mac[5] = 0;
    doc.FixUpEthernetAddresses();
    // Plain numbers here check the result without the expression that the loop uses to work out
    // its expected bytes.
    EXPECT_EQ(d.ethernetSetup.mac[4], 3);
    EXPECT_EQ(d.ethernetSetup.mac[5], 6);
}

}  // namespace
}  // namespace silta
