/*
 * Carries a request through the simulated ring: AnswerLocked checks the frame, finds the device on
 * the port and then the target, lets the device answer, applies a fault and logs the exchange
 * whatever its outcome. One mutex guards devices, faults, log and hold counters. Public methods
 * take it and the helpers ending in Locked expect it held; it is not recursive, so a Locked helper
 * must not call a public method. Transfer waits out delays and holds only after the lock is
 * dropped, and held replies are let go by raising a generation counter.
 */
#include "tests/sim/lib/sim_ring.h"

#include <algorithm>
#include <thread>

#include "tests/sim/lib/sim_checksum.h"

namespace silta::sim {
namespace {

// The id must be below 24, or the write leaves the three bytes. Id 10 sets bit 2 of byte 1, which
// is 0x04.
void SetBit(std::array<uint8_t, 3>& mask, uint8_t id) {
    mask[id / 8] = uint8_t(mask[id / 8] | 1u << (id % 8));
}

// Spoils a sealed reply as the fault says; false when the reply is swallowed.
bool ApplyFault(const SimFaultRule& rule, std::vector<uint8_t>& reply, SimChecksumForm form) {
    switch (rule.kind) {
        case SimFaultKind::LostReply:
            return false;
        case SimFaultKind::WrongChecksum:
            // Adding one changes the byte whatever it was (255 wraps to 0), and the frame is not
            // sealed again, so the checksum stays wrong.
            reply.back() = uint8_t(reply.back() + 1);
            return true;
        case SimFaultKind::ZeroFirstByte:
            reply[0] = 0;
            SealFrame(reply, form);
            return true;
        case SimFaultKind::ShortReply: {
            // Keep at least the two header bytes and the checksum.
            const size_t cut = std::min<size_t>(rule.bytes, reply.size() > 3 ? reply.size() - 3 : 0);
            // Bytes go from just before the checksum. A 6-byte reply with a rule of 5 bytes loses
            // only 3, and byte 0 becomes 2; sealing then leaves the missing data as the only
            // fault.
            reply.erase(reply.end() - 1 - ptrdiff_t(cut), reply.end() - 1);
            reply[0] = uint8_t(reply.size() - 1);
            SealFrame(reply, form);
            return true;
        }
        case SimFaultKind::LongReply:
            // A reply that padding would push past kSimMaxFrame goes out unpadded, though the log
            // still names the fault and the rule has been used.
            if (reply.size() + rule.bytes > kSimMaxFrame) return true;
            reply.insert(reply.end() - 1, rule.bytes, 0);
            reply[0] = uint8_t(reply.size() - 1);
            SealFrame(reply, form);
            return true;
        case SimFaultKind::TruncatedReply:
            // Byte 0 keeps its old count, so the reply promises more than arrives. Cutting the
            // whole reply counts as swallowing it.
            reply.resize(reply.size() - std::min<size_t>(rule.bytes, reply.size()));
            return !reply.empty();
        case SimFaultKind::OversizedLength:
            reply[0] = 0xFF;
            return true;
        case SimFaultKind::WrongEcho:
            reply[1] = uint8_t(reply[1] ^ 0x01);
            SealFrame(reply, form);
            return true;
        // NoAnswer is dealt with before a reply exists, and Delay and Hold change only when the
        // reply leaves, so the bytes pass untouched.
        default:
            return true;
    }
}

}  // namespace

// Takes no lock, as no other thread can know the ring yet. A PC index past the last device is
// dropped rather than replaced by 0, so requests that name no entry then find no target.
SimRing::SimRing(SimRingDescription ring_description) : devices_(std::move(ring_description.devices)), pc_(ring_description.pc) {
    if (!pc_ && !devices_.empty()) pc_ = 0;
    if (pc_ && *pc_ >= devices_.size()) pc_.reset();
}

SimRing::~SimRing() { ReleaseHeld(); }

// Devices are only ever appended, which is what keeps an index valid for the ring's whole life.
size_t SimRing::AddDevice(const SimDevice& device) {
    std::lock_guard lock(mutex_);
    devices_.push_back(device);
    if (!pc_) pc_ = 0;
    return devices_.size() - 1;
}

// An index out of range is ignored and the former PC device stays.
void SimRing::SetPcDevice(size_t index) {
    std::lock_guard lock(mutex_);
    if (index < devices_.size()) pc_ = index;
}

size_t SimRing::DeviceCount() const {
    std::lock_guard lock(mutex_);
    return devices_.size();
}

std::optional<size_t> SimRing::PcDevice() const {
    std::lock_guard lock(mutex_);
    return pc_;
}

// The lowest index wins when an ID occurs twice. Silent devices are found too, and kSimNoId finds
// the first device without an ID.
std::optional<size_t> SimRing::IndexOfId(uint8_t id) const {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < devices_.size(); ++i)
        if (devices_[i].id == id) return i;
    return std::nullopt;
}

