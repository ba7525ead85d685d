// A device as it first answers holds values a write cannot send back as they are (a MADI
// row's mode byte it does not know, a disabled RS485 port's mode): an untouched Write, in
// device and network mode, names nothing as changed elsewhere, with no other client on the ring.
// Disabled until the after-write check compares these values as the device keeps them.

#include <QTest>

#include "tests/client/localsettings/forms/ls_on_ring.h"

namespace silta::test {
namespace {

// One type on the port and again behind it: KW57R-FX, KW8ME, KW8MR-FX, J47, UB5.
constexpr const char* kFreshDeviceRings[] = {
    "0 46 auto 0064 00DD A01-0005 pc\n1 46 auto 0010 00DD A01-0006\n",
    "0 9 auto 0064 00DD A01-0005 pc\n1 9 auto 0010 00DD A01-0006\n",
    "0 61 auto 0064 00DD A01-0005 pc\n1 61 auto 0010 00DD A01-0006\n",
    "0 119 auto 0064 00DD A01-0005 pc\n1 119 auto 0010 00DD A01-0006\n",
    "0 15 auto 0064 00DD A01-0005 pc\n1 15 auto 0010 00DD A01-0006\n",
};

class LsFreshDeviceOnRing : public LsOnRing, public testing::WithParamInterface<const char*> {
protected:
    LsFreshDeviceOnRing() : LsOnRing(GetParam()) {}
};

TEST_P(LsFreshDeviceOnRing, DISABLED_AnUntouchedWriteNamesNothingChangedElsewhere) {
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "network mode" : "device mode");
        prompt.messages.clear();
        ASSERT_EQ(OpenEditor(network, network ? 1 : 255,
                             [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel&) {
                                 prompt.answers = {PromptAnswer::kYes};
                                 QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             }),
                  1)
            << RunnerMessages() << ring.Stderr();
        for (const auto& m : prompt.messages)
            EXPECT_FALSE(m.text.contains(QStringLiteral("changed elsewhere"))) << m.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Types, LsFreshDeviceOnRing, testing::ValuesIn(kFreshDeviceRings));

}  // namespace
}  // namespace silta::test
