/*
 * Shows a device's health items as rows of labels, each with a status box that paints itself. The
 * form's constructor creates the whole set of rows once; ShowDevice then fills them for the
 * selected device and records its id, type code and row count. RefreshValues relies on that record
 * to find the same device again and rewrites just the rows whose value has changed. The two share
 * cache_, which holds the value each filled row was last drawn from.
 */
#include "client/window/pages/status_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>

#include <algorithm>

#include "client/core/document/document_tqs.h"
#include "client/core/pages/health_items.h"
#include "client/widgets/page_keys.h"
#include "client/widgets/paint_plan.h"
#include "client/window/pages/page_key_commands.h"
#include "client/window/view.h"
#include "model/device/device.h"

namespace silta {
namespace {

constexpr int kStatusCaptionY = 20;
constexpr int kStatusFirstRowY = 40;
constexpr int kStatusNumberX = 8;
constexpr int kStatusNumberWidth = 22;
constexpr int kStatusParameterX = 36;
constexpr int kStatusParameterWidth = 190;
constexpr int kStatusValueX = 232;
constexpr int kStatusValueWidth = 140;  // "1G/2G CWDM 1510 nm" whole

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y, int width, Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, CSiltaStatusForm::kRowHeight);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

}  // namespace

CSiltaStatusBox::CSiltaStatusBox(QWidget* parent) : QWidget(parent) {}

void CSiltaStatusBox::SetMode(StatusBoxMode mode) {
    if (state_.mode == mode) return;
    state_.mode = mode;
    update();
}

// The rule function stores the new state and its result decides whether a repaint is needed, so
// repeated pushes of the same state cost no painting.
void CSiltaStatusBox::SetState(int state) {
    if (SetStatusBoxState(state_, state)) update();
}

void CSiltaStatusBox::SetValue(float value) {
    if (SetStatusBoxValue(state_, value)) update();
}

void CSiltaStatusBox::Apply(const StatusBoxUpdate& update) {
    // The parameter hides QWidget::update(), hence the explicit this->.
    if (ApplyStatusBoxUpdate(state_, update)) this->update();
}

void CSiltaStatusBox::paintEvent(QPaintEvent*) {
    // The value counts in power-bar mode alone; a lamp is drawn from the state and the size.
    const PaintPlan plan = state_.mode == StatusBoxMode::PowerBar
                               ? PlanPowerBar(width(), height(), state_.state, state_.value)
                               : PlanStatusLamp(width(), height(), state_.state);
    QPainter painter(this);
    DrawPaintPlan(painter, plan, palette());
}

CSiltaStatusForm::CSiltaStatusForm(ISiltaViewHost& host, QWidget* parent)
    : QWidget(parent), host_(host), group_(new QGroupBox(QStringLiteral("Status"), this)) {
    setObjectName(QStringLiteral("StatusPage"));
    // 378 + 120 + 8 = 506. With 20 rows the height below comes to 40 + 20 * 22 + 8 = 488.
    const int groupWidth = kBoxX + kBoxWidth + kMargin;
    group_->setGeometry(kMargin, kMargin, groupWidth, kStatusFirstRowY + kStatusPageRows * kRowPitch + kMargin);
    MakeLabel(QStringLiteral("Parameter"), group_, kStatusParameterX, kStatusCaptionY, kStatusParameterWidth);
    MakeLabel(QStringLiteral("Value"), group_, kStatusValueX, kStatusCaptionY, kStatusValueWidth);
    MakeLabel(QStringLiteral("Status"), group_, kBoxX, kStatusCaptionY, kBoxWidth);
    for (int i = 0; i < kStatusPageRows; ++i) {
        const int y = kStatusFirstRowY + i * kRowPitch;
        Row& row = rows_[size_t(i)];
        row.number = MakeLabel(QString::number(i + 1), group_, kStatusNumberX, y, kStatusNumberWidth, Qt::AlignRight);
        row.parameter = MakeLabel(QString(), group_, kStatusParameterX, y, kStatusParameterWidth);
        row.value = MakeLabel(QString(), group_, kStatusValueX, y, kStatusValueWidth);
        row.box = new CSiltaStatusBox(group_);
        // Centres the lower box on its row: (18 - 16) / 2 puts it 1 pixel below the row's top.
        row.box->setGeometry(kBoxX, y + (kRowHeight - kBoxHeight) / 2, kBoxWidth, kBoxHeight);
    }
    cache_.fill(kHealthValueNotAvailable);
    keys_ = new CSiltaPageKeys(this, [this](uint16_t command) { OnKey(command); });
    setFocusPolicy(Qt::StrongFocus);
}

