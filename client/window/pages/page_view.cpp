/*
 * Shows one of eight pages at a time below a tab bar and keeps them in step with the document.
 * Hints arrive in OnUpdate, which rebuilds or refreshes pages at once or marks a pending refresh;
 * ShowPage runs a page's marks before the page appears. RebuildPages chooses the page set and its
 * tabs, and OnPageChanged turns the current tab into a page, rebuilding first when the port
 * changes. Layout on resizing starts only after InitialUpdate. The counters selectingTab_ and
 * followingChange_ and the flag layingOut_ keep these paths from setting each other off.
 */
#include "client/window/pages/page_view.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>

#include "client/core/document/document_tqs.h"
#include "client/core/options/options.h"
#include "client/core/pages/view_marks.h"
#include "client/window/pages/named_page.h"

namespace silta {
namespace {

// Indexed by PageKind, like the operation tables below: a new or moved page kind must change all
// of them in the same order.
constexpr std::array<const char16_t*, kPageKindCount> kPageNames = {
    u"Status", u"Inputs", u"Outputs", u"Matrix", u"Video", u"Video inputs", u"Video outputs", u"Video matrix"};

constexpr uint32_t kProtectionFlag = 0x10;   // GUIEnableFlags: the matrices are protected
constexpr uint32_t kPadFunctionFlag = 0x20;  // GUIEnableFlags: the PAD function is on
constexpr int kSlotCount = 24;

// One operation of each page, in page order.
using PageOperations = std::array<void (ISiltaPage::*)(), kPageKindCount>;
// Calls through these pointers are virtual, so each page runs its own override, or the empty
// default of ISiltaPage if it has none.
constexpr PageOperations kBuildOperations = {
    &ISiltaPage::ShowDevice,  &ISiltaPage::ShowSelection, &ISiltaPage::RebuildOutputs, &ISiltaPage::BuildMatrix,
    &ISiltaPage::ShowDevice,  &ISiltaPage::ShowDevice,    &ISiltaPage::ShowDevice,     &ISiltaPage::BuildMatrix};
// The lighter counterpart of the build table: RefreshPages runs it when values changed but the
// pages themselves still stand.
constexpr PageOperations kRefreshOperations = {
    &ISiltaPage::RefreshValues, &ISiltaPage::RefreshRightsAndLevels, &ISiltaPage::RefreshRowStates,
    &ISiltaPage::UpdatePanelEnable, &ISiltaPage::RefreshValues, &ISiltaPage::RefreshValues,
    &ISiltaPage::RefreshValues, &ISiltaPage::UpdatePanelEnable};

// The page and the operation each pending refresh runs.
struct PendingAction {
    PageKind page;
    // Null means that there is nothing to run; RunPending tests for it before the call.
    void (ISiltaPage::*refresh)();
};
// The switch has no default, so a compiler can warn when a new PendingRefresh lacks its case; a
// value without one falls through to the null operation.
PendingAction ActionOf(PendingRefresh r) {
    switch (r) {
    case PendingRefresh::kOutputsSources: return {PageKind::kOutputs, &ISiltaPage::RefreshSources};
    case PendingRefresh::kMatrixColumnLabels: return {PageKind::kMatrix, &ISiltaPage::RefreshColumnLabels};
    case PendingRefresh::kMatrixRowLabels: return {PageKind::kMatrix, &ISiltaPage::RefreshRowLabels};
    case PendingRefresh::kInputsOutputLabels: return {PageKind::kInputs, &ISiltaPage::RefreshOutputLabels};
    case PendingRefresh::kMatrixTargets: return {PageKind::kMatrix, &ISiltaPage::RefreshTargets};
    case PendingRefresh::kVideoOutputsRouting: return {PageKind::kVideoOutputs, &ISiltaPage::RefreshRouting};
    case PendingRefresh::kVideoMatrixColumnLabels:
        return {PageKind::kVideoMatrix, &ISiltaPage::RefreshColumnLabels};
    case PendingRefresh::kVideoMatrixRowLabels: return {PageKind::kVideoMatrix, &ISiltaPage::RefreshRowLabels};
    case PendingRefresh::kVideoInputsLabels: return {PageKind::kVideoInputs, &ISiltaPage::RefreshLabels};
    case PendingRefresh::kVideoMatrixTargets: return {PageKind::kVideoMatrix, &ISiltaPage::RefreshTargets};
    }
    return {PageKind::kStatus, nullptr};
}

// The wait cursor for as long as a rebuild takes.
class CWaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore, also when a
    // rebuild nests inside another.
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take an outer override off the stack.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace

// The page area's scroll area; the view takes the focus and hands it the scrolling keys.
class CSiltaPageScroller final : public QScrollArea {
public:
    explicit CSiltaPageScroller(QWidget* parent) : QScrollArea(parent) {}
    // The key handler of QScrollArea is protected; this opens it to the view.
    void ScrollKey(QKeyEvent* event) { QScrollArea::keyPressEvent(event); }
};

CSiltaView::CSiltaView(ISiltaViewHost& host, QWidget* parent)
    : QFrame(parent),
      host_(host),
      tabBar_(new QTabBar(this)),
      scroller_(new CSiltaPageScroller(this)),
      content_(new QWidget(scroller_)),
      area_(new QFrame(content_)) {
    // Framed and focused as a scroll area is; the tabs sit inside the frame.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroller_->setFrameStyle(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    // FitShownPage sizes the content widget itself, so the scroll area must not stretch it to the
    // viewport.
    scroller_->setWidgetResizable(false);
    scroller_->setWidget(content_);
    // A scroll bar that comes or goes resizes the viewport: lay out again.
    scroller_->viewport()->installEventFilter(this);
    area_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    area_->setLineWidth(kFrameBorder);
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(true);
    // A click on a tab focuses the tabs, as a tab control does; the view itself would hand
    // the focus on to the control it chose when it was last activated.
    tabBar_->setFocusPolicy(Qt::StrongFocus);
    connect(tabBar_, &QTabBar::currentChanged, this, &CSiltaView::OnTabBarChanged);
    // Placeholder pages fill each slot from the start, so Page() has something to call before
    // SetPage puts the real page in. They stay hidden until ShowPage picks one.
    for (int k = 0; k < kPageKindCount; ++k) {
        auto* page = new CSiltaNamedPage(kPageNames[size_t(k)], host_.Document(), area_);
        pages_[size_t(k)] = {page, page};
        page->SetPageView(this);
        page->hide();
    }
}

CSiltaView::~CSiltaView() = default;

// Replaces the page of one kind, at any time. Before InitialUpdate only the widget is swapped in,
// since InitialUpdate pushes options, size and contents to all pages; after it the new page must
// catch up here, with options and size first, then the build, then the layout that measures the
// result.
void CSiltaView::SetPage(PageKind kind, QWidget* widget, ISiltaPage& page) {
    PageSlot& slot = pages_[size_t(kind)];
    if (slot.widget == widget) return;
    if (slot.widget != nullptr) {
        slot.widget->hide();
        // Deleted from the event loop, not at once, so that a handler of the old page still on the
        // call stack can finish.
        slot.widget->deleteLater();
    }
    slot = {widget, &page};
    widget->setParent(area_);
    // Must follow setParent, which hides a widget when it changes its parent.
    widget->setVisible(shownPage_ == kind);
    page.SetPageView(this);
    if (!initialized_) return;
    PushOptions(kind);
    page.SetPanelSize(host_.GraphicSizeIndex());
    // Without a page set there is no selection to build for; the next rebuild that finds one
    // builds this page too.
    if (pageSet_ != kNoPageSet) (page.*kBuildOperations[size_t(kind)])();
    LayoutPages();
}

// ---- Set-up.

void CSiltaView::InitialUpdate() {
    // The order matters: the pages know their options before they are measured, and their size
    // before the first rebuild fills them.
    PushOptions();
    currentTab_ = 0;
    ShowPage(PageKind::kStatus);
    // Set after the first ShowPage, which therefore skips its fitting; SetZoom on the next line
    // does the first layout.
    initialized_ = true;
    SetZoom(host_.GraphicSizeIndex());
    // The first rebuild sets the tabs for the document's selection.
    RebuildPages(true);
}

void CSiltaView::PushOptions() {
    for (int k = 0; k < kPageKindCount; ++k) PushOptions(PageKind(k));
}

// Each flag is one bit of GUIEnableFlags: with 0x30 both are on, and 0x30 & 0x10 gives 0x10, so
// the matrices are protected; with 0x20 the same test gives 0 and they are not.
void CSiltaView::PushOptions(PageKind kind) {
    const CSiltaOptions& o = host_.Options();
    ISiltaPage& page = Page(kind);
    switch (kind) {
    case PageKind::kInputs:
    case PageKind::kOutputs:
        page.PushNightMode(o.NightMode != 0);
        break;
    case PageKind::kMatrix:
    case PageKind::kVideoMatrix:
        page.PushProtection((o.GUIEnableFlags & kProtectionFlag) != 0);
        page.PushNightMode(o.NightMode != 0);
        page.PushVerticalMatrix(o.VerticalMatrix != 0);
        break;
    default:
        break;
    }
}

// ---- Hints.

void CSiltaView::OnUpdate(ISiltaView* /*sender*/, uint32_t hint, const CSiltaViewHintInfo* info) {
    ISiltaPage& inputs = Page(PageKind::kInputs);
    ISiltaPage& outputs = Page(PageKind::kOutputs);
    ISiltaPage& matrix = Page(PageKind::kMatrix);
    ISiltaPage& videoMatrix = Page(PageKind::kVideoMatrix);
    // Null when the hint brings no info or info of another type; the channel cases below leave
    // early on it.
    const auto* channelInfo = dynamic_cast<const CSiltaChannelSettingsUpdateInfo*>(info);
    const CSiltaViewMarks marks = ViewMarksOf(hint);
    // Rebuilding comes before the switch, so that the cases below restore focus and refresh on
    // pages that already fit the changed document.
    if (marks.Has(ViewMark::kPageSet)) RebuildForChange();
    switch (hint) {
    case kHintValuesChanged:
        RefreshPages();
        break;
    case kHintOptionsChanged: {
        // The PAD setting goes to the inputs and floaters here because PushOptions does not carry
        // it. The layout follows the push, as it must measure the pages with their new options.
        const bool padFunction = (host_.Options().GUIEnableFlags & kPadFunctionFlag) != 0;
        if (floaters_ != nullptr) floaters_->ApplyPadFunctionLimits(padFunction);
        inputs.RefreshPadLimits(padFunction);
        PushOptions();
        LayoutPages();
        RefreshPages();
        break;
    }
    case kHintTreeSelection:
        RebuildPages(true);
        // Forgets the port code of the former selection, so that PortChanges does not judge the
        // next tab change against it.
        lastPortCode_ = kNoPageCode;
        // Only remembered here, not focused: the keyboard may still be in the tree. focusInEvent
        // hands it on once the view gets the focus.
        if (CurrentPageIs(PageKind::kInputs)) focusControl_ = inputs.GetFocusTarget();
        else if (CurrentPageIs(PageKind::kOutputs)) focusControl_ = outputs.GetRememberedNameEdit();
        break;
    case kHintStructureChanged:
    case kHintEverything:
        // Only a row that kept the keyboard through the rebuild: its control keeps it.
        if (CurrentPageIs(PageKind::kInputs)) inputs.RestoreFocus(true);
        else if (CurrentPageIs(PageKind::kOutputs)) outputs.RestoreFocusRow(true);
        break;
    case kHintGraphicsSize:
        SetZoom(host_.GraphicSizeIndex());
        break;
    case kHintGoToChannel:
        if (const auto* target = dynamic_cast<const CSiltaSwitchToIOInfo*>(info); target != nullptr && HasDevice())
            GoToChannel(*target);
        break;
    case kHintNextPage:
    case kHintPreviousPage:
        if (!HasDevice()) break;
        host_.ActivateView(*this);
        // SelectTab keeps the tab bar's signal from acting, so the page change has to be run by
        // hand afterwards.
        SelectTab(hint == kHintNextPage ? NextPage() : PreviousPage());
        OnPageChanged();
        break;
    case kHintAutocalibratedGains:
        // The slot is checked against kSlotCount before it indexes the flags; slot 255, for one,
        // stops there.
        if (const auto* a = dynamic_cast<const CSiltaAutocalibrateInfo*>(info);
            a != nullptr && HasDevice() && currentSlot_ < kSlotCount && a->flags[currentSlot_])
            inputs.RefreshGains();
        break;
    case kHintAutocalibrationState:
        inputs.RefreshRightsAndLevels();
        break;
    case kHintChannelSettings:
    case kHintChannelName:
        if (channelInfo == nullptr) break;
        // A hint can concern any device of the ring, while a page shows one: a channel number
        // means something to the page only if the slots match.
        if (channelInfo->slot == inputs.ShownDeviceSlot())
            inputs.RefreshChannel(channelInfo->channel, hint == kHintChannelName, hint == kHintChannelSettings);
        if (channelInfo->slot == outputs.ShownDeviceSlot()) outputs.UpdateOutputChannel(channelInfo->channel);
        break;
    case kHintChannelSource:
        if (channelInfo == nullptr) break;
        // The matrix row is updated even while the matrix is hidden, so this change needs no
        // pending mark for it.
        if (channelInfo->slot == matrix.ShownDeviceSlot()) matrix.UpdateRowTarget(channelInfo->channel);
        // Only the page on show redraws; the others refresh when next shown.
        if (CurrentPageIs(PageKind::kInputs)) {
            // With the inputs on show their output labels redraw at once and the outputs' sources
            // are marked; with the outputs on show it is the other way round. On the matrix
            // neither is visible, so both are marked.
            inputs.RefreshOutputLabels();
            pending_.Set(PendingRefresh::kOutputsSources);
        } else if (CurrentPageIs(PageKind::kOutputs)) {
            outputs.RefreshSources();
            pending_.Set(PendingRefresh::kInputsOutputLabels);
        } else if (pageSet_ != 5) {
            pending_.Set(PendingRefresh::kOutputsSources);
            pending_.Set(PendingRefresh::kInputsOutputLabels);
        }
        break;
    case kHintMatrixVisibility:
        matrix.BuildMatrix();
        // Hiding or showing parts of the matrix changes the size it needs, so the scroll size is
        // worked out again.
        LayoutPages();
        break;
    case kHintVideoSource:
        if (channelInfo == nullptr) break;
        if (channelInfo->slot == videoMatrix.ShownDeviceSlot()) videoMatrix.UpdateRowTarget(channelInfo->channel);
        if (CurrentPageIs(PageKind::kVideoInputs)) {
            Page(PageKind::kVideoInputs).RefreshLabels();
            pending_.Set(PendingRefresh::kVideoOutputsRouting);
        } else if (CurrentPageIs(PageKind::kVideoOutputs)) {
            Page(PageKind::kVideoOutputs).RefreshRouting();
            pending_.Set(PendingRefresh::kVideoInputsLabels);
        } else {
            // The video matrix, or a page of another kind: both wait for their showing.
            pending_.Set(PendingRefresh::kVideoOutputsRouting);
            pending_.Set(PendingRefresh::kVideoInputsLabels);
        }
        break;
    case kHintVideoName:
        if (channelInfo == nullptr) break;
        // The three pages may show different devices or none, so each is asked for its own slot.
        for (PageKind k : {PageKind::kVideoStatus, PageKind::kVideoInputs, PageKind::kVideoOutputs})
            if (Page(k).ShownDeviceSlot() == channelInfo->slot) Page(k).RefreshName(channelInfo->channel);
        // The pages marked the labels that show the name; the page on show refreshes now.
        if (shownPage_) RunPending(*shownPage_);
        break;
    default:
        break;
    }
    // The cases above all end in a break, so this also runs for hints that the switch does not
    // know but that carry marks.
    FollowChange(marks, channelInfo);
}

// The labels and floaters a change marks (the pages were rebuilt first when it marks them).
void CSiltaView::FollowChange(CSiltaViewMarks marks, const CSiltaChannelSettingsUpdateInfo* channel) {
    if (marks.Has(ViewMark::kChannelLabels)) {
        // Stays empty when the hint names no channel, the device is gone or the channel is not in
        // a group. The return below then skips the floaters as well as the labels.
        std::optional<bool> input;
        if (channel != nullptr) {
            CSiltaDocTqs& document = host_.Document();
            // Held only for this block: the refreshes further down take the network lock
            // themselves.
            CSiltaNetworkLock lock(document.network);
            const CSiltaDevice* d = document.network.GetDevice(channel->slot);
            if (d != nullptr && d->GetIndexInGroup(channel->channel) >= 0) input = d->IsInput(channel->channel);
        }
        // A channel the document lacks names nothing.
        if (!input) return;
        // Routes cross devices: the labels of any device's pages may show the name.
        for (PendingRefresh r :
             ChannelNameRefreshes(*input, channel->slot == Page(PageKind::kMatrix).ShownDeviceSlot()))
            pending_.Set(r);
    }
    if (floaters_ != nullptr) {
        // Online or not: a floater whose channel went is closed, not left with a lever that
        // writes nowhere and a line no device reads back.
        if (marks.Has(ViewMark::kFloaters)) {
            floaters_->RefreshFloaters();
            floaters_->UpdateFloaterLevels();
        } else if (marks.Has(ViewMark::kFloaterSettings)) {
            floaters_->RefreshFloaterSettings();
        } else if (marks.Has(ViewMark::kFloaterNames)) {
            floaters_->RefreshFloaterNames();
        }
    }
    // The page on show refreshes its marked labels now, the others when next shown.
    if (marks.Has(ViewMark::kChannelLabels) && shownPage_) RunPending(*shownPage_);
}

// ---- Pages for the selection.

// A change, not the user, rebuilds the pages: the keyboard stays where the user has it, in
// the tree (a label edit open there too), another pane or a row's control; only when the
// rebuild took the focused control away does the page on show take it back.
void CSiltaView::RebuildForChange() {
    // Used only for the test on the next line. The rebuild may destroy this widget, so the pointer
    // must not be followed afterwards; the focus is asked for anew instead.
    const QWidget* before = QApplication::focusWidget();
    const bool ours = before != nullptr && isAncestorOf(before);
    // While this is above zero, ShowPage does not pull the focus into the inputs and RebuildPages
    // leaves the floaters to FollowChange.
    ++followingChange_;
    RebuildPages(true);
    --followingChange_;
    lastPortCode_ = kNoPageCode;
    if (!ours) return;
    const QWidget* after = QApplication::focusWidget();
    // The user's control survived and is still visible, so the keyboard stays there.
    if (after != nullptr && isAncestorOf(after) && after->isVisible()) return;
    if (CurrentPageIs(PageKind::kInputs)) Page(PageKind::kInputs).RestoreFocus(false);
    else if (CurrentPageIs(PageKind::kOutputs)) Page(PageKind::kOutputs).RestoreFocusRow(false);
    else setFocus(Qt::OtherFocusReason);
}

// Chooses the page set for the selected device and builds the pages for it. With save set, the
// state of the device shown so far is stored first and that of the new one restored last.
// OnPageChanged passes false after a port change: the device is the same, and the tab just chosen
// must not be overwritten by a stored one.
void CSiltaView::RebuildPages(bool save) {
    // The pages are built anew below, which makes older marks needless.
    pending_.ClearAll();
    // Must come before currentSlot_ changes: the scroll position and tab on screen still belong to
    // the old device.
    if (save) SaveDeviceState();
    CSiltaDocTqs& document = host_.Document();
    currentSlot_ = document.selectedDevice;
    // The receive thread may replace the devices: read what the sets need under the lock.
    std::optional<CSiltaPageDeviceQueries> device;
    {
        // The queries are copied out and the lock released before the pages build, because they
        // lock for themselves.
        CSiltaNetworkLock lock(document.network);
        if (const CSiltaDevice* d = document.network.GetDevice(currentSlot_)) device = ReadPageDeviceQueries(*d);
    }
    const CSiltaPageSetChoice choice = ChoosePageSet(device ? &*device : nullptr, TreeEntryOf(document));
    if (choice.set == kNoPageSet) {
        // With nothing to show, the tabs go, no page stays visible and FitShownPage hides the page
        // area.
        pageSet_ = kNoPageSet;
        pageFlags_ = 0;
        InsertTabs();
        ShowPage(std::nullopt);
        LayoutPages();
    } else {
        CWaitCursor wait;
        tabBar_->show();
        area_->show();
        // Tabs are replaced only when they would differ, which avoids flicker and keeps the
        // current tab. Flags count only for sets built from them: if the set stays the same and
        // the flags go from 1 to 3, a flag-built set gets new tabs and a fixed one keeps its own.
        const bool changed = !tabsBuilt_ || choice.set != pageSet_ ||
                             (IsFlagBuiltSet(choice.set) && choice.flags != pageFlags_);
        if (changed) {
            pageSet_ = choice.set;
            pageFlags_ = choice.flags;
            InsertTabs();
            // A port chosen under the former tabs must not carry over. Set 2 resets only the
            // second selection; where a stored selection exists, it is applied after this and can
            // replace these values.
            if (pageSet_ == 0 || pageSet_ == 1 || pageSet_ == 5 || pageSet_ == 8) {
                document.SelectViewMadiPort(-1);
                document.SelectViewMadiCatPort(-1);
            } else if (pageSet_ == 2) {
                document.SelectViewMadiCatPort(-1);
            }
            if (!save) {
                // A rebuild for a port change found other pages: start on the first.
                currentTab_ = 0;
                // The code has to match the first tab's place in the new set, since the caller
                // goes on to choose the page from set, tab and code.
                pageCode_ = IsFlagBuiltSet(pageSet_) ? 0 : kNoPageCode;
                SelectTab(currentTab_);
            }
        }
        // Applied before the build, so that the pages are filled for the stored port straight
        // away.
        if (save && (pageSet_ == 2 || IsFlagBuiltSet(pageSet_))) ApplySavedPortSelection();

        // Builds the hidden pages as well, so that a later tab change within the same port only
        // has to show one.
        RunOnEachPage(kBuildOperations);
        LayoutPages();
    }
    // Comes after the build and layout, since the tab needs the new tabs and scrolling needs the
    // new content size. It can lead through OnPageChanged to a nested RebuildPages(false); that
    // one does not restore, so the nesting stops there.
    if (save) RestoreDeviceState();
    // A change refreshes the floaters once, as its marks say (FollowChange).
    if (floaters_ == nullptr || followingChange_ > 0) return;
    if (host_.SessionRunning()) floaters_->RefreshFloaters();
    // Offline the floaters stay, but a rebuild follows renames (multiple channels, reset).
    else floaters_->RefreshFloaterNames();
}

void CSiltaView::InsertTabs() {
    // Removing and adding tabs changes the current index, and the tab bar signals it; the counter
    // keeps OnTabBarChanged from showing pages for half-built tabs.
    ++selectingTab_;
    while (tabBar_->count() > 0) tabBar_->removeTab(tabBar_->count() - 1);
    // Kept in the same order as the tab bar, so a tab index also finds its code in tabs_.
    tabs_ = PageSetTabs(pageSet_, pageFlags_);
    for (const CSiltaPageTab& tab : tabs_)
        tabBar_->setTabData(tabBar_->addTab(QString::fromStdU16String(tab.text)), tab.code);
    --selectingTab_;
    tabsBuilt_ = true;
}

// Moves the tab bar without showing the page. Callers follow it with OnPageChanged, except in
// RebuildPages, where OnPageChanged is itself the caller and shows the page afterwards.
void CSiltaView::SelectTab(int tab) {
    ++selectingTab_;
    tabBar_->setCurrentIndex(tab);
    --selectingTab_;
}

void CSiltaView::OnTabBarChanged(int /*index*/) {
    // Zero means that the change came from the user and not from InsertTabs or SelectTab. A
    // counter, unlike a flag, also holds when such calls nest.
    if (selectingTab_ == 0) OnPageChanged();
}

std::vector<std::u16string> CSiltaView::TabTexts() const {
    std::vector<std::u16string> texts;
    for (int i = 0; i < tabBar_->count(); ++i) texts.push_back(tabBar_->tabText(i).toStdU16String());
    return texts;
}

// ---- Per-device memory.

void CSiltaView::SaveDeviceState() {
    // The memory covers slots 0 to 23; slot 24 or 255 has no entry and is skipped, as in the two
    // methods below.
    if (currentSlot_ >= kSlotCount) return;
    states_[currentSlot_] = SavedDeviceState({pageSet_, pageFlags_, currentTab_, pageCode_},
                                             scroller_->horizontalScrollBar()->value(),
                                             scroller_->verticalScrollBar()->value());
}

void CSiltaView::ApplySavedPortSelection() {
    if (currentSlot_ >= kSlotCount) return;
    // Without a fitting stored selection the document keeps the one it has.
    if (const auto selections = SavedPortSelection(states_[currentSlot_], pageSet_, pageFlags_))
        ApplyViewSelections(host_.Document(), *selections);
}

void CSiltaView::RestoreDeviceState() {
    if (!HasDevice() || currentSlot_ >= kSlotCount) return;
    // The reference stays good through OnPageChanged: a rebuild it causes runs without saving and
    // leaves this entry as it is.
    const CSiltaDevicePageState& state = states_[currentSlot_];
    const CSiltaTabAndCode restored = RestoredTab(state, pageSet_, pageFlags_);
    currentTab_ = restored.tab;
    pageCode_ = restored.code;
    SelectTab(currentTab_);
    OnPageChanged();
    // Read only after OnPageChanged has fitted the page, because the stored position is clamped to
    // the content and viewport sizes of the page now on show.
    const QSize client = scroller_->viewport()->size();
    scroller_->horizontalScrollBar()->setValue(ClampScroll(state.scrollX, content_->width(), client.width()));
    scroller_->verticalScrollBar()->setValue(ClampScroll(state.scrollY, content_->height(), client.height()));
}

// ---- Tabs.

void CSiltaView::OnPageChanged() {
    // The old tab and code are kept before they are overwritten, because PortChanges needs both
    // sides to tell a mere page change from a port change.
    const int previousTab = currentTab_;
    const int previousCode = pageCode_;
    currentTab_ = tabBar_->currentIndex();
    // Only flag-built sets find their page by code. The bounds test covers the index -1 that an
    // empty tab bar gives.
    if (IsFlagBuiltSet(pageSet_))
        pageCode_ = currentTab_ >= 0 && size_t(currentTab_) < tabs_.size() ? tabs_[size_t(currentTab_)].code
                                                                           : kNoPageCode;
    CSiltaDocTqs& document = host_.Document();
    if (PortChanges(pageSet_, previousTab, currentTab_, previousCode, pageCode_, lastPortCode_)) {
        // Both must come before the rebuild, which replaces the rows whose focus they remember.
        Page(PageKind::kInputs).SaveFocus();
        Page(PageKind::kOutputs).RememberFocusRow();
        // In set 2 the tab index itself names the port; the other sets go by the code of the page.
        ApplyViewSelections(document, ViewSelectionsFor(pageSet_, pageSet_ == 2 ? currentTab_ : pageCode_));
        pending_.ClearAll();
        RebuildPages(false);
    }
    document.SelectViewVideoPage(VideoPageFor(pageSet_, pageCode_));
    // Reads the members again and not the values from above: the rebuild may have found other tabs
    // and started on the first.
    ShowPage(PageKindOf(pageSet_, currentTab_, pageCode_));
}

void CSiltaView::ShowPage(std::optional<PageKind> kind) {
    // Run while the page is still hidden, so that it does not appear with old labels first.
    if (kind) RunPending(*kind);
    for (int k = 0; k < kPageKindCount; ++k)
        if (PageKind(k) != kind) pages_[size_t(k)].widget->hide();
    const bool changed = shownPage_ != kind;
    // Set before the fitting, which measures the page named here. That in turn comes before
    // show(), so the page appears at its final size.
    shownPage_ = kind;
    if (!kind) return;
    if (changed && initialized_) FitShownPage();
    PageWidget(*kind)->show();
    // Not while a change is being followed: RebuildForChange then decides who gets the keyboard.
    if (*kind == PageKind::kInputs && followingChange_ == 0) Page(PageKind::kInputs).RestoreFocus(false);
}

// Copies the other marks into a fresh set: with the outputs' sources and the matrix targets
// marked, clearing the targets leaves just the sources.
void CSiltaView::ClearPending(PendingRefresh refresh) {
    CSiltaPendingRefreshes kept;
    for (int r = 0; r < kPendingRefreshCount; ++r)
        if (PendingRefresh(r) != refresh && pending_.IsSet(PendingRefresh(r))) kept.Set(PendingRefresh(r));
    pending_ = kept;
}

void CSiltaView::RunPending(PageKind kind) {
    for (PendingRefresh r : pending_.Take(kind)) {
        const PendingAction action = ActionOf(r);
        if (action.refresh != nullptr) (Page(action.page).*action.refresh)();
    }
}

int CSiltaView::NextPage() const { return NextTab(currentTab_, int(tabs_.size())); }
int CSiltaView::PreviousPage() const { return PreviousTab(currentTab_, int(tabs_.size())); }
// The namespace is needed, as the bare name would find this method again and not the free
// function.
int CSiltaView::PageCodeToTab(int code) const { return silta::PageCodeToTab(pageSet_, pageFlags_, code); }

void CSiltaView::GoToChannel(const CSiltaSwitchToIOInfo& target) {
    // Only the device the view shows: the tree selects the target's device first.
    if (!HasDevice() || target.slot != currentSlot_) return;
    const bool input = target.input != 0;
    int stream = -1;
    int catPort = -1;
    {
        // The routing facts are read in one go under the lock, which ends with this block, before
        // the tab change makes pages take it themselves.
        CSiltaDocTqs& document = host_.Document();
        CSiltaNetworkLock lock(document.network);
        const CSiltaDevice* d = document.network.GetDevice(currentSlot_);
        if (d == nullptr) return;
        stream = input ? d->MadiStreamOfInput(target.channel) : d->MadiStreamOfOutput(target.channel);
        catPort = input ? d->GroupOfInput(target.channel) : d->GroupOfOutput(target.channel);
    }
    host_.ActivateView(*this);
    const int tab = GoToChannelTab(pageSet_, pageFlags_, stream, catPort, input);
    // No tab of the set shows this channel; the view is active by now, but its page stays.
    if (tab < 0 || size_t(tab) >= tabs_.size()) return;
    SelectTab(tab);
    // The page has to be on show, and rebuilt if the channel lies on another port, before the
    // channel can be focused.
    OnPageChanged();
    if (input) (void)Page(PageKind::kInputs).FocusChannel(target.channel);
    else (void)Page(PageKind::kOutputs).FocusOutputGain(target.channel);
}

// ---- Size and layout.

void CSiltaView::SetZoom(int sizeIndex) {
    Page(PageKind::kInputs).SetPanelSize(sizeIndex);
    Page(PageKind::kOutputs).SetPanelSize(sizeIndex);
    for (PageKind k : {PageKind::kMatrix, PageKind::kVideoMatrix}) {
        Page(k).SetPanelSize(sizeIndex);
        // The new index alone does not size the patch panel; this does, and it has to happen
        // before LayoutPages reads the content size.
        Page(k).ResizePanel();
    }
    LayoutPages();
}

void CSiltaView::LayoutPages() {
    // A resize caused by a running layout would otherwise start another one inside it.
    if (layingOut_) return;
    const std::array<bool, kPageKindCount> sizing = PagesSizingSet(pageSet_, pageFlags_);
    // The matrices are resized before the fitting, which asks them for their content size. Those
    // outside the set and not on show are left out.
    if (pageSet_ != kNoPageSet)
        for (PageKind k : {PageKind::kMatrix, PageKind::kVideoMatrix})
            if (sizing[size_t(k)] || shownPage_ == k) Page(k).ResizePanel();
    FitShownPage();
}

void CSiltaView::FitShownPage() {
    if (layingOut_) return;
    // Setting geometry below can resize the viewport, and eventFilter would then call this method
    // again. Each way out has to clear the flag, or no later layout would run.
    layingOut_ = true;
    if (pageSet_ == kNoPageSet) {
        tabBar_->hide();
        area_->hide();
        scroller_->setGeometry(contentsRect());
        content_->resize(0, 0);
        layingOut_ = false;
        return;
    }
    // The page on show sets the scroll size, so that a small page beside a large one of
    // its set does not scroll; without one, the largest page of the set.
    const std::array<bool, kPageKindCount> sizing = PagesSizingSet(pageSet_, pageFlags_);
    // Starting from 0 also absorbs the -1 of a page that has no say in the size.
    int width = 0;
    int height = 0;
    for (int k = 0; k < kPageKindCount; ++k) {
        if (shownPage_ ? shownPage_ != PageKind(k) : !sizing[size_t(k)]) continue;
        width = std::max(width, Page(PageKind(k)).ContentWidth());
        height = std::max(height, Page(PageKind(k)).ContentHeight());
    }
    // The tabs sit above the scroll area: only the page area scrolls.
    const int tabHeight = tabBar_->sizeHint().height();
    const QRect inside = contentsRect();
    tabBar_->setGeometry(inside.left() + kMargin, inside.top() + kMargin, inside.width() - 2 * kMargin, tabHeight);
    scroller_->setGeometry(inside.adjusted(0, kMargin + tabHeight, 0, 0));
    // At least the viewport.
    const QSize client = scroller_->viewport()->size();
    // The content fills at least the viewport. Say the margin is 4, the border 2, the viewport 800
    // wide and the page 500: max(504, 792) is 792, and 792 + 8 makes the content 800, so nothing
    // scrolls sideways. A page 1000 wide gives 1004 and a content of 1012, which scrolls.
    const int areaWidth = std::max(width + 2 * kFrameBorder, client.width() - 2 * kMargin);
    const int areaHeight = std::max(height + 2 * kFrameBorder, client.height() - kMargin);
    area_->setGeometry(kMargin, 0, areaWidth, areaHeight);
    // Needs the area's new geometry, from which the pages take their rectangle.
    PlacePages();
    content_->resize(areaWidth + 2 * kMargin, areaHeight + kMargin);
    layingOut_ = false;
}

void CSiltaView::RunOnEachPage(const std::array<void (ISiltaPage::*)(), kPageKindCount>& operations) {
    for (int k = 0; k < kPageKindCount; ++k) (Page(PageKind(k)).*operations[size_t(k)])();
}

QScrollArea& CSiltaView::Scroller() const { return *scroller_; }
QWidget& CSiltaView::PageArea() const { return *area_; }

void CSiltaView::PlacePages() {
    // Takes off the border that FitShownPage added: with a border of 2, an area of 504 by 304
    // leaves the pages 500 by 300. Hidden pages get the same rectangle.
    const QRect display = area_->rect().adjusted(kFrameBorder, kFrameBorder, -kFrameBorder, -kFrameBorder);
    for (const PageSlot& slot : pages_) slot.widget->setGeometry(display);
}

void CSiltaView::RefreshPages() {
    // Hidden pages refresh too, so values need no pending marks.
    RunOnEachPage(kRefreshOperations);
    if (floaters_ != nullptr) floaters_->UpdateFloaterLevels();
}

void CSiltaView::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Qt can send resize events before InitialUpdate, when the pages have neither options nor size
    // yet.
    if (initialized_) LayoutPages();
}

void CSiltaView::focusInEvent(QFocusEvent* event) {
    // Passes the keyboard on to the control remembered at the last tree selection; without one the
    // view keeps it, and keyPressEvent scrolls.
    if (focusControl_ != nullptr) focusControl_->setFocus(Qt::OtherFocusReason);
    else QFrame::focusInEvent(event);
}

void CSiltaView::keyPressEvent(QKeyEvent* event) { scroller_->ScrollKey(event); }

bool CSiltaView::eventFilter(QObject* watched, QEvent* event) {
    // Only the fitting runs here: the viewport changed, but the size of the matrix panels did not.
    if (watched == scroller_->viewport() && event->type() == QEvent::Resize && initialized_) FitShownPage();
    // The event still goes on to the viewport, which needs it for its own work.
    return QFrame::eventFilter(watched, event);
}

}  // namespace silta
