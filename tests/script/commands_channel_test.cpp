// Channel commands: what they set offline (and in the server), the online rights test,
// the PAD gain compensation, the channel lookups of the MADI forms, and the lines and
// texts of the recorded commands.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "commands_test_support.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/text/script_format.h"
#include "script/commands/channel_commands.h"
#include "script/commands/command_support.h"

namespace silta {
namespace {

using test::CompileLine;
using test::ExecuteLine;
using test::Narrow;
using test::NetworkText;

// Runs script lines against a network of four devices and reads the devices back to see what each
// line changed. Scripts count devices and channels from 1 and the model from 0, so ID 2, In 7 is
// slot 1, index 6. The fixture starts offline; GoOnline and a few context fields then build the
// session whose options and rights decide whether a line applies. A refused right still returns
// true, so those tests judge by values and flags, not by the result. The last tests fill command
// objects through their setters and compare the script lines and descriptions they produce.
constexpr uint8_t kMic = 0;    // slot of the microphone input box (ID 1)
constexpr uint8_t kNode = 1;   // 32 in, 32 out (ID 2)
constexpr uint8_t kMadi = 2;   // MADI streams 1 (64 + 64) and 2 (32 + 32) (ID 3)
constexpr uint8_t kVideo = 3;  // video channels (ID 4)

// Each test gets a new fixture, so names, routes and session state set by one test do not reach
// the next. If an ASSERT in SetUp fails, the test body is not run.
class ChannelCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(network.SetDevice(test::kMicInputBox, kMic));
        ASSERT_TRUE(network.SetDevice(test::kRingNode, kNode));
        ASSERT_TRUE(network.SetDevice(test::kMadiBox, kMadi));
        ASSERT_TRUE(network.SetDevice(test::kVideoBox, kVideo));
        CSiltaDevice& madi = Dev(kMadi);
        // Each stream takes two entries, one for each direction: entries 0 and 1 belong to MADI 1
        // with 64 channels, entries 2 and 3 to MADI 2 with 32. The different sizes let a test tell
        // a limit taken from the wrong stream.
        madi.SetMadiStream(0, {1, 64});
        madi.SetMadiStream(1, {1, 64});
        madi.SetMadiStream(2, {1, 32});
        madi.SetMadiStream(3, {1, 32});
        context.network = &network;
    }
    // Dereferences the pointer without a null test, so the slot must be one that SetUp filled.
    CSiltaDevice& Dev(uint8_t slot) { return *network.GetDevice(slot); }
    // Online as a User with no rights and no option flags.
    void GoOnline() {
        // Sets only the context. A device has an onlineFlag of its own, which also takes part in
        // the rights test and is left as it was. Because privileges and options are reset here, a
        // test must grant its rights after this call.
        context.sessionOnline = true;
        context.sessionPrivileges = CSiltaPrivileges{};
        context.guiEnableFlags = 0;
        context.forceFlag = 0;
    }

    CSiltaNetwork network;
    ScriptContext context;
};

// ---- Offline (and the server, which never has a session): everything applies directly.

