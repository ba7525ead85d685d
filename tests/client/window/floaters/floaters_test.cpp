// The floating level meters and macro buttons as windows: opened from a meter's menu,
// read from and written back to files, a lever drag reaching the model, the inputs page
// and the server, and the macro buttons' file lines and clicks.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include "client/core/app/app_command_ids.h"
#include "client/core/app/view_hints.h"
#include "client/core/pages/float_level_rules.h"
#include "client/widgets/color_buttons.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/level_meter.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/floaters/macro_buttons.h"
#include "client/window/pages/page_view.h"
#include "model/channels/channel_set_interface.h"
#include "model/settings/system_setup.h"
#include "tests/client/window/floaters/floater_fixture.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

class FloaterWindowsTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        AddDevice(29, 3);  // eight kind-5 inputs
        AddDevice(0, 0);
        floaters.SetWorkAreas([] { return kFloaterScreen; });
        floaters.Bind(&host);
    }
    CSiltaFloaters floaters{nullptr};
};

TEST_F(FloaterWindowsTest, AMetersMenuOpensOneFloaterPerChannelAndDirection) {
    CSiltaLevel meter;
    meter.Bind(3, 2, true);
    meter.SetFloaters(&floaters);
    meter.OnCommand(kCmdShowAsFloatingMeter);
    ASSERT_EQ(floaters.List().size(), 1u);
    CSiltaFloater& floater = *floaters.List().front();
    EXPECT_TRUE(floater.isVisible());
    EXPECT_TRUE(floaters.Shown());
    EXPECT_EQ(floater.windowTitle(), QStringLiteral("ID 4 : In 3"));
    EXPECT_TRUE(floater.Level().Scale().padBadge);
    EXPECT_TRUE(host.documentHost.IsModified());
    // Again: the same window; an output of the same number is another.
    meter.OnCommand(kCmdShowAsFloatingMeter);
    EXPECT_EQ(floaters.List().size(), 1u);
    floaters.ShowFloatingMeter(false, 3, 2);
    EXPECT_EQ(floaters.List().size(), 1u);  // type 29 has no outputs: nothing to show
    floaters.ShowFloatingMeter(false, 0, 2);
    ASSERT_EQ(floaters.List().size(), 2u);
    // The second avoids the first.
    EXPECT_EQ(OverlapArea(floaters.List()[0]->Rect(), floaters.List()[1]->Rect()), 0);
    // The document going closes them.
    floaters.Bind(nullptr);
    EXPECT_TRUE(floaters.List().empty());
}

TEST_F(FloaterWindowsTest, ScriptLinesBecomeHiddenWindowsAndAreWrittenBack) {
    floaters.CreateFloaterFromScript({3, 0, true, {100, 100, 190, 400, -1, -1}, 1, -1});
    floaters.CreateFloaterFromScript({3, 1, true, {300, 100, 390, 400, 5, 6}, 2, 3});
    floaters.CreateFloaterFromScript({0, 4, false, {5000, 100, 5090, 400, -1, -1}, 5, -1});  // off the desktop
    floaters.CreateFloaterFromScript({30, 4, false, {0, 0, 90, 300, -1, -1}, 5, -1});    // no such slot
    ASSERT_EQ(floaters.List().size(), 3u);
    for (const CSiltaFloater* f : floaters.List()) EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(floaters.List()[2]->Rect(), (WindowRect{1830, 100, 1920, 400}));
    EXPECT_EQ(floaters.List()[1]->Group(), 3);

    std::u16string before;
    floaters.WriteFloaterLines(before);
    EXPECT_EQ(before,
              u"\r\n   SetFloatLevelMeter(ID 4, In 1, 100, 100, 190, 400, -1, -1, 8);"
              u"\r\n   SetFloatLevelMeter(ID 4, In 2, 300, 100, 390, 400, 5, 6, 7, 3);"
              u"\r\n   SetFloatLevelMeter(ID 1, Out 5, 1830, 100, 1920, 400, -1, -1, 5);");

    floaters.ShowAllFloaters();
    EXPECT_TRUE(floaters.List()[0]->isVisible());
    EXPECT_TRUE(floaters.List()[1]->isMinimized());
    // A grouped floater moved by the operator drags its group; the others stay.
    floaters.CreateFloaterFromScript({3, 2, true, {500, 100, 590, 400, -1, -1}, 1, 3});
    floaters.ShowAllFloaters();
    CSiltaFloater& grouped = *floaters.List()[3];
    const QPoint other = floaters.List()[1]->pos();
    const QPoint alone = floaters.List()[0]->pos();
    grouped.move(grouped.pos() + QPoint(20, 10));
    EXPECT_EQ(floaters.List()[1]->pos(), other + QPoint(20, 10));
    EXPECT_EQ(floaters.List()[0]->pos(), alone);
}

