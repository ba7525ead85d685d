/*
 * Opens one editor model in either the online or the offline dialog and lets a test work its
 * widgets by control number. Both openers go through the same steps: host, kind, form, model,
 * dialog, show. They then point window at the dialog just shown, which is where Widget, Choose and
 * Texts look. Online writes collect in written, while offline the result lands in the caller's own
 * row.
 */
#pragma once
// The generic and Z4R forms in the real online and offline dialogs, answered by a scripted
// prompt; writes are kept.

#include <QComboBox>
#include <QTest>

#include <memory>
#include <vector>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"
#include "tests/client/localsettings/forms/ls_recording_host.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::gen_z4r_form_test {

inline CSiltaLocalSettings Record(DeviceTypeCode type) { return gen_z4r_test::GenZ4rRecord(type, 2); }

template <class Model>
class GenZ4rFormTest {
public:
    // May be called again within a test, but written and the prompt's messages carry over, so a
    // test that counts them clears both first.
    void Open(const CSiltaLocalSettings& r, LsMode mode) {
        host = MakeRecordingLsHost(prompt, written);
        model.SetKind(kind);
        // As the openers do: the form is built before the model opens.
        std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(model);
        model.Open(*host, {r, mode, nullptr, std::nullopt});
        dialog = std::make_unique<CSiltaLocalSettingsBaseDlg>(model, std::move(form));
        // The dialog must be shown, since isVisible() is false for each child of a hidden window.
        dialog->show();
        window = dialog.get();
    }
    void OpenOffline(CSiltaLocalSettings& row, bool tova) {
        host = std::make_unique<CSiltaLsQtHost>(CSiltaLsQtHost::Services{&prompt, {}, {}, {}}, nullptr);
        model.SetKind(kind);
        std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(model);
        model.OpenOffline(*host, row, tova, 0);
        offline = std::make_unique<CSiltaSoftwareLocalSettingsBaseDlg>(model, std::move(form));
        offline->show();
        window = offline.get();
    }
    template <class W>
    W* Widget(int id) {
        // Gives null when window has no child with that name and of type W.
        return window->findChild<W*>(QStringLiteral("id%1").arg(id));
    }
    void Choose(int id, uint8_t data) { test::PickListData(*window, id, data); }
    std::vector<QString> Texts(int id) {
        std::vector<QString> texts;
        QComboBox* combo = Widget<QComboBox>(id);
        for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i));
        return texts;
    }

    // Both openers hand this to the model, so a test for another editor sets it before opening.
    LsEditorKind kind = LsEditorKind::kGeneric;
    test::CSiltaScriptedPrompt prompt;
    Model model;
    // Declared before the dialogs, as are the prompt and the model, so the dialogs are destroyed
    // first.
    std::unique_ptr<CSiltaLsQtHost> host;
    std::unique_ptr<CSiltaLocalSettingsBaseDlg> dialog;
    std::unique_ptr<CSiltaSoftwareLocalSettingsBaseDlg> offline;
    QWidget* window = nullptr;
    std::vector<CSiltaLocalSettings> written;
};

}  // namespace silta::gen_z4r_form_test