TEST_F(ChannelCommandsTest, AnalogSettingsOffline) {
    CSiltaDevice& mic = Dev(kMic);
    // In 3 is input index 2, which InputToChannel turns into the channel number that the getters
    // take.
    const int c = mic.InputToChannel(2);
    ASSERT_EQ(ExecuteLine(context, u"SetChannelAnalogSettings(ID 1, In 3, +20 dB, On, On)"), std::optional<bool>(true));
    EXPECT_EQ(mic.GetGain(c), 20);  // PAD on offline does not touch the gain again
    EXPECT_EQ(mic.GetPhantom(c), 1);
    EXPECT_EQ(mic.GetPad(c), 1);
    EXPECT_EQ(mic.GetFlags(c), 0);  // no marks while offline

    // The shorter forms write only what they name: this one changes the gain and must keep the
    // phantom and PAD values set by the line before.
    ASSERT_EQ(ExecuteLine(context, u"SetChannelAnalogSettings(ID 1, In 3, +35 dB)"), std::optional<bool>(true));
    EXPECT_EQ(mic.GetGain(c), 35);
    EXPECT_EQ(mic.GetPhantom(c), 1);
    EXPECT_EQ(mic.GetPad(c), 1);

    ASSERT_EQ(ExecuteLine(context, u"SetChannelAnalogSettings(ID 1, In 3, Off)"), std::optional<bool>(true));
    EXPECT_EQ(mic.GetPhantom(c), 0);
    EXPECT_EQ(mic.GetGain(c), 35);

    ASSERT_EQ(ExecuteLine(context, u"SetChannelAnalogSettingsPAD(ID 1, In 3, +10 dB, Off)"), std::optional<bool>(true));
    EXPECT_EQ(mic.GetGain(c), 10);
    EXPECT_EQ(mic.GetPad(c), 0);

    // The phantom-only form takes inputs only.
    const std::u16string before = NetworkText(network);
    // These lines return false, unlike a channel number out of range on an existing device, which
    // returns true and does nothing. IDs 5 and 25 name slots that SetUp left empty.
    EXPECT_EQ(ExecuteLine(context, u"SetChannelAnalogSettings(ID 2, Out 1, On)"), std::optional<bool>(false));
    EXPECT_EQ(ExecuteLine(context, u"SetChannelAnalogSettings(ID 5, In 1, +1 dB)"), std::optional<bool>(false));
    EXPECT_EQ(ExecuteLine(context, u"SetChannelAnalogSettingsPAD(ID 25, In 1, +1 dB, On)"), std::optional<bool>(false));
    EXPECT_EQ(NetworkText(network), before);
}

TEST_F(ChannelCommandsTest, RoutingAndNamesOffline) {
    CSiltaDevice& node = Dev(kNode);
    ASSERT_EQ(ExecuteLine(context, u"SetChannelAudioOutputMap(ID 2, Out 4, ID 1, In 3)"), std::optional<bool>(true));
    CSiltaChannelSource source;
    node.GetSource(node.OutputToChannel(3), source);
    // The source is a pair of device slot and input index, both from 0: ID 1, In 3 is stored as
    // {0, 2}.
    EXPECT_EQ(source, (CSiltaChannelSource{0, 2}));
    EXPECT_EQ(node.GetFlags(node.OutputToChannel(3)), 0);

    ASSERT_EQ(ExecuteLine(context, u"SetChannelName(ID 2, Out 2, \"Monitor L\")"), std::optional<bool>(true));
    EXPECT_EQ(node.GetName(node.OutputToChannel(1)), u"Monitor L");
    // In 32 is the last input of this device, index 31; In 33 is tried as the first one past it in
    // the next test.
    ASSERT_EQ(ExecuteLine(context, u"SetChannelName(ID 2, In 32, \"Last in\")"), std::optional<bool>(true));
    EXPECT_EQ(node.GetName(node.InputToChannel(31)), u"Last in");
}

// A channel number beyond the inputs must not reach the outputs that follow them in the
// channel space (nor any channel of another stream).
TEST_F(ChannelCommandsTest, ChannelNumbersStayInTheirSpace) {
    const std::u16string before = NetworkText(network);
    // Most numbers are the first past a limit: In 33 on a device with 32 inputs, In 65 on a stream
    // of 64. MADI 2, Out 33 would fit stream 1, so it fails only if the limit comes from the
    // stream named in the line.
    for (const char16_t* line : {
             u"SetChannelName(ID 2, In 33, \"x\")",
             u"SetChannelName(ID 2, Out 33, \"x\")",
             u"SetChannelName(ID 3, MADI 1, In 65, \"x\")",
             u"SetChannelName(ID 3, MADI 4, In 1, \"x\")",      // a stream the device does not run
             u"SetChannelName(ID 3, MADICAT 1, In 1, \"x\")",   // no port groups
             u"SetChannelAnalogSettings(ID 2, In 33, +5 dB, On, On)",
             u"SetChannelAnalogSettingsPAD(ID 2, In 40, +5 dB, On)",
             u"SetChannelAnalogSettings(ID 2, In 33, On)",
             u"SetChannelAudioOutputMap(ID 2, Out 33, ID 1, In 1)",
             u"SetChannelAudioOutputMap(ID 3, MADI 4, Out 1, ID 1, In 1)",
             u"SetChannelAudioOutputMap(ID 3, MADI 2, Out 33, ID 1, In 1)",
             u"SetChannelAudioOutputMap(ID 3, MADICAT 1, Out 1, ID 1, In 1)",
         }) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_EQ(ExecuteLine(context, line), std::optional<bool>(true));
        // The whole network is compared after each line, so a write to a wrong channel shows up
        // wherever it lands.
        EXPECT_EQ(NetworkText(network), before);
    }
}

