#pragma once
// A family's online editor in its shown dialog, as the opener builds it: the model opened with
// a scripted prompt, the registered form, writes recorded instead of sent.

#include <QComboBox>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/forms/ls_recording_host.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {

class LsEditorDialogTest : public ::testing::Test {
protected:
    void OpenEditor(LsEditorKind kind, CSiltaLocalSettingsEditorModel::Inputs inputs) {
        host = MakeRecordingLsHost(prompt, written);
        model = MakeEditorModel(kind);
        ASSERT_EQ(model->kind(), kind);
        model->Open(*host, std::move(inputs));
        std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
        ASSERT_NE(form, nullptr);
        dialog = std::make_unique<CSiltaLocalSettingsBaseDlg>(*model, std::move(form));
        dialog->show();
    }
    template <class W>
    W* Widget(int id) {
        W* w = dialog->findChild<W*>(QStringLiteral("id%1").arg(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    // The item with `text` in list `id`, as a person picks it.
    void ChooseText(int id, const QString& text) {
        QComboBox* combo = Widget<QComboBox>(id);
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << id << " " << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    CSiltaScriptedPrompt prompt;
    std::unique_ptr<CSiltaLsQtHost> host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model;
    std::unique_ptr<CSiltaLocalSettingsBaseDlg> dialog;
    std::vector<CSiltaLocalSettings> written;
};

}  // namespace silta::test
