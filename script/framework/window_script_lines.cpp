/*
 * Turns floating meters, macro buttons and trigger settings into script commands, appended as text
 * to the caller's string. Numbers kept from 0 are written from 1. A meter line starts with its
 * line break and ends without one, while button and trigger lines end with theirs, so the order in
 * which callers append them decides where the breaks fall.
 */
#include "script/framework/window_script_lines.h"

#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"
#include "script/commands/trigger_byte_sequence.h"

namespace silta {
void AppendFloaterScriptLine(std::u16string& out, const FloatingMeterFromScript& m) {
    AppendFormat(out, u"\r\n   SetFloatLevelMeter(%s, %s %u, %d, %d, %d, %d, %d, %d, %d",
                 {Arg(GetDeviceIdName(m.deviceSlot)), Arg(m.input ? u"In" : u"Out"), Arg(m.channel + 1),
                  Arg(m.placement.left), Arg(m.placement.top), Arg(m.placement.right),
                  Arg(m.placement.bottom), Arg(m.placement.minimizedX), Arg(m.placement.minimizedY),
                  Arg(m.meterValue)});
    // A negative last value is left out with its comma, so the call closes right after the meter
    // value.
    if (m.lastValue >= 0) AppendFormat(out, u", %d", {Arg(m.lastValue)});
    out += u");";
}

void AppendMacroButtonScriptLine(std::u16string& out, const MacroButtonFromScript& b) {
    AppendFormat(out, u"   SetFloatMacroButton(%u, ", {Arg(b.macroIndex + 1)});
    // One flag covers both colours: they are written as two Default words or as two hex values
    // padded to six digits, so 0xff becomes 0x0000ff.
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
            AppendFormat(out, u"   SetTriggerRS232(%u, %s);\r\n", {Arg(n + 1), Arg(FormatTriggerByteSequence(e))});
        }
        // Program counts from 0, with -1 for none, so program 0 is a real trigger: for the first
        // macro it gives SetTriggerMIDI(1, Program 1).
        if (e.program != -1)
            AppendFormat(out, u"   SetTriggerMIDI(%u, Program %u);\r\n", {Arg(n + 1), Arg(unsigned(e.program + 1))});
    }
}

}  // namespace silta