TEST_F(ChannelCommandsTest, MadiFormsFindTheStreamChannel) {
    CSiltaDevice& madi = Dev(kMadi);
    ASSERT_EQ(ExecuteLine(context, u"SetChannelName(ID 3, MADI 2, In 1, \"Stream two\")"), std::optional<bool>(true));
    // The channel index comes first and the stream index second, both from 0: MADI 2, In 1 is (0,
    // 1) and MADI 1, Out 64 is (63, 0).
    EXPECT_EQ(madi.GetName(madi.MadiInputToChannel(0, 1)), u"Stream two");
    ASSERT_EQ(ExecuteLine(context, u"SetChannelName(ID 3, MADI 1, Out 64, \"Last\")"), std::optional<bool>(true));
    EXPECT_EQ(madi.GetName(madi.MadiOutputToChannel(63, 0)), u"Last");
    ASSERT_EQ(ExecuteLine(context, u"SetChannelAudioOutputMap(ID 3, MADI 2, Out 5, ID 2, In 7)"),
              std::optional<bool>(true));
    CSiltaChannelSource source;
    madi.GetSource(madi.MadiOutputToChannel(4, 1), source);
    EXPECT_EQ(source, (CSiltaChannelSource{1, 6}));
}

TEST_F(ChannelCommandsTest, VideoRouting) {
    CSiltaVideoChannelSet& video = Dev(kVideo).Video();
    // The position of the first output in the video set depends on the model, so the line is built
    // from it. The target is counted over the whole set, hence out + 1.
    const int out = video.FindOutput(0);
    ASSERT_GE(out, 0);
    const std::u16string line = u"SetVideoChannelOutputMap(ID 4, Channel " + Utf16FromAscii(std::to_string(out + 1)) +
                                u", Channel 2)";
    ASSERT_EQ(ExecuteLine(context, line), std::optional<bool>(true));
    // Channel 2 is stored as source 1.
    EXPECT_EQ(video.GetSource(out), 1);
    EXPECT_EQ(video.GetFlags(out), 0);
    const std::u16string off = u"SetVideoChannelOutputMap(ID 4, Channel " + Utf16FromAscii(std::to_string(out + 1)) +
                               u", Disabled)";
    ASSERT_EQ(ExecuteLine(context, off), std::optional<bool>(true));
    EXPECT_EQ(video.GetSource(out), -1);  // unrouted, as the video set says "none"
    EXPECT_EQ(ExecuteLine(context, u"SetVideoChannelOutputMap(ID 5, Channel 1, Channel 2)"), std::optional<bool>(false));
}

// ---- The rights test while online

struct RightsCase {
    const char* what;
    bool online;
    uint8_t deviceOnline;
    // The test keeps only the bit of the kind being tried, so kAllOptions in a row means "this
    // kind's option is on".
    uint32_t options;
    uint32_t force;
    uint8_t category;
    uint32_t mask;  // given for the right asked for
    bool allowed;
};

constexpr uint32_t kAllOptions = kGuiEnableGain | kGuiEnablePhantom | kGuiEnableMatrix | kGuiEnablePad;
// A mask has one bit for each device slot; slot 1 gives 1 << 1 = 2.
constexpr uint32_t kSlot1 = 1u << kNode;
constexpr uint8_t kAdmin = CSiltaPrivileges::kAdministrator;
constexpr uint8_t kUser = CSiltaPrivileges::kUser;

// The rows spell out one rule. Offline, everything applies. Online, the device must be online, and
// the option or the force flag must be set, and the user must be an administrator or hold the bit
// of that device. ~kSlot1 grants every slot except the one addressed, so a test for "mask is not
// zero" would wrongly pass it.
const RightsCase kRightsCases[] = {
    {"offline: everything", false, 0, 0, 0, kUser, 0, true},
    {"device offline", true, 0, kAllOptions, 1, kAdmin, 0, false},
    {"no option, no force", true, 1, 0, 0, kAdmin, 0, false},
    {"option, administrator", true, 1, kAllOptions, 0, kAdmin, 0, true},
    {"force, administrator", true, 1, 0, 1, kAdmin, 0, true},
    {"option, user with the bit", true, 1, kAllOptions, 0, kUser, kSlot1, true},
    {"force, user with the bit", true, 1, 0, 1, kUser, kSlot1, true},
    {"option, user without the bit", true, 1, kAllOptions, 0, kUser, ~kSlot1, false},
    {"force, user without the bit", true, 1, 0, 1, kUser, 0, false},
    {"user with the bit, no option", true, 1, 0, 0, kUser, kSlot1, false},
};

