#pragma once
// Display texts of the model's small enumerations, and the few facts that hang on a
// sample-rate index. Texts are constants, zero-terminated behind the view.

#include <cstdint>
#include <string_view>

namespace silta {

// Ring slot: "ID 1" ... "ID 24" for 0-23, 255 "None", otherwise "Undefined".
std::u16string_view GetDeviceIdName(std::uint8_t id);
// "1" ... "24" for 0-23, every other value (255 included) "Undefined".
std::u16string_view GetDeviceIdNumberText(std::uint8_t id);

// "MADI 1 IN", "MADI 1 OUT", ... "MADI 8 OUT" for 0-15 (even streams are inputs).
std::u16string_view GetMadiStreamName(std::uint8_t stream);

// "44.1 kHz" ... "192 kHz" for 0-5.
std::u16string_view GetSampleRateName(std::uint8_t rate);
// 0 single rate (0-1), 1 double (2-3), 2 quad (4-5); 0 for any other value.
int GetSampleRateClass(std::uint8_t rate);
// Largest number of inputs (and of outputs) a Tova port group carries at a rate.
int GetTovaChannelLimit(std::uint8_t rate);

std::u16string_view GetVideoSyncSourceName(std::uint8_t source);  // 0 "Auto" ... 10 "1080i25"
std::u16string_view GetVideoSyncInputName(std::uint8_t input);    // 0 "Auto" ... 9 "1080i25"
std::u16string_view GetClockSourceName(std::uint8_t source);      // 1 "Int", 2 "From slot"
// 0 "Undefined", 1 "SD", 2 "HD", 3 "3G"; every other value the empty text.
std::u16string_view GetVideoFormatName(std::uint8_t format);

}  // namespace silta
