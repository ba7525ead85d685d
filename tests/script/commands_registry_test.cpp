// The keyword table: its order, the class behind each keyword, and the server knowing
// only the commands both programs share.

#include <typeindex>

#include <gtest/gtest.h>

#include "commands_test_support.h"
#include "platform/process_kind.h"
#include "script/commands/script_commands.h"
#include "script/framework/command_factory.h"

namespace silta {
namespace {

// Compares the script command factory with a table kept by hand, then compiles short scripts as
// each kind of program. The first test walks the factory's entries and the table in step, so
// position, keyword, scope and created class are all checked by index. The second goes through the
// compiler, where the process kind set beforehand decides which commands are known. The table's
// order therefore counts twice: it has to equal the factory's order, and the rows ahead of
// kSharedCount are the ones a server must know. The process kind outlives a test, so it has to
// return to Client.
struct KeywordRow {
    const char16_t* keyword;
    std::type_index type;
};

// A new command needs its row at the same position as in the factory, since rows are matched by
// index and not looked up. Keyword and class name need not agree: settriggerrs232 belongs to
// CCmdSetTrigger.
const KeywordRow kTable[] = {
    {u"setsystemsetup", typeid(CCmdSetSystemSetup)},
    {u"setgain", typeid(CCmdSetGain)},
    {u"setph", typeid(CCmdSetPh)},
    {u"setaudioinputmap", typeid(CCmdSetAudioInputMap)},
    {u"setchannelanalogsettings", typeid(CCmdSetChannelAnalogSettings)},
    {u"setchannelanalogsettingspad", typeid(CCmdSetChannelAnalogSettingsPAD)},
    {u"setchannelaudiooutputmap", typeid(CCmdSetChannelAudioOutputMap)},
    {u"setchannelname", typeid(CCmdSetChannelName)},
    {u"setconfigurationname", typeid(CCmdSetConfigurationName)},
    {u"setconnectionpoint", typeid(CCmdSetConnectionPoint)},
    {u"setdevice", typeid(CCmdSetDevice)},
    {u"setdevicename", typeid(CCmdSetDeviceName)},
    {u"setdevicecard", typeid(CCmdSetDeviceCard)},
    {u"setdeviceclock", typeid(CCmdSetDeviceClock)},
    {u"setdeviceclockoutput", typeid(CCmdSetDeviceClockOutput)},
    {u"setdeviceethernet", typeid(CCmdSetDeviceEthernet)},
    {u"setdevicesrc", typeid(CCmdSetDeviceSRC)},
    {u"setdeviceidextension", typeid(CCmdSetDeviceIDExtension)},
    {u"setdeviceport", typeid(CCmdSetDevicePort)},
    {u"setdevicers485", typeid(CCmdSetDeviceRS485)},
    {u"setdevicevideo", typeid(CCmdSetDeviceVideo)},
    {u"setstuderemulationmodemap", typeid(CCmdSetStuderEmulationModeMap)},
    {u"setyamahaemulationmodemap", typeid(CCmdSetYamahaEmulationModeMap)},
    {u"setlawoemulationmodemap", typeid(CCmdSetLawoEmulationModeMap)},
    {u"setsslemulationmodemap", typeid(CCmdSetSSLEmulationModeMap)},
    {u"setdeviceemulationmode", typeid(CCmdSetDeviceEmulationMode)},
    {u"setdeviceemulationmodemap", typeid(CCmdSetDeviceEmulationModeMap)},
    {u"setdeviceportmadi", typeid(CCmdSetDevicePortMADI)},
    {u"setdeviceslot", typeid(CCmdSetDeviceSlot)},
    {u"setdevicers422", typeid(CCmdSetDeviceRS422)},
    {u"setdevicers485input", typeid(CCmdSetDeviceRS485Input)},
    {u"setdevicers422input", typeid(CCmdSetDeviceRS422Input)},
    {u"setdeviceparent", typeid(CCmdSetDeviceParent)},
    {u"setdeviceclocksource", typeid(CCmdSetDeviceClockSource)},
    {u"setdeviceethernetip", typeid(CCmdSetDeviceEthernetIP)},
    {u"setvideochannelname", typeid(CCmdSetVideoChannelName)},
    {u"setvideochanneloutputmap", typeid(CCmdSetVideoChannelOutputMap)},
    {u"setfloatlevelmeter", typeid(CCmdSetFloatLevelMeter)},
    {u"setmatrixvisibility", typeid(CCmdSetMatrixVisibility)},
    {u"setautocalibrateparameters", typeid(CCmdSetAutocalibrateParameters)},
    {u"setautocalibraterange", typeid(CCmdSetAutocalibrateRange)},
    {u"setdevicetextcolor", typeid(CCmdSetDeviceTextColor)},
    {u"setdevicebackgroundcolor", typeid(CCmdSetDeviceBackgroundColor)},
    {u"setfloatmacrobutton", typeid(CCmdSetFloatMacroButton)},
    {u"settriggermidi", typeid(CCmdSetTriggerMIDI)},
    {u"settriggerinterfacers232", typeid(CCmdSetTriggerInterface)},
    {u"settriggerrs232", typeid(CCmdSetTrigger)},
    {u"settriggerinterfacemidi", typeid(CCmdSetTriggerInterfaceMIDI)},
    {u"writedeviceemulationmode", typeid(CCmdWriteDeviceEmulationMode)},
};
// The split falls after setvideochanneloutputmap at index 36; setfloatlevelmeter at index 37 is
// the first client-only row. A shared command added to the table raises this number.
constexpr size_t kSharedCount = 37;

TEST(CommandRegistry, KeywordsInOrderWithTheirClasses) {
    const auto& entries = GetScriptCommandFactory().Entries();
    // Fatal on purpose: the loop runs over the factory's entries but indexes kTable, so a longer
    // factory would read past the table's end.
    ASSERT_EQ(entries.size(), std::size(kTable));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(test::Narrow(kTable[i].keyword));
        EXPECT_EQ(entries[i].keyword, kTable[i].keyword);
        EXPECT_EQ(entries[i].scope, i < kSharedCount ? CommandScope::kBoth : CommandScope::kClientOnly);
        // The second argument asks as the server when true. With false, as here, every row must
        // yield a command.
        const auto client = GetScriptCommandFactory().Create(kTable[i].keyword, false);
        ASSERT_TRUE(client);
        // typeid on the dereferenced pointer gives the class of the object itself, so a base or
        // derived class of the expected one does not pass.
        EXPECT_EQ(std::type_index(typeid(*client)), kTable[i].type);
        // The server knows the first 37 only.
        EXPECT_EQ(GetScriptCommandFactory().Create(kTable[i].keyword, true) != nullptr, i < kSharedCount);
    }
}

// A server configuration holding a client-only line fails to compile as a whole.
TEST(CommandRegistry, ServerRefusesClientOnlyLines) {
    // The destructor restores Client however the test is left, so a later test does not inherit
    // the server's smaller command set.
    struct ProcessKindGuard {
        ~ProcessKindGuard() { SetProcessKind(ProcessKind::Client); }
    } guard;
    SetProcessKind(ProcessKind::Server);
    EXPECT_TRUE(test::CompileStatements(u"SetDevice(ID 1, KW57);SetVideoChannelOutputMap(ID 1, Channel 1, Channel 2);"));
    for (const char16_t* line : {u"SetMatrixVisibility(ID 1, ID 2);", u"SetTriggerMIDI(1, Program 1);",
                                 u"WriteDeviceEmulationMode(ID 1);", u"SetFloatLevelMeter(ID 1, In 1, 0, 0, 1, 1, 0, 0, 0);"}) {
        SCOPED_TRACE(test::Narrow(line));
        // The SetDevice statement compiles on the server, as the check before the loop shows, so
        // the refusal comes from the appended line.
        EXPECT_FALSE(test::CompileStatements(std::u16string(u"SetDevice(ID 1, KW57);") + line));
    }
    SetProcessKind(ProcessKind::Client);
    // The counterpart: a line refused above compiles once the process is a client, so its syntax
    // was not the cause.
    EXPECT_TRUE(test::CompileStatements(u"SetDevice(ID 1, KW57);SetMatrixVisibility(ID 1, ID 2);"));
}

}  // namespace
}  // namespace silta
