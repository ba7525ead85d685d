/*
 * Builds a small network in memory and a series of dialogs on top of it, sets some of them to a
 * chosen state, and hands each to the caller's `grab`. The network, the prompt and the
 * administrator rights are made first and shared by the blocks that need them. Each dialog lives
 * in its own block and ends with it, so `grab` has to finish before it returns. The
 * autocalibration block also touches state outside its dialog and resets it before the next block.
 */
#include "tests/client/window/shots/dialogs2_shots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "client/dialogs/autocalibrate_dialog.h"
#include "client/dialogs/health_dialog.h"
#include "client/dialogs/matrix_visibility_dialog.h"
#include "client/dialogs/reset_dialog.h"
#include "client/dialogs/set_multiple_dialog.h"
#include "client/dialogs/trigger_dialog.h"
#include "model/channels/level_settings.h"
#include "model/network/network.h"
#include "model/settings/system_setup.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {

void GrabDialogsOfTheSecondSet(QWidget* parent, const std::function<void(const QString&, QDialog&)>& grab) {
    CSiltaNetwork network;
    // The slots leave a gap at 2. If one device cannot be built the function returns here, before
    // `grab` has been called at all.
    for (uint8_t slot : {0, 1, 3}) {
        if (!network.SetDevice(0, slot)) return;
    }
    // Each row gets 24 set bits less its own: row 0 becomes 0xFFFFFE and row 3 becomes 0xFFFFF7.
    for (int i = 0; i < 24; ++i) network.matrixVisibility[size_t(i)] = 0xFFFFFFu & ~(1u << i);
    SetAudioInputMapEntry(network.globalSetup, 1, 16);
    CSiltaScriptedPrompt prompt;
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;

    CSiltaAutocalibrateSetup setup;
    setup.ranges[0] = u"1-8, 12";
    setup.ranges[1] = u"1-4";
    {
        CSiltaAutocalibrateDlg dialog(setup, network, admin, prompt, {}, parent);
        grab(QStringLiteral("dialog-autocalibrate"), dialog);
        // Takes no argument, so it acts on state shared beyond this dialog. It has to run before
        // the click, and it runs again after the stop so that this run leaves no trace for a later
        // one.
        RearmFirstAutocalibrateStart();
        dialog.StartButton().click();
        // Ticks are driven by hand, so the picture does not depend on elapsed time: two whole
        // cycles and ten ticks more.
        for (int i = 0; i < 2 * CSiltaAutocalibrateDlg::kTicksPerCycle + 10; ++i) dialog.Tick();
        grab(QStringLiteral("dialog-autocalibrate-running"), dialog);
        // The run is ended only after the picture is taken, and before the dialog is destroyed.
        dialog.StopRun();
        RearmFirstAutocalibrateStart();
        ResetLevelSettings();
    }
    {
        CSiltaSetMultipleArgs args;
        args.slot = 0;
        CSiltaPageRightsContext rights;
        // 111 is 0x6F: bits 0 to 3, 5 and 6 are set and bit 4 is clear.
        rights.guiEnableFlags = 111;
        CSiltaSetMultipleDlg dialog(network, args, rights, prompt, parent);
        // The fields are filled straight through the dialog's own widgets, after it is built, so
        // the picture shows a half-completed form.
        dialog.Inputs().range->setText(QStringLiteral("1-8"));
        dialog.Inputs().setName->setChecked(true);
        dialog.Inputs().name->setText(QStringLiteral("Mic"));
        dialog.Inputs().append->setChecked(true);
        dialog.Outputs().range->setText(QStringLiteral("1-16"));
        dialog.SetInput().setChecked(true);
        dialog.Increment().setChecked(true);
        grab(QStringLiteral("dialog-set-multiple"), dialog);
    }
    {
        CSiltaSetMultipleVideoDlg dialog(network, 0, false, prompt, parent);
        grab(QStringLiteral("dialog-set-multiple-video"), dialog);
    }
    {
        CSiltaTriggerSetup triggers;
        triggers.entries[0] = {{0x1b, 0x5b, 0x41}, 3, 0};
        triggers.entries[1].program = 1;
        triggers.midiDevice = u"USB Keys:Port 1";
        CSiltaTriggerDlg dialog(triggers, {u"USB Keys:Port 1", u"Midi Through:Port 0"}, prompt, parent);
        grab(QStringLiteral("dialog-triggers"), dialog);
    }
    {
        CSiltaHealth health;
        health.links[0] = {-6.5f, -12.25f, 3, 1};
        health.links[1] = {-45.0f, -30.0f, 1, 255};
        health.readings = {92, 204, 113, 127, 190, 200, 41};
        CSiltaHealthDlg dialog(health, 0, nullptr, parent);
        grab(QStringLiteral("dialog-health"), dialog);
    }
    {
        CSiltaMapConfigDlg dialog(network, parent);
        grab(QStringLiteral("dialog-matrix-visibility"), dialog);
    }
    {
        CSiltaResetDlg dialog(network, prompt, parent);
        // Clicked before the picture so that it shows a row with its choice made.
        dialog.RowAll(1).click();
        grab(QStringLiteral("dialog-reset"), dialog);
    }
    {
        // The index passed after the list counts from 0, so 4 is "100%". Adding a smaller size at
        // the front would shift it.
        CSiltaSetSizeDlg dialog({"50%", "63%", "75%", "88%", "100%", "113%", "125%", "138%", "150%", "163%", "175%",
                                 "188%", "200%"},
                                4, parent);
        grab(QStringLiteral("dialog-set-size"), dialog);
    }
}

}  // namespace silta::test
