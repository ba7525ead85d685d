// A floater's lever and badges, clicked as an operator would, change the channel in the
// model, the inputs page on show and what the online session sends; losing the mouse, the
// right or the device in the middle of a press changes nothing.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <QWindow>

#include <functional>

#include "client/widgets/gain_panel.h"
#include "tests/client/window/floaters/floater_fixture.h"

namespace silta::test {
namespace {

class FloaterEditsOnline : public FloaterLeverOnline {
protected:
    // The mic input 0 at `gain` with PAD and 48V off, before its floater opens.
    void StartAt(int gain) {
        CSiltaNetworkLock lock(host.document.network);
        channel = Device(kMicSlot).InputToChannel(0);
        Device(kMicSlot).SetGain(channel, int8_t(gain));
        Device(kMicSlot).SetPad(channel, 0);
        Device(kMicSlot).SetPhantom(channel, 0);
    }
    int Gain() { return Device(kMicSlot).GetGain(channel); }
    bool Pad() { return Device(kMicSlot).GetPad(channel) != 0; }
    bool Phantom() { return Device(kMicSlot).GetPhantom(channel) != 0; }
    std::vector<uint8_t> GainFrame(int gain, bool pad) const {
        return Body(10, GainWriteMessage{kMicSlot, uint32_t(channel), uint8_t(int8_t(gain)), uint8_t(pad ? 1 : 0)});
    }

    int channel = 0;
};

TEST_F(FloaterEditsOnline, PadBadgeMovesTheGainBy15And48VBadgeSwitchesPhantom) {
    StartAt(40);
    CSiltaFloatLevel& level = OpenWithLever(0);
    ASSERT_TRUE(level.Values().padEnabled);
    ASSERT_TRUE(level.Values().phantomEnabled);
    ASSERT_EQ(level.Values().gain, 40);

    struct Step {
        bool pad;
        int gain;
    };
    for (const Step step : {Step{true, 25}, Step{false, 40}}) {
        SCOPED_TRACE(step.pad ? "PAD on" : "PAD off");
        QTest::mouseClick(&level, Qt::LeftButton, {}, level.PadBadgeRect().center());
        EXPECT_EQ(Pad(), step.pad);
        EXPECT_EQ(Gain(), step.gain);
        EXPECT_EQ(level.Values().pad, step.pad);
        EXPECT_EQ(level.Values().gain, step.gain);
        EXPECT_TRUE(ReadUntil(10, GainFrame(step.gain, step.pad)));
        // The inputs page follows: its lever and its PAD switch.
        EXPECT_EQ(inputs->GainPanel().shGetGain(0), step.gain);
        EXPECT_EQ(inputs->GainPanel().bGetPAD(0), step.pad);
    }

    QTest::mouseClick(&level, Qt::LeftButton, {}, level.PhantomBadgeRect().center());
    EXPECT_TRUE(Phantom());
    EXPECT_TRUE(level.Values().phantom);
    EXPECT_EQ(peer.Read(), Body(31, PhantomWriteMessage{kMicSlot, uint32_t(channel), 1}));
    EXPECT_TRUE(inputs->PhantomBox(0)->isChecked());
    EXPECT_TRUE(inputs->GainPanel().bGetPhantom(0));
    EXPECT_TRUE(host.documentHost.IsModified());
}

// Without the PAD function option the PAD follows the lever: on below 11, off from 11 up.
TEST_F(FloaterEditsOnline, WithoutThePadFunctionTheLeverSwitchesThePadAt11) {
    host.options.GUIEnableFlags = 0x5F;
    StartAt(40);
    CSiltaFloatLevel& level = OpenWithLever(0);
    ASSERT_FALSE(level.Scale().padFunction);
    ASSERT_TRUE(level.Values().gainEnabled);
    const QRect track = level.TrackRect();
    struct Click {
        QPoint at;
        int gain;
        bool pad;
    };
    for (const Click click : {Click{{track.center().x(), track.bottom()}, level.Scale().Minimum(), true},
                              Click{{track.center().x(), track.top()}, level.Scale().Maximum(), false}}) {
        SCOPED_TRACE(click.gain);
        QTest::mouseClick(&level, Qt::LeftButton, {}, click.at);
        EXPECT_EQ(Gain(), click.gain);
        EXPECT_EQ(Pad(), click.pad);
        EXPECT_EQ(level.Values().pad, click.pad);
        EXPECT_TRUE(ReadUntil(10, GainFrame(click.gain, click.pad)));
        EXPECT_EQ(inputs->GainPanel().bGetPAD(0), click.pad);
    }
}

// The mouse lost in the middle of a press (the release went to another window): the lever
// no longer follows the pointer, and a pressed badge no longer toggles.
TEST_F(FloaterEditsOnline, LosingTheMouseMidPressEndsTheDragAndTheBadgePress) {
    StartAt(40);
    CSiltaFloatLevel& level = OpenWithLever(0);
    const QRect track = level.TrackRect();
    QTest::mousePress(&level, Qt::LeftButton, {}, QPoint(track.center().x(), track.bottom()));
    const int pressed = level.Values().gain;
    ASSERT_EQ(Gain(), pressed);
    // Moves that arrive without the button: the lever stays where the press put it.
    for (const QPoint at : {track.center(), QPoint(track.center().x(), track.top())}) {
        QMouseEvent move(QEvent::MouseMove, at, level.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&level, &move);
    }
    EXPECT_EQ(level.Values().gain, pressed);
    EXPECT_EQ(Gain(), pressed);
    QTest::mouseRelease(&level, Qt::LeftButton, {}, QPoint(track.center().x(), track.top()));

    // The 48V badge pressed, then another window takes over before the release.
    QWidget& floater = *level.window();
    floater.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&floater));
    const QPoint badge = level.PhantomBadgeRect().center();
    QTest::mousePress(&level, Qt::LeftButton, {}, badge);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::mouseRelease(&level, Qt::LeftButton, {}, badge);
    EXPECT_FALSE(level.Values().phantom);
    EXPECT_FALSE(Phantom());
}

