#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "client/dialogs/health_dialog.h"
#include "client/dialogs/matrix_visibility_dialog.h"
#include "client/dialogs/reset_dialog.h"
#include "client/widgets/list_control.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "platform/settings_store.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

// Devices in slots 0 and 2.
class GridDialogsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(network.SetDevice(0, 0));
        ASSERT_TRUE(network.SetDevice(0, 2));
        for (int i = 0; i < 24; ++i) network.matrixVisibility[size_t(i)] = 0xFFFFFFu & ~(1u << i);
    }
    CSiltaNetwork network;
    test::CSiltaScriptedPrompt prompt;
};

TEST_F(GridDialogsFixture, VisibilityRowAllThenOkClearsTheRow) {
    CSiltaMapConfigDlg dialog(network);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Matrix visibilty"));
    EXPECT_TRUE(dialog.Box(0, 2).isEnabled());
    EXPECT_FALSE(dialog.Box(0, 1).isEnabled());
    EXPECT_FALSE(dialog.RowAll(1).isEnabled());
    dialog.Box(0, 0).setChecked(true);
    dialog.RowAll(0).click();
    EXPECT_FALSE(dialog.Box(0, 5).isChecked());
    dialog.accept();
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ(network.matrixVisibility[0], 0u);
}

TEST_F(GridDialogsFixture, VisibilityDefaultAndCancelChangeNothing) {
    CSiltaMapConfigDlg dialog(network);
    dialog.DefaultButton().click();
    dialog.accept();
    EXPECT_FALSE(dialog.Changed());
    CSiltaMapConfigDlg cancelled(network);
    cancelled.ColumnAll(2).click();
    cancelled.reject();
    EXPECT_EQ(network.matrixVisibility[2], 0xFFFFFFu & ~(1u << 2));
}

TEST_F(GridDialogsFixture, ResetAsksAndNoKeepsTheDialogOpen) {
    CSiltaDevice& d = *network.GetDevice(0);
    const int in = d.InputToChannel(0);
    d.SetName(in, u"Kick");
    CSiltaResetDlg dialog(network, prompt);
    dialog.show();
    EXPECT_FALSE(dialog.Box(1, ResetColumn::Names).isEnabled());
    EXPECT_FALSE(dialog.RowAll(1).isEnabled());
    dialog.ColumnAll(ResetColumn::Names).click();
    EXPECT_TRUE(dialog.Box(0, ResetColumn::Names).isChecked());
    EXPECT_FALSE(dialog.Box(1, ResetColumn::Names).isChecked());
    prompt.answers.push_back(PromptAnswer::kNo);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(d.GetName(in), u"Kick");
    prompt.answers.push_back(PromptAnswer::kYes);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(d.GetName(in), u"");
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].style, kPromptYesNo | kPromptIconQuestion);
}

TEST(SetSizeDialog, StartsOnTheToolbarsSizeAndGivesTheChoice) {
    const QStringList items{"50%", "63%", "75%", "88%", "100%", "113%", "125%"};
    CSiltaSetSizeDlg dialog(items, 6);
    EXPECT_EQ(dialog.SizeList().currentText(), QStringLiteral("125%"));
    dialog.SizeList().setCurrentIndex(2);
    EXPECT_EQ(dialog.Chosen(), 2);
}

TEST(HealthDialog, ShowsTheRowsAndKeepsItsPlacement) {
    QTemporaryDir dir;
    SettingsStore profile{std::filesystem::path(dir.path().toStdString())};
    CSiltaHealth health;
    health.links[0] = {-45.0f, -20.0f, 1, 2};
    health.readings[health_reading::kMainBoard1V2] = 92;
    {
        CSiltaHealthDlg dialog(health, 4, &profile);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Health of ID 5"));
        ASSERT_EQ(dialog.List().RowCount(), 17);
        EXPECT_EQ(dialog.List().RowText(1, 2), QStringLiteral("\u2212\u221E dBm"));
        EXPECT_EQ(dialog.List().RowText(3, 2), QStringLiteral("ID 3"));
        EXPECT_EQ(dialog.List().RowText(4, 1), QString());
        EXPECT_EQ(dialog.List().RowText(10, 3), QStringLiteral("Ok"));
        dialog.resize(500, 420);
        dialog.CloseButton().click();
    }
    CSiltaHealthDlg again(health, 4, &profile);
    EXPECT_EQ(again.size(), QSize(500, 420));
}

}  // namespace
}  // namespace silta
