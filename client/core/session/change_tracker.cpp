/*
 * Turns the differences between successive network states into log messages. Attach fills the
 * snapshot; each Compare holds the live devices against it, logs what differs and updates the
 * entry, so that a change is logged once. The interface is checked first, then presence, then
 * links and health for devices present both times. Overranging has no snapshot and is logged again
 * at each update that shows it. Besides logging, the comparison writes alertFlag and alertCount
 * into the devices. Compare does nothing before Attach or after Detach, since the network pointer
 * is null then.
 */
#include "client/core/session/change_tracker.h"

#include <algorithm>

#include "client/core/session/change_tracker_text.h"
#include "client/core/pages/health_items.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

// The tracker only runs while the online session does.
constexpr bool kSessionRunning = true;

bool IsPresent(const CSiltaDevice& device) { return device.onlineFlag != 0; }

// Capped at the size of the readings array; health items past the 20th are not tracked.
int TrackedItemCount(const CSiltaDevice& device) {
    return std::min<int>(int(device.healthItems.size()), CSiltaChangeTracker::kReadingCount);
}

// Types 10 to 31 but UB5, UF5, KW9FE and Z4R-16AES report every channel; the others inputs.
bool ReportsEveryChannel(DeviceTypeCode type) {
    return type >= 10 && type <= 31 && type != 15 && type != 16 && type != 17 && type != 25;
}

}  // namespace

const CSiltaChangeTracker::SnapshotEntry& CSiltaChangeTracker::GetSnapshot(int slot) const {
    // Static, so that the reference returned for a slot out of range stays valid.
    static const SnapshotEntry kNone{};
    return slot >= 0 && slot < CSiltaNetwork::kSlotCount ? snapshot_[size_t(slot)] : kNone;
}

CSiltaChangeTracker::SnapshotEntry CSiltaChangeTracker::TakeEntry(const CSiltaDevice& device) const {
    SnapshotEntry e;
    e.present = device.alertFlag ? 1 : device.onlineFlag;
    e.seen = 1;
    e.typeCode = device.typeCode;
    e.linkState = device.linkState;
    for (int i = 0; i < TrackedItemCount(device); ++i)
        e.readings[size_t(i)] = EvaluateHealthItem(&device, device.healthItems[size_t(i)], kSessionRunning);
    return e;
}

void CSiltaChangeTracker::Attach(CSiltaNetwork& network) {
    network_ = &network;
    // Slots without a device keep seen at 0, so a device that turns up there later is logged as
    // found for the first time.
    snapshot_.fill(SnapshotEntry{});
    Log(u"Online mode enabled.", kLogInfo, 0);
    const uint8_t attached = network.pcDeviceId;
    if (const CSiltaDevice* pc = network.GetDevice(attached)) {
        Log(DeviceWithRevisions(*pc) + u" attached to PC. " + std::u16string(LinkStateText(pc->linkState)), kLogInfo,
            0);
    }
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device) continue;
        SnapshotEntry& e = snapshot_[size_t(slot)];
        // An absent device gets an entry too, with seen 1 and present 0. If it comes online later
        // with the same type, Compare logs it as found again.
        e = TakeEntry(*device);
        if (slot == attached || !e.present) continue;
        Log(DeviceWithRevisions(*device) + u" found. " + std::u16string(FoundLinkText(device->linkState)), kLogInfo, 0);
    }
}

// The snapshot is left as it was, so GetSnapshot still answers until the next Attach refills it.
void CSiltaChangeTracker::Detach() {
    network_ = nullptr;
    Log(u"Online mode disabled.", kLogInfo, 0);
}

// Takes the loss of the device attached to the PC as the loss of the interface itself. One message
// then stands for the whole ring: the entries are set absent here, so no slot is logged as lost on
// its own. With the attached entry now absent, the next call returns false and the error is not
// repeated. Devices that come back go through the "found again" branch of Compare, which clears
// their alert.
bool CSiltaChangeTracker::InterfaceLost() {
    const uint8_t attached = network_->pcDeviceId;
    const CSiltaDevice* pc = network_->GetDevice(attached);
    if (!pc || IsPresent(*pc) || !snapshot_[attached].present) return false;
    Log(std::u16string(InterfaceName(network_->interfaceKind)) + u" connection is lost", kLogError, 1);
    for (SnapshotEntry& e : snapshot_) e.present = 0;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        if (CSiltaDevice* device = network_->GetDevice(slot)) device->alertFlag = 1;
    }
    return true;
}

