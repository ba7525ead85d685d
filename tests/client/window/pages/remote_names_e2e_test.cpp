// Another console renames every channel of a ring through the real SiltaServer -debug while
// this client shows each page of each tree entry in turn. Every label here that names a
// channel (name edits, source and destination labels and their tool tips, matrix rows,
// columns and row texts, video labels, floating meters) shows the name the server holds:
// the page in front and the floaters at once, the other tabs of the entry when shown.

#include <QLineEdit>
#include <QTabBar>

#include <climits>
#include <map>
#include <string>

#include "client/core/pages/channel_label_menus.h"
#include "client/core/pages/video_page_rules.h"
#include "client/widgets/level_meter.h"
#include "client/widgets/patch_panel.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "client/window/pages/channel_labels.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/matrix_page.h"
#include "client/window/pages/outputs_page.h"
#include "client/window/pages/video_labels.h"
#include "client/window/pages/video_matrix_page.h"
#include "client/window/pages/video_page.h"
#include "controls/patchpanel/ui/patch_panel_ctrl.h"
#include "model/device/video_channel_set.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {
namespace {

// Upper bound for each wait in this test. qWaitFor returns as soon as its condition holds, so a
// passing run does not spend this time; only a failing wait uses it up.
constexpr int kNamesWaitMs = 20000;
constexpr int kAllKind = 26;  // every input or output of a device, its groups included

// The demo ring's three devices (a KW57 with two cards, a card satellite, an FX device with
// MADI CAT groups), a video router and a device with a video status page.
constexpr const char* kNamesRing =
    "0 5  auto 0064 00DD A01-0005 pc inputmap=020100000000000000000000000000000000000000000000"
    " ports=0D550B00FFFFFFFFFFFFFFFFFFFFFFFF\n"
    "1 30 auto 0010 00DD A01-0006 inputmap=020100000000000000000000000000000000000000000000"
    " ports=0A5502FFFFFFFFFFFFFFFFFFFFFFFFFF\n"
    "2 61 auto 0020 00DD B02-0210 inputmap=020100000000000000000000000000000000000000000000\n"
    "3 69 auto 0030 00DD A01-0008 inputmap=020100000000000000000000000000000000000000000000"
    " vstatus@0=163803E8100000001000000010000000"
    " vstatus@40=20000000200000002000000020000000\n"
    "4 105 auto 0040 00DD A01-0009 inputmap=020100000000000000000000000000000000000000000000"
    " vstatus@0=163803E8100000001000000010000000\n";

// The names a console holds: audio by (slot, channel), video by (slot, channel).
struct HeldNames {
    // Inputs and outputs share this map. The key is the device's channel number, not the input or
    // output index, so an index must go through InputToChannel or OutputToChannel first.
    std::map<std::pair<int, int>, std::u16string> audio;
    std::map<std::pair<int, int>, std::u16string> video;
    std::map<std::pair<int, int>, CSiltaChannelSource> sources;  // outputs' routes

    // A channel that was not recorded, -1 included, gives a readable placeholder instead of an
    // empty string. A label compared with it then fails with a message that shows the lookup found
    // nothing.
    std::u16string Audio(int slot, int channel) const {
        const auto at = audio.find({slot, channel});
        return at == audio.end() ? u"(no channel)" : at->second;
    }
    std::u16string Video(int slot, int channel) const {
        const auto at = video.find({slot, channel});
        return at == video.end() ? u"(no channel)" : at->second;
    }
    // Routes are left out on purpose of this comparison: it answers whether a round of names has
    // arrived, and the test compares `sources` by itself where it waits for routes.
    bool SameNames(const HeldNames& other) const { return audio == other.audio && video == other.video; }
};

// Copies everything while holding the network's lock, so the result can be compared and kept after
// the model moves on. A negative channel number means the index has no channel, and such an index
// is left out.
HeldNames NamesOf(CSiltaNetwork& n) {
    HeldNames held;
    CSiltaNetworkLock lock(n);
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaDevice* d = n.GetDevice(slot);
        if (d == nullptr) continue;
        for (int i = 0; i < int(d->GetInputCount(kAllKind)); ++i)
            if (const int c = d->InputToChannel(i); c >= 0) held.audio[{slot, c}] = d->GetName(c);
        for (int i = 0; i < int(d->GetOutputCount(kAllKind)); ++i)
            if (const int c = d->OutputToChannel(i); c >= 0) {
                // The name and the route of an output go under the same key, which lets
                // CheckMatrix get from a row's channel to its source. The entry in `sources` is
                // created before GetSource runs, so it exists whatever that call returns.
                held.audio[{slot, c}] = d->GetName(c);
                (void)d->GetSource(c, held.sources[{slot, c}]);
            }
        // The video status page shows every channel, in use or not.
        for (int ch = 0; ch < GetVideoChannelCount(d->typeCode); ++ch) held.video[{slot, ch}] = d->Video().GetName(ch);
    }
    return held;
}

