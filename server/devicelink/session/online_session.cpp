#include "server/devicelink/session/online_session.h"

#include <chrono>
#include <memory>
#include <string>
#include <system_error>

#include "model/device/network_online_flag.h"
#include "model/protocol/command_codes.h"
#include "platform/log.h"
#include "server/devicelink/codecs/codec_ring_channel.h"
#include "server/devicelink/reader/pending_changes.h"

namespace silta {
namespace {

using Clock = std::chrono::steady_clock;
// After this long a join is reported; the thread is still waited for, never killed.
constexpr auto kJoinWarning = std::chrono::milliseconds(12000);

void JoinLogged(std::thread& thread, const char* name) {
    if (!thread.joinable()) return;
    const Clock::time_point start = Clock::now();
    thread.join();
    if (Clock::now() - start > kJoinWarning)
        LogWarning(std::string("The online session's ") + name + " thread took more than 12 s to stop.");
}

// The configuration's online state. Going online keeps each device's own online flag
// (set by the scan: a configured device the scan did not find stays offline); going
// offline clears them all and silences every meter.
void SetConfigurationOnline(CSiltaNetwork& network, bool online) {
    CSiltaNetworkLock lock(network);
    SetNetworkOnlineFlag(online ? 1 : 0);
    network.online = online ? 1 : 0;
    if (online) return;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice* device = network.GetDevice(slot);
        if (!device) continue;
        device->onlineFlag = 0;
        device->ResetAllChannelLevels();
    }
}

// At Stop: the devices that changes still wait for (not on the ring, or not written
// to), and what waits, which the next start's read keeps and writes. A stop of the
// server program forgets them: the script keeps the values as set, not that they wait.
// True when a device still waits for a change: a program stop forgets it.
bool SayWhatWaits(CSiltaNetwork& network, bool programEnds) {
    std::string ids, what;
    int devices = 0;
    bool setup = false;
    bool changes = false;
    {
        CSiltaNetworkLock lock(network);
        for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
            const CSiltaDevice* device = network.GetDevice(slot);
            if (!device || !(HasPendingChanges(*device) || device->globalSetupWaiting)) continue;
            const std::string id = "ID " + std::to_string(slot + 1);
            ids += (ids.empty() ? "" : ", ") + id;
            ++devices;
            setup = setup || device->globalSetupWaiting;
            changes = changes || HasPendingChanges(*device);
            what += (what.empty() ? "" : "; ") + id + ": " + DescribeWaitingChanges(*device);
        }
    }
    if (!ids.empty()) LogWarning(WaitingAtStopText(devices, ids, what, programEnds, setup));
    return changes;
}

}  // namespace

CSiltaPSessionOnline::CSiltaPSessionOnline(InterfacePortHolder& holder, SessionTimerLimits limits)
    : CSiltaPSessionOnlineTimer(limits), holder_(holder) {
    InitNetworkScanState(scanState_);
}

CSiltaPSessionOnline::~CSiltaPSessionOnline() { (void)Stop(nullptr); }

ScanParameters CSiltaPSessionOnline::ScanParams(CSiltaBufferReport* reply) {
    ScanParameters p;
    p.state = &scanState_;
    p.link.port = holder_.CurrentPort();
    p.link.reply = reply;
    p.link.internalCommunication = internalCommunication_;
    p.holder = &holder_;
    p.configuration = configuration_.load();
    p.absentDevices = kAbsentKeep;
    TakeWaitingGlobalSetups(p);
    return p;
}

void CSiltaPSessionOnline::TakeRingSetupNow(ScanParameters& p) {
    if (!p.configuration) return;
    if (p.inputMapToWrite) {
        CSiltaNetworkLock lock(*p.configuration);
        joinMap_ = p.configuration->globalSetup.inputMap;
        p.inputMapToWrite = &joinMap_;
    }
    TakeWaitingGlobalSetups(p);
}

ScanParameters CSiltaPSessionOnline::TickScanParams(const CSiltaAudioInputMap& networkMap) {
    ScanParameters p = ScanParams(nullptr);
    p.inputMapToWrite = &networkMap;
    return p;
}

bool CSiltaPSessionOnline::Run(const DeviceInstruction& instruction, const DeviceTarget& target) {
    const DeviceLinkContext link{holder_.CurrentPort(), nullptr, internalCommunication_};
    return RunInstruction(link, instruction, target);
}

// ---- Start and stop.

