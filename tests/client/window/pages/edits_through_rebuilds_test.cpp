// A name being typed on a page, in the whole frame (tree, info pane, page view) with the
// real pages: the refreshes of network updates, the echoes of the renames and the rebuilds
// after an update that replaces the devices all arrive between the keys. The model holds
// the user's name while the edit is in flight (the session keeps it so); the edit keeps
// what the user has in it: text, caret, selection, undo and focus; the tree keeps its
// selection, the page its highlighted row and its scroll position, so that a click made
// as a rebuild lands hits the row it was aimed at. The other values the user edits (gain,
// PAD, phantom, an output's source, a video route) keep the user's value in their widgets,
// the focus and an open gain list through the same messages, until the server's lands.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <string>

#include "client/core/app/view_hints.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/patch_panel.h"
#include "client/window/frame/child_frame.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/matrix_page.h"
#include "client/window/pages/outputs_page.h"
#include "client/window/pages/page_view.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_matrix_page.h"
#include "client/window/pages/video_status_page.h"
#include "client/window/tree/tree_view.h"
#include "tests/client/core/pages/routing_network_fixture.h"
#include "tests/client/widgets/patch_panel_cells.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta::test {
namespace {

constexpr uint8_t kRebuildAudioSlot = 0;  // type 105: status, video, inputs, outputs, matrix
constexpr uint8_t kRebuildVideoSlot = 1;  // type 111: its video entry shows the video pages
constexpr int kRebuildRow = 3;

// One page with name edits, reached through the tree and a tab.
struct NamePage {
    const char* name;
    uint8_t slot;
    bool videoEntry;  // the device's "Video" entry, not the device itself
    const char16_t* tab;
    PageKind kind;
    bool video;  // video channel names, hint 25; else audio, hint 18
    std::function<QLineEdit&(QWidget& page)> edit;
    std::function<int(const CSiltaDevice& device)> channel;  // of row kRebuildRow
    std::function<int(QWidget& page)> highlightedRow;       // -1 where the page has none
};

void PrintTo(const NamePage& p, std::ostream* os) { *os << p.name; }

// A case's name as a test name.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

int NoRowHighlight(QWidget&) { return -1; }

const NamePage kRebuildPages[] = {
    {"inputs", kRebuildAudioSlot, false, u"Inputs", PageKind::kInputs, false,
     [](QWidget& p) -> QLineEdit& { return *static_cast<CSiltaInputsForm&>(p).NameEdit(kRebuildRow); },
     [](const CSiltaDevice& d) { return d.InputToChannel(kRebuildRow); },
     [](QWidget& p) { return static_cast<CSiltaInputsForm&>(p).FocusedRow(); }},
    {"outputs", kRebuildAudioSlot, false, u"Outputs", PageKind::kOutputs, false,
     [](QWidget& p) -> QLineEdit& { return *static_cast<CSiltaOutputsForm&>(p).NameEdit(kRebuildRow); },
     [](const CSiltaDevice& d) { return d.OutputToChannel(kRebuildRow); },
     [](QWidget& p) { return static_cast<CSiltaOutputsForm&>(p).FocusedRow(); }},
    {"video status", kRebuildAudioSlot, false, u"Video", PageKind::kVideoStatus, true,
     [](QWidget& p) -> QLineEdit& { return static_cast<CSiltaVideoForm&>(p).NameEdit(kRebuildRow); },
     [](const CSiltaDevice&) { return kRebuildRow; }, NoRowHighlight},
    {"video inputs", kRebuildVideoSlot, true, u"Video inputs", PageKind::kVideoInputs, true,
     [](QWidget& p) -> QLineEdit& { return static_cast<CSiltaVideoInputForm&>(p).NameEdit(kRebuildRow); },
     [](const CSiltaDevice& d) { return d.Video().FindInput(kRebuildRow); }, NoRowHighlight},
};

// The whole frame on two devices, pages reached through the tree and a tab, and the
// messages that reach the pages.
class RebuildFrame : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        AddDevice(105, kRebuildAudioSlot);
        AddDevice(111, kRebuildVideoSlot);
        frame = std::make_unique<CSiltaChildFrame>(host);
        host.views.assign(frame->Views().begin(), frame->Views().end());
        host.forwardHints = true;
        // Small enough that the pages scroll.
        frame->resize(760, 380);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        frame->InitialUpdate();
    }

    CSiltaView& View() const { return frame->PageView(); }
    QTreeWidget& Tree() const { return frame->Tree(); }
    QScrollBar& VerticalBar() const { return *View().Scroller().verticalScrollBar(); }
    QScrollBar& HorizontalBar() const { return *View().Scroller().horizontalScrollBar(); }

    // The page's tree entry selected and its tab clicked; the page on show.
    QWidget* Show(uint8_t slot, bool videoEntry, const char16_t* tab, PageKind kind) {
        QTreeWidgetItem* item = frame->Tree().FindDeviceItem(slot);
        if (item != nullptr && videoEntry) {
            QTreeWidgetItem* video = nullptr;
            for (int i = 0; i < item->childCount(); ++i)
                if (item->child(i)->text(0) == QStringLiteral("Video")) video = item->child(i);
            item = video;
        }
        if (item == nullptr) return nullptr;
        Tree().setCurrentItem(item);
        QTabBar& bar = View().TabBar();
        for (int i = 0; i < bar.count(); ++i)
            if (bar.tabText(i).toStdU16String() == tab) QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(i).center());
        return View().ShownPage() == kind ? View().PageWidget(kind) : nullptr;
    }

    // The session's record holds the user's value through every message; the server's
    // state forms and echoes reach the views as these hints.
    void Refresh() { host.UpdateAllViews(nullptr, kHintValuesChanged, nullptr); }
    void Echo(uint8_t slot, int channel, ViewHint hint) {
        const CSiltaChannelSettingsUpdateInfo info(slot, channel);
        host.UpdateAllViews(nullptr, hint, &info);
    }
    // An update that replaces the devices (another console's Send, a join, the whole
    // network): new device records of the same types, with the values the model held.
    void ReplaceDevices() {
        CSiltaNetwork& n = host.document.network;
        {
            CSiltaNetworkLock lock(n);
            CSiltaNetwork fresh;
            fresh.globalSetup = n.globalSetup;
            for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
                const CSiltaDevice* kept = n.GetDevice(slot);
                if (kept == nullptr) continue;
                const CSiltaDevice& old = *kept;
                ASSERT_TRUE(fresh.SetDevice(old.typeCode, slot));
                CSiltaDevice& d = *fresh.GetDevice(slot);
                d.onlineFlag = old.onlineFlag;
                for (int c = 0; c < int(old.GetChannelCount(0)); ++c) {
                    d.SetName(c, old.GetName(c));
                    d.SetGain(c, int8_t(old.GetGain(c)));
                    d.SetPhantom(c, old.GetPhantom(c));
                    d.SetPad(c, old.GetPad(c));
                    CSiltaChannelSource source;
                    old.GetSource(c, source);
                    d.SetSource(c, source);
                }
                for (int c = 0; c < CSiltaVideoChannelSet::kChannelCount; ++c) {
                    (void)d.Video().SetName(c, old.Video().GetName(c));
                    (void)d.Video().SetSource(c, old.Video().GetSource(c));
                }
            }
            fresh.ApplyAudioInputMap();
            n.SwapContent(fresh);
        }
        host.UpdateAllViews(nullptr, kHintStructureChanged, nullptr);
    }

    std::unique_ptr<CSiltaChildFrame> frame;
};

