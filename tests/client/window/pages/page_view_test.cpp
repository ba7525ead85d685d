// The page view offscreen, with pages that log what the view asks of them: tabs per
// device and tree entry, port changes, per-device memory, the hints, the size, the layout
// and which page is on show.
#include "client/window/pages/page_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/core/document/document_tqs.h"
#include "client/window/pages/named_page.h"
#include "model/device/device.h"
#include "tests/support_gui/view_host_fake.h"

namespace silta {
namespace {

using Log = std::vector<std::string>;

// Logs every call as "page.Operation(arguments)"; shows one colour.
class CRecordingPage final : public QWidget, public ISiltaPage {
public:
    // Keeps references to the log and the document, so both have to outlive the page. The name
    // becomes the first part of the page's log entries, which lets one log serve all eight pages.
    CRecordingPage(std::string name, Log& log, CSiltaDocTqs& document, QColor colour)
        : name_(std::move(name)), log_(log), document_(document) {
        // A child widget does not paint its own palette background by default. Without this the
        // parent's colour would show through and PageAreaColour could not tell which page is on
        // show.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
    }

    // ShownDeviceSlot answers this slot instead of the one the page was built for.
    std::optional<uint8_t> fixedSlot;
    // The size at index 0. ContentWidth adds 100 and ContentHeight 50 per index step, so with
    // these defaults and index 4 a page reports 800 x 500.
    int contentWidth = 400;
    int contentHeight = 300;
    // Replaced by SetPanelSize. A page that is not sent a size index keeps 4 and goes on reporting
    // the size that follows from it.
    int sizeIndex = 4;
    // Whether another thread could take the network lock during the last build.
    bool lockFreeWhileBuilt = false;

    // The four build operations go through Built, which also notes the selected device and the
    // state of the network lock. The refresh operations below go straight to Add and leave both
    // untouched.
    void ShowDevice() override { Built("ShowDevice"); }
    void ShowSelection() override { Built("ShowSelection"); }
    void RebuildOutputs() override { Built("RebuildOutputs"); }
    void BuildMatrix() override { Built("BuildMatrix"); }
    void RefreshValues() override { Add("RefreshValues"); }
    void RefreshRightsAndLevels() override { Add("RefreshRightsAndLevels"); }
    void RefreshAnalogValues() override { Add("RefreshAnalogValues"); }
    void RefreshPadLimits(bool on) override { Add("RefreshPadLimits", on); }
    void RefreshOutputLabels() override { Add("RefreshOutputLabels"); }
    // The flags are logged as 0 and 1: a change of settings alone on channel 3 reads
    // "RefreshChannel(3,0,1)", a change of name alone "RefreshChannel(3,1,0)".
    void RefreshChannel(int ch, bool name, bool settings) override {
        Add("RefreshChannel", ch, name, settings);
    }
    void RefreshGains() override { Add("RefreshGains"); }
    void RefreshRowStates() override { Add("RefreshRowStates"); }
    void UpdateOutputChannel(int ch) override { Add("UpdateOutputChannel", ch); }
    void RefreshSources() override { Add("RefreshSources"); }
    void UpdatePanelEnable() override { Add("UpdatePanelEnable"); }
    void UpdateRowTarget(int ch) override { Add("UpdateRowTarget", ch); }
    void RefreshColumnLabels() override { Add("RefreshColumnLabels"); }
    void RefreshRowLabels() override { Add("RefreshRowLabels"); }
    void RefreshTargets() override { Add("RefreshTargets"); }
    void RefreshLabels() override { Add("RefreshLabels"); }
    void RefreshRouting() override { Add("RefreshRouting"); }
    void RefreshName(int ch) override { Add("RefreshName", ch); }
    void RefreshNames() override { Add("RefreshNames"); }
    // The index is stored as well as logged, because the content size reported afterwards depends
    // on it. The scroll tests rely on that link.
    void SetPanelSize(int index) override {
        sizeIndex = index;
        Add("SetPanelSize", index);
    }
    void ResizePanel() override { Add("ResizePanel"); }
    // Grows with the size index, as a panel does.
    int ContentWidth() const override { return contentWidth + 100 * sizeIndex; }
    int ContentHeight() const override { return contentHeight + 50 * sizeIndex; }
    // Reports success without moving the keyboard focus. A test learns of the request from the
    // log, not from the focused widget.
    bool FocusChannel(int input) override {
        Add("FocusChannel", input);
        return true;
    }
    bool FocusOutputGain(int output) override {
        Add("FocusOutputGain", output);
        return true;
    }
    // The page itself stands for its focus target, so a test can compare the view's FocusControl
    // with the page's address.
    QWidget* GetFocusTarget() override { return this; }
    void SaveFocus() override { Add("SaveFocus"); }
    void RestoreFocus(bool onlyIfFocused) override { Add("RestoreFocus", onlyIfFocused); }
    void RememberFocusRow() override { Add("RememberFocusRow"); }
    void RestoreFocusRow(bool onlyIfFocused) override { Add("RestoreFocusRow", onlyIfFocused); }
    void PushNightMode(bool on) override { Add("PushNightMode", on); }
    void PushProtection(bool on) override { Add("PushProtection", on); }
    void PushVerticalMatrix(bool on) override { Add("PushVerticalMatrix", on); }
    // Answers the device selected at the last build, or kNoSlot before the first one. A test sets
    // fixedSlot to make one page claim another device than the rest, without building it again.
    uint8_t ShownDeviceSlot() const override { return fixedSlot.value_or(builtSlot_); }

private:
    // Builds one log entry. The fold over the comma operator appends the arguments from left to
    // right, with a comma before each but the first; int() turns a bool into 0 or 1.
    // Add("RefreshChannel", 3, false, true) on the inputs page gives
    // "inputs.RefreshChannel(3,0,1)", and no arguments give "()".
    template <class... Args>
    void Add(const char* op, Args... args) {
        std::string entry = name_ + "." + op + "(";
        bool first = true;
        ((entry += (first ? "" : ",") + std::to_string(int(args)), first = false), ...);
        log_.push_back(entry + ")");
    }
    // Notes for which device and under which lock state the page was built, then logs the call.
    // Both notes are overwritten by the next build, so they describe the latest one.
    void Built(const char* op) {
        builtSlot_ = document_.selectedDevice;
        bool free = false;
        // The attempt has to come from another thread: the network lock can be taken again by the
        // thread that holds it, as AddDevice does through SetStreams, so a try from this thread
        // would not reveal a lock held by the caller. The join comes before `free` is read, so the
        // two threads do not race on it.
        std::thread([&] {
            if (document_.network.Mutex().try_lock()) {
                free = true;
                document_.network.Mutex().unlock();
            }
        }).join();
        lockFreeWhileBuilt = free;
        Add(op);
    }

