#include "client/dialogs/autocalibrate_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "client/core/app/view_hints.h"
#include "model/channels/level_settings.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "tests/support_gui/accessible_edits.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

// Devices in slots 0 and 1; the window open as an administrator sees it.
class AutocalibrateDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLevelSettings();
        RearmFirstAutocalibrateStart();
        ASSERT_TRUE(network.SetDevice(0, 0));
        ASSERT_TRUE(network.SetDevice(0, 1));
        setup.ranges[0] = u"1-4";
        setup.updatePeriod = 1;
        user.category = CSiltaPrivileges::kAdministrator;
    }
    void TearDown() override {
        RearmFirstAutocalibrateStart();
        ResetLevelSettings();
    }

    std::unique_ptr<CSiltaAutocalibrateDlg> Open() {
        CSiltaAutocalibrateHooks hooks;
        hooks.updateViews = [this](uint32_t hint, const CSiltaViewHintInfo*) { hints.push_back(hint); };
        hooks.wakeSession = [this] { ++wakes; };
        hooks.close = [this] { ++closes; };
        auto dialog = std::make_unique<CSiltaAutocalibrateDlg>(setup, network, user, prompt, std::move(hooks));
        dialog->show();
        return dialog;
    }
    int Mark(int slot, int input) {
        CSiltaDevice& d = *network.GetDevice(slot);
        return d.GetExtra(d.InputToChannel(input));
    }

    CSiltaNetwork network;
    CSiltaAutocalibrateSetup setup;
    CSiltaPrivileges user;
    test::CSiltaScriptedPrompt prompt;
    std::vector<uint32_t> hints;
    int wakes = 0;
    int closes = 0;
};

TEST_F(AutocalibrateDialogFixture, OpensFromTheSetupAndFollowsTheRows) {
    auto dialog = Open();
    EXPECT_EQ(dialog->RangeEdit(0).text(), QStringLiteral("1-4"));
    EXPECT_TRUE(dialog->RangeEdit(1).isEnabled());
    EXPECT_FALSE(dialog->RangeEdit(2).isEnabled());  // no device
    EXPECT_EQ(dialog->HeadroomList().currentData().toInt(), 10);
    EXPECT_TRUE(dialog->StartButton().isEnabled());
    EXPECT_EQ(dialog->StatusText().text(), QStringLiteral("Idle"));
    QTest::keyClicks(&dialog->RangeEdit(1), "x");
    EXPECT_FALSE(dialog->StartButton().isEnabled());
}

TEST_F(AutocalibrateDialogFixture, ARangeSetByAScreenReaderIsTaken) {
    auto dialog = Open();
    test::AccessibleSetText(dialog->RangeEdit(1), QStringLiteral("x"));
    EXPECT_FALSE(dialog->StartButton().isEnabled());
    test::AccessibleSetText(dialog->RangeEdit(1), QStringLiteral("5-8"));
    EXPECT_TRUE(dialog->StartButton().isEnabled());
}

TEST_F(AutocalibrateDialogFixture, AListWithoutSelectionUsesTheSetupOrTheDefault) {
    setup.headroom = 99;  // from a script: no item carries it
    auto dialog = Open();
    EXPECT_EQ(dialog->HeadroomList().currentIndex(), -1);
    dialog->StartButton().click();
    EXPECT_EQ(setup.headroom, 10u);
}

TEST_F(AutocalibrateDialogFixture, EnterStartsTicksRunACycleAndEnterStops) {
    auto dialog = Open();
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    ASSERT_TRUE(dialog->IsRunning());
    EXPECT_TRUE(prompt.messages.empty());  // the first Start asks nothing
    EXPECT_EQ(dialog->StartButton().text(), QStringLiteral("Stop"));
    EXPECT_EQ(dialog->CycleTimer().interval(), 40);
    EXPECT_EQ(Mark(0, 0), 1);
    EXPECT_TRUE(GetPeakTracking());
    EXPECT_TRUE(dialog->RangeEdit(0).isReadOnly());
    for (int i = 0; i < CSiltaAutocalibrateDlg::kTicksPerCycle; ++i) dialog->Tick();
    EXPECT_EQ(dialog->StatusText().text(), QStringLiteral("1 cycle completed"));
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(hints.back(), uint32_t(kHintAutocalibratedGains));
    EXPECT_TRUE(dialog->HasChanges());
    for (int i = 0; i < CSiltaAutocalibrateDlg::kTicksPerCycle; ++i) dialog->Tick();
    EXPECT_EQ(dialog->StatusText().text(), QStringLiteral("2 cycles completed"));

    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(dialog->StatusText().text(), QStringLiteral("Idle"));
    EXPECT_EQ(Mark(0, 0), 0);
    EXPECT_FALSE(GetPeakTracking());
    EXPECT_EQ(closes, 0);

    // A later Start asks whether to reset.
    prompt.answers.push_back(PromptAnswer::kNo);
    dialog->StartButton().click();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Reset calibrator?"));
}

