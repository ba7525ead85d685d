// Floating level meters of a client online through the real SiltaServer -debug on a
// simulated ring: a level raised on the ring moves the floater's bar, and a floater's lever
// reaches a second client.

#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {
namespace {

constexpr uint8_t kFloaterLineIn = 1;  // Q2R-8LineIn, its eight inputs on the ring
constexpr int kFloaterWaitMs = 10000;

class FloatersOnRing : public ClientOnRing {
protected:
    FloatersOnRing() : ClientOnRing(kRoutingRing) {}
};

TEST_F(FloatersOnRing, ARingLevelMovesTheFloaterAndItsLeverReachesAnotherClient) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    CSiltaApp& client = *app;
    ASSERT_NE(client.Floaters(), nullptr);
    client.Floaters()->SetWorkAreas([] { return std::vector<WindowRect>{{0, 0, 1920, 1040}}; });

    Client other(ring.Port());
    ASSERT_NO_FATAL_FAILURE(GoOnlineAsAdministrator(other));

    // ---- The ring's level moves the floater's bar.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            client.Floaters()->ShowFloatingMeter(true, kFloaterLineIn, 0);
            return !client.Floaters()->List().empty();
        },
        kFloaterWaitMs));
    CSiltaFloatLevel& level = client.Floaters()->List().front()->Level();
    ASSERT_TRUE(QTest::qWaitFor([&] { return level.Values().meterEnabled; }, kFloaterWaitMs));
    const int silent = level.Values().level;
    ring.EditDevice(kFloaterLineIn, [](sim::SimDevice& d) { d.levels[0][0] = 116; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return level.Values().level != silent; }, kFloaterWaitMs))
        << "the floater stayed at " << silent;

    // ---- Its lever reaches the other client.
    ASSERT_TRUE(level.Scale().lever) << "input kind without a lever";
    ASSERT_TRUE(QTest::qWaitFor([&] { return level.Values().gainEnabled; }, kFloaterWaitMs));
    const int target = level.Scale().Maximum();
    emit level.gainEdited(target);
    EXPECT_TRUE(other.WaitUntil([&](CSiltaNetwork& n) {
        const CSiltaDevice* d = n.GetDevice(kFloaterLineIn);
        return d != nullptr && d->GetGain(d->InputToChannel(0)) == target;
    })) << ring.Stderr();

    EXPECT_TRUE(other.session.Stop());
    CloseAndExpectSaved();
}

}  // namespace
}  // namespace silta::test
