// What the server pushes, applied on the receive thread: under the network lock the
// model changes, then the main window is told after the lock is released. Every message
// passes through the record of the user's edits in flight (edits_in_flight.h): an echo
// lands only when the record lets it, and after every state form, replacing update and
// whole network the user's values go back into the model.

#include <array>

#include "client/core/connection/status_report.h"
#include "client/core/connection/status_report_names.h"
#include "client/core/session/session_online.h"
#include "model/protocol/command_codes.h"
#include "model/protocol/notifications.h"
#include "model/protocol/server_frame.h"
#include "model/protocol/session_messages.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_names.h"
#include "model/traits/error_message.h"
#include "model/wire/server_status.h"

namespace silta {

namespace {

constexpr int kPadConnectorKind = 5;
constexpr uint32_t kDamagedContent = 2;

template <class Message>
uint32_t ChannelOf(const Message& m) {
    return m.channel;
}
uint32_t ChannelOf(const VideoOutputMapWriteMessage& m) { return m.output; }

// The value an echo carries, as the record of edits compares it.
EditValue EchoedValue(const GainWriteMessage& m) { return {.number = int8_t(m.gain), .pad = m.pad}; }
EditValue EchoedValue(const PhantomWriteMessage& m) { return {.number = m.phantom}; }
EditValue EchoedValue(const NameWriteMessage& m) { return {.name = m.name}; }
EditValue EchoedValue(const AudioOutputMapWriteMessage& m) { return {.source = m.source}; }
EditValue EchoedValue(const VideoOutputMapWriteMessage& m) { return {.number = int32_t(m.source)}; }

// What a rebuild of the devices keeps of the user's view of each: its alarm level and
// whether the operator acknowledged it. A rebuilt device starts without an alarm, and
// the tracker's snapshot, kept across the rebuild, would not raise it again.
struct KeptAlarm {
    DeviceTypeCode type = kNoDeviceType;
    uint8_t alertFlag = 0;
    int32_t alertCount = 0;
};
using KeptAlarms = std::array<KeptAlarm, CSiltaNetwork::kSlotCount>;

KeptAlarms AlarmsOf(const CSiltaNetwork& network) {
    KeptAlarms kept;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        if (const CSiltaDevice* d = network.GetDevice(slot))
            kept[size_t(slot)] = {d->typeCode, d->alertFlag, d->alertCount};
    }
    return kept;
}

void RestoreAlarms(CSiltaNetwork& network, const KeptAlarms& kept) {
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice* d = network.GetDevice(slot);
        const KeptAlarm& k = kept[size_t(slot)];
        if (!d || d->typeCode != k.type) continue;
        d->alertFlag = k.alertFlag;
        d->alertCount = k.alertCount;
    }
}

std::u16string EditedText(const EditKey& key) {
    std::u16string text;
    const int n = key.channel + 1;
    switch (key.what) {
    case EditedValue::kName: AppendFormat(text, u"the name of channel %d", {Arg(n)}); break;
    case EditedValue::kGainPad: AppendFormat(text, u"the gain of channel %d", {Arg(n)}); break;
    case EditedValue::kPhantom: AppendFormat(text, u"the phantom power of channel %d", {Arg(n)}); break;
    case EditedValue::kSource: AppendFormat(text, u"the source of channel %d", {Arg(n)}); break;
    case EditedValue::kVideoName: AppendFormat(text, u"the name of video channel %d", {Arg(n)}); break;
    case EditedValue::kVideoSource: AppendFormat(text, u"the source of video channel %d", {Arg(n)}); break;
    }
    return text;
}

}  // namespace

