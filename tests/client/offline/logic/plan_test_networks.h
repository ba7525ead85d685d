#pragma once
// Networks the offline planner's tests open: an empty one at a chosen speed, rate and
// blocks, and a varied ring of 24 devices with names, input counts, streams and special
// mode setups.

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

#include "model/network/network.h"
#include "model/settings/settings_wire.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"
#include "tests/script/commands_test_support.h"

namespace silta::plantest {

inline std::unique_ptr<CSiltaNetwork> EmptyPlanNetwork(uint8_t fibre, uint8_t rate, uint8_t blocks) {
    auto network = std::make_unique<CSiltaNetwork>();
    CSiltaSystemSetup& s = network->globalSetup.system;
    s.fibreSpeed = fibre;
    s.sampleRate = rate;
    s.audioChannels = blocks;
    AllocateSystemSetupChannels(s);
    return network;
}

// Every family the planner treats apart, at 96 kHz and 2 Gb.
inline std::unique_ptr<CSiltaNetwork> VariedPlanNetwork() {
    auto network = EmptyPlanNetwork(1, 3, 120);
    network->name = u"Varied ring";
    constexpr std::array<DeviceTypeCode, 24> kTypes = {46, 61, 62, 39, 106, 119, 118, 103, 104, 68, 32, 63,
                                                       43, 70, 72, 114, 71, 64, 105, 40, 109, 117, 113, 65};
    for (int slot = 0; slot < 24; ++slot) {
        if (!network->SetDevice(kTypes[size_t(slot)], uint8_t(slot))) return nullptr;
        CSiltaDevice& device = *network->GetDevice(slot);
        if (slot % 3 != 2) device.SetName(u"Dev " + std::u16string(1, char16_t(u'A' + slot)));
        CSiltaLocalSettings settings = device.Settings();
        settings.masterPriority = slot % 2;
        settings.clockSource = slot % 2;
        for (auto& e : settings.madiStreams.entries) e = {uint8_t(slot % 2), uint8_t(slot % 4 == 0 ? 56 : 32)};
        for (auto& e : settings.madiCatStreams.entries) e = {uint8_t(slot % 3 == 0 ? 255 : 0), 48};
        settings.emulation.brand = uint8_t(slot % 5 == 0 ? 5 : 0);
        settings.emulation.channelGroup = uint8_t(slot % 5 == 0 ? slot / 5 : 255);
        settings.emulation.gainOffset = int8_t(slot % 7 - 3);
        settings.emulation.map[0] = {uint8_t(slot), uint8_t(slot % 8)};
        settings.ethernetSetup.mode = uint8_t(slot % 3);
        device.ApplyLocalSettings(settings);
    }
    for (int slot = 0; slot < 24; ++slot) SetAudioInputMapEntry(network->globalSetup, uint8_t(slot), uint32_t(slot % 4) * 8);
    network->ApplyAudioInputMap();
    return network;
}

// Runs `lines` (statements without their ";") on `network` as a macro does; false when one
// does not compile or fails.
inline bool RunLines(CSiltaNetwork& network, std::initializer_list<std::u16string> lines) {
    ScriptContext context;
    context.network = &network;
    for (const std::u16string& line : lines)
        if (test::ExecuteLine(context, line) != std::optional<bool>(true)) return false;
    return true;
}

// The line that sets the ring's system setup, as the script writer words it.
inline std::u16string SystemSetupLine(uint8_t fibre, uint8_t rate, int blocks, bool ethernet, bool digico) {
    const std::string count = std::to_string(blocks);
    return u"SetSystemSetup(" + std::u16string(fibre ? u"2 Gb, " : u"1 Gb, ") +
           std::u16string(GetSampleRateName(rate)) + u", " + std::u16string(count.begin(), count.end()) +
           (ethernet ? u", On" : u", Off") + (digico ? u", On)" : u", Off)");
}

inline std::u16string SetDeviceLine(int slot, DeviceTypeCode type) {
    const std::string id = std::to_string(slot + 1);
    return u"SetDevice(ID " + std::u16string(id.begin(), id.end()) + u", " + std::u16string(GetDeviceTypeName(type)) +
           u")";
}

// What the document holds: its script and every device's whole settings record (the system
// setup copy a script leaves a device is in no script line).
inline std::u16string HeldByDocument(const CSiltaNetwork& network) {
    std::u16string held;
    network.WriteScript(held);
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device) continue;
        CSiltaDataBuffer b;
        if (!WriteLocalSettings(b, device->Settings())) return u"unwritable";
        held += u"\n";
        for (uint8_t byte : b.Bytes()) held += char16_t(u'A' + byte);
    }
    return held;
}

}  // namespace silta::plantest
