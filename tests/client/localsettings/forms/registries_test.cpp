#include "client/localsettings/forms/form_registry.h"

#include <QString>

#include <gtest/gtest.h>

#include "client/localsettings/logic/family_registry.h"

namespace silta {
namespace {

// The two tables are kept by hand in two libraries: a kind with a model and no form would
// open an editor with nothing to show.
TEST(LsRegistries, ModelsAndFormsListTheSameKinds) {
    EXPECT_EQ(RegisteredEditorKinds(), RegisteredFormKinds());
    EXPECT_EQ(RegisteredEditorKinds().size(), size_t(kLsEditorKindCount));
}

TEST(LsRegistries, EveryKindMakesItsOwnModelAndAForm) {
    for (LsEditorKind kind : RegisteredEditorKinds()) {
        const QString name = QString::fromStdU16String(std::u16string(EditorKindName(kind)));
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
        ASSERT_NE(model, nullptr) << name.toStdString();
        EXPECT_EQ(model->kind(), kind) << name.toStdString();
        EXPECT_NE(MakeEditorForm(*model), nullptr) << name.toStdString();
    }
}

}  // namespace
}  // namespace silta