bool CSiltaSSessionOnline::Process(CSiltaDataBuffer& body) {
    uint8_t code = 0;
    if (!body.ReadByte(code)) return false;
    switch (CommandCode(code)) {
    case CommandCode::SetModeOffline:
        // Request 3's reply: a stop that could not keep the configuration says so.
        if (!ProcessCopiedReply(body)) return false;
        PostMessage(PostMessageId::OnlineModeEnded, GetStructureChanged(), 0);
        return true;
    // The server tells a console going online, and every online one after a change or a
    // stop, what it cannot keep (status 43), in the reply of the request that found it;
    // a device that joins with a setup of its own, as Server Online's 4 would.
    case CommandCode::SetModeOnline:
    case CommandCode::NetworkWrite:
    case CommandCode::NetworkWriteAll:
    case CommandCode::SetServerOnline:
    case CommandCode::SetServerOffline:
    case CommandCode::NetworkReadWS: return ProcessCopiedReply(body);
    case CommandCode::NetworkUpdate: return ProcessUpdate(body);
    case CommandCode::LostConnectionEvent: return ProcessLostClient(body);
    case CommandCode::EmulationModeSetupOnlineWrite: return ProcessEmulationMode(body);
    case CommandCode::GainWrite:
        return ProcessEcho<GainWriteMessage>(
            body, PostMessageId::ChannelSettingsChanged, EditedValue::kGainPad,
            [](CSiltaDevice& d, const GainWriteMessage& m) {
                const int ch = int(m.channel);
                d.SetGain(ch, int8_t(m.gain));
                if (d.GetConnectorKind(ch) == kPadConnectorKind) d.SetPad(ch, m.pad);
            });
    case CommandCode::AudioOutputMapWrite:
        return ProcessEcho<AudioOutputMapWriteMessage>(
            body, PostMessageId::ChannelSourceChanged, EditedValue::kSource,
            [](CSiltaDevice& d, const AudioOutputMapWriteMessage& m) { d.SetSource(int(m.channel), m.source); });
    case CommandCode::PhantomWrite:
        return ProcessEcho<PhantomWriteMessage>(
            body, PostMessageId::ChannelSettingsChanged, EditedValue::kPhantom,
            [](CSiltaDevice& d, const PhantomWriteMessage& m) { d.SetPhantom(int(m.channel), m.phantom); });
    case CommandCode::NameWrite:
        return ProcessEcho<NameWriteMessage>(
            body, PostMessageId::ChannelNameChanged, EditedValue::kName,
            [](CSiltaDevice& d, const NameWriteMessage& m) { d.SetName(int(m.channel), m.name); });
    case CommandCode::VideoOutputMapWrite:
        return ProcessEcho<VideoOutputMapWriteMessage>(
            body, PostMessageId::VideoSourceChanged, EditedValue::kVideoSource,
            [](CSiltaDevice& d, const VideoOutputMapWriteMessage& m) {
                (void)d.Video().SetSource(int(m.output), int32_t(m.source));
            });
    case CommandCode::VideoNameWrite:
        return ProcessEcho<VideoNameWriteMessage>(
            body, PostMessageId::VideoNameChanged, EditedValue::kVideoName,
            [](CSiltaDevice& d, const VideoNameWriteMessage& m) { (void)d.Video().SetName(int(m.channel), m.name); });
    case CommandCode::FullNetwork: return ProcessFullNetwork(body);
    default: return false;
    }
}

template <class Message, class Apply>
bool CSiltaSSessionOnline::ProcessEcho(CSiltaDataBuffer& body, PostMessageId post, EditedValue what, Apply apply) {
    Message message;
    if (!message.Read(body)) return false;
    {
        CSiltaNetworkLock lock(*network_);
        CSiltaDevice* device =
            message.deviceId < CSiltaNetwork::kSlotCount ? network_->GetDevice(message.deviceId) : nullptr;
        if (!device) return false;
        edits_.TakeMarked(*network_);
        const EditKey key{message.deviceId, what, int(ChannelOf(message))};
        if (edits_.TakesEcho(key, EchoedValue(message))) apply(*device, message);
    }
    // The channel as the server sent it: a 32-bit index.
    PostMessage(post, message.deviceId, intptr_t(ChannelOf(message)));
    return true;
}

template <class Read>
bool CSiltaSSessionOnline::ReadThroughEdits(Read read, bool wholeNetwork, bool& marked) {
    edits_.TakeMarked(*network_);
    const KeptAlarms alarms = AlarmsOf(*network_);
    if (!read()) return false;
    if (wholeNetwork || network_->structureChanged) RestoreAlarms(*network_, alarms);
    marked = edits_.PutBack(*network_, [this](const EditKey& key, DeviceTypeCode type, const CSiltaDevice* now) {
        std::u16string text = DeviceLabel(key.slot, type) + u": the change to " + EditedText(key) +
                              u" that the server had not confirmed was dropped: ";
        if (now == nullptr)
            text += u"the device left the network.";
        else if (now->typeCode != type)
            text += u"the device is now a " + std::u16string(GetDeviceTypeName(now->typeCode)) + u".";
        else
            text += u"the device no longer has that channel.";
        SendLog(std::move(text), kLogWarning, 0);
    });
    return true;
}