    std::string name_;
    Log& log_;
    CSiltaDocTqs& document_;
    uint8_t builtSlot_ = kNoSlot;
};

// Writes into the same log as the pages, so a test can check the order of floater and page calls
// against each other, not just that both happened.
class CRecordingFloaters final : public ISiltaFloaters {
public:
    explicit CRecordingFloaters(Log& log) : log_(log) {}
    void RefreshFloaters() override { log_.push_back("floaters.RefreshFloaters()"); }
    void UpdateFloaterLevels() override { log_.push_back("floaters.UpdateFloaterLevels()"); }
    void RefreshFloaterSettings() override { log_.push_back("floaters.RefreshFloaterSettings()"); }
    void ApplyPadFunctionLimits(bool on) override {
        log_.push_back("floaters.ApplyPadFunctionLimits(" + std::to_string(int(on)) + ")");
    }
    void RefreshFloaterNames() override { log_.push_back("floaters.RefreshFloaterNames()"); }

private:
    Log& log_;
};

// Indexed by the value of PageKind, as is kColours below, so both have to follow the order of the
// enumeration. The names are the prefixes the tests search the log for.
constexpr std::array<const char*, kPageKindCount> kNames = {"status", "inputs", "outputs", "matrix",
                                                            "video", "videoInputs", "videoOutputs", "videoMatrix"};
// All eight colours differ, so a single pixel of the page area is enough to identify the page on
// show.
const std::array<QColor, kPageKindCount> kColours = {
    QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200), QColor(200, 200, 0),
    QColor(0, 200, 200), QColor(200, 0, 200), QColor(90, 90, 90), QColor(250, 140, 0)};

// Puts a view on a fake host and replaces its pages and floaters with recorders. A test prepares
// devices and options in the host, calls InitialUpdate, then drives the view through Select,
// ClickTab or OnUpdate and reads the log.
class PageViewTest : public ::testing::Test {
protected:
    // InitialUpdate is left to the tests, since some have to set options or add devices before it
    // runs.
    void SetUp() override {
        view = std::make_unique<CSiltaView>(host);
        // The loop runs over every PageKind value, so no original page remains and each entry of
        // `pages` is filled before a test uses Page().
        for (int k = 0; k < kPageKindCount; ++k)
            pages[size_t(k)] = view->SetPage(PageKind(k), new CRecordingPage(kNames[size_t(k)], log, host.document,
                                                                              kColours[size_t(k)]));
        view->SetFloaters(&floaters);
        // The scroll tests depend on this size: whether a page fits is measured against 700 x 500,
        // less the tabs and margins.
        view->resize(700, 500);
        // The view has to be shown, because isVisible() is false for any child of a hidden window
        // and the tab bar checks would fail.
        view->show();
    }

    CRecordingPage& Page(PageKind k) { return *pages[size_t(k)]; }

    // A device in `slot`, its MADI and MADI CAT streams all on.
    void AddDevice(DeviceTypeCode type, uint8_t slot, bool streams = true) {
        // SetStreams takes the lock a second time while it is held here, so the lock has to nest
        // on one thread. A failed assertion leaves just this helper; the calling test runs on.
        CSiltaNetwork& n = host.document.network;
        CSiltaNetworkLock lock(n);
        ASSERT_TRUE(n.SetDevice(type, slot));
        SetStreams(slot, streams);
    }
    // Changes a copy of the device's settings and applies it as a whole. The slot has to hold a
    // device, as the pointer is used unchecked. The view is not told: a test sends a hint or
    // selects the device again to make the tabs follow.
    void SetStreams(uint8_t slot, bool on) {
        CSiltaNetwork& n = host.document.network;
        CSiltaNetworkLock lock(n);
        CSiltaDevice* d = n.GetDevice(slot);
        CSiltaLocalSettings s = d->Settings();
        for (auto& e : s.madiStreams.entries) e = on ? CSiltaStreamEntry{1, 64} : CSiltaStreamEntry{};
        for (auto& e : s.madiCatStreams.entries) e = on ? CSiltaStreamEntry{1, 64} : CSiltaStreamEntry{};
        d->ApplyLocalSettings(s);
    }

    // The tree's selection of a device, then of one of its entries, then hint 3.
    void Select(uint8_t slot, const std::function<void(CSiltaDocTqs&)>& entry = {}) {
        // The order matters: the device first, then the entry within it, and the hint last, so
        // that the view reads a finished selection. Without `entry` the device itself stays
        // selected.
        host.document.SelectDevice(slot);
        if (entry) entry(host.document);
        view->OnUpdate(nullptr, kHintTreeSelection, nullptr);
    }

    // Sends a real mouse click to the middle of the tab, so the tab bar's own handling runs as it
    // does for a user. The text has to match in full: "Inputs" does not find "Inputs MADI 1".
    void ClickTab(const std::u16string& text) {
        QTabBar& bar = view->TabBar();
        for (int i = 0; i < bar.count(); ++i) {
            if (bar.tabText(i).toStdU16String() != text) continue;
            QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(i).center());
            return;
        }
        // Reached when no tab matched. The failure is recorded but does not stop the test, so
        // later checks still run on the tab that was current before.
        ADD_FAILURE() << "no tab " << QString::fromStdU16String(text).toStdString();
    }

    // Gives an empty text when no tab is current or the index lies past the texts, so a comparison
    // fails with a readable message and nothing is read out of range.
    std::u16string CurrentTabText() const {
        const int tab = view->CurrentTab();
        const auto texts = view->TabTexts();
        return tab >= 0 && size_t(tab) < texts.size() ? texts[size_t(tab)] : u"";
    }

