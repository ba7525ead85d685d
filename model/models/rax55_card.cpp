/*
 * Writes the script of the card models and presets the video routing of the BH ones. The script
 * starts with the FX lines, adds the clock output, then the card ports, and ends with the channel
 * lines. The BH constructor adds its video presets after the base constructor has run.
 */
#include "model/models/rax55_card.h"

#include "model/device/video_channel_set.h"
#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

// What follows the clock output's offset: its unit.
std::u16string_view ClockOffsetUnitSuffix(uint32_t unit) {
    // The format puts the unit right after the number, so the words carry their own leading space:
    // 1.5 with unit 1 gives "1.5 line".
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

CSiltaDeviceRax55_PLQ::~CSiltaDeviceRax55_PLQ() = default;

void CSiltaDeviceRax55_PLQ::WriteDeviceScript(std::u16string& out) const {
    // Names CSiltaDeviceFX, not the direct base CSiltaDeviceZ4RFX, so lines that base might add to
    // its own script would not appear here.
    CSiltaDeviceFX::WriteDeviceScript(out);
    AppendFormat(out, u"\r\n   SetDeviceClockOutput(%s, %s, %.20g%s);",
                 {Arg(GetDeviceIdName(id)), Arg(GetVideoSyncInputName(clockOutput.kind)), Arg(clockOutput.phase),
                  Arg(ClockOffsetUnitSuffix(clockOutput.unit))});
    // Port 1 holds the unit's own board and is never written.
    if (GetPortCount() > 1) WriteCardPortLines(out, 1);
    WriteChannelLines(out);
}

CSiltaDeviceRax55_BH::CSiltaDeviceRax55_BH(DeviceTypeCode type, CSiltaModuleCode code, int videoPairs)
    : CSiltaDeviceRax55_PLQ(type, code) {
    constexpr uint8_t kVideoInput = 0;
    constexpr uint8_t kVideoOutput = 1;
    auto& video = Video();
    // With 16 pairs, k = 5 makes channel 5 an input and channel 21 an output fed by channel 5.
    for (int k = 0; k < videoPairs; ++k) {
        (void)video.SetKind(k, kVideoInput);
        (void)video.SetKind(videoPairs + k, kVideoOutput);
        (void)video.SetSource(videoPairs + k, k);
    }
}

CSiltaDeviceRax55_BH::~CSiltaDeviceRax55_BH() = default;

}  // namespace silta
