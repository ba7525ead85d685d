// The Rax55 editors against the real server on a simulated ring: the card model on the port
// read, edited through its form, written and read back; then the MADI model in the ring
// written through the network write, which carries the clock record and RS485.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "client/localsettings/forms/rax55/rax55_phase_box.h"
#include "client/localsettings/logic/rax55/rax55_ids.h"
#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"

namespace silta::test {
namespace {

// A Rax55-PLQ on the port at ID 1, a Rax55-PLQ/MADI at ID 2.
constexpr const char* kRax55Ring =
    "0 104 auto 0064 00DD A01-0005 pc\n"
    "1 103 auto 0010 00DD A01-0006\n";

class Rax55OnRing : public LsOnRing {
protected:
    Rax55OnRing() : LsOnRing(kRax55Ring) {}
};

TEST_F(Rax55OnRing, CardModelWrittenOnThePortThenMadiModelThroughTheRing) {
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.settings().typeCode, 104);
                             PickListData(dialog, rax55::kClockOutput, 4);  // NTSC
                             auto* phase = dialog.findChild<CRax55PhaseBox*>(QStringLiteral("id%1").arg(rax55::kPhase));
                             ASSERT_TRUE(phase);
                             phase->lineEdit()->selectAll();
                             QTest::keyClicks(phase->lineEdit(), QStringLiteral("0,25 frame"));
                             PickListData(dialog, kLsIdPortKinds[2], 13);  // 16LineOut
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kRax55FX);
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->clockOutput.kind, 4);
    EXPECT_EQ(back->clockOutput.unit, 1u);  // the device keeps the offset in its own ticks
    EXPECT_NEAR(back->clockOutput.phase, 131.25, 1e-9);
    EXPECT_EQ(back->modules[2], (CSiltaModuleCode{13, 1}));

    prompt.messages.clear();
    ASSERT_EQ(OpenEditor(true, 1,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.mode(), LsMode::kNetwork);
                             EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(kLsIdMadiStandards[0]))
                                              ->isEnabled());
                             // The clock source stays as the device has it on a running ring.
                             EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(kLsIdClockSource))
                                              ->isEnabled());
                             PickListData(dialog, rax55::kClockOutput, 5);  // "PAL/SECAM"
                             PickListData(dialog, kLsIdRs485Input, 2);
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kRax55MADI);
    back = ReadBack(true, 1);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->clockOutput.kind, 5);
    EXPECT_EQ(back->rs485.input, 2);
}

// Offsets the device holds exactly but rounds half a tick (2.5 px) down under NTSC: the
// read after the write names nothing.
TEST_F(Rax55OnRing, APhaseTheDeviceHoldsIsNotNamedAfterTheWrite) {
    // A first Write lets the simulated device code its undefined MADI Cat counts (as 64).
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel&) {
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                         }),
              1);
    for (const char* text : {"1°", "3°", "0.5 %", "2.5 pixel"}) {
        SCOPED_TRACE(text);
        prompt.messages.clear();
        ASSERT_EQ(OpenEditor(false, 255,
                             [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                                 PickListData(dialog, rax55::kClockOutput, 4);  // NTSC
                                 auto* phase =
                                     dialog.findChild<CRax55PhaseBox*>(QStringLiteral("id%1").arg(rax55::kPhase));
                                 ASSERT_TRUE(phase);
                                 phase->lineEdit()->selectAll();
                                 QTest::keyClicks(phase->lineEdit(), QString::fromUtf8(text));
                                 prompt.answers = {PromptAnswer::kYes};
                                 QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                                 EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                             }),
                  1)
            << RunnerMessages() << ring.Stderr();
        for (const auto& m : prompt.messages)
            EXPECT_FALSE(m.text.contains(QStringLiteral("does not hold"))) << m.text.toStdString();
    }
}

}  // namespace
}  // namespace silta::test