// Every kind of right, asked for through the commands that need it. Each row is tried
// for each kind: the option bit and the mask are those of that kind only.
struct RightKind {
    const char* what;
    uint32_t option;
    // A pointer to member, so that one loop can fill the gain, phantom, PAD or matrix mask as the
    // row asks.
    uint32_t CSiltaPrivileges::*mask;
    DeviceTypeCode type;                                    // the model at ID 2
    const char16_t* line;                                   // run on device ID 2
    // A std::function and not a plain function pointer, because the lambdas capture a channel
    // number.
    std::function<bool(CSiltaDevice&)> changed;             // did the line apply?
    uint8_t flags;                                          // marks when applied online
    int markedChannel;                                      // or -1 for the video set
};

// Puts the channel in a state that none of the tested lines would leave, so that "changed" can be
// true only if the line applied. Gain goes to 0 against the 20 asked for, phantom and PAD to 0
// against 1, and the source to its empty value against {0, 1}.
void ClearChannel(CSiltaDevice& d, int ch) {
    d.SetGain(ch, 0);
    d.SetPhantom(ch, 0);
    d.SetPad(ch, 0);
    d.SetSource(ch, CSiltaChannelSource{});
    d.ClearFlags(ch, 0xFF);
}

TEST_F(ChannelCommandsTest, RightsTable) {
    // These numbers are read from the fixture's devices but used on new devices of the same model
    // in the networks built below.
    const int in1 = Dev(kMic).InputToChannel(0);
    const int out1 = Dev(kNode).OutputToChannel(0);
    // The gain, phantom and PAD lines all leave the marks 0x85, and the matrix line leaves 0x02.
    // Each "changed" reads only the value of its own kind. That matters for PAD: without the gain
    // right the gain moves too, and this must not count as the gain being granted.
    const RightKind kinds[] = {
        {"gain", kGuiEnableGain, &CSiltaPrivileges::gainMask, test::kMicInputBox, u"SetChannelAnalogSettings(ID 2, In 1, +20 dB)",
         [in1](CSiltaDevice& d) { return d.GetGain(in1) == 20; }, 0x85, in1},
        {"phantom", kGuiEnablePhantom, &CSiltaPrivileges::phantomMask, test::kMicInputBox, u"SetChannelAnalogSettings(ID 2, In 1, On)",
         [in1](CSiltaDevice& d) { return d.GetPhantom(in1) == 1; }, 0x85, in1},
        {"PAD", kGuiEnablePad, &CSiltaPrivileges::padMask, test::kMicInputBox, u"SetChannelAnalogSettingsPAD(ID 2, In 1, +0 dB, On)",
         [in1](CSiltaDevice& d) { return d.GetPad(in1) == 1; }, 0x85, in1},
        {"matrix", kGuiEnableMatrix, &CSiltaPrivileges::matrixMask, test::kRingNode, u"SetChannelAudioOutputMap(ID 2, Out 1, ID 1, In 2)",
         [out1](CSiltaDevice& d) {
             CSiltaChannelSource s;
             d.GetSource(out1, s);
             return s == CSiltaChannelSource{0, 1};
         },
         0x02, out1},
    };
    for (const RightKind& kind : kinds) {
        for (const RightsCase& r : kRightsCases) {
            SCOPED_TRACE(std::string(kind.what) + ": " + r.what);
            // Every row has its own network and context, so neither a value nor a mark can come
            // from the row before. The input box in slot 0 is there as the source of the matrix
            // line.
            CSiltaNetwork n;
            ASSERT_TRUE(n.SetDevice(test::kMicInputBox, kMic));
            ASSERT_TRUE(n.SetDevice(kind.type, kNode));
            CSiltaDevice& d = *n.GetDevice(kNode);
            ClearChannel(d, kind.markedChannel);
            d.onlineFlag = r.deviceOnline;
            ScriptContext ctx;
            ctx.network = &n;
            ctx.sessionOnline = r.online;
            ctx.guiEnableFlags = r.options & kind.option;
            ctx.forceFlag = r.force;
            ctx.sessionPrivileges.category = r.category;
            // Sets the one mask the kind points to; the others keep their start values.
            ctx.sessionPrivileges.*kind.mask = r.mask;
            EXPECT_EQ(ExecuteLine(ctx, kind.line), std::optional<bool>(true));  // a refusal is not a failure
            EXPECT_EQ(kind.changed(d), r.allowed);
            // && binds tighter than ?:, so marks are expected only if the line applied while
            // online. The offline row applies its value and must still leave 0.
            EXPECT_EQ(d.GetFlags(kind.markedChannel), r.online && r.allowed ? kind.flags : 0);
        }
        // Every other kind's option bit and mask bit grant nothing of this kind.
        SCOPED_TRACE(std::string(kind.what) + ": the other kinds' bits");
        CSiltaNetwork n;
        ASSERT_TRUE(n.SetDevice(test::kMicInputBox, kMic));
        ASSERT_TRUE(n.SetDevice(kind.type, kNode));
        CSiltaDevice& d = *n.GetDevice(kNode);
        ClearChannel(d, kind.markedChannel);
        ScriptContext ctx;
        ctx.network = &n;
        ctx.sessionOnline = true;
        // The reverse of the table: every option except the one for this kind.
        ctx.guiEnableFlags = kAllOptions & ~kind.option;
        ctx.sessionPrivileges = CSiltaPrivileges{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, kUser};
        // All masks were filled just above, so this assignment must come after them to take away
        // the one right that counts. The category stays user, since an administrator would not
        // need the mask.
        ctx.sessionPrivileges.*kind.mask = 0;
        EXPECT_EQ(ExecuteLine(ctx, kind.line), std::optional<bool>(true));
        EXPECT_FALSE(kind.changed(d));
    }
}

