// The language's keyword table, in the order the factory compares keywords.
#include "script/commands/script_commands.h"
#include "script/framework/command_factory.h"

namespace silta {

namespace {

template <class T>
void Add(CScriptCommandFactory& factory, std::u16string_view keyword, CommandScope scope) {
    // Keywords are distinct constants: a refusal would be a fault in this table.
    [[maybe_unused]] const bool added = factory.Register<T>(keyword, scope);
}

}  // namespace

void RegisterScriptCommands(CScriptCommandFactory& f) {
    constexpr CommandScope both = CommandScope::kBoth;
    constexpr CommandScope client = CommandScope::kClientOnly;
    Add<CCmdSetSystemSetup>(f, u"setsystemsetup", both);
    Add<CCmdSetGain>(f, u"setgain", both);
    Add<CCmdSetPh>(f, u"setph", both);
    Add<CCmdSetAudioInputMap>(f, u"setaudioinputmap", both);
    Add<CCmdSetChannelAnalogSettings>(f, u"setchannelanalogsettings", both);
    Add<CCmdSetChannelAnalogSettingsPAD>(f, u"setchannelanalogsettingspad", both);
    Add<CCmdSetChannelAudioOutputMap>(f, u"setchannelaudiooutputmap", both);
    Add<CCmdSetChannelName>(f, u"setchannelname", both);
    Add<CCmdSetConfigurationName>(f, u"setconfigurationname", both);
    Add<CCmdSetConnectionPoint>(f, u"setconnectionpoint", both);
    Add<CCmdSetDevice>(f, u"setdevice", both);
    Add<CCmdSetDeviceName>(f, u"setdevicename", both);
    Add<CCmdSetDeviceCard>(f, u"setdevicecard", both);
    Add<CCmdSetDeviceClock>(f, u"setdeviceclock", both);
    Add<CCmdSetDeviceClockOutput>(f, u"setdeviceclockoutput", both);
    Add<CCmdSetDeviceEthernet>(f, u"setdeviceethernet", both);
    Add<CCmdSetDeviceSRC>(f, u"setdevicesrc", both);
    Add<CCmdSetDeviceIDExtension>(f, u"setdeviceidextension", both);
    Add<CCmdSetDevicePort>(f, u"setdeviceport", both);
    Add<CCmdSetDeviceRS485>(f, u"setdevicers485", both);
    Add<CCmdSetDeviceVideo>(f, u"setdevicevideo", both);
    Add<CCmdSetStuderEmulationModeMap>(f, u"setstuderemulationmodemap", both);
    Add<CCmdSetYamahaEmulationModeMap>(f, u"setyamahaemulationmodemap", both);
    Add<CCmdSetLawoEmulationModeMap>(f, u"setlawoemulationmodemap", both);
    Add<CCmdSetSSLEmulationModeMap>(f, u"setsslemulationmodemap", both);
    Add<CCmdSetDeviceEmulationMode>(f, u"setdeviceemulationmode", both);
    Add<CCmdSetDeviceEmulationModeMap>(f, u"setdeviceemulationmodemap", both);
    Add<CCmdSetDevicePortMADI>(f, u"setdeviceportmadi", both);
    Add<CCmdSetDeviceSlot>(f, u"setdeviceslot", both);
    Add<CCmdSetDeviceRS422>(f, u"setdevicers422", both);
    Add<CCmdSetDeviceRS485Input>(f, u"setdevicers485input", both);
    Add<CCmdSetDeviceRS422Input>(f, u"setdevicers422input", both);
    Add<CCmdSetDeviceParent>(f, u"setdeviceparent", both);
    Add<CCmdSetDeviceClockSource>(f, u"setdeviceclocksource", both);
    Add<CCmdSetDeviceEthernetIP>(f, u"setdeviceethernetip", both);
    Add<CCmdSetVideoChannelName>(f, u"setvideochannelname", both);
    Add<CCmdSetVideoChannelOutputMap>(f, u"setvideochanneloutputmap", both);
    Add<CCmdSetFloatLevelMeter>(f, u"setfloatlevelmeter", client);
    Add<CCmdSetMatrixVisibility>(f, u"setmatrixvisibility", client);
    Add<CCmdSetAutocalibrateParameters>(f, u"setautocalibrateparameters", client);
    Add<CCmdSetAutocalibrateRange>(f, u"setautocalibraterange", client);
    Add<CCmdSetDeviceTextColor>(f, u"setdevicetextcolor", client);
    Add<CCmdSetDeviceBackgroundColor>(f, u"setdevicebackgroundcolor", client);
    Add<CCmdSetFloatMacroButton>(f, u"setfloatmacrobutton", client);
    Add<CCmdSetTriggerMIDI>(f, u"settriggermidi", client);
    Add<CCmdSetTriggerInterface>(f, u"settriggerinterfacers232", client);
    Add<CCmdSetTrigger>(f, u"settriggerrs232", client);
    Add<CCmdSetTriggerInterfaceMIDI>(f, u"settriggerinterfacemidi", client);
    Add<CCmdWriteDeviceEmulationMode>(f, u"writedeviceemulationmode", client);
}

}  // namespace silta
