#pragma once
// The online session: while the server is online it holds the interface port and keeps
// the configuration in step with the ring on two threads.
//  - The poll thread wakes on the session timer (UpdatePeriod), reads the ring status,
//    follows devices that appear or vanish, reads every device's meters and the analog
//    settings, video status and health of a few devices per tick, then tells the
//    receiver that the network changed. When the status read fails the session enters
//    reconnection mode: the writer stops and the poll thread tries a full rescan every
//    ReconnectionPeriod until one succeeds.
//  - The writer thread wakes on the change event that the server's commands set after
//    they marked channels dirty, and sends the dirty items.
//
// Locks, outermost first: the start/stop lock (Start, Stop); the port holder's
// open/close and transfer locks; the configuration's network lock; the timer lock is a
// leaf. No device transfer runs under the network lock (requests are built under it,
// replies applied under it), and no thread is joined while a lock other than the
// start/stop lock is held. Threads stop cooperatively: their flag is cleared, they are
// woken and joined.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "model/network/network.h"
#include "model/wire/buffer_report.h"
#include "platform/event.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/verifier.h"
#include "server/devicelink/session/session_timer.h"
#include "server/devicelink/session/session_update.h"

namespace silta {

// What a request to go online brings along.
struct ChannelBlock;

struct SessionStartParameters {
    // Written to every device instead of being compared with the PC device's, when given.
    const CSiltaAudioInputMap* inputMapToWrite = nullptr;
    const ChannelGroupTable* channelGroups = nullptr;
    const CSiltaSystemSetup* systemSetupToWrite = nullptr;
    CSiltaNetwork* configuration = nullptr;
    // For the port's Open: the request's flags byte and connection point.
    uint8_t flags = 0;
    const CSiltaConnectionPoint* connectionPoint = nullptr;
    CSiltaBufferReport* reply = nullptr;
    uint8_t absentDevices = kAbsentKeep;
    // The server's InternalCommunication option.
    bool internalCommunication = false;
};

class CSiltaPSessionOnline : public CSiltaNetworkVerifier, public CSiltaPSessionOnlineTimer, public IUpdateSender {
public:
    explicit CSiltaPSessionOnline(InterfacePortHolder& holder, SessionTimerLimits limits = {});
    // Stops a running session (no reply).
    ~CSiltaPSessionOnline() override;

    // Opens the session's port, scans and reads the ring into the configuration and
    // starts both threads. True when already online. On failure the reply holds the
    // port's or the scan's status (10 when a thread could not start) and the session is
    // offline with the port closed.
    [[nodiscard]] bool Start(const SessionStartParameters& params);
    // Ends the threads, sends what is still dirty, closes the port and takes the
    // configuration offline, whatever fails on the way. With a reply: status 0, or 20
    // when a step failed (the configuration is still offline then). `programEnds`: the
    // server program stops, which forgets what still waits for a device.
    [[nodiscard]] bool Stop(CSiltaBufferReport* reply = nullptr, bool programEnds = false);
    // Whether the last Stop as the program ends forgot changes that waited for a device
    // away (the devices will not hold them).
    bool ForgotChangesAtStop() const { return forgotChanges_; }

    // Normal mode <-> reconnection mode (the poll thread switches). Switching to the
    // mode the session is in only re-arms the timer.
    [[nodiscard]] bool SetReconnectionMode(bool on);
    // Re-arms the timer with the stored UpdatePeriod now, when the session polls in normal
    // mode. Offline or reconnecting the period waits for the next arming (true); false when
    // the session is online but its poll has ended, or the timer refused the period.
    // Without it a new period waits for the next Start or mode switch; the server decides
    // whether an options change applies at once.
    [[nodiscard]] bool ApplyUpdatePeriod();

    bool IsOnline() const { return online_.load(); }
    bool IsWriterEnabled() const { return writerEnabled_.load(); }
    CSiltaNetwork* Configuration() const { return configuration_.load(); }
    InterfacePortHolder& Holder() { return holder_; }
    // Set by the server's commands after they marked something dirty.
    Event& ChangeEvent() { return changeEvent_; }

    // The devices polled for analog settings, video status and health in one tick:
    // max(1, (UpdatePeriod x devices + 1500) / 3000) picks from a rotating index over the
    // devices present, in slot order. Takes the network lock.
    std::vector<uint8_t> ChooseDevicesToPoll();
    // The number of picks per tick for a period and a device count.
    static uint32_t DevicesPerTick(uint32_t updatePeriod, uint32_t deviceCount);

private:
    [[nodiscard]] bool StopLocked(CSiltaBufferReport* reply, bool programEnds = false);

    // Threads.
    void PollWorker();
    void WriterWorker();
    [[nodiscard]] bool StartWriter();
    void JoinWriter();

    // One tick of each mode.
    void ReconnectTick();
    void NormalTick();
    void NotifyNetworkChanged();
    // The PC device, taken off the ring by a Send All's write it missed while the ring
    // still answers through it, is scanned again at each tick as a device that joins,
    // until it answers; true when it came online.
    [[nodiscard]] bool RescanPcDevice(ScanParameters& scan);