TEST_F(ChannelCommandsTest, VideoRoutingAsksForTheMatrixRight) {
    CSiltaVideoChannelSet& video = Dev(kVideo).Video();
    const int out = video.FindOutput(0);
    const std::u16string line = u"SetVideoChannelOutputMap(ID 4, Channel " + Utf16FromAscii(std::to_string(out + 1)) +
                                u", Channel 3)";
    GoOnline();
    // First an administrator with every option but the matrix one: the category alone must not let
    // the route through.
    context.guiEnableFlags = kAllOptions & ~kGuiEnableMatrix;
    context.sessionPrivileges.category = kAdmin;
    const int32_t before = video.GetSource(out);
    ASSERT_EQ(ExecuteLine(context, line), std::optional<bool>(true));
    EXPECT_EQ(video.GetSource(out), before);
    EXPECT_EQ(video.GetFlags(out), 0);
    context.guiEnableFlags = kGuiEnableMatrix;
    context.sessionPrivileges = CSiltaPrivileges{};
    // Now a plain user with the matrix option and the bit of slot 3, 1 << 3 = 8. Replacing the
    // privileges one line earlier also drops the administrator category, so the mask is what
    // grants the route.
    context.sessionPrivileges.matrixMask = 1u << kVideo;
    ASSERT_EQ(ExecuteLine(context, line), std::optional<bool>(true));
    // Channel 3 is source 2. The video set marks the change with a flag constant of its own.
    EXPECT_EQ(video.GetSource(out), 2);
    EXPECT_EQ(video.GetFlags(out), kVideoFlagSource);
}

// ---- PAD without the gain right: the gain follows the PAD by 15 dB.

