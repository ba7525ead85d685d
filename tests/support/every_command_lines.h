/*
 * Supplies test input as a lookup table from a command keyword to one complete script line that
 * calls it. A keyword is the command's name in lower case, and its line starts with the same name
 * in mixed case, followed by arguments in parentheses. The table is built inside an inline
 * function on the first call, so all the sources that include the header share one read-only copy.
 * A caller can look up a single keyword or iterate over the whole table, and iteration follows the
 * sorted keywords, not the order written here.
 */
#pragma once
// One script line per keyword of the script factory, for the mic routing ring
// (sim_rings.h): the walks over every command run these. A keyword without a line
// fails the walks, so a new command is walked from the day it is added.

#include <map>
#include <string>

namespace silta::test {

// One line per keyword, for the mic routing ring: ID 1 a KW57 with a line-out card, ID 2
// a Q2R-8LineIn, ID 3 a mic device.
inline const std::map<std::u16string, std::u16string>& EveryCommandLines() {
    // Keys compare by exact UTF-16 code units, so a new key must be all lower case like the
    // others: SetGain is found under setgain, and a key spelled setGain would be a different
    // entry. A map keeps one entry per key, and a second row with the same key is dropped without
    // an error, so its line would never be walked. The IDs in a line refer to the ring's devices 1
    // to 3, except in the setdevice line, which names ID 5. Quotes inside a line are escaped here,
    // so the setchannelname line really holds "Lead" with its quote marks.
    static const std::map<std::u16string, std::u16string> lines = {
        {u"setsystemsetup", u"SetSystemSetup(2 Gb, 96 kHz, 64, On, Off)"},
        {u"setgain", u"SetGain(ID 3, In 1, -12 dB)"},
        {u"setph", u"SetPh(ID 3, In 2, On)"},
        {u"setaudioinputmap", u"SetAudioInputMap(ID 1, 2)"},
        {u"setchannelanalogsettings", u"SetChannelAnalogSettings(ID 3, In 1, +20 dB, On, On)"},
        {u"setchannelanalogsettingspad", u"SetChannelAnalogSettingsPAD(ID 3, In 3, +10 dB, Off)"},
        {u"setchannelaudiooutputmap", u"SetChannelAudioOutputMap(ID 1, Out 2, ID 2, In 3)"},
        {u"setchannelname", u"SetChannelName(ID 3, In 1, \"Lead\")"},
        {u"setconfigurationname", u"SetConfigurationName(\"Renamed\")"},
        {u"setconnectionpoint", u"SetConnectionPoint(\"U07-1234\")"},
        {u"setdevice", u"SetDevice(ID 5, KW57)"},
        {u"setdevicename", u"SetDeviceName(ID 1, \"Stage Left\")"},
        {u"setdevicecard", u"SetDeviceCard(ID 1, Siltavox 16 channel, 3)"},
        {u"setdeviceclock", u"SetDeviceClock(ID 1, 96 kHz)"},
        {u"setdeviceclockoutput", u"SetDeviceClockOutput(ID 1, PAL/SECAM, 0.5 frame)"},
        {u"setdeviceethernet", u"SetDeviceEthernet(ID 1, On)"},
        {u"setdevicesrc", u"SetDeviceSRC(ID 1, On, Off, On, Off, Off, Off, Off, On)"},
        {u"setdeviceidextension", u"SetDeviceIDExtension(ID 1, Yes, No)"},
        {u"setdeviceport", u"SetDevicePort(ID 1, Port 2, Z4, 8/8 reverse)"},
        {u"setdevicers485", u"SetDeviceRS485(ID 1, Port 2, Channel 3, RS422)"},
        {u"setdevicevideo", u"SetDeviceVideo(ID 1, Channel 2)"},
        {u"setstuderemulationmodemap", u"SetStuderEmulationModeMap(Channel group 1, ID 2)"},
        {u"setyamahaemulationmodemap", u"SetYamahaEmulationModeMap(ID 1, ID 2, Bank 3)"},
        {u"setlawoemulationmodemap", u"SetLawoEmulationModeMap(ID 2, ID 3, Bank 1)"},
        {u"setsslemulationmodemap", u"SetSSLEmulationModeMap(Channel group 2, ID 3)"},
        {u"setdeviceemulationmode", u"SetDeviceEmulationMode(ID 1, Yamaha, Channel 1, RS232, -6, No, No)"},
        {u"setdeviceemulationmodemap", u"SetDeviceEmulationModeMap(ID 1, Channel group 1, ID 2, Bank 3)"},
        {u"setdeviceportmadi", u"SetDevicePortMADI(ID 1, MADI 1 IN, AES10-1991, 64)"},
        {u"setdeviceslot", u"SetDeviceSlot(ID 1, Channel 5)"},
        {u"setdevicers422", u"SetDeviceRS422(ID 1, Channel 7)"},
        {u"setdevicers485input", u"SetDeviceRS485Input(ID 1, Channel 5-8)"},
        {u"setdevicers422input", u"SetDeviceRS422Input(ID 1, Channel 29-32)"},
        {u"setdeviceparent", u"SetDeviceParent(ID 1, ID 3)"},
        {u"setdeviceclocksource", u"SetDeviceClockSource(ID 1, AES, Yes, On)"},
        {u"setdeviceethernetip", u"SetDeviceEthernetIP(ID 1, Manual, 10.0.0.7, 255.0.0.0, 02-00-5e-10-00-01)"},
        {u"setvideochannelname", u"SetVideoChannelName(ID 1, Channel 3, \"Camera 2\")"},
        {u"setvideochanneloutputmap", u"SetVideoChannelOutputMap(ID 1, Channel 1, Channel 2)"},
        {u"setfloatlevelmeter", u"SetFloatLevelMeter(ID 1, In 1, 0, 0, 10, 10, 0, 0, 1)"},
        {u"setmatrixvisibility", u"SetMatrixVisibility(ID 1, ID 2)"},
        {u"setautocalibrateparameters", u"SetAutocalibrateParameters(-6 dB, -40 dBFS, 20 sec, 3 dB)"},
        {u"setautocalibraterange", u"SetAutocalibrateRange(ID 3, \"1\")"},
        {u"setdevicetextcolor", u"SetDeviceTextColor(ID 1, 0x010203)"},
        {u"setdevicebackgroundcolor", u"SetDeviceBackgroundColor(ID 1, Default)"},
        {u"setfloatmacrobutton", u"SetFloatMacroButton(3, 0xff8000, 0x0000ff, 12, 5, 6, 105, 56, -32000, -32000, 1, Yes)"},
        {u"settriggermidi", u"SetTriggerMIDI(1, Program 1)"},
        {u"settriggerinterfacers232", u"SetTriggerInterfaceRS232(COM3, 19200, On)"},
        {u"settriggerrs232", u"SetTriggerRS232(5, 0x0d0x0a)"},
        {u"settriggerinterfacemidi", u"SetTriggerInterfaceMIDI(\"USB Keys 2\", Channel 10, Yes)"},
        {u"writedeviceemulationmode", u"WriteDeviceEmulationMode(ID 1)"},
    };
    // The reference stays good until the static is destroyed at program exit, so callers can hold
    // it or iterators into it without copying. As the map is const, operator[] does not compile on
    // it: find reports a keyword without a line as end(), while at() throws std::out_of_range.
    return lines;
}

}  // namespace silta::test
