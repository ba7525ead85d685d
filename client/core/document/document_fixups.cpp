// The fix-ups that run after a configuration script was opened.

#include <string>

#include "client/core/document/client_network.h"
#include "client/core/document/document_tqs.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/ethernet_auto_address.h"

namespace silta {
namespace {

// Repairs a network after its script was opened. One pass settles global settings on which the
// devices disagree, the other fills in Ethernet addresses that are still unset. Both change the
// document's network under its lock, but only the settings pass tells the operator and marks the
// document modified.
constexpr uint8_t kRate48k = 1;

// True when some device's system setup byte differs from the first device's.
template <typename Field>
bool DevicesDiffer(const CSiltaNetwork& network, Field field) {
    // With no devices the loop body never runs, so first is not dereferenced.
    const CSiltaDevice* first = network.GetDeviceAt(0);
    for (uint32_t n = 1; n < network.GetDeviceCount(); ++n)
        if (field(network.GetDeviceAt(n)->globalSetup.system) != field(first->globalSetup.system)) return true;
    return false;
}

void FillEthernetAddresses(CSiltaDevice& device) {
    CSiltaEthernetSetup& e = device.ethernetSetup;
    // A nonzero value in either byte counts as an address already set, and the device is left
    // alone.
    if (e.mac[4] != 0 || e.mac[5] != 0) return;
    const uint8_t slot = device.id;
    const uint8_t parent = device.parentId;
    switch (e.mode) {
    case 0: FillAutoEthernetAddress24x24(slot, device.typeCode, parent, &e.address, &e.mask, &e.mac); break;
    case 1: FillAutoEthernetAddress24x8(slot, device.typeCode, parent, &e.address, &e.mask, &e.mac); break;
    case 2:
        // Mode 2 derives only these two MAC bytes and leaves address and mask alone. Slot 3
        // without a parent gets 4 and 0; slot 5 under parent 3 gets 4 and 6.
        if (IsFxTypeOrGeneric(device.typeCode) || parent == CSiltaLocalSettings::kNoId) {
            e.mac[4] = uint8_t(slot + 1);
            e.mac[5] = 0;
        } else {
            e.mac[4] = uint8_t(parent + 1);
            e.mac[5] = uint8_t(slot + 1);
        }
        break;
    default: break;
    }
}

}  // namespace

void CSiltaDocTqs::FixUpGlobalSettings() {
    bool ethernetConflict = false;
    bool rateConflict = false;
    {
        CSiltaNetworkLock lock(network);
        if (network.GetDeviceCount() == 0) return;
        // Differing Ethernet flags are a conflict only in this link family; in the others they are
        // left as loaded.
        if (GetLinkFamily(network) == LinkFamily::Other &&
            DevicesDiffer(network, [](const CSiltaSystemSetup& s) { return s.systemEthernet; })) {
            ethernetConflict = true;
            network.globalSetup.system.systemEthernet = 0;
        }
        if (DevicesDiffer(network, [](const CSiltaSystemSetup& s) { return s.sampleRate; })) {
            rateConflict = true;
            network.globalSetup.system.sampleRate = kRate48k;
        }
        if (!ethernetConflict && !rateConflict) return;
        network.ApplySystemSetup();
    }
    // The case without conflicts has returned above, so equal flags mean both were found and the
    // plural wording applies.
    const bool one = ethernetConflict != rateConflict;
    std::u16string text;
    AppendFormat(text, u"The following %s in global settings %s fixed when loading configuration:",
                 {Arg(one ? u"inconsistency" : u"inconsistencies"), Arg(one ? u"was" : u"were")});
    if (rateConflict) text += u"\n     - conflicting sample rate settings, default value of 48 kHz was forced;";
    if (ethernetConflict) text += u"\n     - confilicting Ethernet transport settings, the flag was dropped;";
    // Whichever line came last ends in a semicolon, which becomes the full stop.
    text.back() = u'.';
    // The network lock is released by now, as the host requires for modal messages.
    host_.ShowMessage(text, DocumentMessageIcon::kInformation);
    host_.SetModifiedFlag(true);
}

void CSiltaDocTqs::FixUpEthernetAddresses() {
    CSiltaNetworkLock lock(network);
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) FillEthernetAddresses(*network.GetDeviceAt(n));
}

}  // namespace silta