bool CSiltaPSessionOnline::Start(const SessionStartParameters& params) {
    std::lock_guard startStop(startStopLock_);
    if (online_.load()) return true;
    if (!params.configuration) {
        if (params.reply) params.reply->SetStatus(ServerStatus::InvalidParameter);
        return false;
    }

    PortOpenParameters open;
    open.flags = params.flags;
    open.baudRate = kNormalBaud;
    open.connectionPoint = params.connectionPoint;
    open.reply = params.reply;
    if (!holder_.OpenSessionPort(open)) return false;

    configuration_.store(params.configuration);
    internalCommunication_ = params.internalCommunication;

    // What the configuration showed, which the read may replace (an empty one showed nothing).
    CSiltaGlobalSetup shown;
    bool showed = false;
    {
        CSiltaNetworkLock lock(*params.configuration);
        shown = params.configuration->globalSetup;
        showed = params.configuration->GetDeviceCount() != 0;
    }
    ScanParameters scan = ScanParams(params.reply);
    scan.inputMapToWrite = params.inputMapToWrite;
    scan.channelGroups = params.channelGroups;
    scan.systemSetupToWrite = params.systemSetupToWrite;
    scan.absentDevices = params.absentDevices;
    const bool scanned = ScanAndRead(scan);
    ClearWrittenGlobalSetups(scan);
    if (!scanned) {
        (void)StopLocked(nullptr);  // the reply keeps the scan's status
        return false;
    }
    if (showed) {
        // A setup the request chose is written, not replaced: only the rest is compared.
        CSiltaGlobalSetup held = scan.state->records[scan.state->pcDeviceId].globalSetup;
        if (params.systemSetupToWrite) held.system = shown.system;
        if (params.inputMapToWrite) held.inputMap = shown.inputMap;
        if (const std::string said = GlobalSetupReplacedText(shown, held); !said.empty()) LogWarning(said);
    }

    // The first pass sends what was kept waiting for the devices (pending_changes.h).
    changeEvent_.Set();
    {
        std::lock_guard timer(TimerLock());
        SetRunning(true);
        writerEnabled_.store(true);
    }
    bool started = true;
    try {
        writerThread_ = std::thread([this] { WriterWorker(); });
        writerRan_ = true;
        pollThread_ = std::thread([this] { PollWorker(); });
    } catch (const std::system_error& e) {
        LogError(std::string("The online session could not start a thread: ") + e.what());
        started = false;
    }
    if (started) started = SetPeriod(GetUpdatePeriod());
    if (!started) {
        (void)StopLocked(nullptr);
        if (params.reply) {
            params.reply->CutBackToStatus();
            params.reply->SetStatus(ServerStatus::OnlineStartFailed);
        }
        return false;
    }

    online_.store(true);
    SetConfigurationOnline(*params.configuration, true);
    {
        CSiltaNetworkLock lock(*params.configuration);
        params.configuration->interfaceKind = holder_.CurrentPort() ? uint8_t(holder_.CurrentKind()) : uint8_t(255);
    }
    return true;
}

bool CSiltaPSessionOnline::Stop(CSiltaBufferReport* reply, bool programEnds) {
    std::lock_guard startStop(startStopLock_);
    const bool ok = StopLocked(reply, programEnds);
    return ok;
}

bool CSiltaPSessionOnline::StopLocked(CSiltaBufferReport* reply, bool programEnds) {
    const bool threads = pollThread_.joinable() || writerThread_.joinable();
    if (!online_.load() && !threads) return holder_.CloseSessionPort();

    bool result = true;
    const bool wasOnline = online_.load();
    if (wasOnline) {
        if (IUpdateReceiver* receiver = UpdateReceiver()) receiver->SaveConfiguration();
    }

    // Both flags change under the timer lock so that a poll thread switching modes now
    // cannot enable the writer again.
    {
        std::lock_guard timer(TimerLock());
        SetRunning(false);
        writerEnabled_.store(false);
    }
    Timer().Wake();
    changeEvent_.Set();
    JoinLogged(pollThread_, "poll");
    // The poll thread is gone: nothing starts a writer any more. Wake it again in case
    // it consumed the first signal before it saw the flag.
    writerEnabled_.store(false);
    changeEvent_.Set();
    JoinLogged(writerThread_, "writer");
    Timer().Cancel();

    const bool flush = writerRan_;
    writerRan_ = false;
    if (flush && configuration_.load() && !FlushDirtyDevices()) result = false;
    if (!holder_.CloseSessionPort()) result = false;
    // Changes a device away at a program stop never reach it: the stop did not keep them.
    forgotChanges_ = false;
    if (CSiltaNetwork* network = configuration_.load(); network && wasOnline)
        forgotChanges_ = SayWhatWaits(*network, programEnds) && programEnds;

    SetReconnectionFlag(false);
    online_.store(false);
    if (CSiltaNetwork* network = configuration_.load()) SetConfigurationOnline(*network, false);
    if (reply) reply->SetStatus(result ? ServerStatus::Success : ServerStatus::InternalError);
    return result;
}