class EditsThroughRebuilds : public RebuildFrame, public ::testing::WithParamInterface<NamePage> {
protected:
    QWidget* Show(const NamePage& p) { return RebuildFrame::Show(p.slot, p.videoEntry, p.tab, p.kind); }

    std::u16string ModelName(const NamePage& p) {
        CSiltaNetworkLock lock(host.document.network);
        const CSiltaDevice& d = Device(p.slot);
        return p.video ? d.Video().GetName(p.channel(d)) : d.GetName(p.channel(d));
    }

    void Echo(const NamePage& p) {
        int channel = 0;
        {
            CSiltaNetworkLock lock(host.document.network);
            channel = p.channel(Device(p.slot));
        }
        RebuildFrame::Echo(p.slot, channel, p.video ? kHintVideoName : kHintChannelName);
    }
};

// Typed key by key with every kind of message between the keys, the caret moved and a
// selection made on the way.
TEST_P(EditsThroughRebuilds, ANameTypedKeyByKeyKeepsTheEditAndTheView) {
    const NamePage& p = GetParam();
    QWidget* page = Show(p);
    ASSERT_NE(page, nullptr);
    QLineEdit& edit = p.edit(*page);
    QTreeWidgetItem* selected = Tree().currentItem();

    // Scrolled to where the row is, then clicked into it.
    View().Scroller().ensureWidgetVisible(&edit);
    VerticalBar().setValue(VerticalBar().maximum() / 2);
    View().Scroller().ensureWidgetVisible(&edit, 0, 0);
    const QPoint scroll(HorizontalBar().value(), VerticalBar().value());
    ASSERT_GT(VerticalBar().maximum() + HorizontalBar().maximum(), 0) << "the page does not scroll";
    QTest::mouseClick(&edit, Qt::LeftButton, {}, edit.rect().center());
    ASSERT_TRUE(edit.hasFocus());
    edit.selectAll();
    const int highlighted = p.highlightedRow(*page);

    const std::function<void()> messages[] = {[&] { Refresh(); }, [&] { Echo(p); }, [&] { ReplaceDevices(); }};
    const QString typed = QStringLiteral("Lead Vox");
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(&edit, typed[i].toLatin1());
        for (const auto& message : messages) {
            SCOPED_TRACE(i);
            message();
            ASSERT_EQ(edit.text(), typed.left(i + 1));
            ASSERT_EQ(edit.cursorPosition(), i + 1);
            ASSERT_TRUE(edit.hasFocus());
        }
    }
    EXPECT_EQ(ModelName(p), typed.toStdU16String());

    // A caret in the middle and a selection stay too.
    edit.setCursorPosition(4);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    for (const auto& message : messages) message();
    EXPECT_EQ(edit.selectedText(), QStringLiteral("d"));
    EXPECT_EQ(edit.cursorPosition(), 3);
    QTest::keyClick(&edit, 'x');
    ReplaceDevices();
    EXPECT_EQ(edit.text(), QStringLiteral("Leax Vox"));
    EXPECT_EQ(ModelName(p), u"Leax Vox");

    // Undo goes back over what was typed.
    ASSERT_TRUE(edit.isUndoAvailable());
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), typed);
    EXPECT_EQ(ModelName(p), typed.toStdU16String());

    // The view is the user's still.
    EXPECT_EQ(Tree().currentItem(), selected);
    EXPECT_EQ(View().ShownPage(), p.kind);
    EXPECT_EQ(QPoint(HorizontalBar().value(), VerticalBar().value()), scroll);
    EXPECT_EQ(p.highlightedRow(*page), highlighted);
    EXPECT_TRUE(edit.hasFocus());
    // The click aimed at the row's edit still lands on it.
    const QPoint aim = edit.mapTo(View().Scroller().viewport(), edit.rect().center());
    EXPECT_EQ(View().Scroller().viewport()->childAt(aim), &edit);

    // Scrolled away from the edit that has the focus, to click another row: the rebuild
    // leaves the page where the user scrolled it.
    for (const int value : {0, VerticalBar().maximum()}) {
        VerticalBar().setValue(value);
        HorizontalBar().setValue(HorizontalBar().maximum() - value);
        const QPoint away(HorizontalBar().value(), VerticalBar().value());
        ReplaceDevices();
        Refresh();
        EXPECT_EQ(QPoint(HorizontalBar().value(), VerticalBar().value()), away);
        EXPECT_TRUE(edit.hasFocus());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, EditsThroughRebuilds, ::testing::ValuesIn(kRebuildPages), CaseName<NamePage>);


