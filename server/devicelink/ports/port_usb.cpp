/*
 * Finds, binds and talks to HID devices that carry frames in fixed-length reports. Open and
 * Reconnect both go through EnumerateUsbDevices, which either looks for one connection point and
 * binds to it, or rebuilds the list of found devices without binding. Exchange does the splitting,
 * retrying and joining for the search as well as for Transfer, so it takes the device and its
 * lengths as arguments instead of using the bound ones. The request and reply areas are shared
 * members, so one exchange must end before the next begins.
 */
#include "server/devicelink/ports/port_usb.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "platform/log.h"
#include "server/devicelink/instructions/instructions_identity.h"

namespace silta {
namespace {

using std::chrono::milliseconds;

// Rounds up, with one byte of each report lost to the report ID. With 65-byte reports the payload
// is 64, so a 100-byte frame needs (100 + 63) / 64 = 2 reports. The length must be at least 2, or
// the division is by zero; Exchange checks that first.
size_t ReportsFor(size_t bytes, uint32_t reportLength) {
    const size_t payload = reportLength - 1;
    return (bytes + payload - 1) / payload;
}

DeviceInstruction PortDeviceRead(uint8_t number) {
    DeviceInstruction in;
    in.number = number;
    in.deviceId = 255;
    return in;
}

}  // namespace

bool UsableReportLength(uint32_t length) { return length >= 2 && length <= CSiltaPortUSB::kReportArea; }

CSiltaPortUSB::CSiltaPortUSB(std::unique_ptr<HidBackend> backend, UsbPortTiming timing)
    : CSiltaPortPhysical(PortKind::Usb), backend_(std::move(backend)), timing_(std::move(timing)) {
    // An empty pause is replaced here, so Exchange can call it without a test.
    if (!timing_.pause) timing_.pause = [](milliseconds d) { std::this_thread::sleep_for(d); };
}

CSiltaPortUSB::~CSiltaPortUSB() = default;

// everBound_ and bound_ outlast Close, so the last device can still be named, and Reconnect can
// look for it, while nothing is open.
const CSiltaConnectionPoint* CSiltaPortUSB::GetConnectionPoint() const { return everBound_ ? &bound_ : nullptr; }

bool CSiltaPortUSB::Close() {
    device_.reset();
    return true;
}

// Succeeds only by binding to the wanted connection point. In the other cases it returns false and
// the status in the reply says why, with the device list after it if there is one.
bool CSiltaPortUSB::Open(PortOpenParameters& params) {
    (void)Close();
    flags_ = params.flags;
    CSiltaBufferReport* reply = params.reply;
    Search search = EnumerateUsbDevices(reply, params.connectionPoint);
    if (search == Search::NoList) return false;
    if (params.connectionPoint) {
        if (search == Search::Bound) {
            if (reply) reply->SetStatus(ServerStatus::Success);
            return true;
        }
        if (search == Search::NoList || !(flags_ & PortOpenParameters::kListDevicesWhenMissing)) return false;
        // The search for a wanted device leaves found_ alone, so a second pass without one is
        // needed to fill the list.
        search = EnumerateUsbDevices(reply, nullptr);
        if (search == Search::NoList) return false;
    }
    if (!found_.empty()) {
        if (reply) {
            reply->SetStatus(ServerStatus::DeviceList);
            if (reply->HasStatus()) (void)WriteDiscoveredDevices(*reply, found_);
        }
    } else {
        LogError("No USB device 0925:0050 found.");
        if (reply) reply->SetStatus(ServerStatus::NetworkNotDetected);
    }
    // A list is still a failed open: no device is bound until a caller opens again with a
    // connection point.
    return false;
}

bool CSiltaPortUSB::Reconnect() {
    if (!Close()) return false;
    if (!everBound_) return false;
    CSiltaBufferReport scratch;
    // A copy, because a successful search overwrites bound_. The scratch reply takes the statuses,
    // and the caller gets only the result.
    const CSiltaConnectionPoint wanted = bound_;
    return EnumerateUsbDevices(&scratch, &wanted) == Search::Bound;
}

CSiltaPortUSB::Search CSiltaPortUSB::EnumerateUsbDevices(CSiltaBufferReport* reply,
                                                         const CSiltaConnectionPoint* wanted) {
    // Only a listing pass starts the list afresh; a search for one device keeps the earlier list.
    if (!wanted) found_.clear();
    const std::optional<std::vector<HidDeviceInfo>> list = backend_->Enumerate();
    if (!list) {
        if (reply) reply->SetStatus(ServerStatus::UsbListFailed);
        return Search::NoList;
    }
    for (const HidDeviceInfo& info : *list) {
        // Only our devices are ever opened.
        if (info.vendor != kSiltaHidVendor || info.product != kSiltaHidProduct) continue;
        std::unique_ptr<HidDevice> device = backend_->Open(info);
        if (!device) continue;
        // The entry is added before anything is asked of the device, so one that drops out at the
        // report lengths is still listed, in the default state NotQueried. It also makes
        // found_.back() below the entry of this device.
        if (!wanted) found_.push_back(DiscoveredDevice{});
        const std::optional<HidReportLengths> lengths = device->ReportLengths();
        if (!lengths) continue;
        // A length from the device that leaves no room for frame bytes, or exceeds the
        // report area, cannot carry frames: the device stays listed as not queried.
        if (!UsableReportLength(lengths->input) || !UsableReportLength(lengths->output)) {
            LogWarning("USB device " + info.path + " declares report lengths " + std::to_string(lengths->input) +
                       "/" + std::to_string(lengths->output) + " that cannot carry frames.");
            continue;
        }

        CSiltaPCommandDeviceSignatureRead signature;
        DeviceSignature read;
        // Each step runs only if the one before succeeded, so read is used only when answered is
        // true. The exchange is unpaced, as the type that decides pacing comes with this very
        // reply.
        const bool answered = signature.BuildRequest(PortDeviceRead(kInstrDeviceSignatureRead)) &&
                              Exchange(*device, *lengths, false, signature.Request(), signature.Reply(),
                                       ChecksumForm::Sum) &&
                              signature.DecodeReply(&read);
        if (!wanted) {
            DiscoveredDevice& entry = found_.back();
            entry.state = DiscoveredState::NoAnswer;
            if (!answered) continue;
            entry.type = read.type;
            entry.connectionPoint = read.connectionPoint;
            CSiltaPCommandDeviceIDRead idRead;
            uint8_t id = 255;
            if (idRead.BuildRequest(PortDeviceRead(kInstrDeviceIDRead)) &&
                Exchange(*device, *lengths, false, idRead.Request(), idRead.Reply(), ChecksumForm::Sum) &&
                idRead.DecodeReply(&id)) {
                entry.deviceId = id;
                entry.state = DiscoveredState::Answered;
            }
            continue;
        }
        if (answered && read.connectionPoint == *wanted) {
            // Ownership moves to the port only on a match; a device that does not match is
            // released at the end of its pass through the loop.
            device_ = std::move(device);
            lengths_ = *lengths;
            bound_ = read.connectionPoint;
            boundType_ = read.type;
            everBound_ = true;
            // Type 17 is paced, type 18 is not.
            paced_ = read.type < kFirstUnpacedType;
            return Search::Bound;
        }
    }
    if (wanted && reply) reply->SetStatus(ServerStatus::NetworkNotDetected);
    return Search::NotBound;
}

bool CSiltaPortUSB::Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) {
    if (!device_) return false;
    return Exchange(*device_, lengths_, paced_, request, reply, form);
}