// Configured from the channel, a floater shows the model's gain even where its lever
// cannot go (kind 5 reaches 66); a lever value stays as the pages report it.
TEST_F(FloaterWindowsTest, ConfiguringTakesTheModelsGainEvenOutsideTheLever) {
    floaters.CreateFloaterFromScript({3, 0, true, {100, 100, 190, 400, -1, -1}, 1, -1});
    ASSERT_EQ(floaters.List().size(), 1u);
    const CSiltaFloatLevel& level = floaters.List().front()->Level();
    const int channel = Device(3).InputToChannel(0);
    for (const int gain : {20, 80, -10, 66}) {
        {
            CSiltaNetworkLock lock(host.document.network);
            Device(3).SetGain(channel, int8_t(gain));
        }
        floaters.RefreshFloaters();
        EXPECT_EQ(level.Values().gain, gain);
    }
}

TEST_F(FloaterWindowsTest, RefreshClosesFloatersWhoseChannelWentAndLevelsFollowTheModel) {
    floaters.CreateFloaterFromScript({3, 7, true, {100, 100, 190, 400, -1, -1}, 1, -1});
    floaters.CreateFloaterFromScript({0, 1, false, {300, 100, 390, 400, -1, -1}, 1, -1});
    {
        CSiltaNetworkLock lock(host.document.network);
        Device(3).AddLevelSample(Device(3).InputToChannel(7), -20);
        Device(0).SetSource(Device(0).OutputToChannel(1), {3, 7});
    }
    host.sessionRunning = true;
    host.options.GUIEnableFlags = 0x7F;
    host.privileges.category = CSiltaPrivileges::kAdministrator;
    floaters.UpdateFloaterLevels();
    EXPECT_EQ(floaters.List()[0]->Level().Values().level, 40);
    EXPECT_EQ(floaters.List()[1]->Level().Values().level, 40);  // the routed input's level
    {
        CSiltaNetworkLock lock(host.document.network);
        host.document.network.DeleteDevices();  // slot 3 goes
        ASSERT_TRUE(host.document.network.SetDevice(0, 0));
    }
    floaters.RefreshFloaters();
    ASSERT_EQ(floaters.List().size(), 1u);
    EXPECT_EQ(floaters.List()[0]->Slot(), 0);
}