    // Log entries that start with `prefix`.
    std::vector<std::string> Calls(const std::string& prefix) const {
        // The match is at the start of an entry, so "matrix." does not pick up "videoMatrix."
        // entries. A prefix may still cover several operations: "inputs.RestoreFocus" also finds
        // "inputs.RestoreFocusRow".
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    // The colour at the middle of the page area, on screen.
    QColor PageAreaColour() {
        // Renders the view with its children into an image and reads the pixel at the centre of
        // the page area, mapped to the view's coordinates. Image and widget coordinates agree at a
        // device pixel ratio of 1.
        QWidget& area = view->PageArea();
        const QPoint at = area.mapTo(view.get(), area.rect().center());
        return view->grab().toImage().pixelColor(at);
    }

    // The order of the members matters. The view refers to the host and the floaters, and the
    // pages to the log and the host's document; members are destroyed in reverse, so the view goes
    // before what it uses.
    test::CSiltaRecordingViewHost host;
    Log log;
    CRecordingFloaters floaters{log};
    std::unique_ptr<CSiltaView> view;
    // Plain pointers for reaching the recorders. The fixture does not delete the pages.
    std::array<CRecordingPage*, kPageKindCount> pages{};
};

// Covers the three ways to have no pages: nothing selected, a device whose type has none, and a
// selected slot that is empty. A device with pages in between shows that the tab bar comes back.
TEST_F(PageViewTest, NoDeviceHidesTheTabBarAndADeviceShowsItsPages) {
    view->InitialUpdate();
    EXPECT_EQ(view->PageSet(), kNoPageSet);
    EXPECT_FALSE(view->TabBar().isVisible());
    EXPECT_EQ(view->Scroller().widget()->size(), QSize(0, 0));
    EXPECT_TRUE(view->TabTexts().empty());

    AddDevice(0, 3);
    Select(3);
    EXPECT_TRUE(view->TabBar().isVisible());
    EXPECT_EQ(view->TabTexts(), (std::vector<std::u16string>{u"Inputs", u"Outputs", u"Matrix"}));
    EXPECT_EQ(view->ShownPage(), PageKind::kInputs);
    EXPECT_EQ(PageAreaColour(), kColours[size_t(PageKind::kInputs)]);
    ClickTab(u"Matrix");
    EXPECT_EQ(view->ShownPage(), PageKind::kMatrix);
    EXPECT_EQ(PageAreaColour(), kColours[size_t(PageKind::kMatrix)]);

    // A type without pages, and a selection whose device is gone.
    AddDevice(8, 4);
    // Device type 8 has no pages, so the tab bar hides although the selected device exists.
    Select(4);
    EXPECT_FALSE(view->TabBar().isVisible());
    // Written directly, past SelectDevice, to leave the selection on a slot that holds no device.
    // The hint then makes the view look at the network again.
    host.document.selectedDevice = 9;
    view->OnUpdate(nullptr, kHintStructureChanged, nullptr);
    EXPECT_EQ(view->PageSet(), kNoPageSet);
}

TEST_F(PageViewTest, InitialUpdatePushesOptionsAndSize) {
    // Set before InitialUpdate, which has to hand them on without any hint. Of the flags, 0x10
    // arrives as protection on; 0x20, used further down, arrives as the PAD limits.
    host.options.NightMode = 1;
    host.options.VerticalMatrix = 1;
    host.options.GUIEnableFlags = 0x10;
    host.sizeIndex = 6;
    view->InitialUpdate();
    EXPECT_EQ(Calls("inputs.Push"), std::vector<std::string>{"inputs.PushNightMode(1)"});
    // The full list fixes the order as well: protection, night mode, then vertical matrix. The
    // inputs page gets night mode alone, and the status page none of the three.
    EXPECT_EQ(Calls("videoMatrix.Push"),
              (std::vector<std::string>{"videoMatrix.PushProtection(1)", "videoMatrix.PushNightMode(1)",
                                        "videoMatrix.PushVerticalMatrix(1)"}));
    EXPECT_TRUE(Calls("status.Push").empty());
    for (PageKind k : {PageKind::kInputs, PageKind::kOutputs, PageKind::kMatrix, PageKind::kVideoMatrix})
        EXPECT_EQ(Page(k).sizeIndex, 6);

    // Hint 2 pushes the options again, after the floaters' and the inputs page's PAD limits.
    log.clear();
    // Replaces the flags instead of adding to them, so protection goes off while the PAD limits go
    // on. That is why PushProtection(0) is expected below together with RefreshPadLimits(1).
    host.options.GUIEnableFlags = 0x20;
    view->OnUpdate(nullptr, kHintOptionsChanged, nullptr);
    ASSERT_GE(log.size(), 3u);
    // The limits have to be the first two entries, floaters before the inputs page. Checking by
    // position would catch a refresh that slipped in ahead of them.
    EXPECT_EQ(log[0], "floaters.ApplyPadFunctionLimits(1)");
    EXPECT_EQ(log[1], "inputs.RefreshPadLimits(1)");
    EXPECT_EQ(Calls("matrix.PushProtection"), std::vector<std::string>{"matrix.PushProtection(0)"});
    EXPECT_EQ(log.back(), "floaters.UpdateFloaterLevels()");  // the pages refreshed last
}

// The device itself gives one tab per page and port, while a port entry below it gives plain tabs,
// since the port is then fixed by the tree.
TEST_F(PageViewTest, MadiDeviceShowsSixTabsAndItsMadi2EntryThePortPages) {
    AddDevice(9, 2);
    view->InitialUpdate();
    Select(2);
    EXPECT_EQ(view->PageSet(), 2);
    EXPECT_EQ(view->TabTexts(), (std::vector<std::u16string>{u"Inputs MADI 1", u"Inputs MADI 2", u"Outputs MADI 1",
                                                              u"Outputs MADI 2", u"Matrix MADI 1", u"Matrix MADI 2"}));
    EXPECT_EQ(host.document.viewMadiPort, 0);

    // Another port: the pages are rebuilt for it; the same port on another page is not.
    log.clear();
    // Port index 1 is the second port, "MADI 2". The pages show one port at a time, so the inputs
    // page is built once for the new port, and its focus is saved once.
    ClickTab(u"Inputs MADI 2");
    EXPECT_EQ(host.document.viewMadiPort, 1);
    EXPECT_EQ(Calls("inputs.ShowSelection").size(), 1u);
    EXPECT_EQ(Calls("inputs.SaveFocus").size(), 1u);
    log.clear();
    // The port stays 1 and just the page changes, so the matrix page, already built for this port,
    // is brought up without another BuildMatrix.
    ClickTab(u"Matrix MADI 2");
    EXPECT_TRUE(Calls("matrix.BuildMatrix").empty());
    EXPECT_EQ(view->ShownPage(), PageKind::kMatrix);

    // With a port entry selected the port is held in madiPort, and viewMadiPort goes to -1, as the
    // tabs no longer choose one. The assertion may stand in the lambda because the lambda returns
    // void.
    Select(2, [](CSiltaDocTqs& d) { ASSERT_TRUE(d.SelectMadiPort(1)); });
    EXPECT_EQ(view->PageSet(), 0);
    EXPECT_EQ(view->TabTexts(), (std::vector<std::u16string>{u"Inputs", u"Outputs", u"Matrix"}));
    EXPECT_EQ(host.document.madiPort, 1);
    EXPECT_EQ(host.document.viewMadiPort, -1);
}

// Follows two devices in turn: leaving a device saves its tab and scroll position, returning
// restores them. The later steps change the content or the tabs while the device is away, so the
// saved values no longer fit.
TEST_F(PageViewTest, EachDeviceReopensOnItsTabAndScrollPosition) {
    // Makes every page larger than the 700 x 500 view even at size index 0, so the scroll
    // positions 300 and 200 used below can be reached.
    for (CRecordingPage* p : pages) {
        p->contentWidth = 1500;
        p->contentHeight = 1200;
    }
    AddDevice(0, 0);
    AddDevice(113, 1);
    view->InitialUpdate();
    Select(1);
    EXPECT_EQ(view->PageSet(), 7);
    ClickTab(u"Outputs MADI CAT 2");
    EXPECT_EQ(host.document.viewMadiCatPort, 1);
    view->Scroller().horizontalScrollBar()->setValue(300);
    view->Scroller().verticalScrollBar()->setValue(200);

    // This device has no scroll position of its own yet, so it starts at 0 and does not inherit
    // the 300 of the device just left.
    Select(0);
    EXPECT_EQ(view->TabTexts().size(), 3u);
    EXPECT_EQ(view->Scroller().horizontalScrollBar()->value(), 0);

    // The tab, the page behind it, the port and both scroll values have to come back together. A
    // tab restored without its port would show the wrong channels under the right title.
    Select(1);
    EXPECT_EQ(CurrentTabText(), u"Outputs MADI CAT 2");
    EXPECT_EQ(view->PageCode(), 15);
    EXPECT_EQ(view->ShownPage(), PageKind::kOutputs);
    EXPECT_EQ(host.document.viewMadiCatPort, 1);
    EXPECT_EQ(view->Scroller().horizontalScrollBar()->value(), 300);
    EXPECT_EQ(view->Scroller().verticalScrollBar()->value(), 200);

    // Saved for larger pages: limited to what the content allows now.
    view->Scroller().horizontalScrollBar()->setValue(1000);
    // The position 1000 is saved on leaving, while the content is still wide. The pages shrink
    // while the other device is shown, so the saved value is too large on return.
    Select(0);
    for (CRecordingPage* p : pages) p->contentWidth = 500;
    Select(1);
    // The furthest a scroll bar can go is the content width less the viewport width. The check
    // that it is above 0 matters: with content that fits, the comparison below would hold for a
    // view that restored nothing.
    const int limit = view->Scroller().widget()->width() - view->Scroller().viewport()->width();
    EXPECT_GT(limit, 0);
    EXPECT_EQ(view->Scroller().horizontalScrollBar()->value(), limit);

    // The device's pages changed meanwhile: the first tab.
    Select(0);
    // Turning the streams off while the other device is shown changes this device's set of tabs.
    // The tab remembered for the old set is dropped, and the device opens on its first tab,
    // Status.
    SetStreams(1, false);
    Select(1);
    EXPECT_EQ(view->CurrentTab(), 0);
    EXPECT_EQ(CurrentTabText(), u"Status");
    EXPECT_EQ(view->ShownPage(), PageKind::kStatus);
}

// Starts on the first tab of the video set, so one step back has to wrap to the last tab and one
// step forward has to wrap to the first again. Each hint activates the view once, hence two
// entries at the end.
TEST_F(PageViewTest, NextAndPreviousPageActivateTheView) {
    AddDevice(113, 1);
    view->InitialUpdate();
    Select(1, [](CSiltaDocTqs& d) { ASSERT_TRUE(d.SelectVideoMatrix(1)); });
    EXPECT_EQ(view->PageSet(), 5);
    view->OnUpdate(nullptr, kHintPreviousPage, nullptr);
    EXPECT_EQ(CurrentTabText(), u"Video matrix");
    EXPECT_EQ(view->ShownPage(), PageKind::kVideoMatrix);
    view->OnUpdate(nullptr, kHintNextPage, nullptr);
    EXPECT_EQ(CurrentTabText(), u"Video inputs");
    EXPECT_EQ(host.activated, (std::vector<ISiltaView*>{view.get(), view.get()}));
}

TEST_F(PageViewTest, GoToChannelShowsAndFocusesTheChannel) {
    AddDevice(113, 1);
    view->InitialUpdate();
    Select(1);
    int output = -1;
    {
        // The lock is held just for the conversion. The block ends before OnUpdate, so the view is
        // not called with the network locked.
        CSiltaNetworkLock lock(host.document.network);
        output = host.document.network.GetDevice(1)->GroupOutputToOutput(5, 1);
    }
    // A negative result would mean the device has no such output, and the rest of the test would
    // then aim at nothing.
    ASSERT_GE(output, 0);
    log.clear();
    // The third value decides the side: 0 leads to the outputs page, 1 to the inputs page. The
    // output belongs to the second MADI CAT port, so the view has to switch port as well as page
    // before it can focus the channel.
    const CSiltaSwitchToIOInfo target(1, output, 0);
    view->OnUpdate(nullptr, kHintGoToChannel, &target);
    EXPECT_EQ(CurrentTabText(), u"Outputs MADI CAT 2");
    EXPECT_EQ(view->ShownPage(), PageKind::kOutputs);
    EXPECT_EQ(Calls("outputs.FocusOutputGain"), std::vector<std::string>{"outputs.FocusOutputGain(" +
                                                                          std::to_string(output) + ")"});
    EXPECT_EQ(host.activated, std::vector<ISiltaView*>{view.get()});
    EXPECT_EQ(host.document.viewMadiCatPort, 1);

    // A channel of a device the view does not show.
    log.clear();
    // Slot 4 is not the device on show, so the inputs page gets no request to focus.
    const CSiltaSwitchToIOInfo elsewhere(4, 0, 1);
    view->OnUpdate(nullptr, kHintGoToChannel, &elsewhere);
    EXPECT_TRUE(Calls("inputs.FocusChannel").empty());
}

// Follows a changed route through the three audio pages. The page on show is refreshed at once; a
// hidden one gets a mark in Pending, which is used up when its tab is next shown.
TEST_F(PageViewTest, RoutingChangeRefreshesTheVisiblePageAndMarksTheOther) {
    AddDevice(0, 0);
    view->InitialUpdate();
    Select(0);
    ASSERT_EQ(view->ShownPage(), PageKind::kInputs);
    log.clear();
    // Channel 7 of slot 5, not the device on show. The labels may still name that channel, so they
    // refresh, but the log holds no matrix row, since the matrix page shows slot 0.
    const CSiltaChannelSettingsUpdateInfo other(5, 7);
    view->OnUpdate(nullptr, kHintChannelSource, &other);
    EXPECT_EQ(log, std::vector<std::string>{"inputs.RefreshOutputLabels()"});
    EXPECT_TRUE(view->Pending().IsSet(PendingRefresh::kOutputsSources));
    EXPECT_FALSE(view->Pending().IsSet(PendingRefresh::kInputsOutputLabels));

    log.clear();
    // Showing the page runs the waiting refresh and clears its mark. Going to Inputs and back
    // afterwards leaves the count at one, so the refresh is not repeated.
    ClickTab(u"Outputs");
    EXPECT_EQ(Calls("outputs.RefreshSources").size(), 1u);
    EXPECT_FALSE(view->Pending().IsSet(PendingRefresh::kOutputsSources));
    ClickTab(u"Inputs");
    ClickTab(u"Outputs");
    EXPECT_EQ(Calls("outputs.RefreshSources").size(), 1u);

    // The matrix page's own device: its row too; on the matrix page both labels wait.
    ClickTab(u"Matrix");
    log.clear();
    // Slot 0 is the matrix page's own device, so its row 7 is updated. Neither labelled page is on
    // show, so both marks are set.
    const CSiltaChannelSettingsUpdateInfo own(0, 7);
    view->OnUpdate(nullptr, kHintChannelSource, &own);
    EXPECT_EQ(log, std::vector<std::string>{"matrix.UpdateRowTarget(7)"});
    EXPECT_TRUE(view->Pending().IsSet(PendingRefresh::kOutputsSources));
    EXPECT_TRUE(view->Pending().IsSet(PendingRefresh::kInputsOutputLabels));
    ClickTab(u"Inputs");
    EXPECT_EQ(Calls("inputs.RefreshOutputLabels").size(), 1u);
    EXPECT_FALSE(view->Pending().IsSet(PendingRefresh::kInputsOutputLabels));

    // A rebuild forgets what was pending.
    view->OnUpdate(nullptr, kHintPageContents, nullptr);
    EXPECT_FALSE(view->Pending().Any());
}

// The same rule for video routes, except that here the matrix row is updated at once although the
// matrix page is hidden.
TEST_F(PageViewTest, VideoRoutingChangeRefreshesTheVisibleVideoPage) {
    AddDevice(113, 1);
    view->InitialUpdate();
    Select(1, [](CSiltaDocTqs& d) { ASSERT_TRUE(d.SelectVideoMatrix(1)); });
    ASSERT_EQ(view->ShownPage(), PageKind::kVideoInputs);
    log.clear();
    // Slot 1 is the device on show and 2 the channel whose source changed, which is the row number
    // expected in the log.
    const CSiltaChannelSettingsUpdateInfo source(1, 2);
    view->OnUpdate(nullptr, kHintVideoSource, &source);
    EXPECT_EQ(log, (std::vector<std::string>{"videoMatrix.UpdateRowTarget(2)", "videoInputs.RefreshLabels()"}));
    EXPECT_TRUE(view->Pending().IsSet(PendingRefresh::kVideoOutputsRouting));
    log.clear();
    ClickTab(u"Video outputs");
    // The whole log is compared, so showing the tab may run the waiting refresh and nothing else,
    // a rebuild included.
    EXPECT_EQ(log, std::vector<std::string>{"videoOutputs.RefreshRouting()"});
    // An audio routing change in the video set marks nothing.
    view->OnUpdate(nullptr, kHintChannelSource, &source);
    EXPECT_FALSE(view->Pending().Any());
}

// A video route changed while a page of another kind is on show: both video pages that
// show routes refresh when next shown, from every tab of the set that is not one of them.
TEST_F(PageViewTest, VideoRoutingChangeOnAnyOtherPageMarksBothVideoPages) {
    AddDevice(110, 1);
    view->InitialUpdate();
    Select(1);
    const std::vector<std::u16string> tabs = view->TabTexts();
    ASSERT_EQ(tabs.front(), u"Status");
    const CSiltaChannelSettingsUpdateInfo route(1, 2);
    // Each round ends with both marks cleared by showing the two video pages, so the next tab
    // starts without marks left from this one.
    for (const std::u16string& tab : tabs) {
        if (tab == u"Video inputs" || tab == u"Video outputs") continue;
        SCOPED_TRACE(QString::fromStdU16String(tab).toStdString());
        ClickTab(tab);
        ASSERT_EQ(CurrentTabText(), tab);
        view->OnUpdate(nullptr, kHintVideoSource, &route);
        EXPECT_TRUE(view->Pending().IsSet(PendingRefresh::kVideoInputsLabels));
        EXPECT_TRUE(view->Pending().IsSet(PendingRefresh::kVideoOutputsRouting));
        // Cleared after the hint, so the refreshes counted below are those caused by showing the
        // pages. With exactly one expected per page, a missing refresh and a doubled one both
        // fail.
        log.clear();
        ClickTab(u"Video inputs");
        ClickTab(u"Video outputs");
        EXPECT_EQ(Calls("videoInputs.RefreshLabels"), std::vector<std::string>{"videoInputs.RefreshLabels()"});
        EXPECT_EQ(Calls("videoOutputs.RefreshRouting"), std::vector<std::string>{"videoOutputs.RefreshRouting()"});
        EXPECT_FALSE(view->Pending().IsSet(PendingRefresh::kVideoInputsLabels));
        EXPECT_FALSE(view->Pending().IsSet(PendingRefresh::kVideoOutputsRouting));
    }
}

TEST_F(PageViewTest, RebuildHintsKeepTheFocusOfTheShownPage) {
    AddDevice(0, 0);
    view->InitialUpdate();
    Select(0);
    // The recording page names itself as its focus target, so this shows that the view asks the
    // page on show.
    EXPECT_EQ(view->FocusControl(), &Page(PageKind::kInputs));
    log.clear();
    view->OnUpdate(nullptr, kHintStructureChanged, nullptr);
    // The argument 1 is onlyIfFocused: a rebuild may put the focus back but not take it from
    // elsewhere. The last entry is read because a rebuild may log more than one call with this
    // prefix.
    EXPECT_EQ(Calls("inputs.RestoreFocus").back(), "inputs.RestoreFocus(1)");
    ClickTab(u"Outputs");
    log.clear();
    view->OnUpdate(nullptr, kHintStructureChanged, nullptr);
    EXPECT_EQ(view->ShownPage(), PageKind::kOutputs);
    // The outputs page restores a focused row where the inputs page restores a control, and it
    // does so once.
    EXPECT_EQ(Calls("outputs.RestoreFocusRow"), std::vector<std::string>{"outputs.RestoreFocusRow(1)"});
}

// A macro may do all a configuration does: after it the view follows as after a change of
// the network's structure, the floaters included.
TEST_F(PageViewTest, EverythingHintRefreshesInOrder) {
    AddDevice(0, 0);
    view->InitialUpdate();
    Select(0);
    log.clear();
    view->OnUpdate(nullptr, kHintStructureChanged, nullptr);
    // The log of the structure hint serves as the expected value. Both hints start from the same
    // device and page, so any difference between the logs comes from the hints.
    const std::vector<std::string> structure = log;
    log.clear();
    view->OnUpdate(nullptr, kHintEverything, nullptr);
    EXPECT_EQ(log, structure);
    // Equal logs could still both lack a call or both hold it twice, so the important ones are
    // counted as well.
    for (const char* call : {"inputs.ShowSelection()", "matrix.BuildMatrix()", "videoMatrix.BuildMatrix()",
                             "floaters.RefreshFloaters()", "floaters.UpdateFloaterLevels()"})
        EXPECT_EQ(std::count(log.begin(), log.end(), call), 1) << call;
    EXPECT_EQ(view->LastPortPageCode(), kNoPageCode);
}

// Online and offline, a change refreshes the floaters once, as the views it marks say: a
// structure change and a macro configure them (closing those whose channel went) and read
// their levels, multiple channels and reset re-read their settings, a name change their
// names; the page rebuild the change asks for adds no second refresh.
TEST_F(PageViewTest, AChangeRefreshesTheFloatersOnceAsItsMarksSay) {
    AddDevice(0, 0);
    view->InitialUpdate();
    Select(0);
    // The same channel goes with all four hints. Slot 0 holds a device, so the name hint has
    // something to name.
    const CSiltaChannelSettingsUpdateInfo channel(0, 3);
    for (const bool online : {false, true}) {
        host.sessionRunning = online;
        for (uint32_t hint : {kHintStructureChanged, kHintEverything, kHintPageContents, kHintChannelName}) {
            SCOPED_TRACE(std::string(online ? "online" : "offline") + " hint " + std::to_string(hint));
            const CSiltaViewMarks marks = ViewMarksOf(hint);
            std::vector<std::string> expected;
            // The marks are tried from the widest to the narrowest: a full refresh of the floaters
            // covers their settings and names, so just the first mark that is set counts.
            if (marks.Has(ViewMark::kFloaters))
                expected = {"floaters.RefreshFloaters()", "floaters.UpdateFloaterLevels()"};
            else if (marks.Has(ViewMark::kFloaterSettings))
                expected = {"floaters.RefreshFloaterSettings()"};
            else if (marks.Has(ViewMark::kFloaterNames))
                expected = {"floaters.RefreshFloaterNames()"};
            // Without this, a hint that marks no floater view would expect an empty list, and the
            // comparison below would pass without testing anything.
            ASSERT_FALSE(expected.empty());
            log.clear();
            view->OnUpdate(nullptr, hint, &channel);
            EXPECT_EQ(Calls("floaters"), expected);
        }
    }
    // Puts the host back offline before the fixture destroys the view.
    host.sessionRunning = false;
}

TEST_F(PageViewTest, ChannelHintsReachThePagesOfTheirDevice) {
    AddDevice(0, 0);
    view->InitialUpdate();
    Select(0);
    // The outputs and video inputs pages now claim slot 6 while the inputs page stays on slot 0. A
    // hint can thus be seen to reach one page and pass by the others.
    Page(PageKind::kOutputs).fixedSlot = 6;
    Page(PageKind::kVideoInputs).fixedSlot = 6;
    log.clear();
    const CSiltaChannelSettingsUpdateInfo inputsDevice(0, 3);
    const CSiltaChannelSettingsUpdateInfo outputsDevice(6, 4);
    view->OnUpdate(nullptr, kHintChannelSettings, &inputsDevice);
    view->OnUpdate(nullptr, kHintChannelName, &outputsDevice);
    view->OnUpdate(nullptr, kHintChannelName, &inputsDevice);
    // A channel hint without a channel adds nothing to the log.
    view->OnUpdate(nullptr, kHintChannelSettings, nullptr);
    view->OnUpdate(nullptr, kHintVideoName, &outputsDevice);
    // In order: new settings for slot 0, a name for slot 6, a name for slot 0, nothing for the
    // null hint, and the video name. The name for slot 6 brings no floater refresh, as no device
    // is in that slot.
    EXPECT_EQ(log, (std::vector<std::string>{"inputs.RefreshChannel(3,0,1)", "outputs.UpdateOutputChannel(4)",
                                             "inputs.RefreshChannel(3,1,0)", "floaters.RefreshFloaterNames()",
                                             "videoInputs.RefreshName(4)"}));
}

// A name shows in the labels of every device's pages: routes cross devices. The page on
// show refreshes the labels that show it at once, the others wait for their showing;
// the floaters follow at once. Another device's output names no matrix row here.
TEST_F(PageViewTest, ANameHintReachesTheLabelsOfEveryPage) {
    // Both devices have the same type, so the channel numbers read from slot 0 below are valid for
    // slot 6 too.
    AddDevice(0, 0);
    AddDevice(0, 6);
    view->InitialUpdate();
    int input = -1;
    int output = -1;
    {
        CSiltaNetworkLock lock(host.document.network);
        input = host.document.network.GetDevice(0)->InputToChannel(0);
        output = host.document.network.GetDevice(0)->OutputToChannel(0);
    }
    using P = PendingRefresh;
    // One change of name: the tab on show, the device and side of the channel, the refreshes
    // expected at once, and the full set of marks expected afterwards. The per-channel calls and
    // the floater call are left out of `now`.
    struct Case {
        const char16_t* tab;
        uint8_t slot;
        bool input;
        std::vector<std::string> now;
        std::set<PendingRefresh> pending;
    };
    // An input name appears in the sources of the outputs page and the matrix columns, an output
    // name in the labels of the inputs page and, for slot 0 alone, the matrix rows. Whichever of
    // these is on show moves from `pending` to `now`: an input renamed on Outputs refreshes the
    // sources and leaves the columns waiting.
    const Case cases[] = {
        {u"Inputs", 0, true, {}, {P::kOutputsSources, P::kMatrixColumnLabels}},
        {u"Inputs", 6, true, {}, {P::kOutputsSources, P::kMatrixColumnLabels}},
        {u"Inputs", 0, false, {"inputs.RefreshOutputLabels()"}, {P::kMatrixRowLabels}},
        {u"Inputs", 6, false, {"inputs.RefreshOutputLabels()"}, {}},
        {u"Outputs", 0, true, {"outputs.RefreshSources()"}, {P::kMatrixColumnLabels}},
        {u"Outputs", 6, true, {"outputs.RefreshSources()"}, {P::kMatrixColumnLabels}},
        {u"Outputs", 6, false, {}, {P::kInputsOutputLabels}},
        {u"Matrix", 6, true, {"matrix.RefreshColumnLabels()"}, {P::kOutputsSources}},
        {u"Matrix", 0, false, {"matrix.RefreshRowLabels()"}, {P::kInputsOutputLabels}},
        {u"Matrix", 6, false, {}, {P::kInputsOutputLabels}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.tab).toStdString() + " " + std::to_string(c.slot) +
                     (c.input ? " input" : " output"));
        // Selecting the device builds the pages again and drops the marks of the previous case.
        // The tab is clicked before the log is cleared, so nothing from the setup is counted.
        Select(0);
        ClickTab(c.tab);
        log.clear();
        const CSiltaChannelSettingsUpdateInfo info(c.slot, c.input ? input : output);
        view->OnUpdate(nullptr, kHintChannelName, &info);
        std::vector<std::string> refreshes;
        // Leaves out the calls that update the renamed channel's own control. They depend on the
        // device a page shows and are covered by the test of channel hints above.
        for (const std::string& e : log)
            if (e.find("RefreshChannel") == std::string::npos && e.find("UpdateOutputChannel") == std::string::npos)
                refreshes.push_back(e);
        std::vector<std::string> now = c.now;
        // Placed in front because the floaters are refreshed before the page's labels, and the
        // comparison includes the order.
        now.insert(now.begin(), "floaters.RefreshFloaterNames()");
        EXPECT_EQ(refreshes, now);
        std::set<PendingRefresh> pending;
        // Collects every mark that is set, not just the expected ones, so a mark too many fails
        // the comparison as well.
        for (int r = 0; r < kPendingRefreshCount; ++r)
            if (view->Pending().IsSet(PendingRefresh(r))) pending.insert(PendingRefresh(r));
        EXPECT_EQ(pending, c.pending);
    }
    // A channel the device lacks names nothing.
    Select(0);
    log.clear();
    // The number is beyond the channels of the device, so the hint has to end without touching the
    // floaters or leaving a mark.
    const CSiltaChannelSettingsUpdateInfo none(0, 5000);
    view->OnUpdate(nullptr, kHintChannelName, &none);
    EXPECT_TRUE(Calls("floaters").empty());
    EXPECT_FALSE(view->Pending().Any());
}

