// The macro triggers end to end: the client starts with a macro file whose RS232 trigger
// is a pseudo-terminal; bytes written to it run the macro, whose gain reaches the
// simulated ring through the real server. The MIDI trigger of the same file cannot open
// here, which the client reports and logs.

#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "client/widgets/list_control.h"
#include "client/window/log/log_window.h"
#include "script/writers/script_file_frames.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {
namespace {

constexpr uint8_t kTriggerLineIn = 1;  // the Q2R-8LineIn at ID 2

constexpr std::u16string_view kTriggerMacroFile =
    u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n"
    u"\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n"
    u"   SetTriggerInterfaceRS232(COM3, 9600, Enabled);\r\n"
    u"   SetTriggerInterfaceMIDI(\"Trigger Test Absent\", Channel 1, Enabled);\r\n"
    u"   SetTriggerRS232(4, 0x01 0x5a);\r\n"
    u"   SetTriggerMIDI(4, Program 1);\r\n"
    u"}\r\n"
    u"\r\nMacro(\"Gain\", 4, True)\r\n{\r\n"
    u"   SetChannelAnalogSettings(ID 2, In 1, +20 dB);\r\n}\r\n";

class TriggersOnRing : public ClientOnRing {
protected:
    void TearDown() override {
        if (master_ >= 0) ::close(master_);
    }

    // A pseudo-terminal as COM3 of the client, and the macro file loaded at start-up.
    void PrepareTrigger() {
        int slave = -1;
        char name[256] = {};
        ASSERT_EQ(::openpty(&master_, &slave, name, nullptr, nullptr), 0);
        ::close(slave);
        SettingsStore user = User();
        const std::string path = name;
        ASSERT_TRUE(user.WriteString(kClientKey, "COM3Path", std::u16string(path.begin(), path.end())));
        const std::filesystem::path macros = File("triggers.tqm");
        ASSERT_TRUE(WriteScriptTextFile(macros, kTriggerMacroFile));
        UserString("Recent Macro File List", "MacroFile1", macros);
        SettingsStore userSettings = User();
        ASSERT_TRUE(userSettings.WriteDword(std::string(kClientKey) + "\\Settings", "Autoload", 1));
    }

    uint8_t RawGain() {
        const sim::SimDevice d = ring.Ring().Device(kTriggerLineIn);
        return d.analog.count(0) ? d.analog.at(0) : sim::SimDevice::kDefaultAnalog;
    }

    int master_ = -1;
};

TEST_F(TriggersOnRing, BytesOnTheTriggerLineRunAMacroWhoseGainReachesTheRing) {
    PrepareTrigger();
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    CSiltaApp& client = *app;
    ASSERT_TRUE(client.Triggers().PortRunning());

    // The MIDI trigger has no such input (and no sequencer in CI): reported, logged.
    bool reported = false;
    for (const auto& message : prompt.messages)
        reported |= message.text == QStringLiteral("Failed to activate MIDI macro triggers.");
    EXPECT_TRUE(reported);
    CSiltaLogDlg& logWindow = client.MainFrame()->LogWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        (void)logWindow.Flush();
        QString log;
        for (int row = 0; row < logWindow.List().RowCount(); ++row)
            for (int column = 0; column < logWindow.List().columnCount(); ++column)
                log += logWindow.List().RowText(row, column) + QLatin1Char('\n');
        return log.contains(QStringLiteral("MIDI macro triggers on \"Trigger Test Absent\"")) &&
               (std::filesystem::exists("/dev/snd/seq") || log.contains(QStringLiteral("ALSA sequencer")));
    }, 5000));

    const uint8_t before = RawGain();
    const uint8_t bytes[] = {0x01, 0x5A};
    ASSERT_EQ(::write(master_, bytes, sizeof bytes), ssize_t(sizeof bytes));
    EXPECT_TRUE(QTest::qWaitFor([&] { return RawGain() != before; }, 10000)) << "the ring never got the gain";

    CloseAndExpectSaved();
    EXPECT_FALSE(client.Triggers().PortRunning());
}

}  // namespace
}  // namespace silta::test
