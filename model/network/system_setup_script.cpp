/*
 * Turns the network-wide setup into script text, a heading followed by its commands for each of
 * the two parts. Both functions only append to the caller's string, so they can run one after the
 * other on the same script.
 */
#include "model/network/system_setup_script.h"

#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"

namespace silta {

namespace {

std::u16string_view FibreSpeedText(uint8_t speed) {
    switch (speed) {
    case 0: return u"1 Gb";
    case 1: return u"2 Gb";
    // An unknown code still yields a word, so the command keeps its five arguments.
    default: return u"Undefined";
    }
}

std::u16string_view SetupOnOff(uint8_t value) { return value ? u"On" : u"Off"; }

}  // namespace

void WriteSystemSetupScript(const CSiltaSystemSetup& setup, std::u16string& out) {
    out += u"\r\n   //   SystemSetup";
    AppendFormat(out, u"\r\n   SetSystemSetup(%s, %s, %u, %s, %s);",
                 {Arg(FibreSpeedText(setup.fibreSpeed)), Arg(GetSampleRateName(setup.sampleRate)),
                  Arg(setup.audioChannels), Arg(SetupOnOff(setup.systemEthernet)), Arg(SetupOnOff(setup.digicoControl))});
}

void WriteAudioInputMapScript(const CSiltaAudioInputMap& map, std::u16string& out) {
    out += u"\r\n   //   Audio input map";
    for (int n = 1; n <= CSiltaAudioInputMap::kEntryCount; ++n) {
        // IDs count from 1 and entries from 0: ID 24 writes entries[23].
        AppendFormat(out, u"\r\n   SetAudioInputMap(ID %u, %u);", {Arg(n), Arg(map.entries[size_t(n - 1)])});
    }
}

}  // namespace silta
