// A floater's lever and badges, clicked on a client online through the real SiltaServer
// -debug on a simulated ring, reach a second client: PAD moves the gain by 15 dB, 48V
// switches, the PAD follows the lever below 11 without the PAD function, and a drag that
// lost the mouse sends nothing more.

#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {
namespace {

constexpr uint8_t kMicDevice = 2;  // inputs with gain, 48V and PAD
constexpr int kBadgeWaitMs = 10000;

class FloaterBadgesOnRing : public ClientOnRing {
protected:
    FloaterBadgesOnRing() : ClientOnRing(kMicRoutingRing) {}

    // Online beside `other`, the mic device's first input in a floater with its lever shown.
    CSiltaFloatLevel& Open() {
        EXPECT_NO_FATAL_FAILURE(StartOnlineWith(other));
        CSiltaFloaters& floaters = *app->Floaters();
        floaters.SetWorkAreas([] { return std::vector<WindowRect>{{0, 0, 1920, 1040}}; });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                floaters.ShowFloatingMeter(true, kMicDevice, 0);
                return !floaters.List().empty();
            },
            kBadgeWaitMs));
        CSiltaFloatLevel& level = floaters.List().front()->Level();
        EXPECT_TRUE(level.Scale().padBadge) << "an input without PAD";
        (void)level.ToggleLever();
        EXPECT_TRUE(QTest::qWaitFor([&] { return level.Values().gainEnabled; }, kBadgeWaitMs));
        return level;
    }
    void TearDown() override {
        EXPECT_TRUE(other.session.Stop());
        CloseAndExpectSaved();
    }

    // The other client holds the mic input at `gain` with the PAD and 48V given.
    bool OtherHolds(int gain, bool pad, bool phantom) {
        return other.WaitUntil([&](CSiltaNetwork& n) {
            const CSiltaDevice* d = n.GetDevice(kMicDevice);
            if (d == nullptr) return false;
            const int ch = d->InputToChannel(0);
            seen = "gain " + std::to_string(d->GetGain(ch)) + " PAD " + std::to_string(d->GetPad(ch)) + " 48V " +
                   std::to_string(d->GetPhantom(ch));
            return d->GetGain(ch) == gain && (d->GetPad(ch) != 0) == pad && (d->GetPhantom(ch) != 0) == phantom;
        });
    }
    std::string seen;  // what the other client held last

    Client other{ring.Port()};
};

TEST_F(FloaterBadgesOnRing, PadAnd48VBadgesReachAnotherClientAndALostDragSendsNoMore) {
    CSiltaFloatLevel& level = Open();
    ASSERT_TRUE(level.Scale().padFunction) << "the default options have the PAD function";
    const QRect track = level.TrackRect();
    const QPoint top(track.center().x(), track.top());
    const QPoint bottom(track.center().x(), track.bottom());
    const bool pad = level.Values().pad;
    const bool phantom = level.Values().phantom;
    QTest::mouseClick(&level, Qt::LeftButton, {}, top);
    const int high = level.Values().gain;
    ASSERT_TRUE(OtherHolds(high, pad, phantom)) << seen << ring.Stderr();
    // PAD on: 15 dB down; off: 15 dB up.
    QTest::mouseClick(&level, Qt::LeftButton, {}, level.PadBadgeRect().center());
    const int padded = pad ? high + 15 : high - 15;
    EXPECT_EQ(level.Values().gain, padded);
    EXPECT_TRUE(OtherHolds(padded, !pad, phantom)) << seen;

    // A drag whose release went elsewhere: the moves after it carry no button.
    QTest::mousePress(&level, Qt::LeftButton, {}, bottom);
    const int pressed = level.Values().gain;
    QMouseEvent move(QEvent::MouseMove, top, level.mapToGlobal(top), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&level, &move);
    QTest::mouseRelease(&level, Qt::LeftButton, {}, top);
    // 48V: once it is at the other client, so is all that went before it.
    QTest::mouseClick(&level, Qt::LeftButton, {}, level.PhantomBadgeRect().center());
    EXPECT_TRUE(OtherHolds(pressed, !pad, !phantom)) << seen;
}

// Without the PAD function option the PAD follows the lever: on below 11, off from 11.
TEST_F(FloaterBadgesOnRing, WithoutThePadFunctionTheLeverSwitchesThePad) {
    MachineDword("GUIEnableFlags", 0x4F);
    CSiltaFloatLevel& level = Open();
    ASSERT_FALSE(level.Scale().padFunction);
    const QRect track = level.TrackRect();
    const bool phantom = level.Values().phantom;
    QTest::mouseClick(&level, Qt::LeftButton, {}, QPoint(track.center().x(), track.top()));
    EXPECT_TRUE(OtherHolds(level.Scale().Maximum(), false, phantom)) << seen << ring.Stderr();
    QTest::mouseClick(&level, Qt::LeftButton, {}, QPoint(track.center().x(), track.bottom()));
    EXPECT_TRUE(OtherHolds(level.Scale().Minimum(), true, phantom)) << seen;
    EXPECT_TRUE(level.Values().pad);
}

}  // namespace
}  // namespace silta::test
