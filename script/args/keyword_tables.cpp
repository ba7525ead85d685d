#include "script/args/keyword_tables.h"

#include <vector>

#include "model/traits/card_module_names.h"
#include "model/traits/console_emulation.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

using Table = std::vector<ScriptKeyword>;

constexpr uint32_t kUndefined = 255;

// Keywords of display names first..last of `name`, then the extra ones.
template <typename NameOf>
Table FromNames(NameOf name, uint32_t first, uint32_t last, std::initializer_list<ScriptKeyword> extra = {}) {
    Table table;
    for (uint32_t code = first; code <= last; ++code) table.push_back({MakeScriptKeyword(name(uint8_t(code))), code});
    table.insert(table.end(), extra.begin(), extra.end());
    return table;
}

// Models the device factory builds nothing for have no keyword.
bool HasTypeKeyword(uint32_t code) { return code != 16 && code != 66 && code != 67; }

}  // namespace

std::u16string MakeScriptKeyword(std::u16string_view displayText) {
    std::u16string keyword;
    keyword.reserve(displayText.size());
    for (char16_t c : displayText) {
        if (c == u' ') continue;
        keyword += (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
    }
    return keyword;
}

bool FindScriptKeyword(ScriptKeywordTable table, std::u16string_view token, uint32_t& value) {
    for (const ScriptKeyword& k : table) {
        if (k.text == token) {
            value = k.value;
            return true;
        }
    }
    return false;
}

ScriptKeywordTable BoolKeywords() {
    static const Table table = {{u"yes", 1},     {u"no", 0},      {u"on", 1},       {u"off", 0},
                                {u"true", 1},    {u"false", 0},   {u"enabled", 1},  {u"enable", 1},
                                {u"disabled", 0}, {u"disable", 0}};
    return table;
}

ScriptKeywordTable SwitchKeywords() {
    static const Table table = {{u"on", 1}, {u"off", 0}};
    return table;
}

// The system-setup writer names any other speed "Undefined".
ScriptKeywordTable FibreSpeedKeywords() {
    static const Table table = {{u"1gb", 0}, {u"2gb", 1}, {u"undefined", kUndefined}};
    return table;
}

ScriptKeywordTable FrequencyKeywords() {
    static const Table table = FromNames(GetSampleRateName, 0, 5, {{u"undefined", kUndefined}});
    return table;
}

// The Ethernet writer names any other mode "Undefined".
ScriptKeywordTable EthernetControlModeKeywords() {
    static const Table table = {{u"auto24x24", 0}, {u"auto24x8", 1}, {u"manual", 2}, {u"undefined", kUndefined}};
    return table;
}

ScriptKeywordTable PortMADIStandardKeywords() {
    static const Table table = {{u"aes10-1991", 0}, {u"aes10-2003", 1}, {u"disabled", kUndefined}};
    return table;
}

// The RS485 writers name any other mode "Undefined".
ScriptKeywordTable PortRSKeywords() {
    static const Table table = {{u"rs485", 0}, {u"rs422", 1}, {u"undefined", kUndefined}};
    return table;
}

ScriptKeywordTable InputRangeKeywords() {
    static const Table table = FromNames(GetChannelGroupName, 0, 7, {{u"disabled", kUndefined}});
    return table;
}

ScriptKeywordTable PortIOKeywords() {
    static const Table table = FromNames(GetPortLayoutName, 0, 8, {{u"undefined", kUndefined}});
    return table;
}

// The console-card writer names any other kind "Unknown".
ScriptKeywordTable CardKeywords() {
    static const Table table = FromNames(GetConsoleCardName, 0, 4, {{u"unknown", kUndefined}});
    return table;
}

// Brand 2 ("Studer/Soundcraft") is written as well and reads back as itself.
ScriptKeywordTable EmulationModeKeywords() {
    static const Table table = FromNames(GetConsoleBrandName, 0, 6, {{u"unknown", 0}});
    return table;
}

// The value is the connection kind, which the command turns into the stored index.
ScriptKeywordTable EmulationModeConnectionKeywords() {
    static const Table table = {{u"none", 0},
                                {u"rs485port3/4", 1},
                                {u"rs485port1/2", 2},
                                {u"rs232", 3},
                                {u"haremoteviafrontpanel", 4},
                                {u"haremoteviaslot", 5},
                                {u"portmadi1", 6},
                                {u"portmadi2", 7},
                                {u"portsmadi1and2", 8}};
    return table;
}

ScriptKeywordTable ClockOutputKeywords() {
    static const Table table = FromNames(GetVideoSyncInputName, 0, 9, {{u"undefined", kUndefined}});
    return table;
}

// Older scripts name the own clock, the console's clock and the slot's clock.
ScriptKeywordTable WordClockKeywords() {
    static const Table table = FromNames(
        GetVideoSyncSourceName, 0, 10,
        {{u"siltavox", 0}, {u"fromconsole", 1}, {u"fromslot", 2}, {u"undefined", kUndefined}});
    return table;
}

ScriptKeywordTable PortDeviceKeywords() {
    static const Table table = [] {
        Table t = FromNames(GetModuleKindName, 0, 18);
        for (uint32_t code : {254u, 255u}) t.push_back({MakeScriptKeyword(GetModuleKindName(uint8_t(code))), code});
        return t;
    }();
    return table;
}

ScriptKeywordTable DeviceTypeKeywords() {
    static const Table table = [] {
        Table t;
        for (uint32_t code = 0; code <= kLastModelType; ++code)
            if (HasTypeKeyword(code)) t.push_back({MakeScriptKeyword(GetDeviceTypeName(uint8_t(code))), code});
        // The sample-rate-converter models were first named after their AES cards.
        t.push_back({u"z4r-fx-16aes-src", 106});
        t.push_back({u"z4r-fx-8aes-src/8micin", 107});
        t.push_back({u"z4r-fx-8aes-src/8linein", 108});
        t.push_back({u"z4r-fx-8aes-src/8lineout", 109});
        return t;
    }();
    return table;
}

}  // namespace silta
