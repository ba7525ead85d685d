/*
 * Connects one patch panel to the rules object. Page calls pass the document's network and the
 * panel to the rules, and BuildMatrix turns their outcome into visibility, enabling and size. It
 * has to run before the others have much effect, because the panel starts hidden and the enable
 * and resize steps return early while it is. A connection picked in the panel goes the other way,
 * through OnConnectionSelected to the rules and then to the host and the page view.
 */
#include "client/window/video_matrix_page.h"

#include "client/core/app/control_ids.h"
#include "client/core/document/document_tqs.h"
#include "client/core/options/options.h"
#include "client/widgets/page_keys.h"
#include "client/widgets/patch_panel.h"
#include "client/window/page_key_commands.h"
#include "client/window/view.h"

namespace silta {

CSiltaVideoMatrixForm::CSiltaVideoMatrixForm(ISiltaViewHost& host, QWidget* parent,
                                             const controls::ControlLoader* loader)
    : QWidget(parent), host_(host), panel_(new CSiltaPatchPanel(this, loader)) {
    setObjectName(QStringLiteral("VideoMatrixPage"));
    panel_->setObjectName(QString::number(kControlIdPatchPanel));
    panel_->setAccessibleName(QStringLiteral("Video matrix"));
    panel_->move(kMargin, kMargin);
    panel_->hide();
    connect(panel_, &CSiltaPatchPanel::vConnectionSelected, this, &CSiltaVideoMatrixForm::OnConnectionSelected);
    // The lambda reads view_ when a key arrives, so it sees the view that SetPageView stores after
    // construction.
    keys_ = new CSiltaPageKeys(this, [this](uint16_t command) { (void)RunCommonPageCommand(command, host_, view_, *this); });
}

CSiltaVideoMatrixForm::~CSiltaVideoMatrixForm() = default;

// Hiding zeroes the content size at once. Showing leaves it alone, so ResizePanel has to follow to
// fill it in.
void CSiltaVideoMatrixForm::ShowPanel(bool shown) {
    hidden_ = !shown;
    panel_->setVisible(shown);
    if (!shown) {
        contentWidth_ = 0;
        contentHeight_ = 0;
    }
}

void CSiltaVideoMatrixForm::BuildMatrix() {
    CSiltaDocTqs& document = host_.Document();
    switch (rules_.BuildMatrix(document.network, document.selectedDevice, *panel_)) {
    // Panel, visibility and content size all stay as they were.
    case MatrixBuildOutcome::NotBuilt: return;
    case MatrixBuildOutcome::Hidden: ShowPanel(false); return;
    case MatrixBuildOutcome::Built: break;
    }
    // Must come first: UpdatePanelEnable and ResizePanel do nothing while hidden_ is set.
    ShowPanel(true);
    UpdatePanelEnable();
    ResizePanel();
}

void CSiltaVideoMatrixForm::UpdatePanelEnable() {
    if (hidden_) return;
    rules_.UpdatePanelEnable(host_.Document().network,
                             {.online = host_.SessionRunning(), .guiEnableFlags = host_.Options().GUIEnableFlags,
                              .user = host_.Privileges()},
                             *panel_);
}

void CSiltaVideoMatrixForm::UpdateRowTarget(int channel) {
    rules_.UpdateRowTarget(host_.Document().network, channel, *panel_);
}

void CSiltaVideoMatrixForm::RefreshColumnLabels() { rules_.RefreshColumnLabels(host_.Document().network, *panel_); }
void CSiltaVideoMatrixForm::RefreshRowLabels() { rules_.RefreshRowLabels(host_.Document().network, *panel_); }
void CSiltaVideoMatrixForm::RefreshTargets() { rules_.RefreshTargets(host_.Document().network, *panel_); }

void CSiltaVideoMatrixForm::SetPanelSize(int index) { (void)panel_->bSetSize(index); }

void CSiltaVideoMatrixForm::ResizePanel() {
    if (hidden_) return;
    panel_->resize(panel_->PreferredSize());
    // The margin counts on both sides: a panel 300 wide gives 300 + 2 * 4 = 308.
    contentWidth_ = panel_->width() + 2 * kMargin;
    contentHeight_ = panel_->height() + 2 * kMargin;
}

void CSiltaVideoMatrixForm::PushNightMode(bool on) { panel_->vSetNightMode(on); }
void CSiltaVideoMatrixForm::PushProtection(bool on) { panel_->vSetProtection(on); }

void CSiltaVideoMatrixForm::PushVerticalMatrix(bool on) {
    panel_->vSetVertical(on);
    // Takes the preferred size again, now for the new orientation; on a hidden panel this waits
    // for the next build.
    ResizePanel();
}

void CSiltaVideoMatrixForm::OnConnectionSelected(int row, int /*field*/, int column) {
    CSiltaDocTqs& document = host_.Document();
    const CSiltaRoutingWrite write =
        rules_.OnConnectionSelected(document.network, row, column, host_.SessionRunning(), *panel_);
    // Nothing was stored, so the session is not woken and the document is not marked modified.
    if (!write.written) return;
    if (write.wakeSession) host_.WakeSession();
    // Without a view only the pending marks are skipped; the stored routing still marks the
    // document modified.
    if (view_ != nullptr) {
        for (PendingRefresh r : write.markPending) view_->MarkPending(r);
        for (PendingRefresh r : write.clearPending) view_->ClearPending(r);
    }
    host_.SetModified();
}

}  // namespace silta