// What a floater's "Go to Channel" asks of the views.
class CGoToRecorder final : public ISiltaView {
public:
    void OnUpdate(ISiltaView*, uint32_t hint, const CSiltaViewHintInfo* info) override {
        if (const auto* to = dynamic_cast<const CSiltaSwitchToIOInfo*>(info))
            calls.push_back({hint, to->slot, to->channel, to->input});
    }
    struct Call {
        uint32_t hint;
        uint8_t slot;
        int channel;
        int input;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;
};

// Right-clicks the floater and picks the menu item whose text is `text`; false when the
// menu lacks it.
bool ChooseFromLeverMenu(CSiltaFloaters& floaters, CSiltaFloater& floater, const QString& text) {
    bool offered = false;
    floaters.SetMenuRunner([&](QMenu& menu, const QPoint&) -> uint16_t {
        for (const QAction* action : menu.actions())
            if (action->text() == text) {
                offered = true;
                return uint16_t(action->data().toUInt());
            }
        return 0;
    });
    CSiltaFloatLevel& level = floater.Level();
    const QPoint at(3, level.height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, level.mapToGlobal(at));
    QApplication::sendEvent(&level, &event);
    return offered;
}

// An FX's MADI CAT inputs come after its own ports, as the inputs page binds their meters:
// a double click on such a meter opens its floater, which routes to a MADI CAT output
// named PFL, goes to its channel, survives a refresh and is written back and read again.
TEST_F(FloaterWindowsTest, AnFxMadiCatInputsFloaterOpensFromThePageAndIsKept) {
    constexpr uint8_t kFx = 5;
    CSiltaDevice& fx = AddDevice(32, kFx);
    int ports = 0;
    int catOutput = 0;
    {
        CSiltaNetworkLock lock(host.document.network);
        CSiltaLocalSettings s = fx.Settings();
        s.madiCatStreams.entries[2] = {0, 32};
        s.madiCatStreams.entries[3] = {0, 32};
        fx.ApplyLocalSettings(s);
        ports = int(fx.GetInputCount(0));
        ASSERT_EQ(fx.GetInputCount(kAllChannelsKind), uint32_t(ports + 32));
        fx.SetName(fx.GroupInputToChannel(1, 1), u"CAT two");
        catOutput = fx.GroupOutputToOutput(3, 1);
        fx.SetName(fx.GroupOutputToChannel(3, 1), u"PFL");
        // The ring carries all of its inputs.
        SetAudioInputMapEntry(host.document.network.globalSetup, kFx, fx.GetInputCount(kAllChannelsKind));
    }
    CSiltaInputsForm page(host);
    page.SetPageView(&pageView);
    page.SetLevelFloaters(&floaters);
    page.resize(1800, 900);
    page.show();
    host.document.SelectDevice(kFx);
    ASSERT_TRUE(host.document.SelectMadiCatPort(1));
    page.ShowSelection();
    ASSERT_EQ(page.RowCount(), 32);
    CSiltaLevel& meter = *page.Level(1);
    ASSERT_EQ(meter.Channel(), ports + 1);
    QTest::mouseDClick(&meter, Qt::LeftButton);
    ASSERT_EQ(floaters.List().size(), 1u);
    CSiltaFloater& cat = *floaters.List().front();
    EXPECT_TRUE(cat.isVisible());
    EXPECT_EQ(cat.windowTitle(), QStringLiteral("ID 6 : In %1").arg(ports + 2));
    EXPECT_EQ(cat.Level().Name(), QStringLiteral("CAT two"));

    // Its PFL: the FX's own MADI CAT output, online marked for sending and the views told.
    host.sessionRunning = true;
    host.options.GUIEnableFlags = 0x7F;
    host.privileges.category = CSiltaPrivileges::kAdministrator;
    host.hints.clear();
    ASSERT_TRUE(ChooseFromLeverMenu(floaters, cat, QStringLiteral("PFL")));
    const int pflChannel = fx.OutputToChannel(catOutput);
    CSiltaChannelSource source;
    fx.GetSource(pflChannel, source);
    EXPECT_EQ(source.device, kFx);
    EXPECT_EQ(source.channel, ports + 1);
    EXPECT_EQ(fx.GetFlags(pflChannel) & kChannelFlagSource, kChannelFlagSource);
    EXPECT_EQ(host.wakes, 1);
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].hint, uint32_t(kHintChannelSource));
    host.sessionRunning = false;
    CGoToRecorder recorder;
    host.views = {&recorder};
    host.forwardHints = true;
    ASSERT_TRUE(ChooseFromLeverMenu(floaters, cat, QStringLiteral("Go to &Channel")));
    EXPECT_EQ(recorder.calls, (std::vector<CGoToRecorder::Call>{{kHintGoToDevice, kFx, ports + 1, 1},
                                                                 {kHintGoToChannel, kFx, ports + 1, 1}}));

    // A refresh keeps it; it is saved; a list reading the lines back keeps it too.
    floaters.RefreshFloaters();
    ASSERT_EQ(floaters.List().size(), 1u);
    std::u16string lines;
    floaters.WriteFloaterLines(lines);
    EXPECT_NE(Narrow(lines).find("SetFloatLevelMeter(ID 6, In " + std::to_string(ports + 2) + ","), std::string::npos)
        << Narrow(lines);
    const std::vector<FloatingMeterFromScript> saved = floaters.FloaterRecords();
    floaters.Bind(nullptr);
    CSiltaFloaters reopened(nullptr);
    reopened.SetWorkAreas([] { return kFloaterScreen; });
    reopened.Bind(&host);
    for (const FloatingMeterFromScript& record : saved) reopened.CreateFloaterFromScript(record);
    reopened.RefreshFloaters();
    ASSERT_EQ(reopened.List().size(), 1u);
    EXPECT_EQ(reopened.List().front()->Level().Name(), QStringLiteral("CAT two"));
    reopened.ShowFloatingMeter(true, kFx, ports + 1);
    EXPECT_EQ(reopened.List().size(), 1u);
    EXPECT_TRUE(reopened.List().front()->isVisible());
}

