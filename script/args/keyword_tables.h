#pragma once
// The vocabulary of the script language: for each keyword argument type, its keywords
// and the codes they stand for. A keyword is the model's display text in lower case
// without blanks, so every line written from the model reads back into the same code;
// older and alternative spellings are listed beside them. Tables are built once, on
// first use, and live for the whole process.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace silta {

struct ScriptKeyword {
    std::u16string text;
    uint32_t value = 0;
};

using ScriptKeywordTable = std::span<const ScriptKeyword>;

// A display text as a keyword: A to Z lower-cased, blanks removed.
std::u16string MakeScriptKeyword(std::u16string_view displayText);

// The value of the first keyword equal to `token`; false, `value` untouched, when none is.
[[nodiscard]] bool FindScriptKeyword(ScriptKeywordTable table, std::u16string_view token, uint32_t& value);

ScriptKeywordTable BoolKeywords();                     // yes/no, on/off, true/false, enable(d)/disable(d)
ScriptKeywordTable SwitchKeywords();                   // on 1, off 0
ScriptKeywordTable FibreSpeedKeywords();               // 1gb 0, 2gb 1, undefined 255
ScriptKeywordTable FrequencyKeywords();                // sample-rate names 0-5, undefined 255
ScriptKeywordTable EthernetControlModeKeywords();      // auto24x24 0, auto24x8 1, manual 2, undefined 255
ScriptKeywordTable PortMADIStandardKeywords();         // aes10-1991 0, aes10-2003 1, disabled 255
ScriptKeywordTable PortRSKeywords();                   // rs485 0, rs422 1, undefined 255
ScriptKeywordTable InputRangeKeywords();               // channel-group names 0-7, disabled 255
ScriptKeywordTable PortIOKeywords();                   // port-layout names 0-8, undefined 255
ScriptKeywordTable CardKeywords();                     // console-card names 0-4, unknown 255
ScriptKeywordTable EmulationModeKeywords();            // console-brand names 0-6, unknown 0
ScriptKeywordTable EmulationModeConnectionKeywords();  // connection kinds 0-8
ScriptKeywordTable ClockOutputKeywords();              // sync-input names 0-9, undefined 255
ScriptKeywordTable WordClockKeywords();                // sync-source names 0-10, clock-source names, undefined 255
ScriptKeywordTable PortDeviceKeywords();               // module-kind names 0-18, disabled 254, undefined 255
ScriptKeywordTable DeviceTypeKeywords();               // model names (not 16, 66, 67) and four older names

}  // namespace silta
