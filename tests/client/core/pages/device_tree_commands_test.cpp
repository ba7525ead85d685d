// The device tree's context menu, label edit, navigation and the info pane's colour
// commands, as data.
#include <gtest/gtest.h>

#include "client/core/pages/device_tree_commands.h"
#include "client/core/pages/device_tree_info_pane.h"

namespace silta {
namespace {

using Entries = std::vector<CSiltaContextMenuEntry>;
constexpr CSiltaContextMenuEntry kAck{kCmdTreeAcknowledge, u"&Acknowledge", true};
constexpr CSiltaContextMenuEntry kEdit{kCmdTreeEditName, u"&Edit Name", true};
// The disabled twins let the table below tell an item that is greyed out from one that is missing
// altogether.
constexpr CSiltaContextMenuEntry kEditOff{kCmdTreeEditName, u"&Edit Name", false};
constexpr CSiltaContextMenuEntry kLocal{kCmdTreeLocalSettings, u"N&etwork Local Settings...", true};
constexpr CSiltaContextMenuEntry kLocalOff{kCmdTreeLocalSettings, u"N&etwork Local Settings...", false};
constexpr CSiltaContextMenuEntry kHealth{kCmdTreeHealth, u"&Health", true};
constexpr CSiltaContextMenuEntry kHealthOff{kCmdTreeHealth, u"&Health", false};

// Builds the usual state of a device row, with the session running exactly when the network is
// online and both dialogs plugged in. Cases that need these to differ change the result
// afterwards.
CSiltaTreeMenuState Device(bool online, bool present, bool right, int blink = kNoBlink) {
    CSiltaTreeMenuState s;
    s.device = true;
    s.online = online;
    s.sessionRunning = online;
    s.devicePresent = present;
    s.localSettingsRight = right;
    s.blinkState = blink;
    s.localSettingsPlugged = s.healthPlugged = true;
    return s;
}

TEST(DeviceTreeCommands, ContextMenuTable) {
    // Keeps the blink state, the right and the plugged dialogs of a device but marks the row as
    // the root. The expected menu holds only the name entry, so the root must ignore all of them.
    CSiltaTreeMenuState rootOnline = Device(true, true, true, 3);
    rootOnline.device = false;
    CSiltaTreeMenuState unplugged = Device(false, true, true);
    // A dialog that is not plugged in takes its entry out of the menu; lacking rights or an absent
    // device only disables it.
    unplugged.localSettingsPlugged = unplugged.healthPlugged = false;
    CSiltaTreeMenuState sessionOnly = Device(false, true, true, kNoBlink);
    // A running session alone is enough to disable renaming, even while the online flag is clear.
    sessionOnly.sessionRunning = true;  // network's online flag clear
    const struct {
        const char* what;
        CSiltaTreeMenuState state;
        Entries expected;
    } cases[] = {
        {"root offline", CSiltaTreeMenuState{}, {kEdit}},
        {"root online", rootOnline, {kEditOff}},
        {"device offline", Device(false, true, false), {kEdit, kLocal, kHealth}},
        {"device online with rights", Device(true, true, true), {kEditOff, kLocal, kHealth}},
        {"device online without rights", Device(true, true, false), {kEditOff, kLocalOff, kHealth}},
        {"absent device online", Device(true, false, true), {kEditOff, kLocalOff, kHealthOff}},
        {"blinking device online", Device(true, true, true, 4), {kAck, kEditOff, kLocal, kHealth}},
        {"session without the online flag", sessionOnly, {kEditOff, kLocal, kHealth}},
        {"dialogs not plugged in", unplugged, {kEdit}},
    };
    // Offline, local settings stay enabled without the right. Online they need both the right and
    // a present device, whereas health needs only the device.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComposeDeviceCommands(c.state), c.expected);
    }
}

TEST(DeviceTreeCommands, LocalSettingsRightIsTheDeviceIdBit) {
    CSiltaPrivileges user;
    user.localSettingsMask = 1u << 5;
    EXPECT_TRUE(HasLocalSettingsRight(user, 5));
    EXPECT_FALSE(HasLocalSettingsRight(user, 4));
    // A full mask for another right must not spill over into this one.
    user.gainMask = 0xFFFFFF;
    EXPECT_FALSE(HasLocalSettingsRight(user, 6));
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    // An administrator passes without a bit in the mask.
    EXPECT_TRUE(HasLocalSettingsRight(admin, 23));
}

TEST(DeviceTreeCommands, LabelEdit) {
    CSiltaNetwork network;
    network.name = u"Hall";
    ASSERT_TRUE(network.SetDevice(9, 3));
    network.GetDevice(3)->SetName(u"Stage");

    EXPECT_TRUE(MayStartLabelEdit(false, kTreeRootData));
    EXPECT_TRUE(MayStartLabelEdit(false, TreeDeviceData(3)));
    // The first argument blocks editing altogether. The port entry below is refused even when it
    // is false, since only the root and device rows carry a name that can be edited.
    EXPECT_FALSE(MayStartLabelEdit(true, TreeDeviceData(3)));
    EXPECT_FALSE(MayStartLabelEdit(false, TreeEntryData(3, kTreeMadiPortShift, 0)));
    EXPECT_EQ(LabelEditText(network, CSiltaNetwork::kNone), u"Hall");
    EXPECT_EQ(LabelEditText(network, 3), u"Stage");
    EXPECT_EQ(LabelEditText(network, 4), u"");

    // The result says whether a name was changed. No text, an empty text, the name already set and
    // an empty slot all return false, and the check after them confirms that the device kept its
    // name.
    EXPECT_FALSE(ApplyLabelEdit(network, 3, std::nullopt));
    EXPECT_FALSE(ApplyLabelEdit(network, 3, u""));
    EXPECT_FALSE(ApplyLabelEdit(network, 3, u"Stage"));
    EXPECT_FALSE(ApplyLabelEdit(network, 4, u"Nobody"));
    EXPECT_EQ(network.GetDevice(3)->name, u"Stage");
    EXPECT_TRUE(ApplyLabelEdit(network, 3, u"Foyer"));
    EXPECT_EQ(network.GetDevice(3)->name, u"Foyer");

    // kNone addresses the network itself, which follows the same rules as a device.
    EXPECT_FALSE(ApplyLabelEdit(network, CSiltaNetwork::kNone, u""));
    EXPECT_FALSE(ApplyLabelEdit(network, CSiltaNetwork::kNone, u"Hall"));
    EXPECT_TRUE(ApplyLabelEdit(network, CSiltaNetwork::kNone, u"Arena"));
    EXPECT_EQ(network.name, u"Arena");
}

// A current row of -1 means nothing is selected: next then goes to the first row and previous to
// the last. Plain wrapping would not do for previous, as (-1 - 1 + 5) % 5 is 3 and not 4. An empty
// tree and a command that does not navigate both give -1.
TEST(DeviceTreeCommands, NavigationWrapsAround) {
    const struct {
        uint16_t command;
        int current;
        int count;
        int expected;
    } cases[] = {
        {kCmdTreeFirst, 3, 5, 0},     {kCmdTreeLast, 0, 5, 4},     {kCmdTreeNext, 2, 5, 3},
        {kCmdTreeNext, 4, 5, 0},      {kCmdTreeNext, -1, 5, 0},    {kCmdTreePrevious, 2, 5, 1},
        {kCmdTreePrevious, 0, 5, 4},  {kCmdTreePrevious, -1, 5, 4}, {kCmdTreeNext, 0, 0, -1},
        {kCmdTreeEditName, 1, 5, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigateRow(c.command, c.current, c.count), c.expected) << c.command << " from " << c.current;
}

TEST(InfoPaneCommands, ColorMenuAndRecords) {
    EXPECT_EQ(ComposeColorCommands(true),
              (Entries{{kCmdInfoTextColor, u"&Text Color...", true},
                       {kCmdInfoBackgroundColor, u"&Background Color...", true},
                       {kCmdInfoDefaultColors, u"Set &Default Colors", true}}));
    // Without a colour dialog the two choosing commands are disabled, but restoring the defaults
    // needs no dialog and stays available.
    const Entries unplugged = ComposeColorCommands(false);
    EXPECT_FALSE(unplugged[0].enabled);
    EXPECT_FALSE(unplugged[1].enabled);
    EXPECT_TRUE(unplugged[2].enabled);

    constexpr uint32_t kFace = 0xC0C0C0, kText = 0x000000;
    CSiltaDeviceColor color;  // default
    EXPECT_EQ(ShownTextColor(color, kText), kText);
    EXPECT_EQ(ShownBackgroundColor(color, kFace), kFace);
    // One default state covers both colours, so setting the first of them ends it for the other
    // too. The background currently shown is therefore stored along with the new text colour;
    // otherwise it would change on screen.
    ApplyTextColor(color, 0x0000FF, kFace);
    EXPECT_EQ(color, (CSiltaDeviceColor{0x0000FF, kFace, 0}));
    ApplyBackgroundColor(color, 0x00FF00, kText);  // no longer default: text kept
    EXPECT_EQ(color, (CSiltaDeviceColor{0x0000FF, 0x00FF00, 0}));
    SetDefaultColors(color);
    EXPECT_EQ(ShownBackgroundColor(color, kFace), kFace);
    // After a reset the text colour comes from the argument again, not from the 0x0000FF chosen
    // earlier.
    ApplyBackgroundColor(color, 0x123456, kText);
    EXPECT_EQ(color, (CSiltaDeviceColor{kText, 0x123456, 0}));
}

}  // namespace
}  // namespace silta
