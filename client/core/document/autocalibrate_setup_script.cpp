#include "client/core/document/autocalibrate_setup_script.h"

#include <cstdint>

#include "model/text/script_format.h"

namespace silta {

void WriteAutocalibrateSetupScript(const CSiltaAutocalibrateSetup& setup, std::u16string& out) {
    out += u"\r\n   //   Autocalibration";
    // Headroom and decrease are read as signed bytes and sign-extended: written signed
    // they read back as they were.
    AppendFormat(out, u"\r\n   SetAutocalibrateParameters(%d dB, %d dBFS, %u sec, %d dB);",
                 {Arg(static_cast<int32_t>(setup.headroom)), Arg(setup.ignorePeaksThreshold),
                  Arg(setup.updatePeriod), Arg(static_cast<int32_t>(setup.gainDecrease))});
    for (size_t slot = 0; slot < setup.ranges.size(); ++slot) {
        const std::u16string& range = setup.ranges[slot];
        if (range.empty()) continue;
        // Escaped like a name, so a quote or backslash cannot end the text early.
        AppendFormat(out, u"\r\n   SetAutocalibrateRange(ID %u, \"%s\");",
                     {Arg(slot + 1), Arg(EscapeScriptName(range))});
    }
}

}  // namespace silta
