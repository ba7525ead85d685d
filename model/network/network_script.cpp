// The network part of a configuration script.

#include "model/network/network.h"
#include "model/network/system_setup_script.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"
#include "platform/process_kind.h"

namespace silta {

// Appends nothing at all when no connection point is present, so neither the heading nor the
// command appears.
void CSiltaNetwork::WriteConnectionPointScript(std::u16string& out) const {
    if (!connectionPointPresent) return;
    out += u"\r\n   //   USB connection point";
    AppendFormat(out, u"\r\n   SetConnectionPoint(%s);", {Arg(FormatConnectionPointArgument(connectionPoint))});
}

void CSiltaNetwork::WriteScript(std::u16string& out) const {
    WriteSharedScript(out);
    // The server knows no matrix visibility command; its script would not compile.
    if (!IsServerProcess()) WriteMatrixVisibilityScript(out);
}

// Appends to out and never clears it, so text already there stays in front.
void CSiltaNetwork::WriteSharedScript(std::u16string& out) const {
    out += u"\r\n   //   Configration";
    // An unnamed configuration gets no SetConfigurationName line. The name is escaped because it
    // stands between quotes in the script.
    if (!name.empty()) AppendFormat(out, u"\r\n   SetConfigurationName(\"%s\");", {Arg(EscapeScriptName(name))});
    WriteSystemSetupScript(globalSetup.system, out);
    WriteAudioInputMapScript(globalSetup.inputMap, out);
    WriteConnectionPointScript(out);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const CSiltaDevice* device = devices_[size_t(slot)].get();
        // Empty slots are skipped without renumbering: with slots 0 and 2 occupied, the script
        // names ID 1 and ID 3.
        if (!device) continue;
        const unsigned n = unsigned(slot) + 1;
        AppendFormat(out, u"\r\n   //   Device ID %u", {Arg(n)});
        AppendFormat(out, u"\r\n   SetDevice(ID %u, %s);", {Arg(n), Arg(GetDeviceTypeName(device->typeCode))});
        device->WriteDeviceScript(out);
    }
}

void CSiltaNetwork::WriteMatrixVisibilityScript(std::u16string& out) const {
    out += u"\r\n   //   Matrix visibility";
    for (int i = 0; i < kSlotCount; ++i) {
        for (int j = 0; j < kSlotCount; ++j) {
            // Bit j of row i says whether the pair gets a line; the shift binds tighter than the
            // mask. A row 0 value of 5 (binary 101) writes the pairs with indexes (0, 0) and (0,
            // 2).
            if (!(matrixVisibility[size_t(i)] >> j & 1u)) continue;
            AppendFormat(out, u"\r\n   SetMatrixVisibility(%s, %s);",
                         {Arg(GetDeviceIdName(uint8_t(i))), Arg(GetDeviceIdName(uint8_t(j)))});
        }
    }
}

}  // namespace silta
