/*
 * Edits a device's settings record and fits it to the ring's channel budget. The setters for
 * ports, streams and the console card move layoutStamp, so a cached channel layout can tell it is
 * stale; SetDeviceId leaves the stamp alone. Normalize checks the video and RS485 choices against
 * the record's own system setup, so it belongs after a change to that setup.
 */
#include "model/settings/local_settings.h"

namespace silta {

CSiltaLocalSettings::CSiltaLocalSettings(DeviceTypeCode type) : typeCode(type) {
    InitSystemSetup(globalSetup.system);
}

void CSiltaLocalSettings::SetDeviceId(uint8_t newId) { id = newId; }

void CSiltaLocalSettings::SetPortModule(int i, CSiltaModuleCode code) {
    layoutStamp.Bump();
    if (i >= 0 && i < kSettablePorts) modules[i] = code;
}

void CSiltaLocalSettings::SetMadiStream(int i, CSiltaStreamEntry entry) {
    layoutStamp.Bump();
    if (i >= 0 && i < CSiltaStreamTable::kEntryCount) madiStreams.entries[i] = entry;
}

void CSiltaLocalSettings::SetMadiCatStream(int i, CSiltaStreamEntry entry) {
    layoutStamp.Bump();
    if (i >= 0 && i < CSiltaStreamTable::kEntryCount) madiCatStreams.entries[i] = entry;
}

void CSiltaLocalSettings::SetConsoleCard(CSiltaConsoleCard card) {
    layoutStamp.Bump();
    consoleCard = card;
}

namespace {

bool Rs485InputFits(const CSiltaSystemSetup& s, uint8_t input) {
    if (input > 7) return false;
    if (s.digicoControl) return s.systemEthernet && input == 6;
    // Serial channels back the inputs from the top down: with 2 of them only inputs 6 and 7 fit,
    // and input 0 needs 8.
    return 8 - input <= s.serialChannels;
}

bool Rs485ChannelFits(const CSiltaSystemSetup& s, uint8_t channel) {
    if (channel > 31) return false;
    if (s.digicoControl) return s.systemEthernet && channel >= 24 && channel <= 27;
    // Each serial channel backs four port channels, again from the top: 2 serial channels carry 24
    // to 31.
    return 32 - channel <= 4 * s.serialChannels;
}

}  // namespace

void CSiltaLocalSettings::Normalize() {
    const CSiltaSystemSetup& s = globalSetup.system;
    if (!IsVideoChannelAllowed(s, videoA)) videoA = kVideoDisabled;
    if (!IsVideoChannelAllowed(s, videoB)) videoB = kVideoDisabled;
    if (rs485.input != 255 && !Rs485InputFits(s, rs485.input)) rs485.input = 255;
    for (auto& port : rs485.ports) {
        if (port.channel != 255 && !Rs485ChannelFits(s, port.channel)) port.channel = 255;
    }
}

}  // namespace silta
