/*
 * Shows one document through three views in two nested splitters and lets either the mouse or the
 * keyboard set the column width. The constructor creates the views and hands each page to the page
 * view; InitialUpdate later gives the tree and the page view their first pass over the document.
 * Splitter positions are read from the profile at the first show, and nothing is written back
 * before that. A keyboard split lives in splitStart_: StartKeyboardSplit fills it and puts an
 * event filter on the handle, and eventFilter ends it by undoing both.
 */
#include "client/window/frame/child_frame.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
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

// Falls back when there is no profile or no stored value. The cap comes before the conversion to
// int, so a stored 0xFFFFFFFF becomes 32768 and not a negative width.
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
    // Index 1 is the page view here and the info pane in the next line: they take the space a
    // larger window brings, while the tree keeps its width and height.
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
    // The document window binds the floaters in its own constructor, before it creates this frame.
    // If they serve another document by now, Floaters() is null and the pages go without them.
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
    // Later shows must not undo a position the user has dragged to since.
    if (sized_) return;
    // The splitters take their sizes once they have their own.
    sized_ = true;
    const int posX = std::max(0, ReadPosition(host_.Profile(), "PosX", kDefaultPosX));
    const int posY = std::max(0, ReadPosition(host_.Profile(), "PosY", kDefaultPosY));
    // A width of 1000 with a position of 240 gives 240 and 760. A position beyond the width still
    // leaves the second pane a size of 1, never zero or less.
    outer_->setSizes({posX, std::max(1, width() - posX)});
    inner_->setSizes({posY, std::max(1, height() - posY)});
}

void CSiltaChildFrame::StartKeyboardSplit() {
    QSplitterHandle* handle = outer_->handle(1);
    // A second start while splitting is ignored, since it would overwrite the width that Escape
    // goes back to.
    if (handle == nullptr || splitStart_) return;
    splitStart_ = SplitterPosition();
    handle->setFocusPolicy(Qt::StrongFocus);
    handle->installEventFilter(this);
    handle->setFocus(Qt::ShortcutFocusReason);
}

int CSiltaChildFrame::SplitterPosition() const { return outer_->sizes().value(0); }

bool CSiltaChildFrame::eventFilter(QObject* watched, QEvent* event) {
    QSplitterHandle* handle = outer_->handle(1);
    if (watched != handle || !splitStart_) return QWidget::eventFilter(watched, event);
    // Enter and Escape give the keyboard back to the pages; a click elsewhere already took it.
    const auto end = [this, handle](bool keep, bool refocus) {
        // Copied first because the reset clears it. Reset and filter removal both come before the
        // focus moves: otherwise the handle's own FocusOut would end the split a second time.
        const int start = *splitStart_;
        splitStart_.reset();
        handle->removeEventFilter(this);
        handle->setFocusPolicy(Qt::NoFocus);
        const int total = outer_->sizes().value(0) + outer_->sizes().value(1);
        if (!keep) outer_->setSizes({start, std::max(1, total - start)});
        if (refocus) view_->setFocus(Qt::OtherFocusReason);
    };
    if (event->type() == QEvent::FocusOut) {
        // The focus has already gone where the user clicked, so it is not pulled back to the page
        // view.
        end(true, false);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int step = (key->modifiers() & Qt::ControlModifier) ? 1 : 16;
    const QList<int> sizes = outer_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The clamp stops at the edges: from 10, Left gives -6 and so 0, and Right cannot pass the
        // total. The second pane gets the rest, so the sum stays the same.
        const int at = std::clamp(sizes.value(0) + (key->key() == Qt::Key_Left ? -step : step), 0, total);
        outer_->setSizes({at, total - at});
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: end(true, true); return true;
    case Qt::Key_Escape: end(false, true); return true;
    // Other keys are swallowed while the split runs, so they do not travel on to the handle or its
    // parents.
    default: return true;
    }
}

void CSiltaChildFrame::SaveSplitterPositions() {
    SettingsStore* profile = host_.Profile();
    // Before the first show the splitters have not taken their stored sizes, and writing would
    // replace those with meaningless ones.
    if (!profile || !sized_) return;
    (void)profile->WriteDword(ProfileKey(kSection), "PosX", uint32_t(std::max(0, outer_->sizes().value(0))));
    (void)profile->WriteDword(ProfileKey(kSection), "PosY", uint32_t(std::max(0, inner_->sizes().value(0))));
}

}  // namespace silta
