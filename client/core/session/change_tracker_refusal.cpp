// The log of a refused SetModeOnline: what the server's scan found on the ring.

#include "client/core/session/change_tracker.h"
#include "client/core/session/change_tracker_text.h"
#include "client/core/connection/status_report_names.h"
#include "model/scan/scan_wire.h"
#include "model/settings/revision.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"
#include "model/wire/server_status.h"

namespace silta {
namespace {

// Only the scan failures carry a scan state; other statuses' data must not be read as one.
bool CarriesScanState(uint8_t status) {
    const ServerStatus s{status};
    return s == ServerStatus::NetworkDiffers || s == ServerStatus::SetupDisagrees || s == ServerStatus::TypesDiffer;
}

// Differs from LinkStateText in state 0 only. A state above 2 gives empty text, and the message
// then ends after "attached to PC.".
std::u16string_view AttachedLinkText(uint8_t linkState) {
    return linkState == 0 ? u"Both fiber connections opened." : LinkStateText(linkState);
}

}  // namespace

// Logs the device attached to the PC first, then the other present records in slot order, and
// closes with the same line as Detach. Nothing is logged when the status carries no scan state or
// the state cannot be read.
void CSiltaChangeTracker::ReportRefusal(uint8_t status, const CSiltaDataBuffer& reply) {
    if (!CarriesScanState(status)) return;
    CSiltaDataBuffer copy = reply;  // the status report reads the same bytes next
    CSiltaNetworkScanState scan;
    InitNetworkScanState(scan);
    if (!ReadNetworkScanState(copy, scan)) return;

    // The three checks are independent, so one record can log up to three errors.
    const auto checkRecord = [this](uint8_t slot, const CSiltaDeviceScanRecord& r) {
        const std::u16string label = DeviceLabel(slot, r.typeCode);
        const auto invalid = InvalidPortSlotNames(r.typeCode, r.ports, GetPortSlotCount(r.typeCode));
        if (!invalid.empty())
            Log(ListLine(label + u" has invalid settings for port", invalid) + u". Use Local Settings to fix.",
                kLogError, 0);
        if (!r.systemSetupAgrees)
            Log(label + u" has incompatible system setup. Use Local Settings to fix.", kLogError, 0);
        if (!r.inputMapAgrees)
            Log(label + u" has incompatible audio input map. Use Local Settings to fix.", kLogError, 0);
    };

    const uint8_t attached = scan.pcDeviceId;
    // The id comes from the reply and is used as an index, so its range is tested before the
    // record is touched.
    if (attached < CSiltaNetworkScanState::kIdCount && scan.records[attached].present) {
        const CSiltaDeviceScanRecord& r = scan.records[attached];
        Log(DeviceWithRevisions(attached, r) + u" attached to PC. " + std::u16string(AttachedLinkText(r.linkState)),
            kLogInfo, 0);
        checkRecord(attached, r);
    }
    for (int i = 0; i < CSiltaNetworkScanState::kIdCount; ++i) {
        const CSiltaDeviceScanRecord& r = scan.records[size_t(i)];
        const uint8_t slot = uint8_t(i);
        // The attached device was logged above. An attached id out of range equals no slot here,
        // so all present records are then handled by this loop.
        if (!r.present || slot == attached) continue;
        // The order of the tests matters: the settings are checked only for a device whose type is
        // known and whose firmware is supported. A device of unknown type is named by its id
        // alone, and one with other firmware gets advice instead of the checks.
        if (r.typeCode == kNoDeviceType) {
            Log(std::u16string(GetDeviceIdName(slot)) +
                    u" has unknown type. Use newer version of Siltavox application.",
                kLogError, 0);
        } else if (r.firmwareRevision != kSupportedFirmwareRevision) {
            std::u16string text;
            AppendFormat(text, u"%s has unsupported Firmware Revision %s. ",
                         {Arg(DeviceLabel(slot, r.typeCode)), Arg(FormatRevision(r.firmwareRevision))});
            Log(text + std::u16string(FirmwareAdvice(r.firmwareRevision)), kLogError, 0);
        } else {
            Log(DeviceWithRevisions(slot, r) + u" found. " + std::u16string(FoundLinkText(r.linkState)), kLogInfo, 0);
            checkRecord(slot, r);
        }
    }
    Log(u"Online mode disabled.", kLogInfo, 0);
}

}  // namespace silta