TEST_F(ChannelCommandsTest, PadCompensatesTheGainWhenTheGainRightIsRefused) {
    // Every line asks for +40 dB, which no row expects, since the gain right is missing. Turning
    // the PAD on takes 15 off the old gain, 20 - 15 = 5, and turning it off adds 15, 20 + 15 = 35.
    // At the ends, -120 - 15 = -135 becomes -128 and 120 + 15 = 135 becomes 127.
    struct Case {
        const char16_t* line;
        int8_t gainBefore;
        uint8_t padBefore;
        int8_t gainAfter;
        uint8_t padAfter;
        uint8_t flags;
    } cases[] = {
        {u"SetChannelAnalogSettings(ID 1, In 1, +40 dB, Off, On)", 20, 0, 5, 1, 0x85},
        {u"SetChannelAnalogSettings(ID 1, In 1, +40 dB, Off, Off)", 20, 1, 35, 0, 0x85},
        {u"SetChannelAnalogSettingsPAD(ID 1, In 1, +40 dB, On)", 20, 0, 5, 1, 0x85},
        {u"SetChannelAnalogSettingsPAD(ID 1, In 1, +40 dB, Off)", 20, 1, 35, 0, 0x85},
        // The same PAD changes nothing, not even the gain.
        {u"SetChannelAnalogSettings(ID 1, In 1, +40 dB, Off, On)", 20, 1, 20, 1, 0x85},
        // Near the ends of the byte the gain stops at the limit instead of wrapping.
        {u"SetChannelAnalogSettingsPAD(ID 1, In 1, +0 dB, On)", -120, 0, -128, 1, 0x85},
        {u"SetChannelAnalogSettingsPAD(ID 1, In 1, +0 dB, Off)", 120, 1, 127, 0, 0x85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        CSiltaDevice& mic = Dev(kMic);
        const int ch = mic.InputToChannel(0);
        // All rows share one device, so gain, PAD and flags are set directly on it before each
        // line; otherwise a row would start from the result of the last one.
        mic.SetGain(ch, c.gainBefore);
        mic.SetPad(ch, c.padBefore);
        mic.ClearFlags(ch, 0xFF);
        GoOnline();
        // The gain option is on, but gainMask stays 0 after GoOnline, so it is the missing mask
        // bit that refuses the gain.
        context.guiEnableFlags = kAllOptions;
        context.sessionPrivileges.padMask = 1u << kMic;
        context.sessionPrivileges.phantomMask = 1u << kMic;
        EXPECT_EQ(ExecuteLine(context, c.line), std::optional<bool>(true));
        EXPECT_EQ(mic.GetGain(ch), c.gainAfter);
        EXPECT_EQ(mic.GetPad(ch), c.padAfter);
        EXPECT_EQ(mic.GetFlags(ch), c.flags);
    }
}

TEST_F(ChannelCommandsTest, OnlineWithNoRightNothingChanges) {
    GoOnline();
    // With every option on and no mask bit set, the refusal can come only from the user's rights.
    context.guiEnableFlags = kAllOptions;
    const std::u16string before = NetworkText(network);
    for (const char16_t* line : {u"SetChannelAnalogSettings(ID 1, In 1, +40 dB, On, On)",
                                 u"SetChannelAnalogSettingsPAD(ID 1, In 1, +40 dB, On)",
                                 u"SetChannelAnalogSettings(ID 1, In 1, On)",
                                 u"SetChannelAudioOutputMap(ID 2, Out 1, ID 1, In 1)"}) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_EQ(ExecuteLine(context, line), std::optional<bool>(true));
    }
    EXPECT_EQ(NetworkText(network), before);
    // The flags of both devices are joined with OR, so one mark on either makes the check fail.
    EXPECT_EQ(Dev(kMic).GetAllFlags() | Dev(kNode).GetAllFlags(), 0u);
}

// A name set by a macro while online is neither tested nor marked.
TEST_F(ChannelCommandsTest, ChannelNameIgnoresTheSession) {
    GoOnline();
    // No option and no right is given here, and the name must be stored all the same.
    ASSERT_EQ(ExecuteLine(context, u"SetChannelName(ID 2, In 1, \"Talkback\")"), std::optional<bool>(true));
    const int c = Dev(kNode).InputToChannel(0);
    EXPECT_EQ(Dev(kNode).GetName(c), u"Talkback");
    EXPECT_EQ(Dev(kNode).GetFlags(c), 0);
}

