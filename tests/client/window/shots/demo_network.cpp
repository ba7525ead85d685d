#include "tests/client/window/shots/demo_network.h"

#include <algorithm>

#include "model/settings/system_setup.h"
#include "model/traits/card_module_names.h"

namespace silta::shots {
namespace {

// A 16AES, an 8AES/8LineOut and an 8LineOut card, in that order over the first ports.
constexpr std::array<uint8_t, 3> kCards{3, 6, 16};

}  // namespace

bool BuildDemoNetwork(CSiltaDocTqs& document) {
    CSiltaNetwork& network = document.network;
    CSiltaNetworkLock lock(network);
    network.DeleteDevices();
    network.name = u"Demo hall";
    for (const DemoDevice& demo : kDemoDevices) {
        if (!network.SetDevice(demo.type, demo.slot)) return false;
        CSiltaDevice& device = *network.GetDevice(demo.slot);
        device.SetName(demo.name);
        const int ports = std::min<int>(device.GetPortCount(), int(kCards.size()));
        for (int p = 0; p < ports; ++p) device.SetPortModule(p, {kCards[size_t(p)], DefaultPortLayout(kCards[size_t(p)])});
    }
    // Every device puts its inputs on the ring and routes from every other, as the
    // configuration dialog leaves a new network.
    for (const DemoDevice& from : kDemoDevices) {
        SetAudioInputMapEntry(network.globalSetup, from.slot, 64);
        for (const DemoDevice& to : kDemoDevices) network.SetMatrixVisible(to.slot, from.slot);
    }
    network.ApplyAudioInputMap();
    document.deviceColors[kColouredSlot] = {.textColor = 0x00FFFFFF, .backgroundColor = 0x00803010, .isDefault = 0};
    return true;
}

}  // namespace silta::shots
