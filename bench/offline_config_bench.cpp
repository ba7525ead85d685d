// The configuration dialog offscreen: opened on the largest network and closed with OK,
// unchanged and with every row retyped, beside the same on an empty network.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include "bench/largest_network.h"
#include "bench/offscreen_app.h"
#include "client/offline/ui/device_type_chooser.h"
#include "client/offline/ui/network_config_dialog.h"

namespace silta::bench {
namespace {

// Opens the dialog on `network`, optionally retypes every row through the chooser (J47 and
// J3 alternate so every round retypes), and presses OK.
void OpenAndOk(CSiltaNetwork& network, bool retype, int round) {
    const QString pick = round % 2 ? QStringLiteral("J47") : QStringLiteral("J3");
    CSiltaNetworkConfigServices services;
    // The chooser answers as a click on the type would.
    services.runDialog = [&pick](QDialog& d) {
        auto& chooser = dynamic_cast<CSiltaDeviceTypeChooserDlg&>(d);
        for (QListWidget* list : chooser.Lists())
            for (QListWidgetItem* item : list->findItems(pick, Qt::MatchExactly)) emit list->itemClicked(item);
        return chooser.result();
    };
    CSiltaNetworkConfigDlg dialog(network, std::move(services));
    if (retype)
        for (int row = 0; row < CSiltaNetworkPlan::kRowCount; ++row) dialog.ChooseDeviceType(row);
    dialog.Ok(false);
    benchmark::DoNotOptimize(dialog.Result());
}

void BM_ConfigDialogEmptyNetwork(benchmark::State& state) {
    CSiltaNetwork network;
    for (auto _ : state) OpenAndOk(network, false, 0);
}
BENCHMARK(BM_ConfigDialogEmptyNetwork)->Unit(benchmark::kMillisecond);

void BM_ConfigDialogLargestUnchanged(benchmark::State& state) {
    auto network = BuildLargestNetwork(24, u"Network node", u"ID %u channel %04d");
    for (auto _ : state) OpenAndOk(*network, false, 0);
}
BENCHMARK(BM_ConfigDialogLargestUnchanged)->Unit(benchmark::kMillisecond);

void BM_ConfigDialogLargestRetyped(benchmark::State& state) {
    auto network = BuildLargestNetwork(24, u"Network node", u"ID %u channel %04d");
    int round = 0;
    for (auto _ : state) OpenAndOk(*network, true, round++);
}
BENCHMARK(BM_ConfigDialogLargestRetyped)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace silta::bench

SILTA_OFFSCREEN_BENCHMARK_MAIN()