SimDevice SimRing::Device(size_t index) const {
    std::lock_guard lock(mutex_);
    return devices_.at(index);
}

// The callback runs under the ring's lock, so it must not call back into the ring. A bad index
// throws std::out_of_range before the callback runs.
void SimRing::Edit(size_t index, const std::function<void(SimDevice&)>& edit) {
    std::lock_guard lock(mutex_);
    edit(devices_.at(index));
}

void SimRing::SetSilent(size_t index, bool silent) {
    Edit(index, [silent](SimDevice& d) { d.silent = silent; });
}

SimMasks SimRing::Masks() const {
    std::lock_guard lock(mutex_);
    return MasksLocked();
}

SimMasks SimRing::MasksLocked() const {
    SimMasks masks;
    for (const SimDevice& d : devices_) {
        // IDs outside the slots must be skipped here, because SetBit does not check them. Devices
        // 0, 1 and 9 give the first mask 03 02 00.
        if (d.silent || d.id >= kSimRingSlots) continue;
        if (d.in_first_mask) SetBit(masks.first, d.id);
        if (d.one_fibre) SetBit(masks.second, d.id);
    }
    return masks;
}

void SimRing::FillCabledPartnersLocked(size_t device, std::vector<uint8_t>& reply) const {
    constexpr size_t kHealthAt = 4;  // the health block's first byte in the reply
    if (reply.size() < kHealthAt + 2 * kSimHealthLinkSize) return;
    const size_t n = devices_.size();
    // The ring closes on itself: with three devices, device 0 has 1 as next and 2 as previous.
    // Adding n before subtracting keeps the unsigned index from wrapping below zero.
    const size_t neighbours[2] = {(device + 1) % n, (device + n - 1) % n};
    for (size_t link = 0; link < 2; ++link) {
        uint8_t* record = reply.data() + kHealthAt + link * kSimHealthLinkSize;
        // Only records still holding the placeholder are filled in, so a partner set explicitly in
        // a health block survives.
        if (record[kSimHealthPartner] != kSimPartnerAsCabled) continue;
        if (link == 1 && devices_[device].one_fibre) {
            record[kSimHealthRxPower] = record[kSimHealthRxPower + 1] = 0;
            record[kSimHealthPartner] = kSimNoId;
            continue;
        }
        const uint8_t id = devices_[neighbours[link]].id;
        record[kSimHealthPartner] = id < kSimRingSlots ? id : kSimNoId;
    }
}

std::optional<size_t> SimRing::EntryLocked(const SimLink& link) const {
    const std::optional<size_t> entry = link.entry ? link.entry : pc_;
    // Callers index devices_ with the result unchecked, so the range is settled here.
    if (!entry || *entry >= devices_.size()) return std::nullopt;
    return entry;
}

// Address 255 is the device on the port; other addresses carry the ring ID in bits 0-6
// (bit 7 asks for internal communication, which a device here does not distinguish).
std::optional<size_t> SimRing::TargetLocked(uint8_t address, size_t entry) const {
    // Must come before the mask below, which would turn 255 into 127 and find nothing. An address
    // of 0x85 asks for ring ID 5.
    if (address == 0xFF) return entry;
    const uint8_t id = uint8_t(address & 0x7F);
    if (id >= kSimRingSlots) return std::nullopt;
    // The port's own device is reached without crossing the ring, so it answers to its ID even
    // when it is out of the first mask. It also wins over another device with the same ID.
    if (devices_[entry].id == id) return entry;
    for (size_t i = 0; i < devices_.size(); ++i) {
        const SimDevice& d = devices_[i];
        if (d.id == id && !d.silent && d.in_first_mask) return i;
    }
    return std::nullopt;
}

