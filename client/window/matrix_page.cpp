/*
 * Joins the patch panel to the routing rules. For a build or a refresh the page hands the
 * document's network and the panel to the rules, which do the model work. A connection picked in
 * the panel comes back through OnConnectionSelected, which has the rules store it and then tells
 * the session, the view and the document. The panel stays hidden until a build succeeds, and
 * resizing does nothing before that.
 */
#include "client/window/matrix_page.h"

#include "client/core/app/control_ids.h"
#include "client/core/document/document_tqs.h"
#include "client/core/options/options.h"
#include "client/widgets/page_keys.h"
#include "client/widgets/patch_panel.h"
#include "client/window/page_key_commands.h"
#include "client/window/view.h"

namespace silta {

CSiltaMatrixForm::CSiltaMatrixForm(ISiltaViewHost& host, QWidget* parent, const controls::ControlLoader* loader)
    : QWidget(parent), host_(host), panel_(new CSiltaPatchPanel(this, loader)) {
    setObjectName(QStringLiteral("MatrixPage"));
    panel_->setObjectName(QString::number(kControlIdPatchPanel));
    panel_->move(kMargin, kMargin);
    // Agrees with hidden_, which starts true.
    panel_->hide();
    connect(panel_, &CSiltaPatchPanel::vConnectionSelected, this, &CSiltaMatrixForm::OnConnectionSelected);
    keys_ = new CSiltaPageKeys(this, [this](uint16_t command) { OnKey(command); });
}

CSiltaMatrixForm::~CSiltaMatrixForm() = default;

// Gathered anew at each call, so a change of session state, options or privileges takes effect at
// the next UpdatePanelEnable.
CSiltaPageRightsContext CSiltaMatrixForm::RightsContext() const {
    return {.online = host_.SessionRunning(), .guiEnableFlags = host_.Options().GUIEnableFlags,
            .user = host_.Privileges()};
}

// Each MADI port falls back on its own to the one being viewed when none is selected: madiPort of
// kNoPage with viewMadiPort of 1 gives 1, whatever madiCatPort holds.
ChannelGroup CSiltaMatrixForm::SelectedGroup() const {
    const CSiltaDocTqs& d = host_.Document();
    return {.portGroup = d.portGroup,
            .madiPort = d.madiPort != CSiltaDocTqs::kNoPage ? d.madiPort : d.viewMadiPort,
            .madiCatPort = d.madiCatPort != CSiltaDocTqs::kNoPage ? d.madiCatPort : d.viewMadiCatPort,
            .cardPort = d.cardPort};
}

void CSiltaMatrixForm::ShowPanel(bool shown) {
    hidden_ = !shown;
    panel_->setVisible(shown);
    // A hidden panel reports no content size. When it is shown the size is left to ResizePanel,
    // which the caller has to run.
    if (!shown) {
        contentWidth_ = 0;
        contentHeight_ = 0;
    }
}

void CSiltaMatrixForm::BuildMatrix() {
    CSiltaDocTqs& document = host_.Document();
    switch (rules_.BuildMatrix(document.network, document.selectedDevice, SelectedGroup(), *panel_)) {
    // Leaves the panel as it was, shown or hidden, unlike the Hidden outcome.
    case MatrixBuildOutcome::NotBuilt: return;
    case MatrixBuildOutcome::Hidden: ShowPanel(false); return;
    case MatrixBuildOutcome::Built: break;
    }
    // Comes before ResizePanel, which returns early while hidden_ is set.
    ShowPanel(true);
    // The rules released the lock; the rights take it again.
    UpdatePanelEnable();
    ResizePanel();
}

void CSiltaMatrixForm::UpdatePanelEnable() {
    rules_.UpdatePanelEnable(host_.Document().network, RightsContext(), *panel_);
}

void CSiltaMatrixForm::UpdateRowTarget(int channel) {
    rules_.UpdateRowTarget(host_.Document().network, channel, *panel_);
}

void CSiltaMatrixForm::RefreshColumnLabels() { rules_.RefreshColumnLabels(host_.Document().network, *panel_); }
void CSiltaMatrixForm::RefreshRowLabels() { rules_.RefreshRowLabels(host_.Document().network, *panel_); }
void CSiltaMatrixForm::RefreshTargets() { rules_.RefreshTargets(host_.Document().network, *panel_); }

// The reported content size does not change until ResizePanel is called.
void CSiltaMatrixForm::SetPanelSize(int index) { (void)panel_->bSetSize(index); }

void CSiltaMatrixForm::ResizePanel() {
    if (hidden_) return;
    panel_->resize(panel_->PreferredSize());
    // The margin counts on both sides: a panel 300 wide gives a content width of 308.
    contentWidth_ = panel_->width() + 2 * kMargin;
    contentHeight_ = panel_->height() + 2 * kMargin;
}

void CSiltaMatrixForm::PushNightMode(bool on) { panel_->vSetNightMode(on); }
void CSiltaMatrixForm::PushProtection(bool on) { panel_->vSetProtection(on); }

void CSiltaMatrixForm::PushVerticalMatrix(bool on) {
    panel_->vSetVertical(on);
    // Width and height change places.
    ResizePanel();
}

void CSiltaMatrixForm::OnConnectionSelected(int row, int field, int column) {
    CSiltaDocTqs& document = host_.Document();
    const CSiltaRoutingWrite write =
        rules_.OnConnectionSelected(document.network, row, field, column, host_.SessionRunning(), *panel_);
    // Nothing was stored, so the session is not woken and the document is not marked modified.
    if (!write.written) return;
    if (write.wakeSession) host_.WakeSession();
    if (view_ != nullptr) {
        // Marks come before clears, so a refresh named in both lists ends up cleared.
        for (PendingRefresh r : write.markPending) view_->MarkPending(r);
        for (PendingRefresh r : write.clearPending) view_->ClearPending(r);
    }
    // Outside the view check: a stored change counts as a modification even when no view is set.
    host_.SetModified();
}

void CSiltaMatrixForm::OnKey(uint16_t command) { (void)RunCommonPageCommand(command, host_, view_, *this); }

}  // namespace silta
