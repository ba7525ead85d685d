/*
 * Turns the scan state in a server reply into the message text and style of a status report.
 * ReportNetworkDiscrepancy compares the ring slot by slot with the document's network, while
 * ReportInvalidDevices looks only at the scan and also sets the conflict flags and groups in the
 * report data. Both read the scan state first and leave the report untouched when that fails. The
 * lock on the document's network is held only while the slots are compared and described.
 */
#include "client/core/connection/status_report_network.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/core/connection/status_report_groups.h"
#include "client/core/connection/status_report_names.h"
#include "model/scan/ring_comparison.h"
#include "model/scan/scan_wire.h"
#include "model/settings/revision.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr uint8_t kUnsetModule = CSiltaModuleCode::kNoCard;

bool ReadScanState(CSiltaDataBuffer& reply, RequestReportData& data) {
    // The reset has to come before the read, which fills the records again.
    ResetDeviceScanRecords(data.scanState);
    return ReadNetworkScanState(reply, data.scanState);
}

bool SameCardPort(const CSiltaModuleCode& a, const CSiltaModuleCode& b) {
    // A port counts as unset when either of its two bytes is kUnsetModule. Two unset ports are the
    // same even if their other bytes differ, so leftover values do not show up as a difference.
    const auto unset = [](const CSiltaModuleCode& m) { return m.kind == kUnsetModule || m.layout == kUnsetModule; };
    return (unset(a) && unset(b)) || a == b;
}

bool SameStream(const CSiltaStreamEntry& a, const CSiltaStreamEntry& b) {
    // Two disabled streams are the same whatever their other fields hold; otherwise the whole
    // entries must match.
    const uint8_t off = CSiltaStreamEntry::kDisabled;
    return (a.standard == off && b.standard == off) || a == b;
}

// Keeps a device's port or stream count within the 16 table entries that the loops index; a
// negative count becomes 0.
int Clamp16(int count) { return std::clamp(count, 0, 16); }

void AppendListLine(std::u16string& text, const std::u16string& label, std::u16string_view what,
                    const std::vector<std::u16string>& names) {
    // ListLine expects at least one name, so a device without differences of this sort gets no
    // line.
    if (names.empty()) return;
    text += ListLine(label + u" has different settings for " + std::u16string(what), names);
    text += u'\n';
}

// The port lines of one configured device whose type the ring agrees with.
void AppendPortDifferences(std::u16string& text, const CSiltaDevice& d, const CSiltaDeviceScanRecord& s) {
    const DeviceTypeCode type = d.typeCode;
    // The types agree when this runs, so the configured type names the ports of both sides. The
    // checks below are independent, and one device can get several lines.
    const std::u16string label = DeviceLabel(d.id, type);
    if (HasLocalAudioPorts(type)) {
        std::vector<std::u16string> names;
        for (int p = 0; p < Clamp16(d.GetPortCount()); ++p) {
            if (!SameCardPort(d.modules[size_t(p)], s.ports[size_t(p)]))
                names.emplace_back(GetCardPortSlotName(type, p));
        }
        AppendListLine(text, label, u"port", names);
    }
    // Lists the names of the streams that differ at the same index; it serves both the MADI and
    // the MADI CAT tables.
    const auto streamNames = [](const CSiltaStreamTable& mine, const CSiltaStreamTable& found, int count) {
        std::vector<std::u16string> names;
        for (int i = 0; i < Clamp16(count); ++i) {
            if (!SameStream(mine.entries[size_t(i)], found.entries[size_t(i)]))
                names.emplace_back(GetMadiStreamName(uint8_t(i)));
        }
        return names;
    };
    if (HasMadiPorts(type))
        AppendListLine(text, label, u"port", streamNames(d.madiStreams, s.madiStreams, d.GetMadiStreamCount()));
    if (IsFxType(type)) {
        AppendListLine(text, label, u"MADI CAT port",
                       streamNames(d.madiCatStreams, s.madiCatStreams, d.GetMadiCatStreamCount()));
    }
    if (HasConsoleCard(type) && d.consoleCard != s.consoleCard)
        text += label + u" has different card settings\n";
}

}  // namespace