TEST_F(ChannelCommandsTest, BadArgumentsDoNotCompile) {
    // These are faults of form: a wrong number of arguments, an argument of the wrong type such as
    // Out where the source must be In, or a malformed number. A channel number too high for the
    // device is not among them; it depends on the network and is met only when the line runs.
    for (const char16_t* line : {
             u"SetChannelAnalogSettings(ID 1, In 1)",
             u"SetChannelAnalogSettings(ID 1, In 1, +1 dB, On, On, On)",
             u"SetChannelAnalogSettings(ID 1, Channel 1, +1 dB)",
             u"SetChannelAnalogSettings(ID 1, In 1, 12a4 dB)",
             u"SetChannelAnalogSettingsPAD(ID 1, In 1, +1 dB)",
             u"SetChannelAudioOutputMap(ID 1, In 1, ID 2, In 1)",
             u"SetChannelAudioOutputMap(ID 1, Out 1, ID 2, Out 1)",
             u"SetChannelAudioOutputMap(ID 1, MADI 1 IN, Out 1, ID 2, In 1)",
             u"SetChannelName(ID 1, In 1)",
             u"SetChannelName(ID 1, MADI 1, \"x\")",
             u"SetVideoChannelOutputMap(ID 1, Channel 1)",
             u"WriteDeviceEmulationMode(ID 1, ID 2)",
         }) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_FALSE(CompileLine(line).command);
    }
}

// ---- Lines and texts of recorded commands