CSiltaStatusForm::~CSiltaStatusForm() = default;

// QRect::right() is the last pixel inside the rectangle, hence the + 1. A group at x 8 and 506
// wide has right() 513, so the content is 513 + 1 + 8 = 522 wide.
int CSiltaStatusForm::ContentWidth() const { return group_->geometry().right() + 1 + group_->x(); }
// The group sits at the same offset from the left and the top, so x() serves as the vertical
// margin too.
int CSiltaStatusForm::ContentHeight() const { return group_->height() + 2 * group_->x(); }

QString CSiltaStatusForm::ParameterText(int row) const { return rows_.at(size_t(row)).parameter->text(); }
QString CSiltaStatusForm::ValueText(int row) const { return rows_.at(size_t(row)).value->text(); }
// isHidden() looks at the row's own flag. isVisible() would report false for each row while the
// page itself is not on show.
bool CSiltaStatusForm::RowVisible(int row) const { return !rows_.at(size_t(row)).number->isHidden(); }

void CSiltaStatusForm::SetRowVisible(int row, bool visible) {
    const Row& r = rows_[size_t(row)];
    for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.parameter),
                       static_cast<QWidget*>(r.value), static_cast<QWidget*>(r.box)})
        w->setVisible(visible);
}

void CSiltaStatusForm::ShowDevice() {
    CSiltaDocTqs& document = host_.Document();
    if (document.selectedDevice == kNoSlot) return;
    const bool online = host_.SessionRunning();
    CSiltaNetworkLock lock(document.network);
    const CSiltaDevice* device = document.network.GetDevice(document.selectedDevice);
    if (device == nullptr) return;
    const int n = std::min(int(device->healthItems.size()), kStatusPageRows);
    // Touches just the rows whose visibility changes. Going from 20 rows to 12 hides indexes 12 to
    // 19; going on to 15 shows 12 to 14 again.
    for (int i = std::min(n, shownRows_); i < std::max(n, shownRows_); ++i) SetRowVisible(i, i < n);
    for (int i = 0; i < n; ++i) {
        const HealthItem& item = device->healthItems[size_t(i)];
        Row& row = rows_[size_t(i)];
        row.parameter->setText(QString::fromStdU16String(GetHealthItemName(item)));
        // Stored together with the text and the box, so that RefreshValues compares against what
        // the row really shows.
        cache_[size_t(i)] = GetHealthItemValue(item, device, online);
        row.value->setText(QString::fromStdU16String(FormatHealthValue(device, item, online)));
        row.box->SetMode(GetStatusBoxMode(item));
        row.box->Apply(UpdateStatusBox(item, device, online));
    }
    shownRows_ = n;
    shownId_ = device->id;
    shownType_ = device->typeCode;
}

void CSiltaStatusForm::RefreshValues() {
    // Until ShowDevice has filled at least one row there is nothing to refresh.
    if (shownId_ == kNoSlot || shownRows_ == 0) return;
    CSiltaDocTqs& document = host_.Document();
    const bool online = host_.SessionRunning();
    CSiltaNetworkLock lock(document.network);
    // Looked up by the recorded id, not the current selection, so the values keep belonging to the
    // parameter names on show.
    const CSiltaDevice* device = document.network.GetDevice(shownId_);
    // Another type in the same slot may have other health items, which would not match the
    // parameter names already set. The rows wait for the next ShowDevice.
    if (device == nullptr || device->typeCode != shownType_) return;
    // The item list may have changed length since ShowDevice. Fewer items shorten the loop, and
    // added ones get no row here because the parameter names are not set in this method.
    const int n = std::min({shownRows_, int(device->healthItems.size()), kStatusPageRows});
    for (int i = 0; i < n; ++i) {
        const HealthItem& item = device->healthItems[size_t(i)];
        const float value = GetHealthItemValue(item, device, online);
        if (value == cache_[size_t(i)]) continue;
        Row& row = rows_[size_t(i)];
        row.value->setText(QString::fromStdU16String(FormatHealthValue(device, item, online)));
        row.box->Apply(UpdateStatusBox(item, device, online));
        cache_[size_t(i)] = value;
    }
}

void CSiltaStatusForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FocusShownPage(*this);
}

void CSiltaStatusForm::hideEvent(QHideEvent* event) {
    PassFocusFromHiddenPage(*this);
    QWidget::hideEvent(event);
}

void CSiltaStatusForm::OnKey(uint16_t command) { (void)RunCommonPageCommand(command, host_, view_, *this); }

}  // namespace silta