    // Poll steps (online_session_poll.cpp). Each returns false when an instruction failed.
    void ReadLevels();
    void PollDevices(const std::vector<uint8_t>& ids);
    [[nodiscard]] bool PollAnalog(uint8_t slot);
    [[nodiscard]] bool PollVideoStatus(uint8_t slot);
    [[nodiscard]] bool PollHealth(uint8_t slot);
    // The device in `slot` while it is online and of `type` (network lock held).
    CSiltaDevice* OnlineDevice(CSiltaNetwork& network, uint8_t slot, DeviceTypeCode type);

    // Writer steps (online_session_writer.cpp). A pass returns false when a send failed;
    // it ends there.
    [[nodiscard]] bool WritePass();
    [[nodiscard]] bool WriteDevice(uint8_t slot);
    // The ring's system setup and input map to an online device they wait for (a Send or
    // Send All whose write it did not answer, or one the rescan left waiting). Flush: the
    // session is stopping.
    [[nodiscard]] bool WriteWaitingGlobalSetup(uint8_t slot, bool flush);
    [[nodiscard]] bool WriteSingleAnalog(uint8_t slot);
    [[nodiscard]] bool WriteSingleRoutes(uint8_t slot);
    [[nodiscard]] bool WriteAllAnalog(uint8_t slot, bool flush);
    [[nodiscard]] bool WriteAllMaps(uint8_t slot, bool flush);
    [[nodiscard]] bool WriteVideo(uint8_t slot, bool flush);
    [[nodiscard]] bool FlushDirtyDevices();
    // Each request of a device with the instruction that writes it.
    using NumberedBlocks = std::vector<std::pair<uint8_t, ChannelBlock>>;
    // The slot's device type and its requests as `make` lists them; false for an empty
    // slot. Takes the network lock.
    template <class Make>
    bool DeviceBlocks(uint8_t slot, Make make, DeviceTypeCode& type, NumberedBlocks& blocks);
    // One single-item request per channel that `take` finds flagged (it clears the flags
    // and returns them); `restore` sets them again when the send failed.
    template <class Item, class Take, class Restore>
    [[nodiscard]] bool SendFlaggedChannels(uint8_t slot, DeviceTypeCode type, const NumberedBlocks& blocks, Take take,
                                           Restore restore);
    // Every request whole, the items from `gather`, the device's `dirtyBit` kept true to
    // what was sent (flush: the session is stopping; the first failure ends it).
    template <class Item, class Gather>
    [[nodiscard]] bool SendWholeBlocks(uint8_t slot, DeviceTypeCode type, const NumberedBlocks& blocks, bool flush,
                                       uint16_t dirtyBit, Gather gather);
    // Whether the writer may still send to the device in `slot` (flush: the session is
    // stopping, only the device's online flag counts).
    bool MaySend(uint8_t slot, bool flush);

    // The scan parameters of the session's own scans.
    ScanParameters ScanParams(CSiltaBufferReport* reply);
    // A poll tick's scan: a device that joins the ring while online, and every device
    // after a reconnection, is given the network's audio input map instead of being
    // compared with the PC device's (which would keep a device with another map offline).
    ScanParameters TickScanParams(const CSiltaAudioInputMap& networkMap);
    void TakeRingSetupNow(ScanParameters& p) override;
    // The rescan after the line came back takes the ring's setup, and what waits, as the
    // configuration holds them when it reaches each device (a Send may change them while
    // it waits on a reply); the other scans take what their caller gave.
    [[nodiscard]] bool ScanPcDevice(ScanParameters& p) override;
    [[nodiscard]] bool ScanDevice(ScanParameters& p, uint8_t id) override;
    // The log line and every console told, once for each new refusal of the rescan.
    void SayRingRefused(CSiltaBufferReport& reply);
    void KeptOffline(const ScanParameters& p, uint8_t id) override;
    // One instruction through the session's port, no reply.
    [[nodiscard]] bool Run(const DeviceInstruction& instruction, const DeviceTarget& target = {});

    InterfacePortHolder& holder_;
    std::mutex startStopLock_;
    std::atomic<bool> online_{false};
    std::atomic<bool> writerEnabled_{false};
    std::atomic<CSiltaNetwork*> configuration_{nullptr};
    CSiltaNetworkScanState scanState_;
    Event changeEvent_{EventReset::Auto};
    bool internalCommunication_ = false;

    // The thread objects change on the thread that owns them: Start/Stop (under the
    // start/stop lock, with the poll thread not running) and the poll thread (writer).
    std::thread pollThread_;
    std::thread writerThread_;
    bool writerRan_ = false;
    bool forgotChanges_ = false;  // written by Stop: see ForgotChangesAtStop
    uint32_t pollRotation_ = 0;  // poll thread only
    CSiltaAudioInputMap joinMap_;  // the ring's map a join scan writes (poll thread only)
    uint8_t writeFrom_ = 0;      // the slot a write pass begins with (writer thread only)
    uint8_t ringRefusal_ = 0;    // the status last told of a refused rescan, 0 none (poll thread only)
};

}  // namespace silta