// ---- The other editable values: gain, phantom, PAD, an output's source, a video route.

constexpr uint8_t kAnalogSlot = 2;  // type 32: inputs 0-15 have a PAD switch
constexpr uint8_t kSourceSlot = 3;  // type 3 with 16 inputs on the ring: the matrix's one field
constexpr int kValueRow = 3;

CSiltaInputsForm& Inputs(QWidget& page) { return static_cast<CSiltaInputsForm&>(page); }
QWidget& PanelControl(QWidget& page) { return *static_cast<CSiltaPatchPanelPage&>(page).Panel().Control(); }

// What a row's gain widgets show: the list's item, its text (a gain being typed), its
// items (the PAD's half), the lever and the PAD switch.
std::string ShownGain(QWidget& page) {
    const QComboBox& combo = *Inputs(page).GainCombo(kValueRow);
    const CSiltaGainPanel& panel = Inputs(page).GainPanel();
    std::string items;
    for (int i = 0; i < combo.count(); ++i) items += combo.itemText(i).toStdString() + ",";
    return "list " + combo.currentData().toString().toStdString() + " '" + combo.currentText().toStdString() +
           "' of " + items + " lever " + std::to_string(panel.shGetGain(kValueRow)) + " PAD " +
           std::to_string(panel.bGetPAD(kValueRow));
}
std::string ShownPhantom(QWidget& page) {
    return std::to_string(Inputs(page).PhantomBox(kValueRow)->isChecked()) + " switch " +
           std::to_string(Inputs(page).GainPanel().bGetPhantom(kValueRow));
}
// The patch panel as drawn: its routes, row and column labels.
std::string ShownPanel(QWidget& page) {
    const QImage image = PanelControl(page).grab().toImage();
    return std::to_string(qHashBits(image.constBits(), size_t(image.sizeInBytes())));
}

