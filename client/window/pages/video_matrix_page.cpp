/*
 * Joins the patch panel to the video routing rules: the page passes the network model and the
 * panel to rules_, which does the reading, filling and writing. BuildMatrix fills the panel for
 * the selected device, the refresh methods update parts of it, and a connection made in the panel
 * comes back through OnConnectionSelected.
 */
#include "client/window/pages/video_matrix_page.h"

#include "client/core/document/document_tqs.h"
#include "client/widgets/patch_panel.h"
#include "client/window/view.h"

namespace silta {

CSiltaVideoMatrixForm::CSiltaVideoMatrixForm(ISiltaViewHost& host, QWidget* parent,
                                             const controls::ControlLoader* loader)
    : CSiltaPatchPanelPage(host, parent, loader) {
    setObjectName(QStringLiteral("VideoMatrixPage"));
    panel_->setAccessibleName(QStringLiteral("Video matrix"));
    connect(panel_, &CSiltaPatchPanel::vConnectionSelected, this, &CSiltaVideoMatrixForm::OnConnectionSelected);
}

CSiltaVideoMatrixForm::~CSiltaVideoMatrixForm() = default;

void CSiltaVideoMatrixForm::BuildMatrix() {
    CSiltaDocTqs& document = host_.Document();
    ApplyBuild(rules_.BuildMatrix(document.network, document.selectedDevice, *panel_));
}

void CSiltaVideoMatrixForm::UpdatePanelEnable() {
    // A hidden panel is left as it is, so its enabled state can be out of date until this runs
    // again with the panel shown.
    if (IsPanelHidden()) return;
    rules_.UpdatePanelEnable(host_.Document().network, RightsContext(), *panel_);
}

void CSiltaVideoMatrixForm::UpdateRowTarget(int channel) {
    rules_.UpdateRowTarget(host_.Document().network, channel, *panel_);
}

void CSiltaVideoMatrixForm::RefreshColumnLabels() { rules_.RefreshColumnLabels(host_.Document().network, *panel_); }
void CSiltaVideoMatrixForm::RefreshRowLabels() { rules_.RefreshRowLabels(host_.Document().network, *panel_); }
void CSiltaVideoMatrixForm::RefreshTargets() { rules_.RefreshTargets(host_.Document().network, *panel_); }

void CSiltaVideoMatrixForm::OnConnectionSelected(int row, int /*field*/, int column) {
    // The rules call returns before FinishWrite starts, so the network lock it takes is already
    // released when the page turns to the host.
    FinishWrite(rules_.OnConnectionSelected(host_.Document().network, row, column, host_.SessionRunning(), *panel_));
}

}  // namespace silta