TEST_F(FloaterLeverOnline, ALeverDragChangesTheModelAndTheInputsPageAndSendsAGainFrame) {
    floaters.ShowFloatingMeter(true, kMicSlot, 0);
    ASSERT_EQ(floaters.List().size(), 1u);
    CSiltaFloatLevel& level = floaters.List().front()->Level();
    (void)level.ToggleLever();
    ASSERT_TRUE(level.LeverShown());
    QCoreApplication::processEvents();
    ASSERT_TRUE(level.Values().gainEnabled);
    const QRect track = level.TrackRect();
    ASSERT_FALSE(track.isEmpty());
    const QComboBox& gains = *inputs->GainCombo(0);
    const QString shownBefore = gains.currentText();
    // Grabbed at the bottom and dragged to near the top, as an operator would.
    const QPoint bottom(track.center().x(), track.bottom() - 2);
    const QPoint top(track.center().x(), track.top() + 2);
    QTest::mousePress(&level, Qt::LeftButton, {}, bottom);
    QTest::mouseMove(&level, track.center());
    QTest::mouseMove(&level, top);
    QTest::mouseRelease(&level, Qt::LeftButton, {}, top);
    const int channel = Device(kMicSlot).InputToChannel(0);
    const int gain = level.Values().gain;
    EXPECT_GT(gain, 50);
    EXPECT_EQ(Device(kMicSlot).GetGain(channel), gain);
    const uint8_t pad = uint8_t(Device(kMicSlot).GetPad(channel));
    // The press and each move may each go out; the last frame carries the final gain.
    EXPECT_TRUE(ReadUntil(10, Body(10, GainWriteMessage{kMicSlot, uint32_t(channel), uint8_t(gain), pad})));
    // The pages hear of it through the channel hint.
    ASSERT_FALSE(host.hints.empty());
    EXPECT_EQ(host.hints.back().hint, uint32_t(kHintChannelSettings));
    EXPECT_TRUE(host.documentHost.IsModified());
    // The inputs page on show follows: the row's gain list and its lever on the panel.
    EXPECT_NE(gains.currentText(), shownBefore);
    EXPECT_EQ(gains.currentText(), QStringLiteral("%1 dB").arg(gain));
    EXPECT_EQ(gains.currentData().toInt(), gain);
    EXPECT_EQ(inputs->GainPanel().shGetGain(0), gain);
}

// ---- Floating macro buttons

