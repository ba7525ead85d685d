// The NetworkBlock (a whole network) and the NetworkUpdateBlock (the server's update).

#include "model/device/network_online_flag.h"
#include "model/network/network.h"
#include "model/settings/settings_wire.h"

namespace silta {

namespace {

// Restores the process-wide online flag unless the read it guards succeeded.
class OnlineFlagRestore {
public:
    // Takes the flag's value at construction, so the guard must be created before the new flag is
    // set. Every early return then puts the old value back through the destructor.
    OnlineFlagRestore() : saved_(GetNetworkOnlineFlag()) {}
    ~OnlineFlagRestore() {
        if (!kept_) SetNetworkOnlineFlag(saved_);
    }
    OnlineFlagRestore(const OnlineFlagRestore&) = delete;
    OnlineFlagRestore& operator=(const OnlineFlagRestore&) = delete;
    void Keep() { kept_ = true; }

private:
    uint8_t saved_;
    bool kept_ = false;
};

}  // namespace

// The field order must match ReadNetworkBlock exactly. The device count goes ahead of the devices,
// and the reader loops by it, so it has to equal the number of occupied slots written below.
bool CSiltaNetwork::WriteNetworkBlock(CSiltaDataBuffer& b) const {
    if (!b.WriteString(name) || !b.WriteByte(online) || !b.WriteByte(pcDeviceId) ||
        !WriteSystemSetup(b, globalSetup.system) || !WriteAudioInputMap(b, globalSetup.inputMap) ||
        !b.WriteDword(deviceCount_)) {
        return false;
    }
    for (const auto& device : devices_) {
        if (device && !device->WriteDevice(b)) return false;
    }
    return true;
}

// The header comes first because its type and ID decide which device is created in which slot.
// Only then can the name, the settings and the channels be applied to it.
bool CSiltaNetwork::ReadNetworkBlockDevice(CSiltaDataBuffer& b,
                                           std::array<std::unique_ptr<CSiltaDevice>, kSlotCount>& donors) {
    std::u16string deviceName;
    CSiltaLocalSettings settings;
    if (!CSiltaDevice::ReadDeviceHeader(b, deviceName, settings)) return false;
    // An ID or a type that cannot be placed fails the whole block.
    if (!SetDevice(settings.typeCode, settings.id)) return false;
    // The ID comes from the buffer and serves as an index only after SetDevice has accepted it.
    CSiltaDevice& device = *devices_[settings.id];
    device.SetName(deviceName);
    device.ApplyLocalSettings(settings);
    CSiltaDevice* donor = donors[settings.id].get();
    // A donor is offered only when the same slot held a device of the same type; otherwise the
    // device reads its channels without one.
    return device.ReadDeviceChannels(b, donor && donor->typeCode == device.typeCode ? donor : nullptr);
}

// Everything is read into a scratch network and swapped in at the end, so a malformed block leaves
// the name, setup and devices of this network as they were.
bool CSiltaNetwork::ReadNetworkBlock(CSiltaDataBuffer& b) {
    CSiltaNetwork scratch;
    // The block carries neither of these two values, so scratch takes them from this network
    // before any device is read.
    scratch.levelWindow = levelWindow;
    scratch.interfaceKind = interfaceKind;
    uint32_t count = 0;
    if (!b.ReadString(scratch.name) || !b.ReadByte(scratch.online) || !b.ReadByte(scratch.pcDeviceId) ||
        !ReadSystemSetup(b, scratch.globalSetup.system) || !ReadAudioInputMap(b, scratch.globalSetup.inputMap) ||
        !b.ReadDword(count) || count > uint32_t(kSlotCount)) {
        return false;
    }
    // The devices read below take their level windows from the flag.
    OnlineFlagRestore restore;
    SetNetworkOnlineFlag(scratch.online);
    for (uint32_t i = 0; i < count; ++i) {
        // Each entry must take a slot of its own: a repeated ID is a malformed block.
        if (!scratch.ReadNetworkBlockDevice(b, retired_) || scratch.GetDeviceCount() != i + 1) return false;
    }
    // Nothing after this point returns false, so the new flag may stay and agrees with the content
    // swapped in.
    restore.Keep();
    SwapContent(scratch);
    // The replaced devices lend their storage to the next read; the donors go now.
    retired_ = std::move(scratch.devices_);
    return true;
}

// The leading byte tells the reader which form follows. Name and global setup are sent only after
// a structure change, while the device states follow in both forms.
bool CSiltaNetwork::WriteUpdateBlock(CSiltaDataBuffer& b) const {
    const bool replaced = structureChanged != 0;
    if (!b.WriteByte(structureChanged ? 1 : 0) || !b.WriteByte(online) || !b.WriteByte(pcDeviceId) ||
        !b.WriteByte(interfaceKind)) {
        return false;
    }
    if (replaced && !(b.WriteString(name) && WriteSystemSetupAndInputMap(b, globalSetup))) return false;
    if (!b.WriteDword(deviceCount_)) return false;
    for (const auto& device : devices_) {
        if (device && !device->WriteDeviceState(b, replaced)) return false;
    }
    return true;
}

// Reads what follows the leading byte, which ReadUpdate has already consumed. It writes straight
// into the object it is called on, so a full replacement calls it on a scratch network.
bool CSiltaNetwork::ReadUpdateBody(CSiltaDataBuffer& b, bool replaced, uint8_t* changedOut,
                                   std::array<std::unique_ptr<CSiltaDevice>, kSlotCount>* donors) {
    uint32_t count = 0;
    if (!b.ReadByte(online) || !b.ReadByte(pcDeviceId) || !b.ReadByte(interfaceKind)) return false;
    // Set ahead of the device loop, because devices take their level windows from the flag while
    // they are read.
    SetNetworkOnlineFlag(online);
    if (replaced && !(b.ReadString(name) && ReadSystemSetupAndInputMap(b, globalSetup))) return false;
    if (!b.ReadDword(count) || count > uint32_t(kSlotCount)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t tag = 0;
        uint8_t id = kNone;
        uint8_t type = kNoDeviceType;
        if (!b.ReadByte(tag) || tag != kDeviceTag || !b.ReadByte(id) || !b.ReadByte(type)) return false;
        if (!SetDevice(type, id)) return false;
        CSiltaDevice& device = *devices_[id];
        CSiltaDevice* donor = donors ? (*donors)[id].get() : nullptr;
        if (!device.ReadDevice(b, donor && donor->typeCode == device.typeCode ? donor : nullptr)) return false;
        // Gathers over all devices: one device that reread its settings is enough to set the
        // caller's flag.
        if (changedOut) *changedOut |= device.settingsReread;
    }
    return true;
}

bool CSiltaNetwork::ReadUpdate(CSiltaDataBuffer& b, uint8_t* changedOut) {
    uint8_t replaced = 0;
    if (!b.ReadByte(replaced)) return false;
    // Zero means a refresh in place; any other value is read as a full replacement.
    if (!replaced) {
        // Devices not named stay; those named are refreshed where they are.
        structureChanged = 0;
        return ReadUpdateBody(b, false, changedOut);
    }
    CSiltaNetwork scratch;
    scratch.levelWindow = levelWindow;
    // Starts at 1 and is only ORed into, so a replacement always reports a change, even if no
    // device reread its settings.
    uint8_t changed = 1;
    OnlineFlagRestore restore;
    if (!scratch.ReadUpdateBody(b, true, &changed, &retired_)) return false;
    restore.Keep();
    SwapContent(scratch);
    retired_ = std::move(scratch.devices_);
    structureChanged = 1;
    if (changedOut) *changedOut |= changed;
    return true;
}

}  // namespace silta