// Enter is a click on Start, and a disabled Start does nothing: a range past the device's
// inputs, typed into the row with Enter to end it, starts no run that would skip the row.
TEST_F(AutocalibrateDialogFixture, EnterDoesNothingWhileStartIsDisabled) {
    auto dialog = Open();
    for (QWidget* at : std::initializer_list<QWidget*>{&dialog->RangeEdit(1), dialog.get(), &dialog->StartButton()}) {
        SCOPED_TRACE(at->objectName().toStdString());
        dialog->RangeEdit(1).clear();
        QTest::keyClicks(&dialog->RangeEdit(1), "1-999");
        ASSERT_FALSE(dialog->StartButton().isEnabled());
        QTest::keyClick(at, Qt::Key_Return);
        QTest::keyClick(at, Qt::Key_Enter);
        QTest::keyClick(at, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(dialog->IsRunning());
        EXPECT_FALSE(dialog->StartButton().isChecked());
        EXPECT_EQ(dialog->StatusText().text(), QStringLiteral("Idle"));
        EXPECT_EQ(Mark(0, 0), 0);
        EXPECT_FALSE(GetPeakTracking());
        EXPECT_TRUE(hints.empty());
    }
    // Mended, the row starts.
    dialog->RangeEdit(1).clear();
    QTest::keyClicks(&dialog->RangeEdit(1), "1-2");
    QTest::keyClick(&dialog->RangeEdit(1), Qt::Key_Return);
    EXPECT_TRUE(dialog->IsRunning());
}

// Each Enter key a keyboard has starts a run while Start is enabled, in the range row and in
// the window.
TEST_F(AutocalibrateDialogFixture, EveryEnterKeyStarts) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Key k : {Key{Qt::Key_Return, Qt::NoModifier}, Key{Qt::Key_Enter, Qt::NoModifier},
                        Key{Qt::Key_Enter, Qt::KeypadModifier}}) {
        for (const bool inRow : {false, true}) {
            SCOPED_TRACE(testing::Message() << "key " << k.key << ", modifiers " << int(k.modifiers) << ", in row "
                                            << inRow);
            auto dialog = Open();
            ASSERT_TRUE(dialog->StartButton().isEnabled());
            QTest::keyClick(inRow ? static_cast<QWidget*>(&dialog->RangeEdit(0)) : dialog.get(), k.key, k.modifiers);
            EXPECT_TRUE(dialog->IsRunning());
            EXPECT_TRUE(dialog->StartButton().isChecked());
            dialog->StartButton().click();
        }
    }
}

TEST_F(AutocalibrateDialogFixture, EscapeStopsThenAsksTheDocumentToClose) {
    auto dialog = Open();
    dialog->StartButton().click();
    ASSERT_TRUE(dialog->IsRunning());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(Mark(0, 0), 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(AutocalibrateDialogFixture, DroppingTheHandleClearsTheMarksLikeGoingOffline) {
    auto* dialog = Open().release();
    dialog->StartButton().click();
    ASSERT_EQ(Mark(0, 1), 1);
    {
        CSiltaAutocalibrateDialogHandle handle(dialog);
        EXPECT_FALSE(handle.HasChanges());
    }
    EXPECT_EQ(Mark(0, 1), 0);
    EXPECT_FALSE(GetPeakTracking());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AutocalibrateDialogFixture, AFailedCheckAtACycleShowsItsMessageAfterTheRun) {
    auto dialog = Open();
    dialog->StartButton().click();
    network.GetDevice(0)->onlineFlag = 0;
    for (int i = 0; i < CSiltaAutocalibrateDlg::kTicksPerCycle; ++i) dialog->Tick();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Disconnected device found. Cannot calibrate."));
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_FALSE(dialog->StartButton().isChecked());
    EXPECT_FALSE(dialog->RangeEdit(0).isEnabled());  // the disconnected row is disabled again
}

}  // namespace
}  // namespace silta