// ---- Modes and threads.

bool CSiltaPSessionOnline::StartWriter() {
    JoinWriter();  // a writer that ended on its own
    try {
        writerThread_ = std::thread([this] { WriterWorker(); });
    } catch (const std::system_error& e) {
        LogError(std::string("The online session could not start its writer: ") + e.what());
        return false;
    }
    writerRan_ = true;
    return true;
}

void CSiltaPSessionOnline::JoinWriter() { JoinLogged(writerThread_, "writer"); }

bool CSiltaPSessionOnline::SetReconnectionMode(bool on) {
    bool result = true;
    if (on) {
        uint32_t period = 0;
        {
            std::lock_guard timer(TimerLock());
            SetReconnectionFlag(true);
            writerEnabled_.store(false);
            period = GetReconnectionPeriodLocked();
        }
        changeEvent_.Set();
        // No lock held: the writer may be finishing a send under the transfer lock.
        JoinWriter();
        if (!SetPeriod(period)) result = false;
        return result;
    }
    uint32_t period = 0;
    {
        std::lock_guard timer(TimerLock());
        if (!IsRunning()) return false;  // stopping: no new writer
        if (!IsReconnectionMode()) return SetPeriod(GetUpdatePeriodLocked());  // writer runs
        SetReconnectionFlag(false);
        writerEnabled_.store(true);
        period = GetUpdatePeriodLocked();
    }
    changeEvent_.Reset();
    if (!StartWriter()) result = false;
    if (!SetPeriod(period)) result = false;
    return result;
}

bool CSiltaPSessionOnline::ApplyUpdatePeriod() {
    std::lock_guard timer(TimerLock());
    if (!online_.load() || IsReconnectionMode()) return true;  // taken at the next arming
    if (!IsRunning()) return false;  // the poll has ended: nothing would tick at the period
    return SetPeriod(GetUpdatePeriodLocked());
}

void CSiltaPSessionOnline::KeptOffline(const ScanParameters& p, uint8_t id) {
    IUpdateReceiver* receiver = UpdateReceiver();
    if (!receiver || !p.state || id >= CSiltaNetworkScanState::kIdCount) return;
    // The clients are told of this device alone: the other records are as earlier scans
    // left them, which says nothing of now.
    auto joined = std::make_unique<CSiltaNetworkScanState>(*p.state);
    for (uint8_t other = 0; other < CSiltaNetworkScanState::kIdCount; ++other)
        if (other != id) joined->records[other].present = 0;
    receiver->DeviceKeptOffline(*joined);
}

void CSiltaPSessionOnline::NotifyNetworkChanged() {
    if (IUpdateReceiver* receiver = UpdateReceiver()) receiver->NetworkChanged();
}

void CSiltaPSessionOnline::PollWorker() {
    while (IsRunning()) {
        if (Timer().Wait() == TimerWait::Woken) continue;  // Stop: the loop re-checks
        if (!IsRunning()) break;
        if (IsReconnectionMode())
            ReconnectTick();
        else
            NormalTick();
    }
}

bool CSiltaPSessionOnline::ScanPcDevice(ScanParameters& p) {
    if (IsReconnectionMode() && p.configuration) {
        CSiltaNetworkLock lock(*p.configuration);
        TakeRingSetupNow(p);
        p.ringSetupTaken = p.configuration->globalSetup;
    }
    return CSiltaNetworkVerifier::ScanPcDevice(p);
}

bool CSiltaPSessionOnline::ScanDevice(ScanParameters& p, uint8_t id) {
    if (IsReconnectionMode()) TakeRingSetupNow(p);
    return CSiltaNetworkVerifier::ScanDevice(p, id);
}

void CSiltaPSessionOnline::SayRingRefused(CSiltaBufferReport& reply) {
    const uint8_t status = reply.GetStatus();
    const char* why = nullptr;
    switch (ServerStatus(status)) {
        case ServerStatus::PcSignatureFailed: why = "the device on the port speaks another protocol revision"; break;
        case ServerStatus::PcTypeFailed: why = "the device on the port is of a type this server does not know"; break;
        case ServerStatus::PcIdFailed: why = "the device on the port has no ring ID"; break;
        case ServerStatus::NetworkBuildFailed: why = "a device found on the ring could not be built"; break;
        default: return;  // the line is still down or a reply was lost: the next period tries again
    }
    if (status == ringRefusal_) return;
    ringRefusal_ = status;
    LogWarning(std::string("The ring answers again but cannot come back online: ") + why +
               ". The server tries again every reconnection period; put back the ring's own device on the port, "
               "or take the server offline and set it online again.");
    if (IUpdateReceiver* receiver = UpdateReceiver()) receiver->RingRefused(reply);
}