QString Q16(const std::u16string& s) { return QString::fromStdU16String(s); }

// One state of the window: a tree entry and a tab of it.
struct Front {
    // Borrowed from the tree widget. The test collects these pointers once and uses them in every
    // round, so they rely on the tree keeping its items while names change.
    QTreeWidgetItem* item;
    int tab;
};

// Three consoles share one ring: `app` is the client whose labels are tested, `other` makes the
// edits, and `witness` only listens and so tells what the server passed on. Stale compares the
// labels of `app` with the names seen by `witness`.
class RemoteNamesOnRing : public ClientOnRing {
protected:
    RemoteNamesOnRing() : ClientOnRing(kNamesRing) {}

    CSiltaChildFrame& Frame() { return *app->ActiveDocumentWindow()->Frame(); }
    CSiltaView& View() { return Frame().PageView(); }
    CSiltaNetwork& Here() { return app->ActiveDocumentWindow()->Document().network; }

    // Every tree entry that shows pages, in tree order.
    std::vector<QTreeWidgetItem*> PageEntries() {
        std::vector<QTreeWidgetItem*> entries;
        // A std::function, because the lambda has to call itself for the children.
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            // Selecting the entry is what fills the tab bar, so the walk really changes the
            // current entry and leaves the last one selected. An entry without tabs is dropped,
            // but its children are still visited.
            Frame().Tree().setCurrentItem(item);
            QCoreApplication::processEvents();
            if (View().TabBar().count() > 0) entries.push_back(item);
            for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
        };
        for (int i = 0; i < Frame().Tree().topLevelItemCount(); ++i) walk(Frame().Tree().topLevelItem(i));
        return entries;
    }

    // Moves to another tab of the same entry without selecting the entry again. The events are
    // processed before returning, so a caller can read the labels straight away.
    void Show(const Front& front) {
        if (Frame().Tree().currentItem() != front.item) Frame().Tree().setCurrentItem(front.item);
        View().TabBar().setCurrentIndex(front.tab);
        QCoreApplication::processEvents();
    }

    // Describes what is in front at the moment of the call, so the test takes it before it moves
    // on to other tabs.
    std::string Where() {
        QString tab = View().TabBar().tabText(View().TabBar().currentIndex());
        QTreeWidgetItem* item = Frame().Tree().currentItem();
        return (item != nullptr ? item->text(0) : QStringLiteral("?")).toStdString() + " / " + tab.toStdString();
    }

    // The other console routes every output of the ring from the ring's inputs in turn, and
    // every video output from its device's inputs, so that the labels name many channels.
    void RouteEverything() {
        // First collects each input of the ring as a pair of slot and input index, then deals them
        // out to the outputs. The list spans all devices, so an output can get its source from
        // another device.
        other.Edit([](CSiltaNetwork& n) {
            std::vector<CSiltaChannelSource> inputs;
            for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
                if (const CSiltaDevice* d = n.GetDevice(slot))
                    for (int i = 0; i < int(d->GetInputCount(kAllKind)); ++i)
                        inputs.push_back(CSiltaChannelSource{uint8_t(slot), uint16_t(i)});
            // Without inputs the modulo below would divide by zero.
            if (inputs.empty()) return;
            size_t next = 0;
            for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
                CSiltaDevice* d = n.GetDevice(slot);
                if (d == nullptr) continue;
                for (int o = 0; o < int(d->GetOutputCount(kAllKind)); ++o) {
                    const int c = d->OutputToChannel(o);
                    if (c < 0) continue;
                    // Steps through the list by five so that neighbouring outputs get sources that
                    // lie apart. With 12 inputs the outputs take entries 5, 10, 3, 8, 1 and so on;
                    // every input comes up unless the list's length is a multiple of five.
                    d->SetSource(c, inputs[(next += 5) % inputs.size()]);
                    d->SetFlags(c, kChannelFlagSource);
                }
                CSiltaVideoChannelSet& video = d->Video();
                // The test for a positive input count also guards the modulo in the body. With 4
                // video inputs, outputs 0 to 3 get inputs 1, 2, 3 and 0, so no output below 4
                // simply shows its own number.
                for (int o = 0; video.GetInputCount() > 0 && o < video.GetOutputCount(); ++o) {
                    (void)video.SetSource(video.FindOutput(o), (o + 1) % video.GetInputCount());
                    (void)video.SetFlags(video.FindOutput(o), kVideoFlagSource);
                }
            }
        });
    }

    // The other console gives every channel of the ring a name of round `round`; done once
    // the server holds them all, as a third console sees them.
    HeldNames RenameEverything(int round) {
        // Edits the model of `other`, then waits until the same names turn up in `witness`. That
        // model can only have them from the server, whereas `other` holds them as soon as it has
        // written them.
        other.Edit([round](CSiltaNetwork& n) {
            for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
                CSiltaDevice* d = n.GetDevice(slot);
                if (d == nullptr) continue;
                // Short, and another in every round: "ri3 2:5" is round 3's input 5 of ID 2, "rv3 4:9"
                // its video channel 9 of ID 4.
                const auto name = [&](char kind, int index) {
                    // Slot and index count from 0 here, the names from 1: output 0 of slot 0 in
                    // round 12 becomes "ro12 1:1". The kind letter keeps input 1 and output 1 of a
                    // device apart, and the round number makes a label left over from an earlier
                    // round show up as wrong.
                    return QStringLiteral("r%1%2 %3:%4").arg(QChar(kind)).arg(round).arg(slot + 1).arg(index + 1)
                        .toStdU16String();
                };
                for (int i = 0; i < int(d->GetInputCount(kAllKind)); ++i)
                    if (const int c = d->InputToChannel(i); c >= 0) {
                        // The name is built from the input's index, but it is stored under the
                        // channel that the index maps to.
                        d->SetName(c, name('i', i));
                        d->SetFlags(c, kChannelFlagName);
                    }
                for (int i = 0; i < int(d->GetOutputCount(kAllKind)); ++i)
                    if (const int c = d->OutputToChannel(i); c >= 0) {
                        d->SetName(c, name('o', i));
                        d->SetFlags(c, kChannelFlagName);
                    }
                // Video channels the device does not use take no name (the server drops it).
                for (int ch = 0; ch < GetVideoChannelCount(d->typeCode); ++ch) {
                    // NamesOf still records these channels, so the names they already have take
                    // part in the comparison between the consoles.
                    if (d->Video().GetKind(ch) == kVideoKindAbsent) continue;
                    (void)d->Video().SetName(ch, name('v', ch));
                    (void)d->Video().SetFlags(ch, kVideoFlagName);
                }
            }
        });
        // Read back from the model rather than built again from the pattern, so the comparison
        // uses the names as `other` actually stored them.
        const HeldNames written = NamesOf(other.doc.network);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one. After a timeout the caller gets whatever `witness` holds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return NamesOf(witness.doc.network).SameNames(written); }, kNamesWaitMs))
            << "the server did not take round " << round << "\n" << ring.Stderr();
        return NamesOf(witness.doc.network);
    }

    // Every label of the page on show and every floater that names a channel other than
    // the server does, described.
    std::vector<std::string> Stale(const HeldNames& server) {
        // An empty list means that each label compared was right. The test calls this repeatedly
        // while it waits, so it reads the widgets afresh each time and changes nothing in the
        // window.
        std::vector<std::string> stale;
        // `what` names the kind of label, `detail` which one.
        const auto expect = [&](const QString& shown, const std::u16string& wanted, const std::string& what,
                                const std::string& detail = {}) {
            // Counts comparisons, not labels: a page that is polled several times adds to the
            // count each time. Only the presence of a kind matters at the end of the test.
            ++checked[what];
            if (shown != Q16(wanted))
                stale.push_back(what + detail + ": \"" + shown.toStdString() + "\", not \"" +
                                Q16(wanted).toStdString() + "\"");
        };
        // With no page on show the page checks are skipped, but the floating meters below are
        // still compared.
        const std::optional<PageKind> kind = View().ShownPage();
        QWidget* page = kind ? View().PageWidget(*kind) : nullptr;
        // Video labels and the video matrix refer to the current device, so they use this slot.
        // Audio labels carry the slot of their own device, which may be another one.
        const uint8_t slot = View().CurrentSlot();
        if (page != nullptr) {
            for (CSiltaTTStaticInput* label : page->findChildren<CSiltaTTStaticInput*>()) {
                // isVisibleTo asks whether the label would be visible if the page were, so the
                // result does not depend on the state of the window around it. Labels the page has
                // hidden may hold old text and are not compared.
                if (!label->isVisibleTo(page) || label->SourceDevice() == 255) continue;
                std::u16string name;
                {
                    // The client's own model only translates the input index to a channel; the
                    // name itself comes from `server`. The lock covers just this lookup.
                    CSiltaNetworkLock lock(Here());
                    const CSiltaDevice* d = Here().GetDevice(label->SourceDevice());
                    name = d != nullptr ? server.Audio(label->SourceDevice(), d->InputToChannel(label->SourceChannel()))
                                        : u"(no device)";
                }
                // Formatted by the same function the program offers for these labels, so a
                // difference points to the name and not to the layout of the text.
                const std::u16string text = SourceLabelText(name, label->SourceDevice(), label->SourceChannel());
                expect(label->text(), text, "source label");
                expect(label->ToolTipText(), text, "source label tool tip");
            }
            for (CSiltaTTStaticOutput* label : page->findChildren<CSiltaTTStaticOutput*>()) {
                if (!label->isVisibleTo(page)) continue;
                CSiltaDestinationLabelState wanted;
                {
                    CSiltaNetworkLock lock(Here());
                    // Takes from the label only which outputs it lists. The name stored beside
                    // each key is ignored and replaced with the server's, since that stored name
                    // is what could be out of date.
                    for (const auto& [key, name] : label->Destinations()) {
                        const CSiltaDevice* d = Here().GetDevice(key.device);
                        wanted.AddDestination(key.index, key.device,
                                              d != nullptr ? server.Audio(key.device, d->OutputToChannel(key.index))
                                                           : u"(no device)");
                    }
                }
                expect(label->text(), wanted.Text(), "destination label");
                expect(label->ToolTipText(), wanted.ToolTip(), "destination label tool tip");
            }
            for (CSiltaTTStaticVideoInput* label : page->findChildren<CSiltaTTStaticVideoInput*>()) {
                if (!label->isVisibleTo(page) || label->Source() < 0) continue;
                // Stays -1 if the device is gone; the expected text is then built from "(no
                // channel)".
                int c = -1;
                {
                    CSiltaNetworkLock lock(Here());
                    if (const CSiltaDevice* d = Here().GetDevice(slot))
                        c = VideoSourceChannel(d->Video(), label->Source());
                }
                const std::u16string text = VideoSourceLabelText(server.Video(slot, c), label->Source());
                expect(label->text(), text, "video source label");
                expect(label->ToolTipText(), text, "video source label tool tip");
            }
            for (CSiltaTTStaticVideoOutput* label : page->findChildren<CSiltaTTStaticVideoOutput*>()) {
                if (!label->isVisibleTo(page)) continue;
                // Rebuilt as for the audio destinations above: the label supplies the outputs, the
                // server supplies the names.
                CSiltaVideoDestinationState wanted;
                {
                    CSiltaNetworkLock lock(Here());
                    const CSiltaDevice* d = Here().GetDevice(slot);
                    for (const auto& [output, name] : label->Destinations())
                        wanted.Add(d != nullptr ? server.Video(slot, d->Video().FindOutput(output)) : u"(no device)",
                                   output);
                }
                expect(label->text(), wanted.Text(), "video destination label");
                expect(label->ToolTipText(), wanted.ToolTip(), "video destination label tool tip");
            }
            CheckNameEdits(*page, server, expect);
            CheckMatrix(*page, server, stale, expect);
        }
        // Floating meters do not belong to the page, so they are checked in each call, whatever
        // page is in front.
        if (CSiltaFloaters* floaters = app->Floaters()) {
            for (CSiltaFloater* f : floaters->List()) {
                CSiltaNetworkLock lock(Here());
                const CSiltaDevice* d = Here().GetDevice(f->Slot());
                if (d == nullptr) continue;
                const int c = f->Input() ? d->InputToChannel(f->Channel()) : d->OutputToChannel(f->Channel());
                expect(f->Level().Name(), server.Audio(f->Slot(), c), "floating meter",
                       " " + f->windowTitle().toStdString());
            }
        }
        return stale;
    }

    template <class Expect>
    void CheckNameEdits(QWidget& page, const HeldNames& server, const Expect& expect) {
        // A generic lambda, as the inputs and the outputs form offer the same NameEdit and Level
        // calls and need the same check.
        const auto rows = [&](auto* rowsPage) {
            for (int row = 0; row < 64; ++row) {
                QLineEdit* edit = rowsPage->NameEdit(row);
                CSiltaLevel* level = rowsPage->Level(row);
                // The meter in a row tells which channel the row's name belongs to. A row with a
                // hidden edit or an unbound meter has no channel to compare with.
                if (!edit->isVisibleTo(&page) || !level->IsBound()) continue;
                CSiltaNetworkLock lock(Here());
                const CSiltaDevice* d = Here().GetDevice(level->Slot());
                if (d == nullptr) continue;
                const int c =
                    level->Inputs() ? d->InputToChannel(level->Channel()) : d->OutputToChannel(level->Channel());
                expect(edit->text(), server.Audio(level->Slot(), c), "name of row", " " + std::to_string(row + 1));
            }
        };
        if (auto* inputs = dynamic_cast<CSiltaInputsForm*>(&page)) rows(inputs);
        if (auto* outputs = dynamic_cast<CSiltaOutputsForm*>(&page)) rows(outputs);
        if (auto* video = dynamic_cast<CSiltaVideoPage*>(&page)) {
            const uint8_t slot = View().CurrentSlot();
            // Video rows have no meter to ask, so the channel follows from the row number and the
            // page's kind. Rows that map to no channel are skipped rather than compared with the
            // placeholder.
            for (int row = 0; row < video->RowsShown(); ++row) {
                int c = -1;
                {
                    CSiltaNetworkLock lock(Here());
                    const CSiltaDevice* d = Here().GetDevice(slot);
                    if (d != nullptr) c = VideoRowChannel(d->Video(), video->Kind(), row);
                }
                if (c >= 0)
                    expect(video->NameEdit(row).text(), server.Video(slot, c), "video name of row",
                           " " + std::to_string(row + 1));
            }
        }
    }

    // The control lives in its module, whose type information this program does not link, so
    // the sanitizer's type check of the cast (its class name was checked) is left out here.
    __attribute__((no_sanitize("vptr"))) static const patchpanel::PatchPanelModel& PanelModel(QWidget& control) {
        return static_cast<CSiltaPatchPanelCtrl&>(control).Model();
    }

    // The patch panel's own texts, read from the control the page drives.
    template <class Expect>
    void CheckMatrix(QWidget& page, const HeldNames& server, std::vector<std::string>& stale, const Expect& expect) {
        auto* matrix = dynamic_cast<CSiltaMatrixForm*>(&page);
        auto* videoMatrix = dynamic_cast<CSiltaVideoMatrixForm*>(&page);
        // Brings both kinds of matrix page to their common base. For any other page both casts
        // gave null, so this is null too and the function returns.
        CSiltaPatchPanelPage* panelPage = matrix != nullptr ? static_cast<CSiltaPatchPanelPage*>(matrix) : videoMatrix;
        if (panelPage == nullptr || panelPage->IsPanelHidden()) return;
        QWidget* control = panelPage->Panel().Control();
        // PanelModel casts without a check, so this comparison of the class name has to come
        // first. A missing or different control is reported as stale; otherwise the matrix would
        // pass without one text being read.
        if (control == nullptr || QByteArray(control->metaObject()->className()) != "CSiltaPatchPanelCtrl") {
            stale.push_back("the matrix has no patch panel control");
            return;
        }
        const patchpanel::PatchPanelModel& panel = PanelModel(*control);
        const uint8_t slot = View().CurrentSlot();
        // Held to the end of the function, because the device pointers taken below are used
        // throughout.
        CSiltaNetworkLock lock(Here());
        const CSiltaDevice* shown = Here().GetDevice(slot);
        if (shown == nullptr) return;
        if (videoMatrix != nullptr) {
            const CSiltaVideoChannelSet& video = shown->Video();
            // The columns are read from the first field only, so there must be one. Column i
            // stands for video input i, and row r for video output r.
            if (!panel.Fields().empty())
                for (size_t i = 0; i < panel.Fields()[0].columnLabels.size(); ++i)
                    expect(Q16(panel.Fields()[0].columnLabels[i]), server.Video(slot, video.FindInput(int(i))),
                           "video matrix column", " " + std::to_string(i + 1));
            for (size_t r = 0; r < panel.RowLabels().size(); ++r)
                expect(Q16(panel.RowLabels()[r]), server.Video(slot, video.FindOutput(int(r))),
                       "video matrix row", " " + std::to_string(r + 1));
            return;
        }
        const CSiltaMatrixLayout& layout = matrix->Layout();
        // Each field of the audio matrix holds the inputs of one device, and deviceOfField gives
        // that device's slot under the same index. The loop stops at the shorter of the two lists.
        for (size_t f = 0; f < layout.deviceOfField.size() && f < panel.Fields().size(); ++f) {
            const uint8_t id = layout.deviceOfField[f];
            const CSiltaDevice* d = Here().GetDevice(id);
            if (d == nullptr) continue;
            const auto& labels = panel.Fields()[f].columnLabels;
            for (size_t i = 0; i < labels.size(); ++i)
                expect(Q16(labels[i]), server.Audio(id, d->InputToChannel(int(i))),
                       "matrix column", " " + std::to_string(i + 1) + " of ID " + std::to_string(id + 1));
        }
        // The panel holds only texts, so this view of the layout's group translates a row number
        // back to a channel.
        const CSiltaChannelGroupView rows(*shown, layout.group, false, INT_MAX);
        for (int r = 0; r < int(panel.RowLabels().size()) && r < rows.Count(); ++r) {
            const int c = rows.RowToChannel(r);
            expect(Q16(panel.RowLabels()[size_t(r)]), server.Audio(slot, c), "matrix row", " " + std::to_string(r + 1));
            // A row whose source is described in words names its input too.
            const patchpanel::PatchRow& row = panel.Rows()[size_t(r)];
            // Uses find because `server` is const and a row's channel may have no recorded route.
            const auto source = server.sources.find({slot, c});
            if (row.implicit == 0 || row.implicitText.empty() || source == server.sources.end()) continue;
            const CSiltaDevice* from = Here().GetDevice(source->second.device);
            // The route stores an input index of the source device, so it is checked against the
            // input count before it is translated to a channel.
            if (from == nullptr || int(source->second.channel) >= int(from->GetInputCount(kAllKind))) continue;
            const std::u16string name =
                server.Audio(source->second.device, from->InputToChannel(source->second.channel));
            // Counted by hand, since this check does not go through `expect`: the text has other
            // words around the name, so the name only has to occur somewhere in it.
            ++checked["matrix row text"];
            if (!name.empty() && row.implicitText.find(name) == std::u16string::npos)
                stale.push_back("matrix row text " + std::to_string(r + 1) + ": \"" +
                                Q16(row.implicitText).toStdString() + "\" without \"" + Q16(name).toStdString() + "\"");
        }
    }

    // A floating meter for the first and the last meter of the page on show.
    void OpenFloaters() {
        // Works on the page in front, so the caller has to show one first. Without a page or a
        // visible bound meter it opens nothing.
        const std::optional<PageKind> kind = View().ShownPage();
        if (!kind) return;
        std::vector<CSiltaLevel*> bound;
        for (CSiltaLevel* level : View().PageWidget(*kind)->findChildren<CSiltaLevel*>())
            if (level->IsBound() && level->isVisibleTo(View().PageWidget(*kind))) bound.push_back(level);
        if (bound.empty()) return;
        // On a page with a single meter both ends are the same one, and the same floater is asked
        // for twice.
        for (CSiltaLevel* level : {bound.front(), bound.back()})
            app->Floaters()->ShowFloatingMeter(level->Inputs(), level->Slot(), level->Channel());
    }

    // These clients connect to the ring of the base class, which is constructed before them and
    // destroyed after them.
    Client other{ring.Port()};
    Client witness{ring.Port()};
    // Kept over all rounds of the test, so the final check covers the whole walk and not just the
    // last page.
    std::map<std::string, int> checked;  // labels compared, by kind
};

