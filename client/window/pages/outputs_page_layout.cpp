// The outputs page's rows: making them, the four layout kinds, placing, showing and
// hiding them, and the page's extent.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "client/core/pages/outputs_page_rules.h"
#include "client/widgets/combo_helpers.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/level_meter.h"
#include "client/window/pages/outputs_page.h"

namespace silta {
namespace {

// Kind 0, relative to a column's left edge.
constexpr int kOutputsNumberX = 6;
constexpr int kOutputsNumberWidth = 22;
// Each control starts 4 after the previous one ends: 6 + 22 + 4 = 32 for the name, 32 + 96 + 4 =
// 132 for the source, then 246 and 320. A changed width has to be carried through all later
// positions.
constexpr int kOutputsNameX = 32;
constexpr int kOutputsNameWidth = 96;
constexpr int kOutputsSourceX = 132;
constexpr int kOutputsSourceWidth = 110;
constexpr int kOutputsGainX = 246;
constexpr int kOutputsGainWidth = 70;
constexpr int kOutputsLevelX = 320;
constexpr int kOutputsLevelWidth = 64;
constexpr int kOutputsLevelHeight = 14;
// The level ends at 320 + 64 = 384, which leaves 6 inside the box; the pitch of 394 leaves 4
// between two boxes.
constexpr int kOutputsGroupWidth = 390;
constexpr int kOutputsColumnPitch = 394;
constexpr int kOutputsCaptionY = 18;
// Used by BlockTop while the panel reports a negative size.
constexpr int kOutputsDefaultSizeIndex = 4;
constexpr int kOutputsFirstRowY = 38;
constexpr int kOutputsGroupBottomPad = 6;
// Room for a full column, whatever the number of rows in use, so all boxes have equal height.
constexpr int kOutputsGroupHeight =
    kOutputsFirstRowY + CSiltaOutputsForm::kRowsPerColumn * CSiltaOutputsForm::kRowPitch + kOutputsGroupBottomPad;

int ColumnsOf(int rows) { return GetInputsColumnCount(rows); }

}  // namespace

void CSiltaOutputsForm::CreateRows() {
    // The order must match the Caption enum, because ColumnCaption uses the enum value as the
    // index.
    static const std::array<QString, 4> kCaptionTexts = {QStringLiteral("Name"), QStringLiteral("Input"),
                                                         QStringLiteral("Gain"), QStringLiteral("Level")};
    // Boxes are made before the row controls: Qt stacks later siblings on top, so a box does not
    // cover the controls placed within it.
    for (int k = 0; k < kColumns; ++k) {
        Column& column = columns_[size_t(k)];
        column.box = new QGroupBox(QStringLiteral("%1-%2").arg(k * kRowsPerColumn + 1).arg((k + 1) * kRowsPerColumn), this);
        for (size_t c = 0; c < column.captions.size(); ++c) column.captions[c] = new QLabel(kCaptionTexts[c], this);
    }
    for (int i = 0; i < kRows; ++i) {
        Row& row = rows_[size_t(i)];
        row.number = new QLabel(QString::number(i + 1), this);
        row.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.name = new QLineEdit(this);
        row.source = new CSiltaTTStaticInput(labels_, this);
        row.source->SetRow(i);
        row.gain = NewTypedGainCombo(this);
        row.level = new CSiltaLevel(this);
        // Sizes are the same in every layout kind and are set once here; PlaceRows only moves the
        // row controls.
        row.number->resize(kOutputsNumberWidth, kRowHeight);
        row.name->resize(kOutputsNameWidth, kRowHeight);
        row.source->resize(kOutputsSourceWidth, kRowHeight);
        row.gain->resize(kOutputsGainWidth, kRowHeight);
        row.level->resize(kOutputsLevelWidth, kOutputsLevelHeight);
    }
}

void CSiltaOutputsForm::DeriveKinds() {
    KindLayout base;
    base.numberX = kOutputsNumberX;
    base.nameX = kOutputsNameX;
    base.sourceX = kOutputsSourceX;
    base.gainX = kOutputsGainX;
    base.levelX = kOutputsLevelX;
    base.columnPitch = kOutputsColumnPitch;
    base.groupWidth = kOutputsGroupWidth;
    // Kinds 0 and 3 keep these base positions; 1 and 2 are changed below.
    kinds_.fill(base);
    // 1: the gain takes the input's place, the level follows.
    const int noSource = kOutputsGainX - kOutputsSourceX;
    // noSource is 246 - 132 = 114, so the gain moves to 132, the level to 206, the pitch shrinks
    // to 280 and the box to 276.
    kinds_[1].gainX = kOutputsSourceX;
    kinds_[1].levelX -= noSource;
    kinds_[1].columnPitch -= noSource;
    kinds_[1].groupWidth -= noSource;
    // 2: the level takes the gain's place.
    const int noGain = kOutputsLevelX - kOutputsGainX;
    // noGain is 320 - 246 = 74, so the level moves to 246, the pitch shrinks to 320 and the box to
    // 316.
    kinds_[2].levelX = kOutputsGainX;
    kinds_[2].columnPitch -= noGain;
    kinds_[2].groupWidth -= noGain;
    // Has to run after the shifts, since the band's width follows levelX. It reaches from 3 before
    // the number to 3 past the level: for kind 0 from 3 to 387, a width of 384.
    for (KindLayout& layout : kinds_) {
        const int left = layout.numberX - 3;
        layout.highlight = QRect(left, -2, layout.levelX + kOutputsLevelWidth + 3 - left, kRowPitch);
    }
}

int CSiltaOutputsForm::BlockTop(uint8_t type) const {
    // The panel SetupGainPanel builds for the type: its lever height decides its height.
    const int16_t lever = GetOutputsPanelLeverHeight(type);
    const int size = panel_->iGetSize() >= 0 ? panel_->iGetSize() : kOutputsDefaultSizeIndex;
    const int panel = lever > 0 ? std::max(0, panel_->iHeight(size, lever, false, false)) : 0;
    // One margin lies above the panel, one is added to its height in PlaceRows and one separates
    // it from the boxes. A type without levers keeps the three margins with a panel height of 0.
    return 3 * kMargin + panel;
}

int CSiltaOutputsForm::RowY(uint8_t type, int row) const {
    // The remainder restarts the count in each column, so rows 0, 16 and 32 share one y.
    return BlockTop(type) + kOutputsFirstRowY + (row % kRowsPerColumn) * kRowPitch;
}

QLabel* CSiltaOutputsForm::ColumnCaption(int column, Caption caption) const {
    return columns_.at(size_t(column)).captions.at(size_t(caption));
}

void CSiltaOutputsForm::HideAllRows() {
    // Stays set until ShowRows clears it, so hiding, placing and showing belong together in that
    // order.
    layingOut_ = true;
    for (const Row& row : rows_)
        for (QWidget* w : std::initializer_list<QWidget*>{row.number, row.name, row.source, row.gain, row.level})
            w->hide();
    for (const Column& column : columns_) {
        column.box->hide();
        for (QLabel* caption : column.captions) caption->hide();
    }
}

void CSiltaOutputsForm::PlaceRows(int n, uint8_t type) {
    const KindLayout& layout = kinds_[size_t(GetOutputsLayoutKind(type))];
    const int top = BlockTop(type);
    // The level is lower than a row, so half the difference centres it.
    const int centre = (kRowHeight - kOutputsLevelHeight) / 2;
    for (int i = 0; i < std::min(n, kRows); ++i) {
        const Row& row = rows_[size_t(i)];
        // For kind 0, row 20 falls in column 1, so x is kMargin + 394, and RowY puts it at the
        // fifth place of that column.
        const int x = kMargin + (i / kRowsPerColumn) * layout.columnPitch;
        const int y = RowY(type, i);
        row.number->move(x + layout.numberX, y);
        row.name->move(x + layout.nameX, y);
        row.source->move(x + layout.sourceX, y);
        row.gain->move(x + layout.gainX, y);
        row.level->move(x + layout.levelX, y + centre);
    }
    for (int k = 0; k < ColumnsOf(n); ++k) {
        const Column& column = columns_[size_t(k)];
        const int x = kMargin + k * layout.columnPitch;
        column.box->setGeometry(x, top, layout.groupWidth, kOutputsGroupHeight);
        // Same order as the Caption enum, so each caption lands above its own control.
        const std::array<int, 4> captionX = {layout.nameX, layout.sourceX, layout.gainX, layout.levelX};
        for (size_t c = 0; c < captionX.size(); ++c) {
            column.captions[c]->move(x + captionX[c], top + kOutputsCaptionY);
            column.captions[c]->adjustSize();
        }
    }
    panel_->move(kMargin, kMargin);
    panel_->resize(std::max(0, panel_->iGetWidth()), std::max(0, panel_->iGetHeight()) + kMargin);
    ++layouts_;
}

void CSiltaOutputsForm::ShowRows(uint8_t type, int n) {
    const OutputsColumns shown = GetOutputsColumns(type);
    panel_->setVisible(n > 0 && GetOutputsPanelLeverHeight(type) > 0);
    for (int k = 0; k < ColumnsOf(n); ++k) {
        columns_[size_t(k)].box->show();
        ColumnCaption(k, Caption::Name)->show();
        ColumnCaption(k, Caption::Level)->show();
        // Name and level are shown in every kind; only the source and the gain depend on the type.
        ColumnCaption(k, Caption::Input)->setVisible(shown.source);
        ColumnCaption(k, Caption::Gain)->setVisible(shown.gain);
    }
    for (int i = 0; i < std::min(n, kRows); ++i) {
        const Row& row = rows_[size_t(i)];
        row.number->show();
        row.name->show();
        row.level->show();
        row.source->setVisible(shown.source);
        row.gain->setVisible(shown.gain);
        // lineEdit() is null for a combo box that is not editable.
        if (shown.gain && row.gain->lineEdit() != nullptr) row.gain->lineEdit()->deselect();
    }
    layingOut_ = false;
}

void CSiltaOutputsForm::ComputeExtent(uint8_t type, int n) {
    const int columns = ColumnsOf(n);
    if (columns == 0) {
        // Nothing to show: the view scrolls nothing.
        extent_ = QRect();
        return;
    }
    // Reads the geometry PlaceRows has set, so it must run after it.
    const QRect first = columns_[0].box->geometry();
    const QRect last = columns_[size_t(columns - 1)].box->geometry();
    // QRect::right() is the last column inside the rectangle, hence the + 1. Two columns of kind 0
    // give 394 + 390 = 784.
    int width = last.right() + 1 - first.left();
    // isHidden() reports the panel's own state, so the answer holds even while the page itself is
    // not on screen.
    if (OutputsWidthTakesPanel(type) && !panel_->isHidden()) width = std::max(width, panel_->iGetWidth());
    extent_ = QRect(0, 0, width + 2 * kMargin, first.bottom() + 1 - kMargin + 2 * kMargin);
}

void CSiltaOutputsForm::SetPanelSize(int sizeIndex) {
    if (sizeIndex == panel_->iGetSize()) return;
    // A size the panel refuses leaves the layout as it is.
    if (!panel_->bSetSize(sizeIndex)) return;
    // The panel's height feeds BlockTop, so a new size moves every row. The values in the controls
    // stay, as only positions change.
    HideAllRows();
    PlaceRows(cache_.rowCount, cache_.typeCode);
    ShowRows(cache_.typeCode, cache_.rowCount);
    ComputeExtent(cache_.typeCode, cache_.rowCount);
    // RowHighlight is derived from RowY, which has just moved, so the focused row is dropped.
    if (focusedRow_ >= 0) SetFocusRow(-1);
}

}  // namespace silta