void CSiltaPSessionOnline::ReconnectTick() {
    bool ok = false;
    {
        std::lock_guard transfer(holder_.TransferLock());
        CSiltaPortPhysical* port = holder_.CurrentPort();
        ok = port && port->Reconnect();
        if (ok) {
            CSiltaBufferReport reply(ToByte(CommandCode::SetServerOnline));
            const CSiltaGlobalSetup global = GetCodecGlobalSetup();
            ScanParameters scan = TickScanParams(global.inputMap);
            scan.link.reply = &reply;
            scan.keepDisagreeingOffline = 1;
            ok = ScanAndRead(scan);
            ClearWrittenGlobalSetups(scan);
            if (!ok) SayRingRefused(reply);
            // A device kept offline before the line dropped is kept offline again, the
            // others come back; the consoles are told which, as at a join.
            for (uint8_t id = 0; ok && id < CSiltaNetworkScanState::kIdCount; ++id) {
                const CSiltaDeviceScanRecord& record = scan.state->records[id];
                if (record.present && !IsScanRecordConsistent(record)) KeptOffline(scan, id);
            }
        }
    }
    if (!ok || !IsRunning()) return;
    ringRefusal_ = 0;
    if (!SetReconnectionMode(false)) {
        SetRunning(false);
        return;
    }
    // The new writer sends what was changed while the ring was away.
    changeEvent_.Set();
    if (CSiltaNetwork* network = configuration_.load()) {
        CSiltaNetworkLock lock(*network);
        network->structureChanged = 1;
    }
    NotifyNetworkChanged();
}

void CSiltaPSessionOnline::NormalTick() {
    const std::vector<uint8_t> ids = ChooseDevicesToPoll();
    if (IsRunning()) {
        const CSiltaGlobalSetup global = GetCodecGlobalSetup();
        ScanParameters scan = TickScanParams(global.inputMap);
        bool polled = false;
        {
            std::lock_guard transfer(holder_.TransferLock());
            polled = PollStatus(scan);
        }
        if (polled) {
            // A device that joined may hold changes made while it was away.
            bool joined = ApplyPresenceChanges(scan);
            joined = RescanPcDevice(scan) || joined;
            if (joined) changeEvent_.Set();
            ClearWrittenGlobalSetups(scan);
            ApplyLinkChanges(scan);
            ReadLevels();
            PollDevices(ids);
        } else if (!SetReconnectionMode(true)) {
            SetRunning(false);
        }
    }
    NotifyNetworkChanged();
}

bool CSiltaPSessionOnline::RescanPcDevice(ScanParameters& scan) {
    const uint8_t pc = scan.state->pcDeviceId;
    {
        CSiltaNetworkLock lock(*scan.configuration);
        const CSiltaDevice* d = scan.configuration->GetDevice(pc);
        if (!d || d->onlineFlag || !d->globalSetupWaiting) return false;
        // As it waits now: the tick's parameters may have been taken before the Send All.
        scan.globalSetupWaiting[pc] = d->globalSetup;
    }
    if (!IsRunning()) return false;
    bool scanned = false;
    {
        std::lock_guard transfer(holder_.TransferLock());
        TakeRingSetupNow(scan);
        scanned = ScanOneDevice(*this, scan, pc);
    }
    if (!scanned || !IsScanRecordConsistent(scan.state->records[pc])) return false;
    return BringDeviceOnline(scan, pc);
}

uint32_t CSiltaPSessionOnline::DevicesPerTick(uint32_t updatePeriod, uint32_t deviceCount) {
    const uint32_t n = (updatePeriod * deviceCount + 1500) / 3000;
    return n < 1 ? 1 : n;
}

std::vector<uint8_t> CSiltaPSessionOnline::ChooseDevicesToPoll() {
    std::vector<uint8_t> ids;
    CSiltaNetwork* network = configuration_.load();
    if (!network) return ids;
    const uint32_t period = GetUpdatePeriod();
    CSiltaNetworkLock lock(*network);
    const uint32_t count = network->GetDeviceCount();
    if (count == 0) return ids;
    const uint32_t picks = DevicesPerTick(period, count);
    for (uint32_t i = 0; i < picks; ++i) {
        if (++pollRotation_ >= count) pollRotation_ = 0;
        if (const CSiltaDevice* device = network->GetDeviceAt(pollRotation_)) ids.push_back(device->id);
    }
    return ids;
}

}  // namespace silta
