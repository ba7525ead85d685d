// Renames this console's document makes without a per-channel hint: a macro (hint 19) and
// the multiple-channels and reset commands (hint 5). With each tab of each device in front,
// every row's name edit and every floating meter shows the model's new name, offline.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <string>

#include "client/core/app/view_hints.h"
#include "client/core/pages/video_page_rules.h"
#include "client/widgets/level_meter.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/outputs_page.h"
#include "client/window/pages/page_view.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_status_page.h"
#include "model/device/video_channel_set.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta::test {
namespace {

constexpr int kEveryKind = 26;  // every input or output of a device, its groups included

// A whole view with real pages and floating meters over three devices. A test renames in the model
// with RenameEverything(), passes a hint to the view's OnUpdate(), and asks Stale() which widgets
// still show another name.
class LocalRenames : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        AddDevice(0, 0);                   // audio inputs and outputs
        LayVideo(AddDevice(69, 1), 4, 4);  // video inputs and outputs pages
        LayVideo(AddDevice(105, 2), 4, 4); // the video status page
        view.SetPage(PageKind::kInputs, new CSiltaInputsForm(host));
        view.SetPage(PageKind::kOutputs, new CSiltaOutputsForm(host));
        view.SetPage(PageKind::kVideoStatus, new CSiltaVideoForm(host));
        view.SetPage(PageKind::kVideoInputs, new CSiltaVideoInputForm(host));
        view.SetPage(PageKind::kVideoOutputs, new CSiltaVideoOutputForm(host));
        // A fixed work area keeps the floaters' placement independent of the screen the test runs
        // on.
        floaters.SetWorkAreas([] { return std::vector<WindowRect>{{0, 0, 1920, 1040}}; });
        floaters.Bind(&host);
        view.SetFloaters(&floaters);
        view.resize(1400, 900);
        view.show();
        view.InitialUpdate();
        // One meter for an input and one for an output, so both kinds are compared in Stale().
        floaters.ShowFloatingMeter(true, 0, 0);
        floaters.ShowFloatingMeter(false, 0, 1);
    }

    // Inputs come first, then outputs: with 4 and 4, channels 0-3 are inputs and 4-7 outputs. A
    // failed assertion leaves only this function, not SetUp().
    static void LayVideo(CSiltaDevice& d, int inputs, int outputs) {
        for (int ch = 0; ch < inputs + outputs; ++ch)
            ASSERT_TRUE(d.Video().SetKind(ch, ch < inputs ? kVideoKindInput : kVideoKindOutput));
    }

    // Every channel of the ring takes a name of its own, as a macro or a command writes it.
    void RenameEverything(const std::u16string& prefix) {
        CSiltaNetwork& n = host.document.network;
        // Held for the whole rename and released on return, before the test has the view read the
        // names.
        CSiltaNetworkLock lock(n);
        for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
            CSiltaDevice* d = n.GetDevice(slot);
            if (d == nullptr) continue;
            // Slot and channel make each name unique, as in "macro 1 0:3", so a row showing its
            // neighbour's name cannot pass.
            const auto name = [&](int channel) {
                return prefix + u" " + QString::number(slot).toStdU16String() + u":" +
                       QString::number(channel).toStdU16String();
            };
            for (int i = 0; i < int(d->GetInputCount(kEveryKind)); ++i)
                d->SetName(d->InputToChannel(i), name(d->InputToChannel(i)));
            for (int i = 0; i < int(d->GetOutputCount(kEveryKind)); ++i)
                d->SetName(d->OutputToChannel(i), name(d->OutputToChannel(i)));
            // Video names are stored apart from the audio names; the added "v" makes a page that
            // shows the wrong one of the two stand out.
            for (int ch = 0; ch < 8; ++ch) (void)d->Video().SetName(ch, u"v" + name(ch));
        }
    }

    // Name edits of the page in front and floaters that show another name than the model.
    std::vector<std::string> Stale() {
        std::vector<std::string> stale;
        CSiltaNetwork& n = host.document.network;
        // Mismatches are collected instead of failing at once, so one run lists every stale
        // widget.
        const auto expect = [&](const QString& shown, const std::u16string& wanted, const std::string& what) {
            if (shown != QString::fromStdU16String(wanted))
                stale.push_back(what + ": \"" + shown.toStdString() + "\"");
        };
        // With no page in front this is null, all casts below give null and only the floaters are
        // compared. The test therefore asserts a shown page first.
        QWidget* page = view.ShownPage() ? view.PageWidget(*view.ShownPage()) : nullptr;
        const auto rows = [&](auto* rowsPage) {
            for (int row = 0; row < rowsPage->RowCount(); ++row) {
                // The row's meter knows its slot, side and index, so the expected channel comes
                // from what the row stands for and not from the row number.
                CSiltaLevel* level = rowsPage->Level(row);
                CSiltaNetworkLock lock(n);
                const CSiltaDevice* d = n.GetDevice(level->Slot());
                // Leaves only the lambda; Stale() goes on with the floaters.
                ASSERT_NE(d, nullptr);
                const int c =
                    level->Inputs() ? d->InputToChannel(level->Channel()) : d->OutputToChannel(level->Channel());
                expect(rowsPage->NameEdit(row)->text(), d->GetName(c), "row " + std::to_string(row + 1));
            }
        };
        if (auto* inputs = dynamic_cast<CSiltaInputsForm*>(page)) rows(inputs);
        if (auto* outputs = dynamic_cast<CSiltaOutputsForm*>(page)) rows(outputs);
        if (auto* video = dynamic_cast<CSiltaVideoPage*>(page)) {
            CSiltaNetworkLock lock(n);
            const CSiltaDevice* d = n.GetDevice(view.CurrentSlot());
            // A negative channel means that the row has none, and there is no name to compare.
            for (int row = 0; d != nullptr && row < video->RowsShown(); ++row)
                if (const int c = VideoRowChannel(d->Video(), video->Kind(), row); c >= 0)
                    expect(video->NameEdit(row).text(), d->Video().GetName(c), "video row " + std::to_string(row + 1));
        }
        // The floaters are checked whichever page is in front, also when another device is
        // selected.
        for (CSiltaFloater* f : floaters.List()) {
            CSiltaNetworkLock lock(n);
            const CSiltaDevice* d = n.GetDevice(f->Slot());
            const int c = f->Input() ? d->InputToChannel(f->Channel()) : d->OutputToChannel(f->Channel());
            expect(f->Level().Name(), d->GetName(c), "floater " + f->windowTitle().toStdString());
        }
        return stale;
    }

    // Declared before the view, which is given a pointer to it: members are destroyed in reverse
    // order, so the view goes first.
    CSiltaFloaters floaters{nullptr};
    CSiltaView view{host};
};

