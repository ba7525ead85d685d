// The network part of a configuration script, against lines written from the format
// strings by hand.

#include <gtest/gtest.h>

#include "model/network/network.h"
#include "model/network/system_setup_script.h"
#include "platform/process_kind.h"

namespace silta {
namespace {

// What a network with default setup writes for its system setup and input map. Each line opens
// with its own line break and none follows the last, so the tests can append the next section
// directly. A change to a default value has to be made here too.
const std::u16string kDefaultSetupLines =
    u"\r\n   //   SystemSetup"
    u"\r\n   SetSystemSetup(1 Gb, 48 kHz, 32, On, Off);"
    u"\r\n   //   Audio input map"
    u"\r\n   SetAudioInputMap(ID 1, 0);\r\n   SetAudioInputMap(ID 2, 0);\r\n   SetAudioInputMap(ID 3, 0);"
    u"\r\n   SetAudioInputMap(ID 4, 0);\r\n   SetAudioInputMap(ID 5, 0);\r\n   SetAudioInputMap(ID 6, 0);"
    u"\r\n   SetAudioInputMap(ID 7, 0);\r\n   SetAudioInputMap(ID 8, 0);\r\n   SetAudioInputMap(ID 9, 0);"
    u"\r\n   SetAudioInputMap(ID 10, 0);\r\n   SetAudioInputMap(ID 11, 0);\r\n   SetAudioInputMap(ID 12, 0);"
    u"\r\n   SetAudioInputMap(ID 13, 0);\r\n   SetAudioInputMap(ID 14, 0);\r\n   SetAudioInputMap(ID 15, 0);"
    u"\r\n   SetAudioInputMap(ID 16, 0);\r\n   SetAudioInputMap(ID 17, 0);\r\n   SetAudioInputMap(ID 18, 0);"
    u"\r\n   SetAudioInputMap(ID 19, 0);\r\n   SetAudioInputMap(ID 20, 0);\r\n   SetAudioInputMap(ID 21, 0);"
    u"\r\n   SetAudioInputMap(ID 22, 0);\r\n   SetAudioInputMap(ID 23, 0);\r\n   SetAudioInputMap(ID 24, 0);";

size_t ScriptCountOf(const std::u16string& text, std::u16string_view piece) {
    size_t count = 0;
    // Continues one character after each match, so overlapping matches would be counted as well;
    // the pieces searched for here can't overlap themselves.
    for (size_t at = text.find(piece); at != std::u16string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// Runs the test body as the server process, then restores the client.
class AsServer {
public:
    // The process kind is shared by the whole test program. Declare the object first in a test: it
    // is then destroyed last, after the network, and also when a failed ASSERT returns early.
    AsServer() { SetProcessKind(ProcessKind::Server); }
    // Sets Client outright and doesn't restore an earlier value, so nesting two of these would end
    // the server role when the inner one goes.
    ~AsServer() { SetProcessKind(ProcessKind::Client); }
};

// The five raw bytes stand in the order in which the script prints them, followed by the command
// they must produce.
struct SystemSetupCase {
    uint8_t fibre, rate, audio, ethernet, digico;
    std::u16string_view line;
};

TEST(SystemSetupScriptTest, WritesTheKeywordsOfEachField) {
    // Fibre speed 2 and sample rate 6 are the first codes without a keyword and give Undefined.
    // Audio channels are printed as a plain number, even 0 or 255. The last two fields are
    // switches where anything but zero is On, shown by the 7 in the final row.
    const SystemSetupCase cases[] = {
        {0, 0, 16, 0, 0, u"SetSystemSetup(1 Gb, 44.1 kHz, 16, Off, Off);"},
        {1, 5, 112, 1, 1, u"SetSystemSetup(2 Gb, 192 kHz, 112, On, On);"},
        {2, 6, 0, 1, 0, u"SetSystemSetup(Undefined, Undefined, 0, On, Off);"},
        {255, 3, 255, 0, 7, u"SetSystemSetup(Undefined, 96 kHz, 255, Off, On);"},
    };
    for (const auto& c : cases) {
        CSiltaSystemSetup setup;
        setup.fibreSpeed = c.fibre;
        setup.sampleRate = c.rate;
        setup.audioChannels = c.audio;
        setup.systemEthernet = c.ethernet;
        setup.digicoControl = c.digico;
        std::u16string out;
        WriteSystemSetupScript(setup, out);
        // The heading comment is part of the output, so the writer must add it along with the
        // command.
        EXPECT_EQ(out, u"\r\n   //   SystemSetup\r\n   " + std::u16string(c.line));
    }
}

TEST(SystemSetupScriptTest, WritesAllTwentyFourMapLines) {
    CSiltaAudioInputMap map;
    // Just the first and last entries are set, to catch a loop that starts late or stops early.
    // The value is written as it stands, while the ID in front of it is the index plus one.
    map.entries[0] = 3;
    map.entries[23] = 255;
    std::u16string out;
    WriteAudioInputMapScript(map, out);
    EXPECT_EQ(ScriptCountOf(out, u"SetAudioInputMap("), 24u);
    // A reverse search limited to position 0 can match at the very start alone, so a result of 0
    // means the text begins with this piece.
    EXPECT_EQ(out.rfind(u"\r\n   //   Audio input map\r\n   SetAudioInputMap(ID 1, 3);", 0), 0u);
    EXPECT_TRUE(out.ends_with(u"\r\n   SetAudioInputMap(ID 23, 0);\r\n   SetAudioInputMap(ID 24, 255);"));
}

TEST(NetworkScriptTest, EmptyServerNetworkWritesNameSetupAndNothingElse) {
    AsServer server;
    CSiltaNetwork network;
    std::u16string out;
    network.WriteScript(out);
    // The whole text is compared, which also shows what a server leaves out: the visibility
    // section that a client writes in the test below. With no devices and no connection point,
    // those sections add no heading either.
    EXPECT_EQ(out, u"\r\n   //   Configration\r\n   SetConfigurationName(\"Siltavox\");" + kDefaultSetupLines);
}

TEST(NetworkScriptTest, ClientWritesEveryMatrixVisibilityPair) {
    CSiltaNetwork network;
    // An empty name drops the SetConfigurationName command but leaves the section heading in
    // place.
    network.name.clear();
    std::u16string out;
    network.WriteScript(out);
    EXPECT_EQ(out.rfind(u"\r\n   //   Configration" + kDefaultSetupLines + u"\r\n   //   Matrix visibility", 0), 0u);
    EXPECT_EQ(ScriptCountOf(out, u"SetConfigurationName"), 0u);
    // 24 slots each see the 23 others, giving 552 lines. A slot is never paired with itself,
    // because its own bit is off in the starting masks.
    EXPECT_EQ(ScriptCountOf(out, u"SetMatrixVisibility("), 24u * 23u);
    EXPECT_NE(out.find(u"\r\n   SetMatrixVisibility(ID 1, ID 2);\r\n   SetMatrixVisibility(ID 1, ID 3);"), std::u16string::npos);
    EXPECT_EQ(out.find(u"SetMatrixVisibility(ID 5, ID 5)"), std::u16string::npos);
    EXPECT_TRUE(out.ends_with(u"\r\n   SetMatrixVisibility(ID 24, ID 23);"));

    network.ClearMatrixVisibility();
    // The pair is directional, so 23 to 0 gives one line, ID 24 to ID 1, and no line for the way
    // back.
    network.SetMatrixVisible(23, 0);
    network.matrixVisibility[2] |= 0xFF000000u;  // bits past the ring are not slots
    out.clear();
    network.WriteMatrixVisibilityScript(out);
    EXPECT_EQ(out, u"\r\n   //   Matrix visibility\r\n   SetMatrixVisibility(ID 24, ID 1);");
}

TEST(NetworkScriptTest, ConnectionPointOnlyWhenPresent) {
    CSiltaNetwork network;
    // The number is written as two digits, so 7 becomes 07, and the serial is 12 * 200 + 34 =
    // 2434.
    network.connectionPoint = {'A', 7, 12, 34};  // serial 12 x 200 + 34
    std::u16string out;
    network.WriteConnectionPointScript(out);
    EXPECT_EQ(out, u"");
    network.connectionPointPresent = 1;
    // The first call added nothing, so out is still empty and can be used again without clearing.
    network.WriteConnectionPointScript(out);
    EXPECT_EQ(out, u"\r\n   //   USB connection point\r\n   SetConnectionPoint(A07-2434);");
}

TEST(NetworkScriptTest, NameIsEscapedAndDevicesFollowInSlotOrder) {
    AsServer server;
    CSiltaNetwork network;
    network.name = u"Hall \"B\" \\ main";
    network.connectionPointPresent = 1;
    // The largest parts that still fit four digits: 49 * 200 + 199 = 9999.
    network.connectionPoint = {'Z', 99, 49, 199};
    // Slot 11 is filled before slot 2, yet the script must list ID 3 ahead of ID 12.
    ASSERT_TRUE(network.SetDevice(10, 11));  // Z4-16In
    ASSERT_TRUE(network.SetDevice(5, 2));    // KW57
    network.GetDevice(2)->SetName(u"stage");

    // The devices' own lines are taken from their writers, so this test checks what the network
    // puts around them: the heading, the SetDevice command with the model name, and the order of
    // the sections.
    std::u16string deviceTwo;
    network.GetDevice(2)->WriteDeviceScript(deviceTwo);
    std::u16string deviceEleven;
    network.GetDevice(11)->WriteDeviceScript(deviceEleven);
    // Makes sure the device text really holds something; with an empty one the full comparison
    // below would pass without showing that device settings are written.
    ASSERT_NE(deviceTwo.find(u"SetDeviceName(ID 3, \"stage\");"), std::u16string::npos);

    std::u16string out;
    network.WriteScript(out);
    EXPECT_EQ(out, u"\r\n   //   Configration\r\n   SetConfigurationName(\"Hall \\\"B\\\" \\\\ main\");" +
                       kDefaultSetupLines +
                       u"\r\n   //   USB connection point\r\n   SetConnectionPoint(Z99-9999);"
                       u"\r\n   //   Device ID 3\r\n   SetDevice(ID 3, KW57);" +
                       deviceTwo + u"\r\n   //   Device ID 12\r\n   SetDevice(ID 12, Z4-16In);" + deviceEleven);
}

}  // namespace
}  // namespace silta
