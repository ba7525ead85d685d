// A double click on the real panels of a client online through the real SiltaServer -debug
// on a simulated ring counts as one click: the route and the 48V it sets reach another
// client and stay there.

#include "client/widgets/gain_panel.h"
#include "client/widgets/patch_panel.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/matrix_page.h"
#include "tests/client/widgets/patch_panel_cells.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {
namespace {

constexpr int kWaitMs = 10000;

// A double click as the window system delivers it: press, release, the second press as a
// double click, release.
void DoubleClick(QWidget& widget, QPoint at) {
    ASSERT_TRUE(widget.visibleRegion().contains(at));
    QTest::mouseDClick(widget.window()->windowHandle(), Qt::LeftButton, {}, widget.mapTo(widget.window(), at));
}

class DoubleClickOnRing : public ClientOnRing {
protected:
    DoubleClickOnRing() : ClientOnRing(kMicRoutingRing) {}

    void SetUp() override {
        ClientOnRing::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnlineWith(other));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().Tree().FindDeviceItem(kRoutingMic) != nullptr; }, kWaitMs));
    }
    void TearDown() override {
        EXPECT_TRUE(other.session.Stop());
        CloseAndExpectSaved();
    }

    CSiltaChildFrame& Frame() { return *app->ActiveDocumentWindow()->Frame(); }

    static CSiltaChannelSource SourceOf(CSiltaNetwork& n, int output) {
        CSiltaChannelSource source;
        const CSiltaDevice* d = n.GetDevice(kRoutingPc);
        if (d != nullptr) d->GetSource(d->OutputToChannel(output), source);
        return source;
    }
    static bool PhantomOn(CSiltaNetwork& n, int input) {
        const CSiltaDevice* d = n.GetDevice(kRoutingMic);
        return d != nullptr && d->GetPhantom(d->InputToChannel(input)) != 0;
    }

    Client other{ring.Port()};
};

TEST_F(DoubleClickOnRing, ADoubleClickOnTheMatrixRoutesOnce) {
    auto* matrix = dynamic_cast<CSiltaMatrixForm*>(
        ShowTab(Frame().Tree().FindDeviceItem(kRoutingPc), PageKind::kMatrix, u"Matrix"));
    ASSERT_NE(matrix, nullptr);
    ASSERT_TRUE(matrix->Panel().HasControl()) << matrix->Panel().CreationError().toStdString();
    ASSERT_EQ(matrix->Layout().fieldOfDevice[kRoutingLineIn], 0);
    QWidget& control = *matrix->Panel().Control();
    ASSERT_NO_FATAL_FAILURE(DoubleClick(control, PatchCell(3, 0, 5)));
    // A later route: once it is at the other client, so is all that went before it.
    QTest::mouseClick(&control, Qt::LeftButton, {}, PatchCell(4, 0, 0));
    ASSERT_TRUE(other.WaitUntil(
        [](CSiltaNetwork& n) { return SourceOf(n, 4) == CSiltaChannelSource{kRoutingLineIn, 0}; }))
        << ring.Stderr();
    EXPECT_TRUE(other.WaitUntil(
        [](CSiltaNetwork& n) { return SourceOf(n, 3) == CSiltaChannelSource{kRoutingLineIn, 5}; }));
}

TEST_F(DoubleClickOnRing, ADoubleClickOnA48VSwitchSwitchesItOnce) {
    auto* inputs = dynamic_cast<CSiltaInputsForm*>(
        ShowTab(Frame().Tree().FindDeviceItem(kRoutingMic), PageKind::kInputs, u"Inputs"));
    ASSERT_NE(inputs, nullptr);
    CSiltaGainPanel& panel = inputs->GainPanel();
    ASSERT_TRUE(panel.HasControl()) << panel.CreationError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputs->PhantomBox(1)->isEnabled(); }, kWaitMs));
    ASSERT_FALSE(panel.bGetPhantom(0));
    // The phantom row's switches at size 4: 10 pixels apart from x 85, 26 above the bottom.
    const auto phantom = [&](int lever) { return QPoint(85 + 10 * lever, panel.iGetHeight() - 26); };
    QWidget& control = *panel.Control();
    ASSERT_NO_FATAL_FAILURE(DoubleClick(control, phantom(0)));
    EXPECT_TRUE(panel.bGetPhantom(0));
    // A later switch: once it is at the other client, so is all that went before it.
    QTest::mouseClick(&control, Qt::LeftButton, {}, phantom(1));
    ASSERT_TRUE(other.WaitUntil([](CSiltaNetwork& n) { return PhantomOn(n, 1); })) << ring.Stderr();
    EXPECT_TRUE(other.WaitUntil([](CSiltaNetwork& n) { return PhantomOn(n, 0); }));
}

}  // namespace
}  // namespace silta::test