// A press that began while the control was enabled: the right or the device goes before
// the lever moves on or the badge is released, and nothing more is written.
TEST_F(FloaterEditsOnline, ARightOrTheDeviceGoneMidPressWritesNothingMore) {
    struct Case {
        const char* what;
        bool lever;  // else the 48V badge
        std::function<void()> takeAway;
    };
    const Case cases[] = {
        {"lever, the gain right", true, [this] { host.options.GUIEnableFlags &= ~gui_enable::kGain; }},
        {"lever, the device off the ring", true,
         [this] {
             CSiltaNetworkLock lock(host.document.network);
             Device(kMicSlot).onlineFlag = 0;
         }},
        {"48V, the phantom right", false, [this] { host.options.GUIEnableFlags &= ~gui_enable::kPhantom; }},
        {"48V, the device off the ring", false,
         [this] {
             CSiltaNetworkLock lock(host.document.network);
             Device(kMicSlot).onlineFlag = 0;
         }},
    };
    const uint32_t flags = host.options.GUIEnableFlags;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.options.GUIEnableFlags = flags;
        {
            CSiltaNetworkLock lock(host.document.network);
            Device(kMicSlot).onlineFlag = 1;
        }
        StartAt(40);
        CSiltaFloatLevel& level = OpenWithLever(0);
        floaters.UpdateFloaterLevels();
        const QRect track = level.TrackRect();
        const QPoint badge = level.PhantomBadgeRect().center();
        if (c.lever) {
            QTest::mousePress(&level, Qt::LeftButton, {}, QPoint(track.center().x(), track.bottom()));
            ASSERT_NE(Gain(), 40);
        } else {
            QTest::mousePress(&level, Qt::LeftButton, {}, badge);
        }
        const int pressed = Gain();
        c.takeAway();
        if (c.lever) {
            QTest::mouseMove(&level, QPoint(track.center().x(), track.top()));
            QTest::mouseRelease(&level, Qt::LeftButton, {}, QPoint(track.center().x(), track.top()));
            EXPECT_EQ(level.Values().gain, pressed);
        } else {
            QTest::mouseRelease(&level, Qt::LeftButton, {}, badge);
            EXPECT_FALSE(level.Values().phantom);
        }
        EXPECT_EQ(Gain(), pressed);
        EXPECT_FALSE(Phantom());
    }
}

}  // namespace
}  // namespace silta::test