// Runs one round of renaming for each pair of tree entry and tab. The page in front may take time
// to follow, as the names arrive while it is shown; the other tabs of the entry must be right as
// soon as they are opened.
TEST_F(RemoteNamesOnRing, EveryLabelShowsTheServersNameWithEachPageInFront) {
    // An ASSERT inside a helper leaves only that helper. The wrapper ends the test as well, so it
    // does not go on with a client that is not online.
    ASSERT_NO_FATAL_FAILURE(StartOnlineWith(other));
    ASSERT_NO_FATAL_FAILURE(GoOnlineAsAdministrator(witness));
    // Waits for the device's tree entry as well as its video data: PageEntries walks the tree only
    // once and would miss the pages of a device that is added later.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        CSiltaNetworkLock lock(Here());
        const CSiltaDevice* video = Here().GetDevice(3);
        return Frame().Tree().FindDeviceItem(3) != nullptr && video != nullptr && video->Video().GetInputCount() == 4;
    }, kNamesWaitMs)) << ring.Stderr();
    RouteEverything();
    // The routes have to be here before the rounds start, because source and destination labels
    // name channels only through them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return NamesOf(Here()).sources == NamesOf(other.doc.network).sources; },
                                kNamesWaitMs))
        << "the routes did not arrive";

    const std::vector<QTreeWidgetItem*> entries = PageEntries();
    std::vector<Front> fronts;
    for (QTreeWidgetItem* item : entries) {
        Frame().Tree().setCurrentItem(item);
        QCoreApplication::processEvents();
        // Opens each tab once to record it and to start floating meters from it. The number of
        // tabs is read after the entry is selected, since it differs between entries.
        for (int tab = 0; tab < View().TabBar().count(); ++tab) {
            fronts.push_back({item, tab});
            Show(fronts.back());
            OpenFloaters();
        }
    }
    // Guards against a walk that found next to nothing, after which the loop below would pass with
    // hardly a label checked. The ring has five devices, hence at least five entries.
    ASSERT_GE(entries.size(), 5u);
    ASSERT_GE(app->Floaters()->List().size(), 4u);

    int round = 0;
    int failedRounds = 0;
    for (const Front& front : fronts) {
        // Has to come before the renaming, so that this page is the one in front while the new
        // names arrive.
        Show(front);
        const std::string where = Where();
        const HeldNames server = RenameEverything(++round);
        // Waits for the model before looking at labels. A failure here means the names never
        // reached this client, while a failure further down means the model has them and a label
        // does not.
        ASSERT_TRUE(QTest::qWaitFor([&] { return NamesOf(Here()).SameNames(server); }, kNamesWaitMs))
            << "this console's model did not take round " << round;
        // In front while the names arrived: shown at once, with no other page shown.
        std::vector<std::string> stale;
        // The assignment inside the condition keeps the list of the last attempt, which the
        // failure message then prints.
        if (!QTest::qWaitFor([&] { return (stale = Stale(server)).empty(); }, kNamesWaitMs))
            ADD_FAILURE() << "in front: " << where << "\n  " << testing::PrintToString(stale);
        // The other tabs of the entry, when shown, once every hint posted meanwhile is handled.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (int tab = 0; tab < View().TabBar().count(); ++tab) {
            if (tab == front.tab) continue;
            Show({front.item, tab});
            // Checked once and without waiting: a page has to be up to date when it is shown, and
            // a wait would hide one that catches up later.
            stale = Stale(server);
            if (!stale.empty())
                ADD_FAILURE() << "shown after " << where << ": " << Where() << "\n  " << testing::PrintToString(stale);
        }
        // Limits the output when something is broken. HasNonfatalFailure stays true after the
        // first failure, so each later round counts as well: if round 4 fails first, the loop ends
        // after round 6.
        if (::testing::Test::HasNonfatalFailure() && ++failedRounds >= 3) break;
    }
    // The walk met every kind of label that names a channel.
    std::vector<std::string> kinds;
    // A std::map iterates in key order, so the kinds come out sorted and the expected list must be
    // in alphabetical order. A new kind passed to `expect` needs an entry there too.
    for (const auto& [kind, count] : checked) kinds.push_back(kind);
    // Without this check a kind of label that no page showed would go unnoticed, since Stale
    // reports only labels it finds.
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "destination label", "destination label tool tip", "floating meter", "matrix column",
                         "matrix row", "matrix row text", "name of row", "source label", "source label tool tip",
                         "video destination label", "video destination label tool tip", "video matrix column",
                         "video matrix row", "video name of row", "video source label",
                         "video source label tool tip"}));
    // The two helper consoles stop first, so neither is still connected to the ring when the
    // client under test closes.
    EXPECT_TRUE(other.session.Stop());
    EXPECT_TRUE(witness.session.Stop());
    CloseAndExpectSaved();
}

}  // namespace
}  // namespace silta::test
