/*
 * Checks that the binder finds a registered list by its control number, names the combo box after
 * it and fills it on Show.
 */
#include "client/localsettings/forms/ls_binder.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include "client/localsettings/logic/editor_model.h"

namespace silta {
namespace {

class BinderProbeModel : public CSiltaLocalSettingsEditorModel {
public:
    BinderProbeModel() { Register(list); }
    CLsList list{500, LsField::kRs485};

protected:
    void FillControls() override {}
    void GatherControls() override {}
};

TEST(LsBinder, BindsAComboToAListById) {
    BinderProbeModel model;
    model.list.Add(u"A", 1);
    model.list.Add(u"B", 2);
    // This is an index, not a data value: 1 selects "B", whose data is 2.
    model.list.selected = 1;
    CSiltaLsBinder binder(model);
    QComboBox combo;
    ASSERT_TRUE(binder.Bind(&combo, 500));
    binder.Show();
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("B"));
    EXPECT_EQ(combo.objectName(), QStringLiteral("id500"));
}

}  // namespace
}  // namespace silta
