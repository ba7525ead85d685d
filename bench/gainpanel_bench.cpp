// Gain panel paint time: 64 levers at the largest size with both switch rows and the hover
// box, beside a plain fill and copy of the same rectangle.
#include "controls/gainpanel/ui/gain_panel_ctrl.h"
#include "bench/offscreen_app.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>
#include <memory>

namespace {

QApplication& App() { return silta::bench::OffscreenApp(); }

constexpr qint16 kLevers = 64;

std::unique_ptr<CSiltaGainPanelCtrl> BusyPanel() {
    App();
    auto panel = std::make_unique<CSiltaGainPanelCtrl>();
    (void)panel->bSetSliderSet(kLevers, 6, true, true);
    (void)panel->bSetSize(12);
    for (qint16 i = 0; i < kLevers; ++i) {
        (void)panel->bSetSlider(i, -20, 1, 60, 5, static_cast<qint16>(i - 20));
        (void)panel->bSetPhantom(i, i % 2 == 0);
        (void)panel->bSetPADEnabled(i, true);
        (void)panel->bSetPAD(i, i % 3 == 0);
    }
    panel->resize(panel->iGetWidth(), panel->iGetHeight());
    return panel;
}

void Hover(CSiltaGainPanelCtrl& panel, int step) {
    // Over lever 30, 44 + 6 * 16 pixels of lever area at size 12.
    const QPointF at(160 + 30 * 20 + 8, 44 + 10 + (step % 80));
    QMouseEvent move(QEvent::MouseMove, at, panel.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&panel, &move);
}

// A hover move and the paint it asks for.
void BM_GainPanelHoverRepaint(benchmark::State& state) {
    auto panel = BusyPanel();
    QImage target(panel->size(), QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        Hover(*panel, step++);
        panel->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["levers"] = kLevers;
}
BENCHMARK(BM_GainPanelHoverRepaint)->Unit(benchmark::kMillisecond);

// Everything redone: the art of the other mode and the whole panel in new colours.
void BM_GainPanelFullPaint(benchmark::State& state) {
    auto panel = BusyPanel();
    QImage target(panel->size(), QImage::Format_RGB32);
    bool night = false;
    int step = 0;
    for (auto _ : state) {
        night = !night;
        panel->vSetNightMode(night);
        Hover(*panel, step++);
        panel->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_GainPanelFullPaint)->Unit(benchmark::kMillisecond);

// A new size: the off-screen image is allocated again (fresh pages) before the paint.
void BM_GainPanelResizePaint(benchmark::State& state) {
    auto panel = BusyPanel();
    const QSize size = panel->size();
    QImage target(size + QSize(1, 0), QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        panel->resize(size.width() + (step % 2), size.height());
        Hover(*panel, step++);
        panel->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_GainPanelResizePaint)->Unit(benchmark::kMillisecond);

// The floor: fill an image of the panel's size and copy it to the target.
void BM_PlainFillAndCopy(benchmark::State& state) {
    auto panel = BusyPanel();
    QImage frame(panel->size(), QImage::Format_RGB32);
    QImage target(panel->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter painter(&target);
        painter.drawImage(0, 0, frame);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PlainFillAndCopy)->Unit(benchmark::kMillisecond);

}  // namespace

SILTA_OFFSCREEN_BENCHMARK_MAIN()
