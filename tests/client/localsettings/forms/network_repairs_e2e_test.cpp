// Network mode against the real server on a simulated ring: the UB5 and U7R-TP editors open on
// the simulator's records without a line about a value the network write does not take, and
// after an untouched Write no line shows again and Close asks nothing.

#include <QPushButton>
#include <QTest>

#include "tests/client/localsettings/forms/ls_on_ring.h"

namespace silta::test {
namespace {

// The port device, a UB5 at ID 2 and a U7R-TP at ID 3.
constexpr const char* kNetRepairsRing =
    "0 5 auto 0064 00DD A01-0005 pc\n"
    "1 15 auto 0010 00DD A01-0006\n"
    "2 66 auto 0010 00DD A01-0007\n";

class NetRepairsOnRing : public LsOnRing {
protected:
    NetRepairsOnRing() : LsOnRing(kNetRepairsRing) {}
};

TEST_F(NetRepairsOnRing, AnUntouchedWriteLeavesNoLineAndCloseAsksNothing) {
    const std::pair<uint8_t, LsEditorKind> devices[] = {{1, LsEditorKind::kUB5}, {2, LsEditorKind::kU7RTP}};
    for (const auto& [slot, kind] : devices) {
        SCOPED_TRACE(testing::Message() << "slot " << int(slot));
        prompt.messages.clear();
        const std::optional<CSiltaLocalSettings> before = ReadBack(true, slot);
        ASSERT_TRUE(before) << RunnerMessages() << ring.Stderr();
        bool closed = false;
        ASSERT_EQ(OpenEditor(true, slot,
                             [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                                 EXPECT_EQ(model.kind(), kind);
                                 for (LsField field : model.repairFields())
                                     EXPECT_TRUE(model.writes().Carries(field, LsMode::kNetwork)) << int(field);
                                 EXPECT_EQ(model.repairText().find(u"Undefined"), std::u16string::npos)
                                     << QString::fromStdU16String(model.repairText()).toStdString();
                                 prompt.answers = {PromptAnswer::kYes};
                                 QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                                 EXPECT_EQ(model.repairText(), u"");
                                 EXPECT_FALSE(model.changed());
                                 const size_t asked = prompt.messages.size();
                                 QTest::mouseClick(&dialog.CloseButton(), Qt::LeftButton);
                                 EXPECT_EQ(prompt.messages.size(), asked) << "Close asked";
                                 closed = !dialog.isVisible();
                             }),
                  1)
            << RunnerMessages() << ring.Stderr();
        EXPECT_TRUE(closed);
        // The device keeps what the write does not take from the editor.
        const std::optional<CSiltaLocalSettings> after = ReadBack(true, slot);
        ASSERT_TRUE(after) << RunnerMessages() << ring.Stderr();
        EXPECT_EQ(after->consoleCard, before->consoleCard);
        EXPECT_EQ(after->clockSource, before->clockSource);
        for (const auto& m : prompt.messages)
            EXPECT_FALSE(m.text.contains(QStringLiteral("Undefined"))) << m.text.toStdString();
    }
}

}  // namespace
}  // namespace silta::test
