/*
 * Common base of the video pages, tying rows of widgets to the channels of one device. SetShown
 * records the slot and type the rows stand for, and later reads go through ShownDevice, which
 * yields nothing once that slot holds another type. Names travel both ways: refreshes copy them
 * from the model into the edits, and typed changes go through OnNameChanged into the model. The
 * updating_ flag keeps the first path from setting off the second.
 */
#include "client/window/pages/video_page.h"

#include <QLabel>
#include <QLineEdit>

#include <limits>

#include "client/core/document/document_tqs.h"
#include "client/core/options/options.h"
#include "client/widgets/page_keys.h"
#include "client/widgets/name_validator.h"
#include "client/window/pages/name_edit_rule.h"
#include "client/window/pages/page_key_commands.h"
#include "client/window/pages/video_level.h"
#include "client/window/view.h"
#include "model/device/device.h"

namespace silta {

CSiltaVideoPage::CSiltaVideoPage(ISiltaViewHost& host, VideoPageKind kind, QWidget* parent)
    : QWidget(parent), host_(host), kind_(kind) {
    // The handler reads view_ when a key command arrives, not now, so a view set later through
    // SetPageView is the one used.
    keys_ = new CSiltaPageKeys(this, [this](uint16_t command) { (void)RunCommonPageCommand(command, host_, view_, *this); });
    setFocusPolicy(Qt::StrongFocus);
}

CSiltaVideoPage::~CSiltaVideoPage() = default;

QLineEdit* CSiltaVideoPage::AddNameEdit(int row, QWidget* parent, int x, int y, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(1000 + row));
    edit->setGeometry(x, y, width, kRowHeight);
    KeepTypedNameSaveable(*edit);
    ApplyNameOnEveryChange(*edit, *this, updating_, [this, row] { OnNameChanged(row); });
    // The position in names_ serves as the row number everywhere else, so edits must be added in
    // row order starting at 0, without gaps.
    names_.push_back(edit);
    return edit;
}

QLabel* CSiltaVideoPage::AddText(const QString& text, QWidget* parent, int x, int y, int width, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, kRowHeight);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

CSiltaVideoLevel* CSiltaVideoPage::AddLevel(QWidget* parent, int x, int y, int width) {
    auto* level = new CSiltaVideoLevel(parent);
    // The bar is inset by 3 pixels above and below: with a row height of 20 it is 14 high and
    // stays centred on the row's text.
    level->setGeometry(x, y + 3, width, kRowHeight - 6);
    return level;
}

CSiltaDevice* CSiltaVideoPage::SelectedDevice() const {
    const uint8_t slot = host_.Document().selectedDevice;
    // Valid slots are 0 to 23; anything from 24 up counts as no selection and never reaches
    // GetDevice.
    if (slot >= 24) return nullptr;
    return host_.Document().network.GetDevice(slot);
}

const CSiltaDevice* CSiltaVideoPage::ShownDevice() const {
    if (slot_ == kNoSlot) return nullptr;
    const CSiltaDevice* d = host_.Document().network.GetDevice(slot_);
    // The type must still match because rows are mapped to channels for the type they were built
    // for. Callers hold the network lock while they use the pointer.
    return d != nullptr && d->typeCode == type_ ? d : nullptr;
}

void CSiltaVideoPage::SetShown(uint8_t slot, DeviceTypeCode type) {
    slot_ = slot;
    type_ = type;
}

void CSiltaVideoPage::SetNameText(int row, const std::u16string& name) {
    // The earlier value is put back instead of false, so a call made while the page is already
    // updating does not end that update early.
    const bool updating = updating_;
    updating_ = true;
    ShowModelName(*names_.at(size_t(row)), QString::fromStdU16String(name));
    updating_ = updating;
}

CSiltaPageRightsContext CSiltaVideoPage::RightsContext() const {
    return {.online = host_.SessionRunning(), .guiEnableFlags = host_.Options().GUIEnableFlags,
            .user = host_.Privileges()};
}

void CSiltaVideoPage::ApplyNameRights(const CSiltaDevice& device) {
    // The result is held as 0 or 1 so that the initial -1 differs from both, and the first call
    // always sets the edits. Later calls touch them only when the right changes, so an edit added
    // after that would keep its own state.
    const int enabled = IsPageControlEnabled(PageControl::Name, &device, slot_, RightsContext()) ? 1 : 0;
    if (enabled == namesEnabled_) return;
    namesEnabled_ = enabled;
    for (QLineEdit* edit : names_) edit->setEnabled(enabled != 0);
}

void CSiltaVideoPage::RefreshName(int channel) {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* d = ShownDevice();
    if (d == nullptr) return;
    const int row = VideoChannelRow(d->Video(), kind_, channel, rowsShown_);
    // A channel without a shown row gives a negative row and leaves the edits alone, but can still
    // mark the other pages below.
    if (row >= 0) SetNameText(row, d->Video().GetName(channel));
    // The other pages show the name in their labels and routing: stale until refreshed.
    // Any input (output) counts, the ones past the rows shown too: the matrix shows them.
    if (view_ != nullptr && kind_ != VideoPageKind::Status &&
        VideoChannelRow(d->Video(), kind_, channel, std::numeric_limits<int>::max()) >= 0)
        for (PendingRefresh r : VideoNameRefreshes(kind_ == VideoPageKind::Inputs)) view_->MarkPending(r);
}

void CSiltaVideoPage::RefreshNames() {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* d = ShownDevice();
    if (d == nullptr) return;
    // Rows that map to no channel are skipped and keep the text they have.
    for (int row = 0; row < rowsShown_; ++row)
        if (const int channel = VideoRowChannel(d->Video(), kind_, row); channel >= 0)
            SetNameText(row, d->Video().GetName(channel));
}

void CSiltaVideoPage::OnNameChanged(int row) {
    // Without a view there is nowhere to mark pending refreshes, so a change is not written at
    // all.
    if (view_ == nullptr) return;
    QLineEdit& edit = *names_.at(size_t(row));
    if (!edit.isEnabled()) {
        // The accessibility interface sets the text of a disabled edit too: show the model.
        CSiltaNetworkLock lock(host_.Document().network);
        const CSiltaDevice* d = ShownDevice();
        const int channel = d != nullptr ? VideoRowChannel(d->Video(), kind_, row) : -1;
        if (channel >= 0) SetNameText(row, d->Video().GetName(channel));
        return;
    }
    // The lock above ended with its block, so it is not held here or during the host calls below.
    // Slot and type are both passed, which ties the write to the device the rows were built for.
    const CSiltaRoutingWrite write = WriteVideoName(host_.Document().network, slot_, type_, kind_, row,
                                                    edit.text().toStdU16String(), host_.SessionRunning());
    // Nothing is woken, marked or flagged as modified unless the model took the name.
    if (!write.written) return;
    if (write.wakeSession) host_.WakeSession();
    for (PendingRefresh r : write.markPending) view_->MarkPending(r);
    host_.SetModified();
}

void CSiltaVideoPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FocusShownPage(*this);
}

void CSiltaVideoPage::hideEvent(QHideEvent* event) {
    // Focus is handed on before the base class handles the event, the reverse of showEvent, where
    // the base class goes first.
    PassFocusFromHiddenPage(*this);
    QWidget::hideEvent(event);
}

}  // namespace silta