std::optional<SimFaultRule> SimRing::TakeFaultLocked(size_t device, uint8_t code) {
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->device != kSimAnyDevice && it->device != device) continue;
        if (it->code != kSimAnyCode && it->code != code) continue;
        // Copied first, since the erase below destroys the rule. A rule with `times` 2 drops to 1,
        // then to 0 and is removed at its second match; one that starts at 0 never expires.
        const SimFaultRule rule = *it;
        if (it->times > 0 && --it->times == 0) faults_.erase(it);
        return rule;
    }
    return std::nullopt;
}

void SimRing::AppendLogLocked(SimLogEntry entry) {
    // Dropping the oldest entry before adding keeps the log at kLogLimit or below.
    if (log_.size() >= kLogLimit) log_.pop_front();
    log_.push_back(std::move(entry));
}

SimAnswer SimRing::AnswerLocked(std::span<const uint8_t> request, const SimLink& link,
                                std::chrono::steady_clock::time_point now) {
    SimLogEntry entry;
    entry.time = now;
    entry.link = link.kind;
    entry.baud = link.kind == SimLinkKind::Serial ? link.baud : 0;
    entry.request.assign(request.begin(), request.end());
    SimAnswer answer;

    // Ends every path exactly once, as it moves `entry` away. The logged reply is whatever
    // `answer` holds by then, so it is empty unless the reply was stored first.
    auto finish = [&](SimOutcome outcome) {
        entry.outcome = outcome;
        entry.reply = answer.reply;
        AppendLogLocked(std::move(entry));
        return answer;
    };

    // A frame: byte 0 indexes its checksum, the last byte.
    if (request.size() < 3 || request.size() > kSimMaxFrame || request[0] + 1u != request.size())
        return finish(SimOutcome::Refused);

    const bool special = IsSpecialModeWrite(request);
    SimChecksumForm form = SimChecksumForm::Sum;
    if (!ChecksumFits(request, SimChecksumForm::Sum)) {
        // Only the special-mode write may come in complement form, and only on RS232.
        if (!(special && link.kind == SimLinkKind::Serial &&
              ChecksumFits(request, SimChecksumForm::Complement)))
            return finish(SimOutcome::Refused);
        form = SimChecksumForm::Complement;
    }

    const std::optional<size_t> entry_index = EntryLocked(link);
    // A silent device on the port cuts off the whole ring, even for requests addressed to others.
    if (!entry_index || devices_[*entry_index].silent) return finish(SimOutcome::NoTarget);
    const SimDevice& on_port = devices_[*entry_index];

    // RS232: a device talks at 57600 baud; in console emulation the line belongs to the
    // console and only the special-mode write at 38400 baud gets through.
    if (link.kind == SimLinkKind::Serial) {
        const bool hears = on_port.InConsoleEmulation()
                               ? link.baud == kSimConsoleBaud && special
                               : link.baud == kSimNormalBaud;
        if (!hears) return finish(SimOutcome::Refused);
    }

    // Byte 3 is read as the address and a checksum must follow it, hence five bytes. The
    // special-mode write carries no address and goes to the device on the port.
    if (!special && request.size() < 5) return finish(SimOutcome::Refused);
    const std::optional<size_t> target =
        special ? entry_index : TargetLocked(request[3], *entry_index);
    if (!target) return finish(SimOutcome::NoTarget);
    entry.target = target;
    // Read before the instruction gets the device, so the log keeps the ID the device had on
    // arrival.
    entry.target_id = devices_[*target].id;
    answer.device = target;

    // Taken before the instruction runs: NoAnswer leaves the device as if it never heard the
    // request, while LostReply, applied later, loses the answer to a request already carried out.
    // A request the device then refuses still uses up one of the rule's times.
    const std::optional<SimFaultRule> fault = TakeFaultLocked(*target, request[1]);
    if (fault) entry.fault = fault->kind;
    if (fault && fault->kind == SimFaultKind::NoAnswer) return finish(SimOutcome::Faulted);

    const SimMasks masks = MasksLocked();
    std::optional<std::vector<uint8_t>> reply = AnswerInstruction(devices_[*target], request, masks);
    if (!reply) return finish(SimOutcome::Refused);
    // Changes reply bytes, so it has to come before the sealing.
    if (request[1] == 0xF9) FillCabledPartnersLocked(*target, *reply);
    SealFrame(*reply, form);

    if (fault) {
        if (!ApplyFault(*fault, *reply, form)) return finish(SimOutcome::Faulted);
        if (fault->kind == SimFaultKind::Delay) answer.delay = fault->delay;
        // The ticket is read under the lock, so a release that comes before the caller starts
        // waiting still counts: with ticket 3, ReleaseHeld makes the generation 4 and AwaitRelease
        // returns at once.
        if (fault->kind == SimFaultKind::Hold) answer.hold = hold_generation_;
    }
    answer.reply = std::move(*reply);
    return finish(SimOutcome::Answered);
}

