/*
 * Writes the script of the MADI models and presets the video channels of one of them. The shared
 * line writers take the device's settings and append to the same string as the methods here, so
 * the order of the calls is the order of the lines. The channel lines come last, after the card
 * ports.
 */
#include "model/models/rax55_madi.h"

#include "model/models/kw57_script_lines.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr int kMadiStreams = 8;
constexpr int kInputStreams = 4;

std::u16string_view ClockOutputUnitText(uint32_t unit) {
    switch (unit) {
    case 0: return u" frame";
    case 1: return u" line";
    case 2: return u" pixel";
    case 3: return u" %";
    case 4: return u"\u00B0";
    default: return u" undefined";
    }
}

}  // namespace

CSiltaDeviceRax55_PLQ_MADI::~CSiltaDeviceRax55_PLQ_MADI() = default;

// Streams 4 to 7 exist but answer false, as does a number outside 0 to 7.
bool CSiltaDeviceRax55_PLQ_MADI::IsInputStream(int n) const { return n >= 0 && n < kInputStreams; }

void CSiltaDeviceRax55_PLQ_MADI::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    AppendClockSourceLine(out, Settings(), false);
    AppendFormat(out, u"\r\n   SetDeviceClockOutput(%s, %s, %.20g%s);",
                 {Arg(GetDeviceIdName(id)), Arg(GetVideoSyncInputName(clockOutput.kind)), Arg(clockOutput.phase),
                  Arg(ClockOutputUnitText(clockOutput.unit))});
    AppendRs485InputLine(out, Settings());
    AppendRs485PortLines(out, Settings());
    AppendEthernetLine(out, Settings());
    AppendMadiStreamLines(out, Settings(), 0, kMadiStreams);
    AppendMadiCatStreamLines(out, Settings(), 0, kCatPortCount);
    // The silta:: prefix keeps the lookup out of the class, so a member of the same name cannot be
    // picked. The count depends on the type code, and 0 writes no port lines.
    if (const int ports = silta::GetPortSlotCount(typeCode); ports != 0) AppendPortLines(out, Settings(), ports);
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
    WriteVideoChannelsScript(out);
}

CSiltaDeviceRax55_BH_MADI::CSiltaDeviceRax55_BH_MADI() : CSiltaDeviceRax55_PLQ_MADI(113) {
    constexpr uint8_t kVideoInput = 0;
    constexpr uint8_t kVideoOutput = 1;
    CSiltaVideoChannelSet& video = Video();
    // For k = 2, channel 2 becomes an input and channel 10 an output with channel 2 as its source.
    for (int k = 0; k < kVideoPairs; ++k) {
        (void)video.SetKind(k, kVideoInput);
        (void)video.SetKind(kVideoPairs + k, kVideoOutput);
        (void)video.SetSource(kVideoPairs + k, k);
    }
}

}  // namespace silta
