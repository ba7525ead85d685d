/*
 * Puts two made-up devices into the open document, then steps the running client's floating
 * windows through a fixed series of states and grabs a picture of each. Meter levels are set
 * directly on the widgets, while names, gains and switches come from the devices, so the network
 * has to be built first. Later steps lean on earlier ones: the macro recording changes the gains
 * set at the start, and the captions given to the floating macro buttons stay until the toolbars
 * have been grabbed. Before the floating windows and dialogs are grabbed the event loop runs for
 * 30 ms, so that they can be laid out and painted.
 */
#include "tests/client/window/shots/floater_shots.h"

#include <QLabel>
#include <QStatusBar>
#include <QTextStream>

#include "client/core/document/document_tqs.h"
#include "client/dialogs/new_macro_dialog.h"
#include "client/widgets/color_buttons.h"
#include "client/window/frame/application.h"
#include "client/window/frame/document_window.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "client/window/floaters/font_size_dialog.h"
#include "client/window/floaters/macro_buttons.h"
#include "client/window/floaters/macro_toolbars.h"
#include "client/window/frame/main_frame.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "tests/client/window/shots/shot_folder.h"

namespace silta::shots {
namespace {

constexpr uint8_t kFloaterShotSlot = 3;
constexpr uint8_t kFxShotSlot = 4;
constexpr int kFxShotCatInput = 4;  // the fifth input of MADI CAT 2

// A device with eight kind-5 inputs whose levels the meters show as if online.
void BuildFloaterNetwork(CSiltaDocTqs& document) {
    // The lock is held until the function returns, so the rename, gain and stream changes go in as
    // one step for other users of the lock.
    CSiltaNetwork& network = document.network;
    CSiltaNetworkLock lock(network);
    // Earlier shots may have left devices in the document; clearing them leaves just the two set
    // below.
    network.DeleteDevices();
    (void)network.SetDevice(29, kFloaterShotSlot);
    CSiltaDevice& device = *network.GetDevice(kFloaterShotSlot);
    device.SetName(u"Stage box");
    const char16_t* names[] = {u"Kick", u"Snare", u"Vocal lead", u"Guitar", u"Bass", u"Keys", u"Choir", u"Talkback"};
    for (int i = 0; i < 8; ++i) {
        const int ch = device.InputToChannel(i);
        device.SetName(ch, names[i]);
        // Gains climb in steps of 7 from 10 to 59 (10 + 7 * 7), well inside int8_t. Phantom falls
        // on inputs 0, 2, 4 and 6 and pad on 0, 3 and 6, so the eight inputs cover every pairing:
        // both on 0, phantom alone on 2, pad alone on 3, neither on 1.
        device.SetGain(ch, int8_t(10 + 7 * i));
        device.SetPhantom(ch, i % 2 == 0 ? 1 : 0);
        device.SetPad(ch, i % 3 == 0 ? 1 : 0);
    }
    // An FX whose two MADI CAT streams carry 32 channels each.
    (void)network.SetDevice(32, kFxShotSlot);
    CSiltaDevice& fx = *network.GetDevice(kFxShotSlot);
    fx.SetName(u"FX rack");
    // `s` is a separate record: editing its streams changes nothing on the device until
    // ApplyLocalSettings hands it back.
    CSiltaLocalSettings s = fx.Settings();
    s.madiCatStreams.entries[2] = {0, 32};
    s.madiCatStreams.entries[3] = {0, 32};
    fx.ApplyLocalSettings(s);
    fx.SetName(fx.GroupInputToChannel(kFxShotCatInput, 1), u"Broadcast L");
}

// What a live meter shows: a level past the warning level, rights on.
void ShowLive(CSiltaFloatLevel& level, int value, bool over) {
    // Starts from the meter's present values, so the fields not set here keep what they had. With
    // the warning fixed at 50, the callers' 54 and 57 lie above it and 35 and 44 below.
    FloatLevelValues v = level.Values();
    v.meterEnabled = v.gainEnabled = v.phantomEnabled = v.padEnabled = true;
    v.level = value;
    v.over = over;
    v.warning = 50;
    level.SetValues(v);
}

// Records two gains and a phantom change; the document hands what it recorded to the
// new-macro dialog, which is grabbed and cancelled.
void GrabRecordedNewMacro(CSiltaApp& app, CSiltaDocumentWindow& window, ShotFolder& folder) {
    CSiltaDocTqs& document = window.Document();
    // The hook is shared by the whole application, so the old one is kept and put back at the end.
    // The replacement captures by reference and must not stay installed after this function
    // returns.
    const auto chooseMacro = app.AppDialogs().chooseMacro;
    app.AppDialogs().chooseMacro = [&](const CSiltaMacroButtons& buttons, uint32_t current,
                                       const CompiledScriptBlock& commands,
                                       CSiltaMacroDialogMode mode) -> std::optional<CSiltaNewMacroChoice> {
        NewMacroSlots macroSlots;
        for (size_t i = 0; i < macroSlots.size(); ++i)
            macroSlots[i] = {buttons[i].name, buttons[i].force != 0, buttons[i].defined != 0};
        CSiltaNewMacroDlg dialog(macroSlots, current, mode == CSiltaMacroDialogMode::kProperties, &commands.commands,
                                 &document.network, app.Prompt(), nullptr, app.MainFrame());
        dialog.show();
        ProcessEventsFor(30);
        folder.Grab(QStringLiteral("dialog-new-macro-recorded"), dialog);
        return std::nullopt;
    };
    // The same command starts and ends the recording. The second call, below, is the one that
    // leads to the hook, so the hook must be in place by then.
    document.OnRecordMacro();
    {
        // The lock ends with this block: the second OnRecordMacro brings up the dialog, which runs
        // the event loop, and that should not happen with the network locked.
        CSiltaNetworkLock lock(document.network);
        CSiltaDevice& device = *document.network.GetDevice(kFloaterShotSlot);
        // Each value differs from what BuildFloaterNetwork set, so there is a real change to
        // record: gain 10 becomes 30, gain 24 becomes 42, and phantom on input 1 goes from 0 to 1.
        device.SetGain(device.InputToChannel(0), 30);
        device.SetGain(device.InputToChannel(2), 42);
        device.SetPhantom(device.InputToChannel(1), 1);
    }
    document.OnRecordMacro();
    app.AppDialogs().chooseMacro = chooseMacro;
}

}  // namespace

void RunFloaterShots(CSiltaApp& app, ShotFolder& folder, QTextStream& out) {
    CSiltaDocumentWindow* window = app.ActiveDocumentWindow();
    CSiltaFloaters* floaters = app.Floaters();
    CSiltaMacroButtonWindows* buttons = app.MacroButtons();
    CSiltaMainFrame* frame = app.MainFrame();
    if (window == nullptr || floaters == nullptr || buttons == nullptr || frame == nullptr) {
        folder.Fail(QStringLiteral("floater"), QStringLiteral("no document or no floating windows"));
        return;
    }
    BuildFloaterNetwork(window->Document());

    floaters->ShowFloatingMeter(true, kFloaterShotSlot, 2);
    if (floaters->List().empty()) {
        folder.Fail(QStringLiteral("floater-vertical"), QStringLiteral("no floater opened"));
        return;
    }
    // The newest floater is the last in the list. The reference is used again for the size 12
    // picture, after more floaters have been added, and is good only until DestroyAllFloaters.
    CSiltaFloater& upright = *floaters->List().back();
    ShowLive(upright.Level(), 54, false);
    ProcessEventsFor(30);
    folder.Grab(QStringLiteral("floater-vertical"), upright);
    (void)upright.Level().ToggleLever();
    ShowLive(upright.Level(), 57, true);
    ProcessEventsFor(30);
    folder.Grab(QStringLiteral("floater-vertical-lever"), upright);

    floaters->CreateFloaterFromScript({kFloaterShotSlot, 0, true, {40, 500, 440, 600, -1, -1}, 1, -1});
    floaters->ShowAllFloaters();
    CSiltaFloater& lying = *floaters->List().back();
    (void)lying.Level().ToggleLever();
    ShowLive(lying.Level(), 35, false);
    upright.Level().SetSelected(true);
    ProcessEventsFor(30);
    folder.Grab(QStringLiteral("floater-horizontal-lever"), lying);

    // If the size is refused, there is no picture and nothing to undo. Otherwise size 4 is
    // restored, so the MADI CAT meter below is drawn at the same size as the first ones.
    if (floaters->SetFloatersSize(12)) {
        ProcessEventsFor(30);
        folder.Grab(QStringLiteral("floater-vertical-size12"), upright);
        (void)floaters->SetFloatersSize(4);
    }
    // A MADI CAT input of the FX: numbered after the FX's own inputs, no lever.
    int catInput = -1;
    {
        // Locked just for the lookup and released before the meter is opened.
        CSiltaNetworkLock lock(window->Document().network);
        catInput = window->Document().network.GetDevice(kFxShotSlot)->GroupInputToInput(kFxShotCatInput, 1);
    }
    // Two floaters are already open, so an empty list cannot signal failure here as it did for the
    // first one; a list that has not grown does.
    const size_t before = floaters->List().size();
    floaters->ShowFloatingMeter(true, kFxShotSlot, catInput);
    if (floaters->List().size() == before) {
        folder.Fail(QStringLiteral("floater-fx-madi-cat"), QStringLiteral("no floater for the MADI CAT input"));
    } else {
        CSiltaFloater& cat = *floaters->List().back();
        ShowLive(cat.Level(), 44, false);
        ProcessEventsFor(30);
        folder.Grab(QStringLiteral("floater-fx-madi-cat"), cat);
    }
    floaters->DestroyAllFloaters();

    // Floating macro buttons and the toolbars that name them.
    for (uint32_t n : {0u, 1u, 11u}) app.SetMacroButtonCaption(n, n == 0 ? u"Intro" : n == 1 ? u"Band on" : u"Fade out");
    CSiltaMacroDlg* plain = buttons->CreateMacroButton(0, QStringLiteral("Intro"), true, true);
    CSiltaMacroDlg* coloured = buttons->CreateMacroButton(11, QStringLiteral("Fade out"), true, true);
    // Own colours go with the theme look switched off; the large plain button below changes its
    // font size alone.
    coloured->Button().SetFaceColor(QColor(0x20, 0x60, 0xC0));
    coloured->Button().SetTextColor(QColor(0xFF, 0xFF, 0x80));
    coloured->Button().SetThemeLook(false);
    coloured->Button().SetCaptionPointSize(16);
    // The theme look with a chosen font size.
    CSiltaMacroDlg* plainLarge = buttons->CreateMacroButton(1, QStringLiteral("Band on"), true, true);
    plainLarge->Button().SetCaptionPointSize(16);
    ProcessEventsFor(30);
    folder.Grab(QStringLiteral("macro-button-default"), *plain);
    folder.Grab(QStringLiteral("macro-button-default-font16"), *plainLarge);
    folder.Grab(QStringLiteral("macro-button-coloured"), *coloured);
    buttons->DestroyAllMacroButtons();

    GrabRecordedNewMacro(app, *window, folder);

    app.MarkLastRunButton(1, 3);
    // The bars count from 0 and the picture names from 1, so bar 0 becomes macro-toolbar-1. The
    // captions set earlier are still needed here and are cleared only after the loop.
    for (size_t bar = 0; bar < 5; ++bar)
        folder.Grab(QStringLiteral("macro-toolbar-%1").arg(bar + 1), frame->MacroToolBar(bar));
    app.ClearMacroButtonCaptions();

    // Enabled by hand so that the picture does not depend on the state of the keyboard's lock
    // keys; UpdateLockPanes then refreshes the panes.
    frame->LockPane(0)->setEnabled(true);
    folder.Grab(QStringLiteral("status-bar-panes"), *frame->statusBar());
    frame->UpdateLockPanes();

    CSiltaFontSizeDlg fontSize(14, app.Prompt(), frame);
    fontSize.show();
    ProcessEventsFor(30);
    folder.Grab(QStringLiteral("font-size-dialog"), fontSize);
    fontSize.hide();
    out.flush();
}

}  // namespace silta::shots