// One editable value, the page that edits it and the widgets that show it.
struct ValueEdit {
    const char* name;
    uint8_t slot;
    bool videoEntry;
    const char16_t* tab;
    PageKind kind;
    ViewHint echo;  // the hint the echo of the write brings
    std::function<int(const CSiltaDevice& d)> channel;  // the edited channel (video channel for a route)
    std::function<void(QWidget& page)> edit;                   // the user's, through the widgets
    std::function<std::string(QWidget& page)> shown;           // what the widgets show
    std::function<QWidget*(QWidget& page)> openPopup;          // none: the widget has none
    std::function<int(const CSiltaDevice& d, int ch)> read;    // the value in the model
    std::function<void(CSiltaDevice& d, int ch, int v)> land;  // the server's value lands
};

void PrintTo(const ValueEdit& v, std::ostream* os) { *os << v.name; }

QWidget* OpenGainList(QWidget& page) {
    QComboBox& combo = *Inputs(page).GainCombo(kValueRow);
    combo.showPopup();
    // The user moves the highlight through the open list, towards the gain to pick.
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Down);
    return combo.view();
}

// The item an open list highlights; -1 for a popup that is no list.
int Highlighted(QWidget* popup) {
    const auto* list = qobject_cast<QAbstractItemView*>(popup);
    return list != nullptr ? list->currentIndex().row() : -1;
}