TEST_F(ChannelCommandsTest, RecordedLinesReadBackUnchanged) {
    // The setters take slot, channel index and, for the gain forms, a flag that is true for an
    // input. SetGainPhantomPad(0, 2, true, 12, 1, 0) therefore writes ID 1, In 3, +12 dB, On, Off,
    // while false writes Out.
    CCmdSetChannelAnalogSettings gpp, gp, g, p;
    gpp.SetGainPhantomPad(0, 2, true, 12, 1, 0);
    gp.SetGainPhantom(1, 0, false, -6, 0);
    // Slot 23 holds no device in this network, yet the line is written in full. A gain of 0 is
    // written with a plus sign.
    g.SetGainOnly(23, 15, true, 0);
    p.SetPhantomOnly(4, 7, 1);
    CCmdSetChannelAnalogSettingsPAD pad;
    pad.SetGainPad(0, 4, true, 30, 1);
    CCmdSetChannelAudioOutputMap patch;
    patch.SetPatch(1, 3, 0, 2);
    CCmdSetVideoChannelOutputMap video;
    // The target index 8 is written as Channel 9 and the source index 1 as Channel 2.
    video.SetVideoPatch(3, 8, 1);
    struct Case {
        const CCmd* command;
        const char16_t* line;
    } cases[] = {
        {&gpp, u"   SetChannelAnalogSettings(ID 1, In 3, +12 dB, On, Off);\r\n"},
        {&gp, u"   SetChannelAnalogSettings(ID 2, Out 1, -6 dB, Off);\r\n"},
        {&g, u"   SetChannelAnalogSettings(ID 24, In 16, +0 dB);\r\n"},
        {&p, u"   SetChannelAnalogSettings(ID 5, In 8, On);\r\n"},
        {&pad, u"   SetChannelAnalogSettingsPAD(ID 1, In 5, +30 dB, On);\r\n"},
        {&patch, u"   SetChannelAudioOutputMap(ID 2, Out 4, ID 1, In 3);\r\n"},
        {&video, u"   SetVideoChannelOutputMap(ID 4, Channel 9, Channel 2);\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        std::u16string out;
        c.command->WriteScript(out, &network);
        EXPECT_EQ(out, c.line);
        // The line compiles into a command that writes the same line.
        const auto reread = CompileLine(out.substr(3, out.size() - 6));
        // CompileLine takes the bare command, so the three leading spaces and the closing
        // semicolon, carriage return and line feed are cut off: 3 + 3 = 6 characters less than the
        // whole.
        ASSERT_TRUE(reread.command);
        std::u16string again;
        reread.command->WriteScript(again, &network);
        // Comparing the second text with the first shows that no argument was lost or shifted
        // between writing and compiling.
        EXPECT_EQ(again, out);
    }
}

TEST_F(ChannelCommandsTest, DescriptionTexts) {
    // SetName with one argument names the device; with a channel number in front it names that
    // channel. Both names must be in place before the texts are asked for.
    Dev(kMic).SetName(u"Stage");
    Dev(kMic).SetName(Dev(kMic).InputToChannel(2), u"Kick");
    Dev(kNode).SetName(Dev(kNode).OutputToChannel(3), u"Wedge 4");

    CCmdSetChannelAnalogSettings gpp;
    gpp.SetGainPhantomPad(0, 2, true, 12, 1, 0);
    EXPECT_EQ(gpp.GetTitle(), u"Set channel analog settings");
    EXPECT_EQ(gpp.GetDeviceText(&network), u"ID 1 - Stage - Z4R-16MicIn");
    EXPECT_EQ(gpp.GetChannelText(&network), u"Input 3 - Kick");
    // Without a network there is no name to look up, and the text ends after the number.
    EXPECT_EQ(gpp.GetChannelText(nullptr), u"Input 3");
    EXPECT_EQ(gpp.GetValueText(nullptr), u"Gain: +12 dB; Phantom: On; PAD: Off");
    CCmdSetChannelAnalogSettings p;
    p.SetPhantomOnly(0, 2, 0);
    // The value text lists only the settings that the form used carries, so gain and PAD are
    // absent here.
    EXPECT_EQ(p.GetValueText(nullptr), u"Phantom: Off");

    CCmdSetChannelAnalogSettingsPAD pad;
    pad.SetGainPad(0, 2, true, -3, 1);
    EXPECT_EQ(pad.GetTitle(), u"Set channel analog settings PAD");
    EXPECT_EQ(pad.GetValueText(nullptr), u"Gain: -3 dB; PAD: On");

    CCmdSetChannelAudioOutputMap patch;
    // For a patch the channel text describes the output being fed and the value text the source.
    // The names of the source device and its channel appear only when a network is given.
    patch.SetPatch(kNode, 3, kMic, 2);
    EXPECT_EQ(patch.GetTitle(), u"Set channel audio output map");
    EXPECT_EQ(patch.GetChannelText(&network), u"Output 4 - Wedge 4");
    EXPECT_EQ(patch.GetValueText(&network), u"Patch: ID 1 - Stage - Z4R-16MicIn, Input 3 - Kick");
    EXPECT_EQ(patch.GetValueText(nullptr), u"Patch: ID 1, Input 3");

    CSiltaVideoChannelSet& v = Dev(kVideo).Video();
    const int out = v.FindOutput(0);
    // FindInput(1) finds the second video input, the one that source index 1 below refers to, so
    // its name must turn up in the value text.
    const int in = v.FindInput(1);
    ASSERT_GE(in, 0);
    ASSERT_TRUE(v.SetName(out, u"Screen"));
    ASSERT_TRUE(v.SetName(in, u"Cam B"));
    CCmdSetVideoChannelOutputMap video;
    video.SetVideoPatch(kVideo, static_cast<uint8_t>(out), 1);
    EXPECT_EQ(video.GetTitle(), u"Set video channel output map");
    // The target is numbered over the whole video set, hence out + 1, while the source is counted
    // among the inputs and reads "Video input 2".
    EXPECT_EQ(video.GetChannelText(&network),
              u"Video channel " + Utf16FromAscii(std::to_string(out + 1)) + u" - Screen");
    EXPECT_EQ(video.GetValueText(&network), u"Patch: Video input 2 - Cam B");
}

TEST(ChannelLookup, BoundsEverySpace) {
    CSiltaNetwork n;
    ASSERT_TRUE(n.SetDevice(test::kRingNode, 0));
    const CSiltaDevice& d = *n.GetDevice(0);
    // The arguments after the space are the stream or group, the index from 0, and true for an
    // input. The result is a channel number of the device, or -1 if there is no such channel.
    EXPECT_EQ(LookupChannel(d, ChannelSpace::kPlain, 0, 0, true), d.InputToChannel(0));
    EXPECT_EQ(LookupChannel(d, ChannelSpace::kPlain, 0, 31, false), d.OutputToChannel(31));
    // Index 31 is the last of 32, so 32 is the first that must fail; for inputs it must not run on
    // into the outputs.
    EXPECT_EQ(LookupChannel(d, ChannelSpace::kPlain, 0, 32, true), -1);
    // The largest 32-bit value is what 0 - 1 gives without a sign. Read as a signed number it
    // would be -1 and pass a test that looks only at the upper limit.
    EXPECT_EQ(LookupChannel(d, ChannelSpace::kPlain, 0, 0xFFFFFFFF, false), -1);
    EXPECT_EQ(LookupChannel(d, ChannelSpace::kMadiStream, 255, 0, true), -1);
    // This device has no port groups, so even index 0 of the first group finds nothing.
    EXPECT_EQ(LookupChannel(d, ChannelSpace::kMadiCatGroup, 0, 0, false), -1);
}

}  // namespace
}  // namespace silta
