// Patch panel paint time at size 12: a hover repaint of a full-screen rectangle of the
// largest matrix (64 rows, 2,040 columns in 23 fields) beside a 64 x 64 panel and a plain
// fill and copy of the same rectangle; and whole controls painted.
#include "controls/patchpanel/ui/patch_panel_ctrl.h"
#include "bench/offscreen_app.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QApplication& App() { return silta::bench::OffscreenApp(); }

const QRect kScreen(0, 0, 1920, 1080);

// Every row routed and labelled, every column labelled, each field in card stripes of 8.
std::unique_ptr<CSiltaPatchPanelCtrl> Panel(qint32 rows, const std::vector<qint32>& columns) {
    App();
    auto panel = std::make_unique<CSiltaPatchPanelCtrl>();
    const auto fields = static_cast<qint32>(columns.size());
    (void)panel->bSetDimensions(rows, fields);
    (void)panel->bSetSize(12);
    for (qint32 f = 0; f < fields; ++f) {
        (void)panel->bSetFieldColumns(f, columns[f]);
        (void)panel->bSetFieldLabel(f, QStringLiteral("Device %1").arg(f + 1));
        (void)panel->bSetFieldTTText(f, QStringLiteral("Stage %1").arg(f + 1));
        for (qint32 c = 0; c < columns[f]; ++c) {
            (void)panel->bSetColumnLabel(f, c, QStringLiteral("Input %1").arg(c + 1));
        }
        for (qint32 s = 0; s + 8 <= columns[f]; s += 8) {
            (void)panel->bSetFieldStripe(f, 8, QStringLiteral("Card %1").arg(s / 8 + 1));
        }
    }
    for (qint32 r = 0; r < rows; ++r) {
        (void)panel->bSetRowLabel(r, QStringLiteral("Output %1").arg(r + 1));
        (void)panel->bSetTarget(r, r % fields, r % columns[r % fields]);
    }
    panel->resize(panel->lGetWidth(), panel->lGetHeight());
    return panel;
}

std::unique_ptr<CSiltaPatchPanelCtrl> Largest() {
    std::vector<qint32> columns(23, 88);
    columns[0] = columns[1] = 96;  // 21 x 88 + 2 x 96 = 2,040
    return Panel(64, columns);
}

std::unique_ptr<CSiltaPatchPanelCtrl> Square() { return Panel(64, std::vector<qint32>(8, 8)); }

// Moves between two cells inside `area` so every frame has a new hover cell.
void Hover(CSiltaPatchPanelCtrl& panel, const QRect& area, int step) {
    const QPointF at(area.x() + 400 + (step % 2) * 40, area.y() + 300 + (step % 2) * 40);
    QMouseEvent move(QEvent::MouseMove, at, panel.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&panel, &move);
}

// The panel in a full-screen scroll area scrolled to `x`: a mouse move repaints the whole
// control, and Qt paints what the viewport shows.
void HoverRepaint(benchmark::State& state, std::unique_ptr<CSiltaPatchPanelCtrl> owned, int x) {
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(kScreen.size());
    CSiltaPatchPanelCtrl& panel = *owned;
    area.setWidget(owned.release());
    area.show();
    area.horizontalScrollBar()->setValue(x);
    QApplication::processEvents();
    const QRect shown = panel.visibleRegion().boundingRect();
    int step = 0;
    for (auto _ : state) {
        Hover(panel, shown, step++);
        panel.repaint();
    }
    state.counters["pixels"] = shown.width() * shown.height();
}

// Mid-matrix, as a scrolled matrix page shows it.
void BM_PatchPanelHoverRepaintLargest(benchmark::State& state) { HoverRepaint(state, Largest(), 20000); }
BENCHMARK(BM_PatchPanelHoverRepaintLargest)->Unit(benchmark::kMillisecond);

void BM_PatchPanelHoverRepaint64x64(benchmark::State& state) { HoverRepaint(state, Square(), 0); }
BENCHMARK(BM_PatchPanelHoverRepaint64x64)->Unit(benchmark::kMillisecond);

// The floor: filling a picture of the rectangle and copying it out.
void BM_PatchPanelFillAndCopy(benchmark::State& state) {
    App();
    QImage picture(kScreen.size(), QImage::Format_RGB32);
    QImage target(kScreen.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(Qt::white);
        QPainter(&target).drawImage(QPoint(), picture);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PatchPanelFillAndCopy)->Unit(benchmark::kMillisecond);

void WholePaint(benchmark::State& state, CSiltaPatchPanelCtrl& panel) {
    QImage target(panel.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        panel.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["pixels"] = static_cast<double>(panel.width()) * panel.height();
}

void BM_PatchPanelWholePaint64x64(benchmark::State& state) {
    auto panel = Square();
    WholePaint(state, *panel);
}
BENCHMARK(BM_PatchPanelWholePaint64x64)->Unit(benchmark::kMillisecond);

void BM_PatchPanelWholePaintLargest(benchmark::State& state) {
    auto panel = Largest();
    WholePaint(state, *panel);
}
BENCHMARK(BM_PatchPanelWholePaintLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

SILTA_OFFSCREEN_BENCHMARK_MAIN()
