// Routing between two clients through the real SiltaServer -debug on a simulated ring: a
// click in this client's matrix page reaches the other client; a route the other client
// makes shows here in the patch panel and as the outputs page's source label; a level on
// the ring moves that output's meter.

#include <QImage>

#include "client/widgets/level_meter.h"
#include "client/widgets/patch_panel.h"
#include "client/window/pages/channel_labels.h"
#include "client/window/pages/matrix_page.h"
#include "client/window/pages/outputs_page.h"
#include "tests/client/widgets/patch_panel_cells.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {
namespace {

constexpr int kWaitMs = 10000;

class RoutingOnRing : public ClientOnRing {
protected:
    RoutingOnRing() : ClientOnRing(kRoutingRing) {}

    CSiltaChildFrame& Frame() { return *app->ActiveDocumentWindow()->Frame(); }

    // Selects the PC device in the tree and the page of `kind` by its tab.
    template <class Page>
    Page* ShowPage(PageKind kind, std::u16string_view tab) {
        return dynamic_cast<Page*>(ShowTab(Frame().Tree().FindDeviceItem(kRoutingPc), kind, tab));
    }

    static CSiltaChannelSource SourceOf(CSiltaNetwork& n, int output) {
        CSiltaChannelSource source;
        const CSiltaDevice* d = n.GetDevice(kRoutingPc);
        if (d != nullptr) d->GetSource(d->OutputToChannel(output), source);
        return source;
    }
};

TEST_F(RoutingOnRing, MatrixRoutesReachTheOtherClientAndComeBack) {
    Client other(ring.Port());
    ASSERT_NO_FATAL_FAILURE(StartOnlineWith(other));

    // ---- A click on this matrix page reaches the other client.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().Tree().FindDeviceItem(kRoutingLineIn) != nullptr; }, kWaitMs));
    CSiltaMatrixForm* matrix = ShowPage<CSiltaMatrixForm>(PageKind::kMatrix, u"Matrix");
    ASSERT_NE(matrix, nullptr);
    ASSERT_TRUE(matrix->Panel().HasControl()) << matrix->Panel().CreationError().toStdString();
    ASSERT_FALSE(matrix->IsPanelHidden()) << "the map puts the line inputs on the ring";
    ASSERT_EQ(matrix->Layout().fieldOfDevice[kRoutingLineIn], 0);
    EXPECT_EQ(matrix->Layout().columnsOfDevice[kRoutingLineIn], 8);
    QWidget* control = matrix->Panel().Control();
    QTest::mouseClick(control, Qt::LeftButton, {}, PatchCell(3, 0, 5));
    EXPECT_TRUE(other.WaitUntil(
        [](CSiltaNetwork& n) { return SourceOf(n, 3) == CSiltaChannelSource{kRoutingLineIn, 5}; }))
        << ring.Stderr();

    // ---- A route the other client makes shows here as a connection.
    const QPoint cell = PatchCell(4, 0, 0);
    const auto pixel = [&] { return control->grab().toImage().pixelColor(cell); };
    const QColor unrouted = pixel();
    other.Edit([](CSiltaNetwork& n) {
        CSiltaDevice& pc = *n.GetDevice(kRoutingPc);
        const int channel = pc.OutputToChannel(4);
        pc.SetSource(channel, CSiltaChannelSource{kRoutingLineIn, 0});
        pc.SetFlags(channel, kChannelFlagSource);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return pixel() != unrouted; }, kWaitMs)) << "no connection drawn";

    // ---- ... and as the outputs page's source label, whose meter follows the source input.
    CSiltaOutputsForm* outputs = ShowPage<CSiltaOutputsForm>(PageKind::kOutputs, u"Outputs");
    ASSERT_NE(outputs, nullptr);
    CSiltaTTStaticInput* source = outputs->Source(4);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return source->SourceDevice() == kRoutingLineIn && source->SourceChannel() == 0; }, kWaitMs));
    EXPECT_FALSE(source->text().isEmpty());
    EXPECT_TRUE(source->isVisible());
    EXPECT_EQ(outputs->Source(3)->SourceChannel(), 5);

    CSiltaLevel* meter = outputs->Level(4);
    const int silent = meter->Value();
    ring.EditDevice(kRoutingLineIn, [](sim::SimDevice& d) { d.levels[0][0] = 116; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return meter->Value() != silent; }, kWaitMs)) << "the meter stayed at " << silent;
    EXPECT_EQ(outputs->Level(5)->Value(), silent) << "an unrouted output shows no level";

    EXPECT_TRUE(other.session.Stop());
    CloseAndExpectSaved();
}

}  // namespace
}  // namespace silta::test
