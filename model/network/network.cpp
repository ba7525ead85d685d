/*
 * Keeps a network's devices in 24 slots, with a running count that has to change together with the
 * slots. Each device holds its own copy of the global setup, handed over when it is created, so a
 * later change to the network's system setup or input map reaches the present devices through the
 * two Apply calls.
 */
#include "model/network/network.h"

#include <utility>

#include "model/factory/device_factory.h"
#include "platform/process_kind.h"

namespace silta {

namespace {
constexpr DeviceTypeCode kFirstUnknownType = 120;

bool IsSlot(int slot) { return slot >= 0 && slot < CSiltaNetwork::kSlotCount; }
}  // namespace

CSiltaNetwork::CSiltaNetwork() {
    // Slot i starts out seeing the other slots but not itself: the mask of slot 0 has bit 0 clear.
    for (int i = 0; i < kSlotCount; ++i) matrixVisibility[size_t(i)] = ~(uint32_t(1) << i);
    InitSystemSetup(globalSetup.system);
}

CSiltaNetwork::~CSiltaNetwork() = default;

CSiltaDevice* CSiltaNetwork::GetDevice(int slot) { return IsSlot(slot) ? devices_[size_t(slot)].get() : nullptr; }

const CSiltaDevice* CSiltaNetwork::GetDevice(int slot) const {
    return IsSlot(slot) ? devices_[size_t(slot)].get() : nullptr;
}

CSiltaDevice* CSiltaNetwork::GetDeviceAt(uint32_t n) {
    return const_cast<CSiltaDevice*>(std::as_const(*this).GetDeviceAt(n));
}

const CSiltaDevice* CSiltaNetwork::GetDeviceAt(uint32_t n) const {
    if (n >= deviceCount_) return nullptr;
    // With slots 2 and 5 filled, n = 1 skips slot 2 and gives slot 5.
    for (const auto& device : devices_) {
        if (!device) continue;
        if (n == 0) return device.get();
        --n;
    }
    return nullptr;
}

bool CSiltaNetwork::SetDevice(DeviceTypeCode type, uint8_t id) {
    if (!IsSlot(id)) return false;
    auto& slot = devices_[id];
    // The same type keeps its device and settings. Otherwise the old one is dropped before the new
    // type is checked, so a refused type still costs the slot its device.
    if (slot && slot->typeCode == type) return true;
    if (slot) {
        slot.reset();
        --deviceCount_;
    }
    if (type >= kFirstUnknownType) return false;
    std::unique_ptr<CSiltaDevice> device = CreateDevice(type);
    if (!device) return false;
    device->SetDeviceId(id);
    if (!IsServerProcess()) device->SetLevelWindowAll(levelWindow);
    CopyGlobalSetup(device->globalSetup, globalSetup);
    slot = std::move(device);
    ++deviceCount_;
    return true;
}

void CSiltaNetwork::RemoveDevice(uint8_t id) {
    if (!IsSlot(id) || !devices_[id]) return;
    devices_[id].reset();
    --deviceCount_;
}

void CSiltaNetwork::DeleteDevices() {
    for (auto& device : devices_) device.reset();
    for (auto& device : retired_) device.reset();
    deviceCount_ = 0;
}

void CSiltaNetwork::ApplySystemSetup() {
    for (auto& device : devices_) {
        if (device) device->globalSetup.system = globalSetup.system;
    }
}

void CSiltaNetwork::ApplyAudioInputMap() {
    for (auto& device : devices_) {
        if (device) device->globalSetup.inputMap = globalSetup.inputMap;
    }
}

bool CSiltaNetwork::IsMatrixVisible(uint8_t a, uint8_t b) const {
    return IsSlot(a) && IsSlot(b) && (matrixVisibility[a] >> b & 1u) != 0;
}

void CSiltaNetwork::SetMatrixVisible(uint8_t a, uint8_t b) {
    if (IsSlot(a) && IsSlot(b)) matrixVisibility[a] |= uint32_t(1) << b;
}

void CSiltaNetwork::ClearMatrixVisibility() { matrixVisibility.fill(0); }

// The visibility masks, level window, connection point, command queue and retired devices stay
// with their own record. deviceCount_ has to move with devices_, since GetDeviceAt uses it as its
// bound.
void CSiltaNetwork::SwapContent(CSiltaNetwork& other) {
    std::swap(online, other.online);
    std::swap(pcDeviceId, other.pcDeviceId);
    std::swap(interfaceKind, other.interfaceKind);
    std::swap(name, other.name);
    std::swap(globalSetup, other.globalSetup);
    std::swap(devices_, other.devices_);
    std::swap(deviceCount_, other.deviceCount_);
}

}  // namespace silta
