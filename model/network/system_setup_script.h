#pragma once
// Script lines of the network-wide global setup: the system setup and the audio input
// map, as a configuration script carries them once for the whole ring.

#include <string>

#include "model/settings/system_setup.h"

namespace silta {

// "//   SystemSetup" and one SetSystemSetup line: fibre speed, sample rate, audio
// channels, System Ethernet, console control.
void WriteSystemSetupScript(const CSiltaSystemSetup& setup, std::u16string& out);
// "//   Audio input map" and one SetAudioInputMap line for every ID 1..24, occupied or not.
void WriteAudioInputMapScript(const CSiltaAudioInputMap& map, std::u16string& out);

}  // namespace silta
