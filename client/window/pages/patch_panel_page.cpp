/*
 * Hosts one patch panel control inside a page and keeps the page's content size in step with it.
 * The outcome of a build enters through ApplyBuild, which hides the panel or shows, enables and
 * sizes it. ResizePanel is where a nonzero content size comes from, and ShowPanel sets it back to
 * zero. FinishWrite carries a routing write outward to the session, the page view and the
 * document.
 */
#include "client/window/pages/patch_panel_page.h"

#include "client/core/app/control_ids.h"
#include "client/core/options/options.h"
#include "client/widgets/page_keys.h"
#include "client/widgets/patch_panel.h"
#include "client/window/pages/page_key_commands.h"
#include "client/window/view.h"

namespace silta {

CSiltaPatchPanelPage::CSiltaPatchPanelPage(ISiltaViewHost& host, QWidget* parent, const controls::ControlLoader* loader)
    : QWidget(parent), host_(host), panel_(new CSiltaPatchPanel(this, loader)) {
    panel_->setObjectName(QString::number(kControlIdPatchPanel));
    panel_->move(kMargin, kMargin);
    panel_->hide();
    keys_ = new CSiltaPageKeys(this, [this](uint16_t command) { OnKey(command); });
    setFocusPolicy(Qt::StrongFocus);
}

CSiltaPatchPanelPage::~CSiltaPatchPanelPage() = default;

CSiltaPageRightsContext CSiltaPatchPanelPage::RightsContext() const {
    return {.online = host_.SessionRunning(), .guiEnableFlags = host_.Options().GUIEnableFlags,
            .user = host_.Privileges()};
}

void CSiltaPatchPanelPage::ShowPanel(bool shown) {
    hidden_ = !shown;
    panel_->setVisible(shown);
    if (!shown) {
        contentWidth_ = 0;
        contentHeight_ = 0;
    }
}

// NotBuilt leaves the panel, its visibility and the content size as they were.
void CSiltaPatchPanelPage::ApplyBuild(MatrixBuildOutcome outcome) {
    switch (outcome) {
    case MatrixBuildOutcome::NotBuilt: return;
    case MatrixBuildOutcome::Hidden: ShowPanel(false); return;
    case MatrixBuildOutcome::Built: break;
    }
    // Showing comes before sizing: ResizePanel returns at once while hidden_ is set, so the
    // content would stay 0 x 0.
    ShowPanel(true);
    // The rules released the lock; the rights take it again.
    UpdatePanelEnable();
    ResizePanel();
}

// The content size keeps its old value until ResizePanel runs.
void CSiltaPatchPanelPage::SetPanelSize(int index) { (void)panel_->bSetSize(index); }

void CSiltaPatchPanelPage::ResizePanel() {
    if (hidden_) return;
    panel_->resize(panel_->PreferredSize());
    // A panel 300 wide gives a content width of 300 + 2 * 4 = 308.
    contentWidth_ = panel_->width() + 2 * kMargin;
    contentHeight_ = panel_->height() + 2 * kMargin;
}

void CSiltaPatchPanelPage::PushNightMode(bool on) { panel_->vSetNightMode(on); }
void CSiltaPatchPanelPage::PushProtection(bool on) { panel_->vSetProtection(on); }

void CSiltaPatchPanelPage::PushVerticalMatrix(bool on) {
    panel_->vSetVertical(on);
    // Width and height change places.
    ResizePanel();
}

void CSiltaPatchPanelPage::FinishWrite(const CSiltaRoutingWrite& write) {
    // Without a written change no session is woken, no refresh is marked and the document stays
    // unmodified.
    if (!write.written) return;
    if (write.wakeSession) host_.WakeSession();
    if (view_ != nullptr) {
        for (PendingRefresh r : write.markPending) view_->MarkPending(r);
        for (PendingRefresh r : write.clearPending) view_->ClearPending(r);
    }
    host_.SetModified();
}

void CSiltaPatchPanelPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FocusShownPage(*this);
}

void CSiltaPatchPanelPage::hideEvent(QHideEvent* event) {
    PassFocusFromHiddenPage(*this);
    QWidget::hideEvent(event);
}

void CSiltaPatchPanelPage::OnKey(uint16_t command) { (void)RunCommonPageCommand(command, host_, view_, *this); }

}  // namespace silta