TEST_F(PageViewTest, AutocalibratedGainsOnlyForTheShownDevice) {
    AddDevice(0, 2);
    view->InitialUpdate();
    Select(2);
    log.clear();
    CSiltaAutocalibrateInfo info;
    // The flags are indexed by device slot. Slot 3 is not the device on show, so the view does
    // nothing until slot 2 is flagged as well.
    info.flags[3] = true;
    view->OnUpdate(nullptr, kHintAutocalibratedGains, &info);
    EXPECT_TRUE(log.empty());
    info.flags[2] = true;
    view->OnUpdate(nullptr, kHintAutocalibratedGains, &info);
    EXPECT_EQ(log, std::vector<std::string>{"inputs.RefreshGains()"});
}

TEST_F(PageViewTest, SizeIndexReachesThePanelsAndTheScrollArea) {
    AddDevice(0, 0);
    view->InitialUpdate();
    Select(0);
    // Taken before the size changes, to show at the end that the tabs do not grow with the panels.
    const int tabHeight = view->TabBar().height();
    // Index 0: the pages fit; the page area fills the viewport below the tabs less the
    // margins.
    host.sizeIndex = 0;
    view->OnUpdate(nullptr, kHintGraphicsSize, nullptr);
    // Scroll bars that appear or vanish change the viewport's size, and the comparisons below need
    // its final size.
    QCoreApplication::processEvents();  // the scroll bars settle
    EXPECT_EQ(Calls("matrix.SetPanelSize").back(), "matrix.SetPanelSize(0)");
    EXPECT_EQ(view->PageArea().size(), view->Scroller().viewport()->size() - QSize(4, 2));
    EXPECT_EQ(view->Scroller().widget()->size(), view->Scroller().viewport()->size());

    host.sizeIndex = 12;
    view->OnUpdate(nullptr, kHintGraphicsSize, nullptr);
    for (PageKind k : {PageKind::kInputs, PageKind::kOutputs, PageKind::kMatrix, PageKind::kVideoMatrix})
        EXPECT_EQ(Page(k).sizeIndex, 12);
    const int border = 2 * CSiltaView::kFrameBorder;
    // At index 12 a page is 400 + 12 * 100 = 1600 wide and 300 + 12 * 50 = 900 high. The page area
    // adds the frame border on both sides, and the scrolled widget adds the margins of 4 and 2.
    EXPECT_EQ(view->PageArea().size(), QSize(400 + 1200 + border, 300 + 600 + border));
    EXPECT_EQ(view->Scroller().widget()->size(), view->PageArea().size() + QSize(4, 2));
    EXPECT_EQ(view->TabBar().height(), tabHeight);
    // The page itself gets exactly its content size, without the border.
    EXPECT_EQ(view->PageWidget(PageKind::kInputs)->size(), QSize(1600, 900));
    EXPECT_GT(view->Scroller().horizontalScrollBar()->maximum(), 0);
}

