#pragma once
// The page view: the right-hand pane of a document's frame. A tab bar over one scrolled
// page area in which the eight pages (status, inputs, outputs, matrix, video status, video inputs,
// video outputs, video matrix) sit, one shown at a time; several tabs share a page, each
// naming the port it shows through the document's view selections. It offers the page
// set of the device selected in the tree, remembers per device the page and scroll
// position shown last, applies the graphic size and dispatches the view hints to the
// pages. The rules live in client/core/pages/page_sets.h.
//
// The frame constructs it with its host, plugs in the real pages with SetPage (each
// page stands in as a CSiltaNamedPage until then) and the floating meters with
// SetFloaters, then calls InitialUpdate.
//
// GUI thread only. The view reads the selected device under the network lock and
// releases it before it calls any page.

#include <QFrame>
#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/pages/page_sets.h"
#include "client/core/pages/view_marks.h"
#include "client/window/pages/page.h"
#include "client/window/view.h"

class QScrollArea;
class QTabBar;

namespace silta {

class CSiltaPageScroller;

// A frame, not a scroll area itself: a scroll area shows assistive technology only its
// viewport and scroll bars, and the tabs must stay within reach.
class CSiltaView : public QFrame, public ISiltaView, public ISiltaPageView {
    Q_OBJECT

public:
    static constexpr int kMargin = 2;       // around the tabs and the page area
    static constexpr int kFrameBorder = 2;  // the page area's border inside the tab frame

    explicit CSiltaView(ISiltaViewHost& host, QWidget* parent = nullptr);
    ~CSiltaView() override;

    // Puts `widget` (which implements `page`) in place of the page of that kind; the view
    // owns it from now on. After InitialUpdate the page also gets the options and the
    // size, and is built for the selection.
    void SetPage(PageKind kind, QWidget* widget, ISiltaPage& page);
    template <class P>
    P* SetPage(PageKind kind, P* page) {
        SetPage(kind, page, *page);
        return page;
    }
    ISiltaPage& Page(PageKind kind) const { return *pages_[size_t(kind)].page; }
    QWidget* PageWidget(PageKind kind) const { return pages_[size_t(kind)].widget; }
    // The floating meters (none: nothing to drive).
    void SetFloaters(ISiltaFloaters* floaters) { floaters_ = floaters; }

    // Option pushes, the size, and the pages for the document's selection.
    void InitialUpdate();

    void OnUpdate(ISiltaView* sender, uint32_t hint, const CSiltaViewHintInfo* info) override;

    void RebuildPages(bool save);
    void SaveDeviceState();
    void ApplySavedPortSelection();
    void RestoreDeviceState();
    // The tab bar's selection changed (by the user, or the view selected a tab).
    void OnPageChanged();
    int NextPage() const;
    int PreviousPage() const;
    void GoToChannel(const CSiltaSwitchToIOInfo& target);
    int PageCodeToTab(int code) const;
    void SetZoom(int sizeIndex);
    void LayoutPages();
    void RefreshPages();

    void MarkPending(PendingRefresh refresh) override { pending_.Set(refresh); }
    void ClearPending(PendingRefresh refresh) override;

    // ---- State, for the frame and for tests.
    int PageSet() const { return pageSet_; }
    uint32_t PageFlags() const { return pageFlags_; }
    int CurrentTab() const { return currentTab_; }
    int PageCode() const { return pageCode_; }
    int LastPortPageCode() const { return lastPortCode_; }
    uint8_t CurrentSlot() const { return currentSlot_; }
    std::vector<std::u16string> TabTexts() const;
    std::vector<CSiltaPageTab> Tabs() const { return tabs_; }
    // The page on show, none while no page is.
    std::optional<PageKind> ShownPage() const { return shownPage_; }
    const CSiltaPendingRefreshes& Pending() const { return pending_; }
    const CSiltaDevicePageState& DeviceState(uint8_t slot) const { return states_.at(slot); }
    // The tab bar, above the scrolled page area.
    QTabBar& TabBar() const { return *tabBar_; }
    // What scrolls below the tabs: the page area inside it.
    QScrollArea& Scroller() const;
    QWidget& PageArea() const;
    // The control that takes the focus when the view is activated.
    QWidget* FocusControl() const { return focusControl_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PageSlot {
        QWidget* widget = nullptr;
        ISiltaPage* page = nullptr;
    };

    void PushOptions();
    void PushOptions(PageKind kind);
    // Replaces the tabs by those of the current set and flags.
    void InsertTabs();
    // Selects a tab without it counting as the user's change.
    void SelectTab(int tab);
    void ShowPage(std::optional<PageKind> kind);
    // The pages rebuilt for a change of the document, the keyboard focus left alone.
    void RebuildForChange();
    void RunPending(PageKind kind);
    // The labels and floaters a change marks (ViewMarksOf); `channel` names the channel of
    // a name change.
    void FollowChange(CSiltaViewMarks marks, const CSiltaChannelSettingsUpdateInfo* channel);
    bool CurrentPageIs(PageKind kind) const { return shownPage_ == kind; }
    bool HasDevice() const { return currentSlot_ != ISiltaPage::kNoSlot && pageSet_ != kNoPageSet; }
    // Sizes the page area and the scroll size to the page on show.
    void FitShownPage();
    // Moves the pages into the page area and sizes them to it.
    void PlacePages();
    void RunOnEachPage(const std::array<void (ISiltaPage::*)(), kPageKindCount>& operations);
    void OnTabBarChanged(int index);

    ISiltaViewHost& host_;
    QTabBar* tabBar_;
    CSiltaPageScroller* scroller_;
    QWidget* content_;
    QFrame* area_;
    std::array<PageSlot, kPageKindCount> pages_;
    ISiltaFloaters* floaters_ = nullptr;

    CSiltaPendingRefreshes pending_;
    int lastPortCode_ = kNoPageCode;
    int currentTab_ = kNoTab;
    int pageCode_ = kNoPageCode;
    int pageSet_ = 0;
    uint32_t pageFlags_ = 0;
    uint8_t currentSlot_ = ISiltaPage::kNoSlot;
    std::array<CSiltaDevicePageState, 24> states_{};

    std::vector<CSiltaPageTab> tabs_;
    bool tabsBuilt_ = false;   // the tab bar holds the tabs of the current set
    bool initialized_ = false;
    int selectingTab_ = 0;     // > 0 while the view itself changes the tab bar
    int followingChange_ = 0;  // > 0 while a change of the document rebuilds the pages
    bool layingOut_ = false;
    std::optional<PageKind> shownPage_;
    QPointer<QWidget> focusControl_;
};

}  // namespace silta
