#include "client/window/frame/child_frame.h"

#include <QHBoxLayout>
#include <QSplitter>

#include "client/window/floaters/floaters.h"
#include "client/window/tree/info_form.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/matrix_page.h"
#include "client/window/pages/outputs_page.h"
#include "client/window/pages/page_view.h"
#include "client/window/pages/status_page.h"
#include "client/window/tree/tree_view.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_matrix_page.h"
#include "client/window/pages/video_status_page.h"
#include "platform/settings_store.h"

namespace silta {
namespace {

constexpr std::string_view kSection = "Splitter";

int ReadPosition(SettingsStore* profile, std::string_view name, int fallback) {
    if (!profile) return fallback;
    const std::optional<uint32_t> value = profile->ReadDword(ProfileKey(kSection), name);
    return value ? int(std::min<uint32_t>(*value, 1u << 15)) : fallback;
}

}  // namespace

CSiltaChildFrame::CSiltaChildFrame(ISiltaViewHost& host, QWidget* parent)
    : QWidget(parent),
      host_(host),
      outer_(new QSplitter(Qt::Horizontal, this)),
      inner_(new QSplitter(Qt::Vertical, outer_)),
      tree_(new CSiltaTreeView(host, inner_)),
      info_(new CSiltaInfoForm(host, inner_)),
      view_(new CSiltaView(host, outer_)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outer_);
    outer_->setChildrenCollapsible(true);
    inner_->setChildrenCollapsible(true);
    outer_->setStretchFactor(1, 1);
    inner_->setStretchFactor(1, 1);
    views_ = {tree_, info_, view_};
    view_->SetPage(PageKind::kStatus, new CSiltaStatusForm(host));
    auto* inputs = new CSiltaInputsForm(host);
    inputs->Labels().runners = ModalLabelRunners(host, inputs);
    view_->SetPage(PageKind::kInputs, inputs);
    auto* outputs = new CSiltaOutputsForm(host);
    outputs->Labels().runners = ModalLabelRunners(host, outputs);
    view_->SetPage(PageKind::kOutputs, outputs);
    view_->SetPage(PageKind::kMatrix, new CSiltaMatrixForm(host));
    view_->SetPage(PageKind::kVideoStatus, new CSiltaVideoForm(host));
    view_->SetPage(PageKind::kVideoInputs, new CSiltaVideoInputForm(host));
    view_->SetPage(PageKind::kVideoOutputs, new CSiltaVideoOutputForm(host));
    view_->SetPage(PageKind::kVideoMatrix, new CSiltaVideoMatrixForm(host));
    if (CSiltaFloaters* floaters = host.Floaters()) {
        inputs->SetLevelFloaters(floaters);
        outputs->SetLevelFloaters(floaters);
        view_->SetFloaters(floaters);
    }
}

CSiltaChildFrame::~CSiltaChildFrame() = default;

void CSiltaChildFrame::InitialUpdate() {
    tree_->OnInitialUpdate();
    view_->InitialUpdate();
}

void CSiltaChildFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (sized_) return;
    // The splitters take their sizes once they have their own.
    sized_ = true;
    const int posX = std::max(0, ReadPosition(host_.Profile(), "PosX", kDefaultPosX));
    const int posY = std::max(0, ReadPosition(host_.Profile(), "PosY", kDefaultPosY));
    outer_->setSizes({posX, std::max(1, width() - posX)});
    inner_->setSizes({posY, std::max(1, height() - posY)});
}

void CSiltaChildFrame::SaveSplitterPositions() {
    SettingsStore* profile = host_.Profile();
    if (!profile || !sized_) return;
    (void)profile->WriteDword(ProfileKey(kSection), "PosX", uint32_t(std::max(0, outer_->sizes().value(0))));
    (void)profile->WriteDword(ProfileKey(kSection), "PosY", uint32_t(std::max(0, inner_->sizes().value(0))));
}

}  // namespace silta