// Only the page on show sets the scroll size: a page that fits does not scroll, the wheel
// included, even beside a large page of its set; a page that does not fit scrolls its
// content below the tabs, which stay where they are.
TEST_F(PageViewTest, APageThatFitsDoesNotScrollAndTheTabsNeverDo) {
    AddDevice(113, 0);
    view->InitialUpdate();
    Select(0);
    ASSERT_EQ(view->PageSet(), 7);
    for (CRecordingPage* p : pages) {
        p->contentWidth = 100;  // 500 x 350 at size index 4: fits the 700 x 500 view
        p->contentHeight = 150;
    }
    // Makes one page of the set too large, 1900 x 1400 at size index 4. If the view took the
    // largest page as its scroll size, the small pages would scroll too.
    Page(PageKind::kInputs).contentWidth = 1500;
    Page(PageKind::kInputs).contentHeight = 1200;
    // The sizes were changed behind the view's back, without a hint, so the layout has to be asked
    // for.
    view->LayoutPages();
    const QPoint tabsAt = view->TabBar().mapTo(view.get(), QPoint(0, 0));
    // The wheel over the page reaches the viewport (the pages take none themselves).
    const auto wheel = [&](PageKind kind) {
        // The event is sent straight to the viewport, at the point where the centre of the page
        // lies. A vertical delta of -240 is two wheel notches of 120 downwards.
        QWidget& page = *view->PageWidget(kind);
        const QPoint at = page.mapTo(view->Scroller().viewport(), page.rect().center());
        QWheelEvent event(at, view->Scroller().viewport()->mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->Scroller().viewport(), &event);
    };
    for (const char16_t* tab : {u"Status", u"Video inputs", u"Video outputs", u"Video matrix", u"Outputs MADI 1",
                                u"Matrix MADI 1", u"Inputs MADI 1"}) {
        SCOPED_TRACE(QString::fromStdU16String(tab).toStdString());
        ClickTab(tab);
        QCoreApplication::processEvents();  // the scroll bars settle
        // ShownPage is empty when no page is on show; after a click on an existing tab it has a
        // value, so it can be read directly.
        const PageKind kind = *view->ShownPage();
        const bool fits = kind != PageKind::kInputs;
        // Comparing the two truth values checks both directions: a page that fits has no scroll
        // range, and the large one must have some.
        EXPECT_EQ(view->Scroller().verticalScrollBar()->maximum() == 0, fits);
        EXPECT_EQ(view->Scroller().horizontalScrollBar()->maximum() == 0, fits);
        // Taken before the wheel event, so the check after it can tell whether the page area moved
        // up.
        const QPoint areaAt = view->PageArea().mapTo(view.get(), QPoint(0, 0));
        wheel(kind);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->Scroller().verticalScrollBar()->value() > 0, !fits);
        EXPECT_EQ(view->PageArea().mapTo(view.get(), QPoint(0, 0)).y() < areaAt.y(), !fits);
        EXPECT_EQ(view->TabBar().mapTo(view.get(), QPoint(0, 0)), tabsAt);
        EXPECT_TRUE(view->TabBar().isVisible());
        // isVisible() stays true for a widget that is scrolled out of sight or clipped away. A
        // visible region that is not empty shows that part of the tab bar can really be seen.
        EXPECT_FALSE(view->TabBar().visibleRegion().isEmpty());
    }
}