// Both hints are tried on every tab, because what the view refreshes can depend on the page in
// front.
TEST_F(LocalRenames, EveryNameEditAndFloaterShowsTheNewNames) {
    const struct {
        const char16_t* way;
        uint32_t hint;
    } ways[] = {{u"macro", kHintEverything}, {u"multiple channels or reset", kHintPageContents}};
    // Counts up with every rename, so a widget that missed an update still shows the earlier
    // round's name and is reported.
    int round = 0;
    int fronts = 0;
    for (uint8_t slot : {0, 1, 2}) {
        host.document.SelectDevice(slot);
        // The document's selection alone does not reach the view here; this hint makes it follow,
        // and only then are the tabs those of the new device.
        view.OnUpdate(nullptr, kHintTreeSelection, nullptr);
        for (int tab = 0; tab < view.TabBar().count(); ++tab) {
            view.TabBar().setCurrentIndex(tab);
            ASSERT_TRUE(view.ShownPage().has_value());
            ++fronts;
            for (const auto& way : ways) {
                SCOPED_TRACE(QString::fromStdU16String(way.way).toStdString() + " with " +
                             view.TabBar().tabText(tab).toStdString() + " of slot " + std::to_string(slot) +
                             " in front");
                // Writes the model only. The widgets keep the old names until the hint below.
                RenameEverything(way.way + std::u16string(u" ") + QString::number(++round).toStdU16String());
                view.OnUpdate(nullptr, way.hint, nullptr);
                // Compared with an empty list rather than tested for emptiness, so a failure
                // prints the stale entries.
                EXPECT_EQ(Stale(), std::vector<std::string>{});
            }
        }
    }
    // Inputs and outputs, the video status page, video inputs and outputs at least.
    EXPECT_GE(fronts, 5);
    // Both meters must still be open, or Stale() would have had no floaters to compare.
    EXPECT_EQ(floaters.List().size(), 2u);
}

}  // namespace
}  // namespace silta::test
