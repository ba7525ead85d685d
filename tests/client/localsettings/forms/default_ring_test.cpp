// The ring the product runs on by default, every device of it: the device's local settings
// fit the ring, so its editor opens on the running ring (network mode, the ring's network as
// the configuration) with no repair line and nothing changed, and a Close asks nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/settings/system_setup.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/text.h"
#include "tests/support_ring/ring_script.h"

// SILTA_SIM_RINGS_DIR
#include "silta_sim_rings.h"

namespace silta::test {
namespace {

TEST(DefaultRing, EveryDeviceOfTheDefaultRingOpensWithNothingRepaired) {
    sim::SimRingDescription description;
    std::string error;
    const std::filesystem::path file = std::filesystem::path(SILTA_SIM_RINGS_DIR) / "three_devices.ring";
    ASSERT_TRUE(sim::LoadRingFile(file.string(), description, error)) << error;
    CSiltaNetwork network;
    ASSERT_TRUE(ReadRingNetwork(description, network, error)) << error;
    int devices = 0;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaDevice* device = network.GetDevice(slot);
        if (device == nullptr) continue;
        SCOPED_TRACE("ID " + std::to_string(slot + 1));
        ++devices;
        const CSiltaSystemSetup& system = network.globalSetup.system;
        EXPECT_TRUE(IsVideoChannelAllowed(system, device->videoA)) << int(device->videoA);
        EXPECT_TRUE(IsVideoChannelAllowed(system, device->videoB)) << int(device->videoB);
        ScriptedLsHost host;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m =
            MakeEditorModel(OnlineEditorKind(device->typeCode, LsMode::kNetwork));
        m->Open(host, {device->Settings(), LsMode::kNetwork, &network, std::nullopt});
        EXPECT_EQ(Narrow(m->repairText()), "");
        EXPECT_FALSE(m->changed());
    }
    EXPECT_EQ(devices, 3);
}

}  // namespace
}  // namespace silta::test
