// Calls by dispatch id with converted arguments, and events delivered synchronously to
// handlers connected by id or name, on the real controls.

#include "controls/common/module_registration.h"
#include "controls/host/dispatch_driver.h"
#include "host_fixture.h"

#include <QPointer>
#include <QTest>

#include <thread>

namespace silta::controls::test {
namespace {

using DispatchDriverTest = RegisteredControlsTest;

// Calls the real panels through DispatchDriver and listens to their events. Arguments go in as
// variants and are converted to the types in the interface table; the answer is an optional, where
// empty means that the driver refused the call, while false or -1 is an answer from the control.
// Events come back through ConnectEvent, whose handlers run inside the signal and may call the
// control again or even destroy the driver. Short and Long build variants of exact width, because
// the tests compare types as well as values.
QVariant Short(int v) { return QVariant::fromValue(static_cast<qint16>(v)); }
QVariant Long(int v) { return QVariant::fromValue(static_cast<qint32>(v)); }
// An empty text that is not the null text.
QString EmptyText() { return QString::fromUtf8(""); }

TEST_F(DispatchDriverTest, InvokesByIdAndNameWithConvertedArguments) {
    struct Case {
        const char* what;
        // A pointer to the fixture's field: the table can name a driver this way without copying a
        // unique_ptr, which is not possible.
        std::unique_ptr<DispatchDriver> RegisteredControlsTest::*driver;
        int id;
        QVariantList args;
        std::optional<QVariant> expected;  // none: the call is refused
    };
    // If this text were null, the cases for null and for empty text would test the same thing.
    ASSERT_FALSE(EmptyText().isNull());
    // The order matters, as the cases share two live controls. Id 1 sets up 8 levers, id 2 stores
    // -12 for lever 7 and id 3 reads it back, then reads it once more after seven refused calls to
    // show that none of them changed it. 40000 is refused because a qint16 ends at 32767, and id
    // 25 is one past the gain panel's 24 methods.
    const std::vector<Case> cases{
        {"counts as plain ints", &RegisteredControlsTest::gain_, 1, {8, 6, false, true}, true},
        {"typed values", &RegisteredControlsTest::gain_, 2, {Short(7), Short(-12)}, true},
        {"short result", &RegisteredControlsTest::gain_, 3, {7}, Short(-12)},
        {"phantom row is off", &RegisteredControlsTest::gain_, 4, {0, true}, false},
        {"lever 8 of 8 has no PAD", &RegisteredControlsTest::gain_, 19, {8, 1}, false},
        {"non-zero is TRUE", &RegisteredControlsTest::gain_, 19, {7, 5}, true},
        {"PAD state", &RegisteredControlsTest::gain_, 20, {7}, true},
        {"table only", &RegisteredControlsTest::gain_, 11, {4, 6, 1, 1}, Long(118)},
        {"size 13", &RegisteredControlsTest::gain_, 11, {13, 6, 1, 1}, Long(-1)},
        {"void result", &RegisteredControlsTest::gain_, 24, {true}, QVariant()},
        {"short out of range", &RegisteredControlsTest::gain_, 2, {7, 40000}, std::nullopt},
        {"text for a number", &RegisteredControlsTest::gain_, 2, {7, QStringLiteral("3")}, std::nullopt},
        {"fraction for a number", &RegisteredControlsTest::gain_, 2, {7, 2.5}, std::nullopt},
        {"too few arguments", &RegisteredControlsTest::gain_, 2, {7}, std::nullopt},
        {"too many arguments", &RegisteredControlsTest::gain_, 12, {7}, std::nullopt},
        {"id 0", &RegisteredControlsTest::gain_, 0, {}, std::nullopt},
        {"id past the table", &RegisteredControlsTest::gain_, 25, {}, std::nullopt},
        {"value kept after refusals", &RegisteredControlsTest::gain_, 3, {7}, Short(-12)},
        {"dimensions", &RegisteredControlsTest::patch_, 1, {32, 1}, true},
        {"negative rows", &RegisteredControlsTest::patch_, 1, {-1, 1}, false},
        {"rows again", &RegisteredControlsTest::patch_, 1, {32, 1}, true},
        {"columns", &RegisteredControlsTest::patch_, 11, {0, 16}, true},
        {"width at size 4", &RegisteredControlsTest::patch_, 6, {}, Long(442)},
        {"height at size 4", &RegisteredControlsTest::patch_, 7, {}, Long(410)},
        {"long out of range", &RegisteredControlsTest::patch_, 10, {0, qint64(1) << 40}, std::nullopt},
        {"null text refused", &RegisteredControlsTest::patch_, 5, {0, QVariant()}, false},
        {"empty text taken", &RegisteredControlsTest::patch_, 5, {0, EmptyText()}, true},
        {"null text as empty", &RegisteredControlsTest::patch_, 14, {0, QVariant()}, true},
        {"number for a text", &RegisteredControlsTest::patch_, 5, {0, 5}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = (this->*(c.driver))->Invoke(c.id, c.args);
        // Refusal is compared first. Where both sides are empty there is no value to look at, and
        // the loop moves on.
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (!result) continue;
        // Needed beside the value check: QVariant compares numbers across types, so a Long(-12)
        // would equal the expected Short(-12).
        EXPECT_EQ(result->metaType(), c.expected->metaType());
        EXPECT_EQ(*result, *c.expected);
    }
    EXPECT_EQ(patch_->Invoke("lGetFields"), Long(1));
    EXPECT_EQ(patch_->Invoke("lGetFieldsX"), std::nullopt);
}

TEST_F(DispatchDriverTest, TypedCallsCheckTheResultType) {
    EXPECT_EQ(gain_->Call<bool>(1, qint16(4), qint16(6), true, true), true);
    // 10 pixels for each of the 4 levers set by the call above, plus two strips of 80, makes 200.
    EXPECT_EQ(gain_->Call<qint32>(6), 4 * 10 + 2 * 80);
    EXPECT_EQ(gain_->Call<qint16>(3, qint16(0)), qint16(0));
    // The method returns a short. Asking for a qint32 is refused although the value would fit, so
    // callers must name the exact result type.
    EXPECT_EQ(gain_->Call<qint32>(3, qint16(0)), std::nullopt);
    EXPECT_EQ(patch_->Call<qint32>(2, qint32(0)), -1);
}

TEST_F(DispatchDriverTest, RefusesCallsWithoutALiveControlOnItsThread) {
    // Starts out filled, so that an empty value after the join proves that the worker's call ran
    // and was refused.
    std::optional<QVariant> fromWorker = QVariant(1);
    std::thread([&] { fromWorker = gain_->Invoke(12); }).join();
    EXPECT_EQ(fromWorker, std::nullopt);

    // Deletes the control behind the driver's back. The driver has to notice, both for the calls
    // below and at teardown, where a second delete would crash.
    delete gain_->Control();
    EXPECT_EQ(gain_->Control(), nullptr);
    EXPECT_EQ(gain_->Invoke(12), std::nullopt);
}

TEST_F(DispatchDriverTest, OwnsOnlyAControlWithoutParent) {
    QPointer<QWidget> alone = patch_->Control();
    QWidget parent;
    QPointer<QWidget> adopted = gain_->Control();
    // The control was created without a parent and gets one only now, so ownership has to be
    // decided when the driver is destroyed, not when it is made.
    adopted->setParent(&parent);
    patch_.reset();
    gain_.reset();
    EXPECT_TRUE(alone.isNull());
    EXPECT_FALSE(adopted.isNull());
}

// Emitting the signal as the control does: through its meta-method.
void Fire(DispatchDriver& driver, int eventId, QGenericArgument a, QGenericArgument b,
          QGenericArgument c = QGenericArgument()) {
    // Copies: a handler may destroy the driver while the signal runs.
    const QMetaMethod signal = driver.Binding().events[static_cast<size_t>(eventId - 1)];
    QWidget* control = driver.Control();
    // A direct connection runs the handlers before invoke returns, so callers can check the
    // outcome on their next line.
    ASSERT_TRUE(signal.invoke(control, Qt::DirectConnection, a, b, c));
}

TEST_F(DispatchDriverTest, DeliversEventsSynchronouslyByIdNameAndType) {
    std::vector<QVariantList> byId;
    std::vector<std::pair<qint16, bool>> typed;
    // The same event is connected three ways: by id, by name and with typed parameters. One signal
    // must reach all three, which gives two entries in byId and one in typed.
    ASSERT_TRUE(gain_->ConnectEvent(2, [&](const QVariantList& args) { byId.push_back(args); }));
    ASSERT_TRUE(gain_->ConnectEvent("vPhantomChanged",
                                    [&](const QVariantList& args) { byId.push_back(args); }));
    ASSERT_TRUE(gain_->ConnectEvent(
        2, std::function<void(qint16, bool)>([&](qint16 i, bool v) { typed.emplace_back(i, v); })));

    Fire(*gain_, 2, Q_ARG(qint16, 5), Q_ARG(bool, true));
    // Delivered before the signal returned.
    ASSERT_EQ(byId.size(), 2u);
    EXPECT_EQ(byId[0], (QVariantList{Short(5), true}));
    // The argument keeps the signal's own 16-bit type and is not widened to int on its way into
    // the list.
    EXPECT_EQ(byId[0][0].metaType(), QMetaType::fromType<qint16>());
    EXPECT_EQ(byId[1], byId[0]);
    EXPECT_EQ(typed, (std::vector<std::pair<qint16, bool>>{{5, true}}));

    // Other events do not reach these handlers.
    Fire(*gain_, 1, Q_ARG(qint16, 1), Q_ARG(qint16, 2));
    EXPECT_EQ(byId.size(), 2u);
}

TEST_F(DispatchDriverTest, RefusesHandlersOfUnknownEventsOrOtherTypes) {
    const auto any = [](const QVariantList&) {};
    EXPECT_FALSE(gain_->ConnectEvent(0, any));
    EXPECT_FALSE(gain_->ConnectEvent(4, any));
    EXPECT_FALSE(gain_->ConnectEvent("vGainChangedX", any));
    // The gain panel's event 1 carries two shorts, so wider parameters are refused rather than
    // converted, and so is a handler that takes too few. The patch panel's event 1 has three
    // 32-bit values and accepts the matching handler.
    EXPECT_FALSE(gain_->ConnectEvent(1, std::function<void(qint32, qint32)>([](qint32, qint32) {})));
    EXPECT_FALSE(gain_->ConnectEvent(1, std::function<void(qint16)>([](qint16) {})));
    EXPECT_TRUE(patch_->ConnectEvent(
        1, std::function<void(qint32, qint32, qint32)>([](qint32, qint32, qint32) {})));
}

// The operator's click: the control's own model holds the new value when the handler
// runs, and the handler may call back into the control.
TEST_F(DispatchDriverTest, MouseEventsReachHandlersThatCallBack) {
    QWidget* control = gain_->Control();
    // Ids 6 and 7 give the control's own width and height. The click position below is worked out
    // for this size.
    control->resize(gain_->Call<qint32>(6).value_or(0), gain_->Call<qint32>(7).value_or(0));
    control->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(control));

    std::vector<QVariantList> events;
    std::optional<QVariant> stateInHandler;
    std::optional<QVariant> reentered;
    ASSERT_TRUE(gain_->ConnectEvent("vPhantomChanged", [&](const QVariantList& args) {
        events.push_back(args);
        stateInHandler = gain_->Invoke(5, {args[0]});
        reentered = gain_->Invoke(4, {3, true});
    }));
    // Lever 1's phantom switch at size 4 with both rows and 6 units of lever: x from
    // 80 + 10 to 90 + 10, y from 22 + 6 * 8 + 5 + 8 + 5 = 88 for 8 pixels.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(95, 92));
    // Still one event, although the handler switched lever 3 through id 4: that call does not fire
    // vPhantomChanged again, or the handler would have been entered a second time.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (QVariantList{Short(1), true}));
    EXPECT_EQ(stateInHandler, QVariant(true));
    EXPECT_EQ(reentered, QVariant(true));
    EXPECT_EQ(gain_->Invoke(5, {3}), QVariant(true));
}

// The control fires from inside its own handler, so it must outlive the event.
TEST_F(DispatchDriverTest, AHandlerMayDestroyTheDriver) {
    for (const bool parented : {true, false}) {
        SCOPED_TRACE(parented ? "control with parent" : "control without parent");
        auto driver = Loader().Create(QString::fromLatin1(kGainClassId), nullptr);
        ASSERT_NE(driver, nullptr);
        QWidget parent;
        if (parented) driver->Control()->setParent(&parent);
        QPointer<QWidget> control = driver->Control();
        int calls = 0;
        ASSERT_TRUE(driver->ConnectEvent(3, [&](const QVariantList&) {
            ++calls;
            driver.reset();
        }));
        // Counts too, but must not run: the first handler has destroyed the driver by then, so
        // calls stays at 1.
        ASSERT_TRUE(driver->ConnectEvent(3, [&](const QVariantList&) { ++calls; }));
        Fire(*driver, 3, Q_ARG(qint16, 0), Q_ARG(bool, true));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(driver, nullptr);
        // The driver has gone but the control is still there, since its signal was running when
        // the driver was destroyed.
        EXPECT_FALSE(control.isNull());
        // No event loop runs here, so the postponed deletion is carried out by hand. Afterwards
        // the control without a parent is gone and the other one still belongs to its parent.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(control.isNull(), !parented);
    }
}

}  // namespace
}  // namespace silta::controls::test