bool CSiltaSSessionOnline::ProcessUpdate(CSiltaDataBuffer& body) {
    uint8_t changed = 0;
    bool marked = false;
    {
        CSiltaNetworkLock lock(*network_);
        const bool wasOnline = network_->online != 0;
        if (!ReadThroughEdits([&] { return network_->ReadUpdate(body, &changed); }, false, marked)) return false;
        const bool isOnline = network_->online != 0;
        if (wasOnline && isOnline)
            Compare();
        else if (wasOnline)
            Detach();
        else if (isOnline)
            Attach(*network_);
    }
    structureChanged_.store(changed, std::memory_order_relaxed);
    PostMessage(PostMessageId::NetworkChanged, changed, 0);
    // Edits not yet sent that a rebuild put back go out now.
    if (marked) WakeUp();
    return true;
}

// The server sends the whole network after an update that replaced the devices: the
// update form carries none of their local settings.
bool CSiltaSSessionOnline::ProcessFullNetwork(CSiltaDataBuffer& body) {
    bool marked = false;
    {
        CSiltaNetworkLock lock(*network_);
        if (!ReadThroughEdits([&] { return network_->ReadNetworkBlock(body); }, true, marked)) return false;
        if (expectedStart_ && network_->online) {
            for (std::u16string& line : StartReplacedLines(*expectedStart_, *network_))
                SendLog(std::move(line), kLogWarning, 1);
            expectedStart_.reset();
        }
    }
    PostMessage(PostMessageId::NetworkChanged, 1, 0);
    if (marked) WakeUp();
    return true;
}

bool CSiltaSSessionOnline::ProcessLostClient(CSiltaDataBuffer& body) {
    LostConnectionNotification lost;
    if (!lost.Read(body)) return false;
    const uint32_t address = uint32_t(lost.address[0]) | uint32_t(lost.address[1]) << 8 |
                             uint32_t(lost.address[2]) << 16 | uint32_t(lost.address[3]) << 24;
    CSiltaNetworkLock lock(*network_);
    ReportLostClient(lost.userName, address);
    return true;
}

bool CSiltaSSessionOnline::ProcessCopiedReply(CSiltaDataBuffer& body) {
    uint8_t status = 0;
    if (!body.ReadByte(status)) return false;
    if (status == 0) return true;
    RequestReportData data;
    RequestStatusReport report;
    const uint8_t read = ReportRequestFailure(status, body, nullptr, data, report);
    const std::u16string_view caption = report.style == kStyleError     ? kLogError
                                        : report.style == kStyleWarning ? kLogWarning
                                                                        : kLogInfo;
    // A row of the log shows one line: each line is an entry, and a change the server
    // cannot keep says so first, what the change answered behind it.
    std::u16string_view text = report.text;
    std::u16string reordered;
    // A device kept offline as it joins (the scan state holds it alone): named first, as
    // the setup conflict that follows names none.
    if (read == uint8_t(ServerStatus::SetupDisagrees)) {
        for (uint8_t slot = 0; slot < CSiltaNetworkScanState::kIdCount; ++slot) {
            const CSiltaDeviceScanRecord& r = data.scanState.records[slot];
            if (r.present)
                AppendFormat(reordered, u"%s is on the ring but kept offline.\n", {Arg(DeviceLabel(slot, r.typeCode))});
        }
        text = reordered.append(text);
    }
    const std::u16string_view warning = GetErrorMessage(uint8_t(ServerStatus::ConfigurationNotSaved));
    if (const size_t at = text.find(warning); status == uint8_t(ServerStatus::ConfigurationNotSaved) &&
                                              at != std::u16string_view::npos && at > 0) {
        reordered.append(text.substr(at)).append(u"\n").append(text.substr(0, at));
        text = reordered;
    }
    SendLogLines(text, caption, 1);
    return true;
}

bool CSiltaSSessionOnline::ProcessEmulationMode(CSiltaDataBuffer& body) {
    ErrorReport report;
    if (emulationReader_.ReadReply(body, *network_, report)) return true;
    SendLog(std::move(report.text), report.caption, 1);
    return report.code != kDamagedContent;
}

}  // namespace silta