bool ReportNetworkDiscrepancy(uint8_t status, CSiltaDataBuffer& reply, const CSiltaNetwork* network,
                              RequestReportData& data, RequestStatusReport& report) {
    if (!ReadScanState(reply, data)) return false;
    const std::u16string heading = u"Network discrepancy.\n";
    std::u16string text = heading;
    {
        // This runs on the runner's worker thread while the document may change.
        std::optional<CSiltaNetworkLock> lock;
        // Without a network there is nothing to lock, and every slot is compared as a null device.
        // The lock spans both loops below, so they see the same devices.
        if (network) lock.emplace(*network);
        // 2 names every difference. 34 names what refused the request by the server's own
        // rules (data.ringCheck); should none refuse, every difference.
        const auto differenceAt = [&](int i) {
            // The last argument is false here, while refuses passes ringCheck.typesOnly. A slot
            // picked by the narrower test is therefore still described by its full difference.
            const CSiltaDevice* d = network ? network->GetDevice(i) : nullptr;
            return CompareWithRing(d, data.scanState.records[size_t(i)], false);
        };
        const auto refuses = [&](int i) {
            const CSiltaDevice* d = network ? network->GetDevice(i) : nullptr;
            return RefusesWrite(CompareWithRing(d, data.scanState.records[size_t(i)], data.ringCheck.typesOnly),
                                data.ringCheck);
        };
        bool any = false;
        // Runs only for status 34. For status 2 any stays false, so the next loop skips no slot.
        for (int i = 0; status == 34 && i < CSiltaNetwork::kSlotCount; ++i) any = any || refuses(i);
        for (int i = 0; i < CSiltaNetwork::kSlotCount; ++i) {
            // If slots 3 and 7 differ but only 7 refuses the write, status 34 names 7 alone;
            // status 2 names both.
            if (any && !refuses(i)) continue;
            const CSiltaDeviceScanRecord& s = data.scanState.records[size_t(i)];
            switch (differenceAt(i)) {
            case RingDifference::kNone: break;
            case RingDifference::kAbsent:
                AppendFormat(text, u"Device %s is absent.\n", {Arg(GetDeviceIdName(uint8_t(i)))});
                break;
            case RingDifference::kType:
                AppendFormat(text, u"Device %s has different type.\n", {Arg(GetDeviceIdName(uint8_t(i)))});
                break;
            // Network and device are dereferenced without a test, which relies on CompareWithRing
            // giving kSetup only when it was passed a device.
            case RingDifference::kSetup: AppendPortDifferences(text, *network->GetDevice(i), s); break;
            case RingDifference::kNotSent:
                AppendFormat(text, u"Device %s is present.\n", {Arg(GetDeviceIdName(uint8_t(i)))});
                break;
            }
        }
    }
    if (status == 2) {
        text += u"\nProceed anyway?";
        report.style = kStyleQuestion;
    } else {
        text += u"\nNothing has been changed.";
        report.style = kStyleError;
    }
    report.text = std::move(text);
    return true;
}

bool ReportInvalidDevices(CSiltaDataBuffer& reply, RequestReportData& data, RequestStatusReport& report) {
    if (!ReadScanState(reply, data)) return false;
    std::u16string text;
    // Set by a fault of a single device: an unknown type, another firmware revision or invalid
    // port settings. It keeps the conflict flags and the grouping at the end switched off.
    bool hard = false;
    bool systemSetup = false;
    bool inputMap = false;
    bool emulation = false;
    for (int i = 0; i < CSiltaNetworkScanState::kIdCount; ++i) {
        const CSiltaDeviceScanRecord& r = data.scanState.records[size_t(i)];
        if (!r.present) continue;
        const uint8_t slot = uint8_t(i);
        // Only the ID name is used here, because there is no known type to build a label from.
        if (r.typeCode == kNoDeviceType) {
            AppendFormat(text, u"%s has unknown type.\nUse newer version of Siltavox application.\n",
                         {Arg(GetDeviceIdName(slot))});
            hard = true;
            continue;
        }
        const std::u16string label = DeviceLabel(slot, r.typeCode);
        if (r.firmwareRevision != kSupportedFirmwareRevision) {
            AppendFormat(text, u"%s has unsupported Firmware Revision %s.\n",
                         {Arg(label), Arg(FormatRevision(r.firmwareRevision))});
            text += FirmwareAdvice(r.firmwareRevision);
            text += u'\n';
            hard = true;
            // Neither the ports nor the agreement flags of a device with another firmware revision
            // are looked at, so it cannot add a conflict.
            continue;
        }
        const std::vector<std::u16string> invalid =
            InvalidPortSlotNames(r.typeCode, r.ports, GetPortSlotCount(r.typeCode));
        // Unlike the two cases above there is no continue, so this device's agreement flags still
        // count towards the conflict lines.
        if (!invalid.empty()) {
            text += ListLine(label + u" has invalid settings for port", invalid);
            text += u".\nUse Local Settings to fix.\n";
            hard = true;
        }
        // One disagreeing device is enough, and the conflict is reported once for the whole
        // network.
        systemSetup = systemSetup || !r.systemSetupAgrees;
        inputMap = inputMap || !r.inputMapAgrees;
        emulation = emulation || !r.channelGroupAgrees;
    }
    if (systemSetup)
        text += u"There is system setup conflict in the network.\nUse Local Settings or Send All to fix.\n";
    if (inputMap) text += u"There is audio input map conflict in the network.\nUse Local Settings or Send to fix.\n";
    if (emulation)
        text += u"There is multiemulation mode conflict in the network.\nUse Local Settings or Send to fix.\n";
    // The text names a conflict even beside a hard fault, but the flag is set only without one.
    // Two devices with differing setups and a third with an invalid port give the conflict line
    // and a false flag.
    data.systemSetupConflict = systemSetup && !hard;
    data.inputMapConflict = inputMap && !hard;
    data.multiEmulationConflict = emulation && !hard;
    // The groups are computed only for a flagged conflict, so the report scratch should be read
    // only when its flag is set.
    if (data.systemSetupConflict) GroupSystemSetups(data.scanState);
    if (data.inputMapConflict) GroupAudioInputMaps(data.scanState);
    report.text = std::move(text);
    report.style = kStyleWarning;
    return true;
}

}  // namespace silta
