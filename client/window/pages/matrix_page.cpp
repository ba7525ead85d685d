/*
 * Forwards the page view's calls and the panel's selection signal to rules_, handing over the
 * document's network and the inherited panel_ each time. The class adds what comes from the view
 * host: the selected group, the page rights and whether a session is running. Results go back
 * through the base class, a build to ApplyBuild and a stored connection to FinishWrite.
 */
#include "client/window/pages/matrix_page.h"

#include "client/core/document/document_tqs.h"
#include "client/widgets/patch_panel.h"
#include "client/window/view.h"

namespace silta {

CSiltaMatrixForm::CSiltaMatrixForm(ISiltaViewHost& host, QWidget* parent, const controls::ControlLoader* loader)
    : CSiltaPatchPanelPage(host, parent, loader) {
    setObjectName(QStringLiteral("MatrixPage"));
    connect(panel_, &CSiltaPatchPanel::vConnectionSelected, this, &CSiltaMatrixForm::OnConnectionSelected);
}

CSiltaMatrixForm::~CSiltaMatrixForm() = default;

ChannelGroup CSiltaMatrixForm::SelectedGroup() const {
    const CSiltaDocTqs& d = host_.Document();
    // A madiPort or madiCatPort of kNoPage means the selection names no such port, and the
    // document's viewMadiPort or viewMadiCatPort is used in its place. portGroup and cardPort have
    // no fallback and pass through unchanged.
    return {.portGroup = d.portGroup,
            .madiPort = d.madiPort != CSiltaDocTqs::kNoPage ? d.madiPort : d.viewMadiPort,
            .madiCatPort = d.madiCatPort != CSiltaDocTqs::kNoPage ? d.madiCatPort : d.viewMadiCatPort,
            .cardPort = d.cardPort};
}

void CSiltaMatrixForm::BuildMatrix() {
    CSiltaDocTqs& document = host_.Document();
    ApplyBuild(rules_.BuildMatrix(document.network, document.selectedDevice, SelectedGroup(), *panel_));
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

void CSiltaMatrixForm::OnConnectionSelected(int row, int field, int column) {
    FinishWrite(rules_.OnConnectionSelected(host_.Document().network, row, field, column, host_.SessionRunning(),
                                            *panel_));
}

}  // namespace silta
