/*
 * Builds a set of dialogs from fixed demo data and passes each one, under the name of its picture,
 * to the caller's `grab`. Every group sits in its own block, so its dialogs and the data they were
 * built from are gone before the next group starts. The dialogs live on the stack, so `grab` must
 * be done with a dialog when it returns. One scripted prompt is declared ahead of all blocks and
 * outlives each dialog that is given it.
 */
#include "tests/client/window/shots/dialog_shots.h"

#include "client/core/runner/runner_mode.h"
#include "client/dialogs/choose_device_dialog.h"
#include "client/dialogs/options_dialog.h"
#include "client/dialogs/runner_choice_dialogs.h"
#include "client/dialogs/server_options_dialog.h"
#include "client/dialogs/user_account_dialog.h"
#include "client/dialogs/user_accounts_dialog.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// The shots never send: every account request is accepted.
class ShotAccountRequests final : public ISiltaAccountRequests {
public:
    bool Add(const CSiltaUserAccount&) override { return true; }
    bool Modify(const CSiltaUser&, const CSiltaUserAccount&) override { return true; }
    // Unlike the other requests this one reports failure and leaves the list untouched; the
    // accounts in the picture come from the model filled beforehand.
    bool Read(CSiltaUserList&) override { return false; }
    bool Remove(const CSiltaUser&) override { return true; }
};

}  // namespace

void GrabSettingsDialogs(QWidget* parent, const std::function<void(const QString&, QDialog&)>& grab) {
    CSiltaScriptedPrompt prompt;
    {
        const std::vector<CSiltaFoundDevice> found{
            {0, 9, 4, {'A', 7, 1, 3}}, {0, 18, 1, {'B', 12, 0, 42}}, {1, 5, 2, {'C', 1, 0, 1}}};
        CSiltaSeveralDevicesDlg dialog(kRunnerOrdinary, found, true, prompt, parent);
        grab(QStringLiteral("dialog-found-devices"), dialog);
    }
    {
        CSiltaAbsentDevicesDlg dialog(
            QStringLiteral("Device ID 3 is absent in the physical network.\n\nDiscard missed device?"), parent);
        grab(QStringLiteral("dialog-absent-devices"), dialog);
    }
    {
        CSiltaSystemSetupCandidate a{u"ID 1 - KW57, ID 2 - KW57E", {}};
        CSiltaSystemSetupCandidate b{u"ID 3 - TN6A", {}};
        // Only the second candidate gets values of its own; the first keeps the defaults, so the
        // two setups differ in these two fields.
        b.setup.fibreSpeed = 1;
        b.setup.sampleRate = 3;
        CSiltaConflictListDlg dialog(CSiltaConflictListDlg::Kind::kSystemSetup, GetSystemSetupRows({a, b}), 0, parent);
        grab(QStringLiteral("dialog-system-setup-conflict"), dialog);
    }
    {
        // Creates both candidates with default values; only the fields the picture needs are then
        // filled in. The maps differ in their second entry, 2 against 1.
        std::vector<CSiltaAudioInputMapCandidate> maps(2);
        maps[0].text = u"ID 1 - KW57";
        maps[0].map.entries = {2, 2, 1};
        maps[1].text = u"Software generator";
        maps[1].consistent = 1;
        maps[1].map.entries = {2, 1, 1};
        // The preselected row is worked out from the same maps as the rows, where the system setup
        // dialog above is simply given 0.
        CSiltaConflictListDlg dialog(CSiltaConflictListDlg::Kind::kAudioInputMap, GetInputMapRows(maps),
                                     GetPreselectedInputMap(maps), parent);
        grab(QStringLiteral("dialog-audio-input-map-conflict"), dialog);
    }
    {
        CSiltaMultiEmulationTable table;
        table.entries = {{1, 9, 0, 1}, {4, 9, 0, 5}};
        table.owners = {1, 255, 255, 255};
        CSiltaMultiEmulationModeConflictDlg dialog(table, prompt, parent);
        grab(QStringLiteral("dialog-allocate-channels"), dialog);
    }
    {
        CSiltaUserAccountsModel model;
        CSiltaPrivileges admin;
        admin.category = CSiltaPrivileges::kAdministrator;
        CSiltaPrivileges user;
        // 0x3 sets the two lowest bits of the mask, which gives the second account some rights
        // without the administrator category.
        user.gainMask = 0x3;
        (void)model.List().StoreAccount(admin, {u"Chief", u"demo-password-1"});
        (void)model.List().StoreAccount(user, {u"Monitor desk", u"demo-password-2"});
        // Declared before the dialog that takes it, so it is destroyed after that dialog.
        ShotAccountRequests requests;
        // The callback gets a dialog to run and answers Rejected without running it, so no nested
        // dialog can open and block the shots.
        CSiltaUserAccountsDlg dialog(model, requests, prompt, [](QDialog&) { return int(QDialog::Rejected); }, nullptr,
                                     parent);
        grab(QStringLiteral("dialog-user-accounts"), dialog);
        // Index 1 is the second row of the two accounts stored above; the dialog is built from
        // that account directly, not through the list dialog.
        CSiltaUserAccountSettingsDlg account(model.RowAccount(1), parent);
        grab(QStringLiteral("dialog-user-account"), account);
    }
    {
        CSiltaOptions options;
        options.WorkstationMode = 0;
        options.name = u"Operator";
        options.password = u"demo-password-3";
        CSiltaOptionsDlg dialog(LoadOptionsDialogFields(options), GetOptionsLocks(options), u"A07-0203", prompt, parent);
        grab(QStringLiteral("dialog-options"), dialog);
        // The same options are reused with the other mode. Fields and locks are both computed
        // again from them, otherwise the second dialog would be built from the values of mode 0.
        options.WorkstationMode = 1;
        CSiltaOptionsDlg workstation(LoadOptionsDialogFields(options), GetOptionsLocks(options), std::nullopt, prompt,
                                     parent);
        grab(QStringLiteral("dialog-options-workstation"), workstation);
    }
    {
        CSiltaOptionsServer options;
        options.InterfacePort = u"COM3";
        // Answers false to whatever options it is handed, and serves both server dialogs below.
        const auto never = [](const CSiltaOptionsServer&) { return false; };
        CSiltaServerOptionsDlg offline(options, false, false, never, prompt, parent);
        grab(QStringLiteral("dialog-server-options"), offline);
        // The port name and the first flag change together, so the second picture shows the online
        // form with the port that goes with it.
        options.InterfacePort = u"Ethernet";
        CSiltaServerOptionsDlg online(options, true, false, never, prompt, parent);
        grab(QStringLiteral("dialog-server-options-online"), online);
    }
    {
        CSiltaChooseDeviceDlg dialog({0, 2, 5}, 2, parent);
        grab(QStringLiteral("dialog-choose-device"), dialog);
    }
}

}  // namespace silta::test