int InputOfRow(const CSiltaDevice& d) { return d.InputToChannel(kValueRow); }
const ValueEdit kValueEdits[] = {
    {"gain list", kAnalogSlot, false, u"Inputs", PageKind::kInputs, kHintChannelSettings, InputOfRow,
     [](QWidget& page) {
         QComboBox& combo = *Inputs(page).GainCombo(kValueRow);
         QTest::mouseClick(combo.lineEdit(), Qt::LeftButton);
         QTest::keyClick(&combo, Qt::Key_Down);  // the next gain, applied as the list's choice
     },
     ShownGain, OpenGainList, [](const CSiltaDevice& d, int ch) { return d.GetGain(ch); },
     [](CSiltaDevice& d, int ch, int v) { d.SetGain(ch, int8_t(v)); }},
    {"typed gain", kAnalogSlot, false, u"Inputs", PageKind::kInputs, kHintChannelSettings, InputOfRow,
     [](QWidget& page) {
         QComboBox& combo = *Inputs(page).GainCombo(kValueRow);
         QTest::mouseClick(combo.lineEdit(), Qt::LeftButton);
         QTest::keyClick(&combo, Qt::Key_Down);
         // Then a gain typed and not yet entered: the text is the user's too.
         combo.lineEdit()->selectAll();
         QTest::keyClicks(combo.lineEdit(), QStringLiteral("1"));
     },
     ShownGain, nullptr, [](const CSiltaDevice& d, int ch) { return d.GetGain(ch); },
     [](CSiltaDevice& d, int ch, int v) { d.SetGain(ch, int8_t(v)); }},
    {"PAD", kAnalogSlot, false, u"Inputs", PageKind::kInputs, kHintChannelSettings, InputOfRow,
     [](QWidget& page) {
         QTest::mouseClick(Inputs(page).GainCombo(kValueRow)->lineEdit(), Qt::LeftButton);
         emit Inputs(page).GainPanel().vPADChanged(kValueRow, true);
     },
     ShownGain, OpenGainList, [](const CSiltaDevice& d, int ch) { return d.GetPad(ch) * 1000 + d.GetGain(ch); },
     [](CSiltaDevice& d, int ch, int v) {
         d.SetPad(ch, uint8_t(v / 1000));
         d.SetGain(ch, int8_t(v % 1000));
     }},
    {"phantom", kAnalogSlot, false, u"Inputs", PageKind::kInputs, kHintChannelSettings, InputOfRow,
     [](QWidget& page) { QTest::mouseClick(Inputs(page).PhantomBox(kValueRow), Qt::LeftButton); }, ShownPhantom,
     nullptr, [](const CSiltaDevice& d, int ch) { return int(d.GetPhantom(ch)); },
     [](CSiltaDevice& d, int ch, int v) { d.SetPhantom(ch, uint8_t(v)); }},
    {"output source", kRebuildAudioSlot, false, u"Matrix", PageKind::kMatrix, kHintChannelSource,
     [](const CSiltaDevice& d) { return d.OutputToChannel(kValueRow); },
     [](QWidget& page) { QTest::mouseClick(&PanelControl(page), Qt::LeftButton, {}, PatchCell(kValueRow, 0, 5)); },
     ShownPanel, nullptr,
     [](const CSiltaDevice& d, int ch) {
         CSiltaChannelSource s;
         d.GetSource(ch, s);
         return s.device * 0x10000 + s.channel;
     },
     [](CSiltaDevice& d, int ch, int v) { d.SetSource(ch, {uint8_t(v / 0x10000), uint16_t(v % 0x10000)}); }},
    {"video route", kRebuildVideoSlot, true, u"Video matrix", PageKind::kVideoMatrix, kHintVideoSource,
     [](const CSiltaDevice& d) { return d.Video().FindOutput(kValueRow); },
     [](QWidget& page) { QTest::mouseClick(&PanelControl(page), Qt::LeftButton, {}, PatchCell(kValueRow, 0, 6)); },
     ShownPanel, nullptr, [](const CSiltaDevice& d, int ch) { return d.Video().GetSource(ch); },
     [](CSiltaDevice& d, int ch, int v) { (void)d.Video().SetSource(ch, v); }},
};