void CSiltaChangeTracker::Compare() {
    // The null test must come first, as InterfaceLost uses the network pointer. When the interface
    // is lost, the slots are not compared in this update.
    if (!network_ || InterfaceLost()) return;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice* device = network_->GetDevice(slot);
        if (!device) continue;
        SnapshotEntry& e = snapshot_[size_t(slot)];
        const bool present = IsPresent(*device);
        if (!e.seen) {
            // A device never seen before counts once it is there, and is "found" then.
            if (!present) continue;
            // The present link and health states become the baseline, so a fault that is already
            // there is logged only after its state changes.
            e = TakeEntry(*device);
            e.present = 1;
            Log(DeviceLabel(*device) + u" found. " + std::u16string(FoundLinkText(device->linkState)), kLogInfo, 0);
        } else if (present && e.present) {
            CompareLinks(*device, e);
            if (HasEthernetSetup(device->typeCode)) CompareHealth(*device, e);
        } else if (e.present) {
            e.present = 0;
            Log(DeviceLabel(*device) + u": lost device.", kLogError, 1);
            device->alertFlag = 1;
        } else if (present) {
            e.present = 1;
            // Taking the link state over keeps the next Compare from logging a link change on top
            // of this message. The readings are not refreshed, so health changes from the time of
            // absence are logged at the next update.
            e.linkState = device->linkState;
            std::u16string text = DeviceLabel(*device);
            if (device->typeCode == e.typeCode) {
                text += u" found again. ";
            } else {
                e.typeCode = device->typeCode;
                text += u" found. ";
            }
            Log(text + std::u16string(LinkStateText(device->linkState)), kLogInfo, 0);
            device->alertFlag = 0;
        }
        if (present) ReportOverrange(*device);
    }
}

void CSiltaChangeTracker::CompareLinks(CSiltaDevice& device, SnapshotEntry& e) const {
    if (device.linkState == e.linkState) return;
    const LinkChange change = DescribeLinkChange(e.linkState, device.linkState);
    // Stored before the text is tested, so a state outside 0 to 2 is absorbed without a message
    // and leaves the alert as it was.
    e.linkState = device.linkState;
    if (change.text.empty()) return;
    Log(DeviceLabel(device) + u": " + std::u16string(change.text), change.lost ? kLogError : kLogInfo,
        change.lost ? 1 : 0);
    device.alertFlag = change.lost ? 1 : 0;
}

void CSiltaChangeTracker::CompareHealth(CSiltaDevice& device, SnapshotEntry& e) const {
    for (int i = 0; i < TrackedItemCount(device); ++i) {
        const HealthItem& item = device.healthItems[size_t(i)];
        const int state = EvaluateHealthItem(&device, item, kSessionRunning);
        int32_t& reading = e.readings[size_t(i)];
        if (state == reading) continue;
        reading = state;
        // The count only rises here, to the worst state met; a return to OK does not lower it.
        if (state == kHealthWarning || state == kHealthFault) device.alertCount = std::max(device.alertCount, state);
        const std::u16string change = DescribeHealthChange(&device, item, kSessionRunning);
        // States without a log text (a transceiver byte no table knows) raise the alarm only.
        if (change.empty()) continue;
        const std::u16string text = DeviceLabel(device) + u": " + change + u".";
        if (state == kHealthOk)
            Log(text, kLogInfo, 0);
        else if (state == kHealthWarning)
            Log(text, kLogWarning, 1);
        else if (state == kHealthFault)
            Log(text, kLogError, 1);
    }
}

void CSiltaChangeTracker::ReportOverrange(const CSiltaDevice& device) const {
    if (!GetLogOverrange()) return;
    const bool every = ReportsEveryChannel(device.typeCode);
    // Most updates leave no flag set: the device tells that without the walk below.
    if (!device.MayHaveOverFlag(every)) return;
    if (every) {
        const int count = int(device.GetChannelCount(kAllChannelsKind));
        for (int ch = 0; ch < count; ++ch) {
            if (!device.GetOverFlag(ch)) continue;
            std::u16string text;
            const std::u16string_view direction = device.IsInput(ch) ? u"input" : u"output";
            AppendFormat(text, u"%s %s %d - overranged",
                         {Arg(DeviceLabel(device)), Arg(direction), Arg(device.GetIndexInGroup(ch) + 1)});
            Log(std::move(text), kLogWarning, 1);
        }
        return;
    }
    const int inputs = int(device.GetInputCount(kAllChannelsKind));
    // `n` counts inputs alone while the flags are kept by channel number, hence the mapping. The
    // log counts from 1.
    for (int n = 0; n < inputs; ++n) {
        if (!device.GetOverFlag(device.InputToChannel(n))) continue;
        std::u16string text;
        AppendFormat(text, u"%s input %d - overranged", {Arg(DeviceLabel(device)), Arg(n + 1)});
        Log(std::move(text), kLogWarning, 1);
    }
}

void CSiltaChangeTracker::ReportLostClient(std::u16string_view client, uint32_t address) {
    std::u16string text;
    // For 0x04030201 the four numbers come out as 1, 2, 3 and 4.
    AppendFormat(text, u"Connection to %s at %u.%u.%u.%u was lost.",
                 {Arg(client), Arg(address & 0xFF), Arg((address >> 8) & 0xFF), Arg((address >> 16) & 0xFF),
                  Arg(address >> 24)});
    Log(std::move(text), kLogError, 1);
}

}  // namespace silta
