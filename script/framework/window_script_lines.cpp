#include "script/framework/window_script_lines.h"

#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

}  // namespace

void AppendFloaterScriptLine(std::u16string& out, const FloatingMeterFromScript& m) {
    AppendFormat(out, u"\r\n   SetFloatLevelMeter(%s, %s %u, %d, %d, %d, %d, %d, %d, %d",
                 {Arg(GetDeviceIdName(m.deviceSlot)), Arg(m.input ? u"In" : u"Out"), Arg(m.channel + 1),
                  Arg(m.placement.left), Arg(m.placement.top), Arg(m.placement.right),
                  Arg(m.placement.bottom), Arg(m.placement.minimizedX), Arg(m.placement.minimizedY),
                  Arg(m.meterValue)});
    if (m.lastValue >= 0) AppendFormat(out, u", %d", {Arg(m.lastValue)});
    out += u");";
}

void AppendMacroButtonScriptLine(std::u16string& out, const MacroButtonFromScript& b) {
    AppendFormat(out, u"   SetFloatMacroButton(%u, ", {Arg(b.macroIndex + 1)});
    if (b.firstColorDefault) out += u"Default, Default, ";
    else AppendFormat(out, u"0x%06x, 0x%06x, ", {Arg(b.firstColor), Arg(b.secondColor)});
    if (b.fontSizeDefault) out += u"Default";
    else AppendFormat(out, u"%d", {Arg(b.fontSize)});
    const ScriptWindowPlacement& p = b.placement;
    AppendFormat(out, u", %d, %d, %d, %d, %d, %d, %d, %s);\r\n",
                 {Arg(p.left), Arg(p.top), Arg(p.right), Arg(p.bottom), Arg(p.minimizedX), Arg(p.minimizedY),
                  Arg(b.showCommand), Arg(b.shown ? u"True" : u"False")});
}

void AppendTriggerScriptLines(std::u16string& out, const CSiltaTriggerSetup& t) {
    AppendFormat(out, u"   SetTriggerInterfaceRS232(%s, %u, %s);\r\n",
                 {Arg(t.rs232Port), Arg(t.baudRate), Arg(t.rs232Enabled ? u"Enabled" : u"Disabled")});
    AppendFormat(out, u"   SetTriggerInterfaceMIDI(\"%s\", Channel %u, %s);\r\n",
                 {Arg(t.midiDevice), Arg(t.midiChannel + 1), Arg(t.midiEnabled ? u"Enabled" : u"Disabled")});
    for (uint32_t n = 0; n < t.entries.size(); ++n) {
        const CSiltaTriggerEntry& e = t.entries[n];
        if (e.count != 0) {
            AppendFormat(out, u"   SetTriggerRS232(%u, ", {Arg(n + 1)});
            for (uint32_t i = 0; i < e.count; ++i)
                AppendFormat(out, i == 0 ? u"0x%02x" : u" 0x%02x", {Arg(unsigned(e.sequence[i]))});
            out += u");\r\n";
        }
        if (e.program != -1)
            AppendFormat(out, u"   SetTriggerMIDI(%u, Program %u);\r\n", {Arg(n + 1), Arg(unsigned(e.program + 1))});
    }
}

bool ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) {
    std::u16string s;
    for (char16_t c : text) s.push_back(c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c);
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    s = s.substr(b, e - b);
    for (char16_t c : s)
        if (!(HexValue(c) >= 0 || c == u'x' || c == u' ')) return false;
    uint32_t count = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == u' ') { ++i; continue; }
        size_t j = i;
        while (j < s.size() && s[j] != u' ') ++j;
        const std::u16string_view token(s.data() + i, j - i);
        if (count == entry.sequence.size()) return false;
        if (token.size() < 3 || token.size() > 4 || token[0] != u'0' || token[1] != u'x') return false;
        int value = 0;
        for (size_t k = 2; k < token.size(); ++k) {
            const int v = HexValue(token[k]);
            if (v < 0) return false;
            value = value * 16 + v;
        }
        entry.sequence[count++] = static_cast<uint8_t>(value);
        i = j;
    }
    entry.count = count;
    return true;
}

}  // namespace silta
