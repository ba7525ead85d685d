// A device-mode Paste copies the source's emulation-mode setup into the settings copy: the
// Write after it asks the server to write that setup too (request 9's trailing byte), once.
// A Write without a Paste, and a network-mode Paste, never send it: a read does not carry the
// device's own setup, so the copy holds none worth writing.

#include <gtest/gtest.h>

#include <memory>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;

constexpr uint8_t kPeSourceSlot = 1;  // "2": the GHG75E offers only "1" and "2"

CSiltaLocalSettings PeRecord(DeviceTypeCode type) {
    CSiltaLocalSettings r(type);
    r.id = 0;
    r.clockSource = 1;
    r.masterPriority = 1;
    r.globalSetup.system.systemEthernet = 0;
    r.globalSetup.system.audioChannels = 16;
    AllocateSystemSetupChannels(r.globalSetup.system);
    r.globalSetup.inputMap.entries.fill(8);
    return r;
}

// A setup no default matches: pairs, a console channel group, a connection, an offset.
CSiltaEmulationModeSetup PeSourceSetup() {
    CSiltaEmulationModeSetup e;
    for (size_t i = 0; i < e.map.size(); ++i) e.map[i] = {uint8_t(i), uint8_t(i % 8)};
    e.channelGroup = 2;
    e.brand = 2;
    e.connection = 5;
    e.gainOffset = -4;
    e.managePad = 0;
    return e;
}

struct PeEditor {
    explicit PeEditor(DeviceTypeCode type, LsMode mode) : model(MakeEditorModel(OnlineEditorKind(type, mode))) {
        const CSiltaLocalSettings r = PeRecord(type);
        {
            CSiltaNetworkLock lock(configuration);
            configuration.globalSetup = r.globalSetup;
            EXPECT_TRUE(configuration.SetDevice(type, mode == LsMode::kNetwork ? r.id : kPeSourceSlot));
            CSiltaLocalSettings& source = *configuration.GetDevice(mode == LsMode::kNetwork ? r.id : kPeSourceSlot);
            source.emulation = PeSourceSetup();
        }
        host.chosen = kPeSourceSlot;
        model->Open(host, {r, mode, &configuration, std::nullopt});
    }
    CSiltaNetwork configuration;
    CGenZ4rHost host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model;
};

// The types whose editors copy the setup at a device-mode Paste, one or two per family.
const DeviceTypeCode kPeTypes[] = {5, 6, 7, 9, 15, 17, 61, 62, 103, 113, 118, 119};

TEST(LsPasteEmulation, TheWriteAfterADevicePasteSendsTheSetupOnce) {
    for (DeviceTypeCode type : kPeTypes) {
        SCOPED_TRACE(int(type));
        PeEditor e(type, LsMode::kDevice);
        ASSERT_TRUE(e.model);
        ASSERT_TRUE(e.model->Write());
        EXPECT_FALSE(e.host.sentEmulation) << "a Write without a Paste";
        ASSERT_TRUE(e.model->pasteButton.enabled);
        e.model->Paste();
        ASSERT_TRUE(e.model->changed());
        ASSERT_TRUE(e.model->Write());
        EXPECT_TRUE(e.host.sentEmulation);
        EXPECT_EQ(e.host.written->emulation, PeSourceSetup());
        ASSERT_TRUE(e.model->Write());
        EXPECT_FALSE(e.host.sentEmulation) << "a second Write";
    }
}

TEST(LsPasteEmulation, ANetworkPasteNeverSendsIt) {
    for (DeviceTypeCode type : kPeTypes) {
        SCOPED_TRACE(int(type));
        PeEditor e(type, LsMode::kNetwork);
        ASSERT_TRUE(e.model);
        if (!e.model->pasteButton.enabled) continue;
        e.model->Paste();
        ASSERT_TRUE(e.model->Write());
        EXPECT_FALSE(e.host.sentEmulation);
    }
}

}  // namespace
}  // namespace silta
