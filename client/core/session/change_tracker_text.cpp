/*
 * Builds the wording of the tracker's messages from device, scan and link values, without any
 * state of its own. Live devices and scan records go through the same helper, so their labels with
 * revisions read alike. The functions that return views hand out string literals, so the views
 * stay valid.
 */
#include "client/core/session/change_tracker_text.h"

#include "client/core/connection/status_report_names.h"
#include "model/settings/revision.h"
#include "model/text/script_format.h"

namespace silta {
namespace {

std::u16string WithRevisions(std::u16string label, uint16_t hardware, uint16_t firmware) {
    AppendFormat(label, u" (Hardware Revision: %s, Firmware Revision: %s)",
                 {Arg(FormatRevision(hardware)), Arg(FormatRevision(firmware))});
    return label;
}

}  // namespace

std::u16string DeviceLabel(const CSiltaDevice& device) { return DeviceLabel(device.id, device.typeCode); }

std::u16string DeviceWithRevisions(const CSiltaDevice& device) {
    return WithRevisions(DeviceLabel(device), device.hardwareRevision, device.firmwareRevision);
}

std::u16string DeviceWithRevisions(uint8_t slot, const CSiltaDeviceScanRecord& record) {
    return WithRevisions(DeviceLabel(slot, record.typeCode), record.hardwareRevision, record.firmwareRevision);
}

std::u16string_view LinkStateText(uint8_t linkState) {
    switch (linkState) {
    case 0: return u"Both loops are open.";
    case 1: return u"One fiber connection enabled.";
    case 2: return u"Both fiber connections enabled.";
    default: return {};
    }
}

std::u16string_view FoundLinkText(uint8_t linkState) {
    return linkState < 2 ? u"One fiber connection enabled." : u"Both fiber connections enabled.";
}

// The state is the number of enabled connections, so a rise is a gain and a fall a loss. The text
// names the state reached, not the size of the step: 2 to 1 gives "one fiber connection lost.",
// while 2 to 0 and 1 to 0 both give "both fiber connections lost.".
LinkChange DescribeLinkChange(uint8_t before, uint8_t after) {
    if (before > 2 || after > 2 || before == after) return {};
    if (after > before) {
        return {after == 1 ? u"one fiber connection enabled." : u"both fiber connections enabled.", false};
    }
    return {after == 1 ? u"one fiber connection lost." : u"both fiber connections lost.", true};
}

std::u16string_view InterfaceName(uint8_t interfaceKind) {
    switch (interfaceKind) {
    case 0: return u"RS232";
    case 1: return u"USB";
    case 2:
    case 3: return u"Ethernet";
    default: return u"Undefined";
    }
}

}  // namespace silta