// Seals and splits the request once, then repeats the whole write, read and check up to kTries
// times. The reply buffer is written only after a reply is accepted, and its capacity decides how
// many reports are read.
bool CSiltaPortUSB::Exchange(HidDevice& device, const HidReportLengths& lengths, bool paced,
                             CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) {
    const uint32_t out = lengths.output;
    const uint32_t in = lengths.input;
    if (!UsableReportLength(out) || !UsableReportLength(in)) return false;
    if (request.Capacity() == 0 || reply.Capacity() == 0) return false;
    if (!SealRequest(request, form)) return false;

    // Split: each report is the ID byte 0 and the next L - 1 frame bytes.
    const size_t requestReports = ReportsFor(request.Capacity(), out);
    if (requestReports * out > kReportArea) return false;
    // Zeroing sets the ID byte of every report to 0 and pads the last report past the end of the
    // frame.
    requestArea_.fill(0);
    for (size_t r = 0; r < requestReports; ++r) {
        // With 65-byte reports and a 100-byte frame, report 0 takes bytes 0 to 63 and report 1
        // starts at 64 and takes the remaining 36, stored from requestArea_[66].
        const size_t from = r * (out - 1);
        const size_t n = std::min<size_t>(out - 1, request.Capacity() - from);
        std::memcpy(&requestArea_[r * out + 1], request.Data() + from, n);
    }
    const size_t replyReports = ReportsFor(reply.Capacity(), in);
    // ID bytes count towards the area as well: three 65-byte reports take 195 of the 256 bytes, a
    // fourth would need 260.
    if (replyReports * in > kReportArea) return false;
    const uint8_t echo = request.Capacity() > 1 ? request.Data()[1] : 0;

    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Reports left from an earlier try would otherwise be read as the start of this reply.
        device.DiscardInput();
        bool written = true;
        for (size_t r = 0; r < requestReports && written; ++r) {
            // The pause falls between reports, so a request of one report is never delayed.
            if (r > 0 && paced) timing_.pause(timing_.pacingDelay);
            written = device.WriteReport({&requestArea_[r * out], out});
        }
        if (!written || !ReadReports(device, in, replyReports)) continue;

        // Join the payloads and check the frame they carry (the reports pad it).
        std::vector<uint8_t> joined;
        joined.reserve(replyReports * (in - 1));
        for (size_t r = 0; r < replyReports; ++r)
            joined.insert(joined.end(), &replyArea_[r * in + 1], &replyArea_[r * in + in]);
        const size_t d = joined[0];
        // The first byte counts the bytes after it, so the frame is d + 1 long and must lie within
        // the joined payloads. Two 65-byte reports join to 128 bytes, which allows d up to 127.
        if (d == 0 || d + replyReports >= 256 || d + 1 > joined.size()) continue;
        if (CheckReply({joined.data(), d + 1}, reply, form, echo) != ReplyCheck::Accepted) continue;
        // The report count was rounded up, so joined is at least as long as the reply's capacity
        // and the whole reply is filled, padding after the frame included.
        std::memcpy(reply.Data(), joined.data(), std::min<size_t>(joined.size(), reply.Capacity()));
        return true;
    }
    return false;
}

bool CSiltaPortUSB::ReadReports(HidDevice& device, uint32_t length, size_t count) {
    // One byte more than the longest usable report, which leaves room for a report over the
    // expected length; the comparison below then refuses it.
    std::array<uint8_t, kReportArea + 1> report{};
    for (size_t r = 0; r < count; ++r) {
        const std::optional<size_t> got = device.ReadReport(report, timing_.reportTimeout);
        if (!got || *got != length) return false;
        std::memcpy(&replyArea_[r * length], report.data(), length);
    }
    return true;
}

}  // namespace silta