TEST(MacroButtonWindows, FileLinesColoursDefaultsAndHiddenButtons) {
    CSiltaMacroButtonWindows buttons(nullptr);
    buttons.workAreas = [] { return kFloaterScreen; };
    MacroButtonFromScript coloured;
    coloured.macroIndex = 11;
    coloured.firstColor = 0x123456;
    coloured.secondColor = 0x00ff00;
    coloured.fontSize = 14;
    coloured.placement = {100, 100, 250, 230, -1, -1};
    coloured.showCommand = 1;
    coloured.shown = true;
    MacroButtonFromScript plain;
    plain.macroIndex = 2;
    plain.firstColorDefault = true;
    plain.fontSizeDefault = true;
    plain.placement = {400, 100, 550, 230, -1, -1};
    plain.showCommand = 1;
    plain.shown = false;
    buttons.CreateMacroButtonFromScript(coloured);
    buttons.CreateMacroButtonFromScript(plain);
    ASSERT_EQ(buttons.List().size(), 2u);
    EXPECT_FALSE(buttons.Shown());  // a hidden one clears it
    CSiltaMacroDlg& first = *buttons.List()[0];
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(buttons.List()[1]->isVisible());
    EXPECT_EQ(first.Button().TextColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_FALSE(first.Button().ThemeLook());
    EXPECT_TRUE(buttons.List()[1]->Button().ThemeLook());
    EXPECT_EQ(first.windowTitle(), QStringLiteral("Macro 12 Void"));
    EXPECT_FALSE(first.Button().isEnabled());

    std::u16string out;
    buttons.WriteMacroButtonLines(out);
    EXPECT_EQ(out, u"   SetFloatMacroButton(12, 0x123456, 0x00ff00, 14, 100, 100, 250, 230, -1, -1, 8, True);\r\n"
                   u"   SetFloatMacroButton(3, Default, Default, Default, 400, 100, 550, 230, -1, -1, 8, False);\r\n");

    // The toolbars name it; a click runs its macro.
    std::vector<uint32_t> ran;
    buttons.execute = [&](uint32_t index, CSiltaMacroButtonOwner) { ran.push_back(index); };
    buttons.SetMacroButtonTitle(11, QStringLiteral("Fade"), true);
    EXPECT_EQ(first.windowTitle(), QStringLiteral("Macro 12 Fade"));
    QTest::mouseClick(&first.Button(), Qt::LeftButton);
    EXPECT_EQ(ran, std::vector<uint32_t>{11});
    EXPECT_TRUE(buttons.Changed());

    // F7: shows the hidden one with its stored command, then hides all.
    buttons.ShowAllMacroButtons();
    EXPECT_TRUE(buttons.List()[1]->isVisible());
    EXPECT_TRUE(buttons.Shown());
    buttons.HideAllMacroButtons();
    EXPECT_FALSE(buttons.Shown());
    EXPECT_FALSE(first.isVisible());
    // Showing an existing button activates it instead of making a second.
    buttons.ShowMacroButton(11, QStringLiteral("Fade"), true);
    EXPECT_EQ(buttons.List().size(), 2u);
    EXPECT_TRUE(first.isVisible());
    buttons.DestroyAllMacroButtons();
    EXPECT_TRUE(buttons.Shown());
}

// A button the operator opens goes where a new floating meter goes: centred on the main
// window, moved clear of the other buttons, inside the work area; not to the screen's
// top-left corner over the main window's menu bar.
TEST(MacroButtonWindows, ANewButtonOpensOverTheMainWindowClearOfTheOthers) {
    QWidget mainWindow;
    mainWindow.setGeometry(300, 200, 800, 600);
    CSiltaMacroButtonWindows buttons(&mainWindow);
    buttons.workAreas = [] { return kFloaterScreen; };
    buttons.ShowMacroButton(4, QStringLiteral("Fade"), true);
    ASSERT_EQ(buttons.List().size(), 1u);
    const CSiltaMacroDlg& first = *buttons.List().front();
    EXPECT_TRUE(first.isVisible());
    EXPECT_TRUE(mainWindow.frameGeometry().contains(first.geometry()));
    EXPECT_LT((first.geometry().center() - mainWindow.frameGeometry().center()).manhattanLength(), 8);
    buttons.ShowMacroButton(5, QStringLiteral("Cut"), true);
    ASSERT_EQ(buttons.List().size(), 2u);
    const CSiltaMacroDlg& second = *buttons.List()[1];
    EXPECT_FALSE(second.geometry().intersects(first.geometry()));
    for (const CSiltaMacroDlg* button : buttons.List())
        EXPECT_TRUE(QRect(0, 0, 1920, 1040).contains(button->geometry())) << button->windowTitle().toStdString();
}

TEST(MacroButtonWindows, ColourAndFontCommandsGoThroughTheirDialogs) {
    CSiltaMacroButtonWindows buttons(nullptr);
    buttons.workAreas = [] { return kFloaterScreen; };
    CSiltaMacroDlg& window = *buttons.CreateMacroButton(0, QStringLiteral("One"), true, true);
    std::optional<QColor> colour = QColor(10, 20, 30);
    buttons.chooseColor = [&](const QColor&) { return colour; };
    std::optional<int> size = 900;
    buttons.chooseFontSize = [&](int) { return size; };
    window.OnMenuCommand(kCmdMacroButtonBackgroundColor);
    EXPECT_EQ(window.Button().FaceColor(), QColor(10, 20, 30));
    EXPECT_FALSE(window.Button().ThemeLook());
    window.OnMenuCommand(kCmdMacroButtonFontSize);
    EXPECT_EQ(window.Button().CaptionPointSize(), 256);  // clamped
    colour.reset();
    window.OnMenuCommand(kCmdMacroButtonTextColor);  // cancelled: nothing changes
    window.OnMenuCommand(kCmdMacroButtonDefaultColors);
    EXPECT_TRUE(window.Button().ThemeLook());
    window.OnMenuCommand(kCmdMacroButtonDefaultFontSize);
    EXPECT_FALSE(window.Button().CaptionPointSize().has_value());
    std::u16string out;
    buttons.WriteMacroButtonLines(out);
    EXPECT_NE(out.find(u"SetFloatMacroButton(1, Default, Default, Default,"), std::u16string::npos);
}

}  // namespace
}  // namespace silta::test
