// The language's keyword table, in the order the factory compares keywords, spelled as
// the files write them (the factory matches them in lower case).
#include "script/commands/script_commands.h"
#include "script/framework/command_factory.h"

namespace silta {

namespace {

// Nothing reads the result, so a refused keyword would leave no trace at run time. A new row
// therefore needs a keyword that no other row uses.
template <class T>
void Add(CScriptCommandFactory& factory, std::u16string_view keyword, CommandScope scope) {
    // Keywords are distinct constants: a refusal would be a fault in this table.
    [[maybe_unused]] const bool added = factory.Register<T>(keyword, scope);
}

}  // namespace

// Each row ties a keyword to the class that carries it out. The keyword is what scripts contain,
// so changing one breaks existing files, while a class can be renamed freely. Rows up to
// SetVideoChannelOutputMap have the scope kBoth, the rest kClientOnly.
void RegisterScriptCommands(CScriptCommandFactory& f) {
    constexpr CommandScope both = CommandScope::kBoth;
    constexpr CommandScope client = CommandScope::kClientOnly;
    Add<CCmdSetSystemSetup>(f, u"SetSystemSetup", both);
    // SetGain and SetPh have no effect when run, but without their rows old scripts that use them
    // would no longer compile.
    Add<CCmdSetGain>(f, u"SetGain", both);
    Add<CCmdSetPh>(f, u"SetPh", both);
    // One keyword serves all script versions; the command itself looks at the version when it
    // runs.
    Add<CCmdSetAudioInputMap>(f, u"SetAudioInputMap", both);
    Add<CCmdSetChannelAnalogSettings>(f, u"SetChannelAnalogSettings", both);
    Add<CCmdSetChannelAnalogSettingsPAD>(f, u"SetChannelAnalogSettingsPAD", both);
    Add<CCmdSetChannelAudioOutputMap>(f, u"SetChannelAudioOutputMap", both);
    Add<CCmdSetChannelName>(f, u"SetChannelName", both);
    Add<CCmdSetConfigurationName>(f, u"SetConfigurationName", both);
    Add<CCmdSetConnectionPoint>(f, u"SetConnectionPoint", both);
    Add<CCmdSetDevice>(f, u"SetDevice", both);
    Add<CCmdSetDeviceName>(f, u"SetDeviceName", both);
    Add<CCmdSetDeviceCard>(f, u"SetDeviceCard", both);
    Add<CCmdSetDeviceClock>(f, u"SetDeviceClock", both);
    Add<CCmdSetDeviceClockOutput>(f, u"SetDeviceClockOutput", both);
    Add<CCmdSetDeviceEthernet>(f, u"SetDeviceEthernet", both);
    Add<CCmdSetDeviceSRC>(f, u"SetDeviceSRC", both);
    Add<CCmdSetDeviceIDExtension>(f, u"SetDeviceIDExtension", both);
    Add<CCmdSetDevicePort>(f, u"SetDevicePort", both);
    Add<CCmdSetDeviceRS485>(f, u"SetDeviceRS485", both);
    Add<CCmdSetDeviceVideo>(f, u"SetDeviceVideo", both);
    // These four share one base class whose Execute does nothing and reports success. Each still
    // needs its own row, as scripts name them by separate keywords.
    Add<CCmdSetStuderEmulationModeMap>(f, u"SetStuderEmulationModeMap", both);
    Add<CCmdSetYamahaEmulationModeMap>(f, u"SetYamahaEmulationModeMap", both);
    Add<CCmdSetLawoEmulationModeMap>(f, u"SetLawoEmulationModeMap", both);
    Add<CCmdSetSSLEmulationModeMap>(f, u"SetSSLEmulationModeMap", both);
    Add<CCmdSetDeviceEmulationMode>(f, u"SetDeviceEmulationMode", both);
    Add<CCmdSetDeviceEmulationModeMap>(f, u"SetDeviceEmulationModeMap", both);
    Add<CCmdSetDevicePortMADI>(f, u"SetDevicePortMADI", both);
    Add<CCmdSetDeviceSlot>(f, u"SetDeviceSlot", both);
    Add<CCmdSetDeviceRS422>(f, u"SetDeviceRS422", both);
    Add<CCmdSetDeviceRS485Input>(f, u"SetDeviceRS485Input", both);
    // This class inherits everything from the RS485 one, so a change to that command changes both
    // keywords.
    Add<CCmdSetDeviceRS422Input>(f, u"SetDeviceRS422Input", both);
    Add<CCmdSetDeviceParent>(f, u"SetDeviceParent", both);
    Add<CCmdSetDeviceClockSource>(f, u"SetDeviceClockSource", both);
    Add<CCmdSetDeviceEthernetIP>(f, u"SetDeviceEthernetIP", both);
    Add<CCmdSetVideoChannelName>(f, u"SetVideoChannelName", both);
    Add<CCmdSetVideoChannelOutputMap>(f, u"SetVideoChannelOutputMap", both);
    // From here on the commands are registered for the client only; a row added below with the
    // other scope would become available more widely than its neighbours.
    Add<CCmdSetFloatLevelMeter>(f, u"SetFloatLevelMeter", client);
    Add<CCmdSetMatrixVisibility>(f, u"SetMatrixVisibility", client);
    Add<CCmdSetAutocalibrateParameters>(f, u"SetAutocalibrateParameters", client);
    Add<CCmdSetAutocalibrateRange>(f, u"SetAutocalibrateRange", client);
    Add<CCmdSetDeviceTextColor>(f, u"SetDeviceTextColor", client);
    Add<CCmdSetDeviceBackgroundColor>(f, u"SetDeviceBackgroundColor", client);
    Add<CCmdSetFloatMacroButton>(f, u"SetFloatMacroButton", client);
    Add<CCmdSetTriggerMIDI>(f, u"SetTriggerMIDI", client);
    // Here and in the next row the keyword ends in RS232 while the class name does not, so
    // searching for the keyword will not find the class.
    Add<CCmdSetTriggerInterface>(f, u"SetTriggerInterfaceRS232", client);
    Add<CCmdSetTrigger>(f, u"SetTriggerRS232", client);
    Add<CCmdSetTriggerInterfaceMIDI>(f, u"SetTriggerInterfaceMIDI", client);
    Add<CCmdWriteDeviceEmulationMode>(f, u"WriteDeviceEmulationMode", client);
}

}  // namespace silta