SimAnswer SimRing::Answer(std::span<const uint8_t> request, const SimLink& link) {
    // Taken before the lock, so the logged time leaves out the wait for other threads; entries may
    // therefore stand slightly out of time order.
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    return AnswerLocked(request, link, now);
}

std::vector<uint8_t> SimRing::Transfer(std::span<const uint8_t> request, const SimLink& link) {
    SimAnswer answer = Answer(request, link);
    if (answer.reply.empty()) return {};
    if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
    if (answer.hold) AwaitRelease(*answer.hold);
    return std::move(answer.reply);
}

std::vector<SimAnswer> SimRing::Discover(std::span<const uint8_t> request) {
    const auto now = std::chrono::steady_clock::now();
    // One lock covers the whole broadcast, so all devices answer from the same state of the ring.
    // Each attempt is logged and may use up a fault, even when its empty reply is left out of the
    // result.
    std::lock_guard lock(mutex_);
    std::vector<SimAnswer> answers;
    for (size_t i = 0; i < devices_.size(); ++i) {
        if (!devices_[i].has_ethernet) continue;
        SimAnswer answer = AnswerLocked(request, SimLink::Ethernet(i), now);
        if (!answer.reply.empty()) answers.push_back(std::move(answer));
    }
    return answers;
}

void SimRing::AwaitRelease(uint64_t ticket) {
    std::unique_lock lock(mutex_);
    ++held_waiting_;
    // WaitForHeld sleeps on the same condition variable as the held transfers, so both changes of
    // the count notify everyone and each waiter tests its own condition.
    held_changed_.notify_all();
    held_changed_.wait(lock, [&] { return hold_generation_ > ticket; });
    --held_waiting_;
    held_changed_.notify_all();
}

void SimRing::ReleaseHeld() {
    std::lock_guard lock(mutex_);
    // Frees every ticket given so far; a reply held after this gets the new generation and waits
    // for the next release.
    ++hold_generation_;
    held_changed_.notify_all();
}

bool SimRing::WaitForHeld(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return held_changed_.wait_for(lock, timeout, [&] { return held_waiting_ >= count; });
}

void SimRing::InjectFault(const SimFaultRule& rule) {
    std::lock_guard lock(mutex_);
    faults_.push_back(rule);
}

void SimRing::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<SimLogEntry> SimRing::Log() const {
    std::lock_guard lock(mutex_);
    return {log_.begin(), log_.end()};
}

void SimRing::ClearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

std::string SimRing::Describe() const {
    std::lock_guard lock(mutex_);
    std::string text;
    for (size_t i = 0; i < devices_.size(); ++i) {
        // An empty pc_ equals no index, so without a PC device no line is marked.
        text += pc_ == i ? "pc " : "   ";
        text += DescribeDevice(devices_[i]);
        text += '\n';
    }
    return text;
}

}  // namespace silta::sim