class ValuesThroughRebuilds : public RebuildFrame, public ::testing::WithParamInterface<ValueEdit> {
protected:
    void SetUp() override {
        RebuildFrame::SetUp();
        AddDevice(32, kAnalogSlot);
        AddDevice(3, kSourceSlot);
        {
            CSiltaNetworkLock lock(host.document.network);
            SetMappedInputs(host.document.network, kSourceSlot, 16);
            for (uint8_t slot : {kRebuildAudioSlot, kRebuildVideoSlot, kAnalogSlot, kSourceSlot})
                Device(slot).onlineFlag = 1;
        }
        host.sessionRunning = true;
        host.privileges.category = CSiltaPrivileges::kAdministrator;
        host.options.GUIEnableFlags = 0xFF;
        host.UpdateAllViews(nullptr, kHintStructureChanged, nullptr);
    }
    int Channel(const ValueEdit& v) {
        CSiltaNetworkLock lock(host.document.network);
        return v.channel(Device(v.slot));
    }
    int ModelValue(const ValueEdit& v) {
        CSiltaNetworkLock lock(host.document.network);
        return v.read(Device(v.slot), v.channel(Device(v.slot)));
    }
};

// The user's edit made through the page's widgets, then every message that reaches the
// pages while the edit is in flight, with the model holding the user's value as the
// session keeps it: the widgets show the user's value, the focus stays, an open list
// stays open; once the server's value lands, the widgets show it.
TEST_P(ValuesThroughRebuilds, TheUsersValueStaysUntilTheServersLands) {
    const ValueEdit& v = GetParam();
    QWidget* page = Show(v.slot, v.videoEntry, v.tab, v.kind);
    ASSERT_NE(page, nullptr);
    const std::string before = v.shown(*page);
    const int server = ModelValue(v);

    v.edit(*page);
    const std::string user = v.shown(*page);
    ASSERT_NE(user, before) << "the edit did not reach the widgets";
    ASSERT_NE(ModelValue(v), server) << "the edit did not reach the model";
    QWidget* popup = v.openPopup ? v.openPopup(*page) : nullptr;
    ASSERT_TRUE(popup == nullptr || popup->isVisible());
    const int highlighted = Highlighted(popup);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    const auto focusName = [] {
        const QWidget* w = QApplication::focusWidget();
        return w == nullptr ? std::string("none") : w->accessibleName().toStdString() + " " + w->metaObject()->className();
    };
    const std::string focused = focusName();

    const std::pair<const char*, std::function<void()>> messages[] = {
        {"values refresh", [&] { Refresh(); }},
        {"echo", [&] { Echo(v.slot, Channel(v), v.echo); }},
        {"replacing update", [&] { ReplaceDevices(); }},
        // The whole network after the update: the devices replaced again, then the values.
        {"41", [&] {
             ReplaceDevices();
             Refresh();
         }},
    };
    for (const auto& [name, message] : messages) {
        SCOPED_TRACE(name);
        message();
        EXPECT_EQ(v.shown(*page), user);
        EXPECT_EQ(QApplication::focusWidget(), focus) << focusName() << " took the focus from " << focused;
        EXPECT_TRUE(popup == nullptr || popup->isVisible()) << "the open list was closed";
        EXPECT_EQ(Highlighted(popup), highlighted) << "the open list was reset";
    }
    if (popup != nullptr) popup->hide();

    // The last answer: the server kept its own value, and it lands.
    {
        CSiltaNetworkLock lock(host.document.network);
        v.land(Device(v.slot), v.channel(Device(v.slot)), server);
    }
    Echo(v.slot, Channel(v), v.echo);
    EXPECT_EQ(v.shown(*page), before);
}

INSTANTIATE_TEST_SUITE_P(Values, ValuesThroughRebuilds, ::testing::ValuesIn(kValueEdits), CaseName<ValueEdit>);

}  // namespace
}  // namespace silta::test