TEST_F(PageViewTest, PagesAreBuiltWithoutTheNetworkLock) {
    AddDevice(61, 0);
    view->InitialUpdate();
    Select(0);
    // The flag starts as false, so a page that was not built at all fails here too. Building a
    // page with the lock held would keep other threads from the network for as long as the build
    // takes.
    for (PageKind k : {PageKind::kStatus, PageKind::kInputs, PageKind::kOutputs, PageKind::kMatrix})
        EXPECT_TRUE(Page(k).lockFreeWhileBuilt) << kNames[size_t(k)];
}

TEST(NamedPage, ShowsItsNameAndTheSelectedDevice) {
    // Uses the view's own pages, not the recorders, so the fixture is not needed. The host is
    // declared first and thus outlives the view.
    test::CSiltaRecordingViewHost host;
    CSiltaView view(host);
    view.InitialUpdate();
    // The cast gives null if the inputs page is of another class, and the assertion stops the test
    // before the pointer is used.
    auto* page = dynamic_cast<CSiltaNamedPage*>(view.PageWidget(PageKind::kInputs));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Text(), "Inputs");
    {
        // The block releases the lock before the view is updated, as the pages are built without
        // it.
        CSiltaNetworkLock lock(host.document.network);
        ASSERT_TRUE(host.document.network.SetDevice(0, 4));
        host.document.network.GetDevice(4)->SetName(u"Stage left");
    }
    host.document.SelectDevice(4);
    view.OnUpdate(nullptr, kHintTreeSelection, nullptr);
    // The number shown is the slot plus one, so slot 4 reads as ID 5, while ShownDeviceSlot below
    // still answers the slot itself.
    EXPECT_TRUE(page->Text().startsWith("Inputs\nID 5: "));
    EXPECT_TRUE(page->Text().endsWith("\"Stage left\""));
    EXPECT_EQ(page->ShownDeviceSlot(), 4);
    EXPECT_EQ(page->ContentWidth(), CSiltaNamedPage::kContentWidth);
}

}  // namespace
}  // namespace silta
