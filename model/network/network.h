#pragma once
// The network record: the configuration name, up to 24 devices by ring slot, the global
// setup, the connection point, the matrix visibility masks and the online state, with the
// network lock that serialises every thread's use of it. The client's documents and the
// server's configuration hold one each.
//
// Contents:
//   CSiltaNetwork      the record and its operations
//   CSiltaNetworkLock  RAII holder of the network lock
//
// Locking: no operation takes the lock itself; every caller holds it around a whole read
// or change of the record or of a device (GetDeviceAt included), and never across a
// message box, dialog, file or device transfer.
//
// Readers of whole networks decode into a scratch record and swap it in only when the
// whole block was read, so a failed read leaves the record as it was.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "model/device/device.h"
#include "model/settings/connection_point.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_code.h"
#include "model/wire/buffer.h"

namespace silta {

class CCmd;  // a script command (script library); only the client queues them here

class CSiltaNetwork {
public:
    static constexpr int kSlotCount = 24;
    static constexpr uint8_t kNone = 255;
    static constexpr uint8_t kDefaultLevelWindow = 2;

    CSiltaNetwork();
    ~CSiltaNetwork();
    CSiltaNetwork(const CSiltaNetwork&) = delete;
    CSiltaNetwork& operator=(const CSiltaNetwork&) = delete;

    std::recursive_mutex& Mutex() const { return lock_; }

    // ---- Devices.
    uint32_t GetDeviceCount() const { return deviceCount_; }
    // The device in ring slot `slot`, none for an empty slot or a slot above 23.
    CSiltaDevice* GetDevice(int slot);
    const CSiltaDevice* GetDevice(int slot) const;
    // The n-th present device counting occupied slots from slot 0; none when n is not
    // below the device count. The caller holds the lock.
    CSiltaDevice* GetDeviceAt(uint32_t n);
    const CSiltaDevice* GetDeviceAt(uint32_t n) const;

    // Puts a device of `type` into ring slot `id`: false for a slot above 23; true and no
    // change when the slot holds that type already; otherwise the old device goes and a
    // new one gets the slot as its ID, the level window (client) and the global setup.
    // A type that builds no device leaves the slot empty and gives false.
    [[nodiscard]] bool SetDevice(DeviceTypeCode type, uint8_t id);
    // Empties ring slot `id` (nothing for an empty slot or a slot above 23).
    void RemoveDevice(uint8_t id);
    void DeleteDevices();
    // Copy the network's system setup or audio input map into every present device.
    void ApplySystemSetup();
    void ApplyAudioInputMap();

    // ---- Matrix visibility: bit j of mask i shows slot j in slot i's routing matrix.
    bool IsMatrixVisible(uint8_t a, uint8_t b) const;
    void SetMatrixVisible(uint8_t a, uint8_t b);  // adds visibility only
    void ClearMatrixVisibility();

    // ---- Configuration script text (UTF-16, no terminating zero).
    // The two connection point lines, when a connection point is set.
    void WriteConnectionPointScript(std::u16string& out) const;
    // The network part of a configuration script: name, global setup, connection point,
    // each device with its own lines, and in the client the matrix visibility.
    void WriteScript(std::u16string& out) const;
    // The same without the matrix visibility: the lines both programs read, which the
    // server's own script holds whoever writes it.
    void WriteSharedScript(std::u16string& out) const;
    void WriteMatrixVisibilityScript(std::u16string& out) const;

    // ---- Wire forms.
    // NetworkBlock: name, online, PC device ID, global setup, device count, then each
    // present device in slot order in its configuration form.
    [[nodiscard]] bool WriteNetworkBlock(CSiltaDataBuffer& b) const;
    // Replaces the name, online byte, PC device ID, global setup and every device with a
    // NetworkBlock's. Refuses (changing nothing) a block that ends early, has a device
    // without tag 1, an ID above 23, a type that builds no device or more than 24 devices.
    [[nodiscard]] bool ReadNetworkBlock(CSiltaDataBuffer& b);
    // NetworkUpdateBlock: structure changed, online, PC device ID, interface kind, (when
    // structure changed) name and global setup, device count, then each present device in
    // its state form, full when structure changed.
    [[nodiscard]] bool WriteUpdateBlock(CSiltaDataBuffer& b) const;
    // Applies a NetworkUpdateBlock. With structure changed the whole network is replaced
    // (from a scratch record, only on success); otherwise the named devices are refreshed
    // in place and the others stay. `structureChanged`, when given, is ORed with the
    // block's byte and every device's settings re-read flag.
    [[nodiscard]] bool ReadUpdate(CSiltaDataBuffer& b, uint8_t* structureChanged = nullptr);
    // Exchanges the parts a whole-network read replaces (name, online, PC device ID,
    // interface kind, global setup and the devices) with `other`: a reply read whole into
    // a scratch record is taken over in one step under the lock.
    void SwapContent(CSiltaNetwork& other);

    // ---- The record, in its field order (the devices and the lock are above).
    CSiltaConnectionPoint connectionPoint;  // the device cabled to the server (USB)
    uint8_t connectionPointPresent = 0;
    uint8_t pcDeviceId = kNone;     // ring ID of the device on the interface port
    uint8_t interfaceKind = kNone;  // the session's interface port kind, server online
    uint8_t levelWindow = kDefaultLevelWindow;  // samples each new device's meters average
    std::array<uint32_t, kSlotCount> matrixVisibility{};
    uint8_t online = 0;
    uint8_t structureChanged = 0;   // the set of devices changed since the last update
    std::u16string name = u"Siltavox";
    CSiltaGlobalSetup globalSetup;
    // Client only: commands waiting for the push thread. Shared with their macro block so
    // that reloading the macros cannot leave an entry dangling.
    std::deque<std::shared_ptr<CCmd>> commandQueue;

private:
    // One configuration-form device entry of a NetworkBlock.
    // `donors`: devices by slot whose name storage a device of the same type may take.
    [[nodiscard]] bool ReadNetworkBlockDevice(CSiltaDataBuffer& b,
                                              std::array<std::unique_ptr<CSiltaDevice>, kSlotCount>& donors);
    // Everything of an update block after its structure-changed byte; `donors` as for
    // ReadNetworkBlockDevice, when the devices are new.
    [[nodiscard]] bool ReadUpdateBody(CSiltaDataBuffer& b, bool replaced, uint8_t* structureChanged,
                                      std::array<std::unique_ptr<CSiltaDevice>, kSlotCount>* donors = nullptr);
    uint32_t deviceCount_ = 0;
    std::array<std::unique_ptr<CSiltaDevice>, kSlotCount> devices_;
    // The devices the last whole-network read replaced, kept only so that the next read
    // takes over their names' storage instead of allocating; never seen outside.
    std::array<std::unique_ptr<CSiltaDevice>, kSlotCount> retired_;
    mutable std::recursive_mutex lock_;
};

// Holds the network lock for its lifetime. Re-entrant: a thread that holds it already
// may take it again.
class CSiltaNetworkLock {
public:
    explicit CSiltaNetworkLock(const CSiltaNetwork& network) : lock_(network.Mutex()) {}

private:
    std::scoped_lock<std::recursive_mutex> lock_;
};

}  // namespace silta
