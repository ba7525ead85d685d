// The inputs page's rows: making them, the four layout variants, placing, showing and
// hiding them, the page's extent and the zoom.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "client/widgets/combo_helpers.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/level_meter.h"
#include "client/window/pages/inputs_page.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

// Variant 0, relative to a column's left edge.
constexpr int kNumberX = 6;
// The controls of a row follow each other with gaps of 4 pixels: the number ends at 6 + 22 = 28
// and the name starts at 32. DeriveVariants takes the differences between these positions, so a
// changed width has to be carried through to every later x.
constexpr int kNumberWidth = 22;
constexpr int kNameX = 32;
constexpr int kNameWidth = 96;
constexpr int kDestinationX = 132;
constexpr int kDestinationWidth = 110;
constexpr int kGainX = 246;
constexpr int kGainWidth = 70;
constexpr int kPhantomX = 320;
constexpr int kPhantomWidth = 18;
constexpr int kLevelX = 342;
constexpr int kLevelWidth = 64;
constexpr int kLevelHeight = 14;
constexpr int kGroupWidth = 412;
// 4 pixels more than the group width, which is the gap between neighbouring columns.
constexpr int kColumnPitch = 416;
// Within the block: captions, then the rows.
constexpr int kCaptionY = 18;
constexpr int kFirstRowY = 38;
constexpr int kGroupBottomPad = 6;
// 38 + 16 * 24 + 6 = 428 pixels: a group is always as tall as sixteen rows, even when its column
// is only partly filled.
constexpr int kGroupHeight = kFirstRowY + CSiltaInputsForm::kRowsPerColumn * CSiltaInputsForm::kRowPitch + kGroupBottomPad;
// Lever heights and switch rows of the panel the block sits below.
constexpr int kLeverHeight = 6;
// For the panel of variant 1, which is measured without the switch rows.
constexpr int kShortLeverHeight = 2;

// Whether the gain panel may make the page wider than its columns. Left out are the types 8, 9, 15
// to 17, 65 to 67 and everything from 120 up.
bool PanelCountsInWidth(uint8_t type) {
    return type <= 7 || (type >= 10 && type <= 14) || (type >= 18 && type <= 64) || (type >= 68 && type <= 119);
}

}  // namespace

// Makes all 64 rows once, as children of the page. Later layouts only move, show and hide them, so
// the sizes set here stay.
void CSiltaInputsForm::CreateRows() {
    // The order must match the Caption enum, whose value ColumnCaption uses as the index.
    static const std::array<QString, 5> kCaptionTexts = {QStringLiteral("Name"), QStringLiteral("Output"),
                                                         QStringLiteral("Gain"), QStringLiteral("Ph"),
                                                         QStringLiteral("Level")};
    // Group boxes and captions first, so that the rows lie above them.
    for (int k = 0; k < kColumns; ++k) {
        Column& column = columns_[size_t(k)];
        // The titles run from "1-16" for the first column to "49-64" for the fourth.
        column.box = new QGroupBox(QStringLiteral("%1-%2").arg(k * kRowsPerColumn + 1).arg((k + 1) * kRowsPerColumn), this);
        for (size_t c = 0; c < column.captions.size(); ++c) column.captions[c] = new QLabel(kCaptionTexts[c], this);
    }
    for (int i = 0; i < kRows; ++i) {
        Row& row = rows_[size_t(i)];
        row.number = new QLabel(QString::number(i + 1), this);
        row.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.name = new QLineEdit(this);
        row.destination = new CSiltaTTStaticOutput(labels_, this);
        row.destination->SetRow(i);
        row.gain = NewTypedGainCombo(this);
        row.phantom = new QCheckBox(this);
        row.level = new CSiltaLevel(this);
        row.number->resize(kNumberWidth, kRowHeight);
        row.name->resize(kNameWidth, kRowHeight);
        row.destination->resize(kDestinationWidth, kRowHeight);
        row.gain->resize(kGainWidth, kRowHeight);
        row.phantom->resize(kPhantomWidth, kRowHeight);
        row.level->resize(kLevelWidth, kLevelHeight);
    }
}

// Variant 2 has no case here and gets 0, so its rows start right below the margins. A negative
// height from the panel also counts as 0.
int CSiltaInputsForm::PanelHeightOf(int variant, int sizeIndex) const {
    int height = 0;
    if (variant == 0 || variant == 3) height = panel_->iHeight(sizeIndex, kLeverHeight, true, true);
    if (variant == 1) height = panel_->iHeight(sizeIndex, kShortLeverHeight, false, false);
    return std::max(0, height);
}

// Starts all variants from the full row and takes out the controls that 1 to 3 lack, moving what
// lies to the right of the gap.
void CSiltaInputsForm::DeriveVariants() {
    VariantLayout base;
    base.numberX = kNumberX;
    base.nameX = kNameX;
    base.destinationX = kDestinationX;
    base.gainX = kGainX;
    base.phantomX = kPhantomX;
    base.levelX = kLevelX;
    base.columnPitch = kColumnPitch;
    base.groupWidth = kGroupWidth;
    variants_.fill(base);
    // 1: the level takes the phantom's place.
    const int noPhantom = kLevelX - kPhantomX;
    // The shift is 342 - 320 = 22, which gives a pitch of 394 and a group width of 390.
    variants_[1].levelX = kPhantomX;
    variants_[1].columnPitch -= noPhantom;
    variants_[1].groupWidth -= noPhantom;
    // 2: the level takes the gain's place.
    const int noGain = kLevelX - kGainX;
    // The shift is 342 - 246 = 96, so the phantom's place goes too; the pitch becomes 320 and the
    // group width 316.
    variants_[2].levelX = kGainX;
    variants_[2].columnPitch -= noGain;
    variants_[2].groupWidth -= noGain;
    // 3: gain, phantom and level move left into the destination's place.
    const int noDestination = kGainX - kDestinationX;
    // The shift is 246 - 132 = 114: gain moves to 132, phantom to 206 and level to 228, with a
    // pitch of 302.
    variants_[3].gainX -= noDestination;
    variants_[3].phantomX -= noDestination;
    variants_[3].levelX -= noDestination;
    variants_[3].columnPitch -= noDestination;
    variants_[3].groupWidth -= noDestination;
    for (int v = 0; v < kVariants; ++v) {
        VariantLayout& layout = variants_[size_t(v)];
        // Fixed for the panel size at this moment; later size changes are added through shift_.
        layout.blockTop = 3 * kMargin + PanelHeightOf(v, panelSizeIndex_);
        const int left = layout.numberX - 3;
        // The band reaches 3 pixels beyond the number and the meter, and 2 above and below the 20
        // pixel row, so it fills the whole pitch of 24. In variant 0 it starts at 3 and is 406
        // wide.
        layout.highlight = QRect(left, -2, layout.levelX + kLevelWidth + 3 - left, kRowPitch);
    }
}

// Top of a row in page coordinates. Row 17 is the second of its column, since 17 % 16 = 1, and
// lies 38 + 24 = 62 pixels below the block's top.
int CSiltaInputsForm::RowY(int variant, int row) const {
    const VariantLayout& layout = variants_[size_t(variant)];
    return layout.blockTop + shift_[size_t(variant)] + kFirstRowY + (row % kRowsPerColumn) * kRowPitch;
}

QLabel* CSiltaInputsForm::ColumnCaption(int column, Caption caption) const {
    return columns_.at(size_t(column)).captions.at(size_t(caption));
}

// Opens a layout: layingOut_ stays set until ShowRows clears it, so a caller that does not go on
// to ShowRows must clear it itself.
void CSiltaInputsForm::HideAllRows() {
    layingOut_ = true;
    for (const Row& row : rows_)
        for (QWidget* w : std::initializer_list<QWidget*>{row.number, row.name, row.destination, row.phantom, row.gain,
                                                          row.level})
            w->hide();
    for (const Column& column : columns_) {
        column.box->hide();
        for (QLabel* caption : column.captions) caption->hide();
    }
}

// Moves every control of a row, including those the variant does not show; these may share a place
// with another one, as phantom and level do in variant 1, and ShowRows keeps them hidden.
void CSiltaInputsForm::PlaceRows(int n, uint8_t type) {
    const int v = GetInputsLayoutVariant(type);
    const VariantLayout& layout = variants_[size_t(v)];
    const int top = layout.blockTop + shift_[size_t(v)];
    const int centre = (kRowHeight - kLevelHeight) / 2;
    for (int i = 0; i < std::min(n, kRows); ++i) {
        const Row& row = rows_[size_t(i)];
        // Row 20 lies in the second column; in variant 0 its x is 8 + 416 = 424.
        const int x = kMargin + (i / kRowsPerColumn) * layout.columnPitch;
        const int y = RowY(v, i);
        row.number->move(x + layout.numberX, y);
        row.name->move(x + layout.nameX, y);
        row.destination->move(x + layout.destinationX, y);
        row.gain->move(x + layout.gainX, y);
        row.phantom->move(x + layout.phantomX, y);
        row.level->move(x + layout.levelX, y + centre);
    }
    for (int k = 0; k < GetInputsColumnCount(n); ++k) {
        const Column& column = columns_[size_t(k)];
        const int x = kMargin + k * layout.columnPitch;
        column.box->setGeometry(x, top, layout.groupWidth, kGroupHeight);
        const std::array<int, 5> captionX = {layout.nameX, layout.destinationX, layout.gainX, layout.phantomX,
                                             layout.levelX};
        for (size_t c = 0; c < captionX.size(); ++c) {
            column.captions[c]->move(x + captionX[c], top + kCaptionY);
            column.captions[c]->adjustSize();
        }
    }
    panel_->move(kMargin, kMargin);
    // The panel may report negative sizes, which must not reach resize.
    panel_->resize(std::max(0, panel_->iGetWidth()), std::max(0, panel_->iGetHeight()) + kMargin);
    ++layouts_;
}

// Shows only what the type and row count call for and relies on HideAllRows before it: rows and
// columns beyond n are not hidden here.
void CSiltaInputsForm::ShowRows(uint8_t type, int n) {
    switch (GetInputsGainPanelVisibility(type, n)) {
    case PanelVisibility::Show: panel_->show(); break;
    case PanelVisibility::Hide: panel_->hide(); break;
    case PanelVisibility::Unchanged: break;
    }
    const InputsCaptions captions = GetInputsCaptions(type);
    for (int k = 0; k < GetInputsColumnCount(n); ++k) {
        const Column& column = columns_[size_t(k)];
        column.box->show();
        ColumnCaption(k, Caption::Name)->show();
        ColumnCaption(k, Caption::Level)->show();
        ColumnCaption(k, Caption::Output)->setVisible(captions.output);
        ColumnCaption(k, Caption::Gain)->setVisible(captions.gain);
        ColumnCaption(k, Caption::Phantom)->setVisible(captions.phantom);
    }
    const InputsRowControls controls = GetInputsRowControls(type);
    for (int i = 0; i < std::min(n, kRows); ++i) {
        const Row& row = rows_[size_t(i)];
        row.number->show();
        row.level->show();
        row.name->show();
        row.destination->setVisible(controls.destination);
        row.phantom->setVisible(controls.phantom);
        row.gain->setVisible(controls.gain);
        if (controls.gain && row.gain->lineEdit() != nullptr) row.gain->lineEdit()->deselect();
    }
    layingOut_ = false;
}

// Reads the geometry that PlaceRows set and the panel state that ShowRows set, so it has to run
// after both.
void CSiltaInputsForm::ComputeExtent(uint8_t type, int n) {
    const int columns = GetInputsColumnCount(n);
    int width = 0;
    int bottom = variants_[size_t(GetInputsLayoutVariant(type))].blockTop;
    if (columns > 0) {
        const QRect first = columns_[0].box->geometry();
        const QRect last = columns_[size_t(columns - 1)].box->geometry();
        // QRect::right() is the last pixel inside, hence the + 1. Two columns of variant 0 run
        // from 8 to 835, which makes 828, and 844 with both margins.
        width = last.right() + 1 - first.left();
        bottom = first.bottom() + 1;
    }
    // isHidden() asks about the panel itself, so a shown panel counts even while the page around
    // it is not visible.
    if (PanelCountsInWidth(type) && !panel_->isHidden()) width = std::max(width, panel_->iGetWidth());
    extent_ = QRect(0, 0, width + 2 * kMargin, bottom + 2 * kMargin);
}

void CSiltaInputsForm::SetPanelSize(int sizeIndex) {
    const int old = panel_->iGetSize();
    if (sizeIndex == old) return;
    // If the panel refuses the size, nothing on the page has changed yet.
    if (!panel_->bSetSize(sizeIndex)) return;
    panelSizeIndex_ = sizeIndex;
    HideAllRows();
    // Only the difference between the two sizes is added, so shift_ sums up over several changes:
    // heights of 100, 130 and 110 would give 30 - 20 = 10.
    const int tall = panel_->iHeight(sizeIndex, kLeverHeight, true, true) - panel_->iHeight(old, kLeverHeight, true, true);
    const int shortPanel = panel_->iHeight(sizeIndex, kShortLeverHeight, false, false) -
                           panel_->iHeight(old, kShortLeverHeight, false, false);
    // All variants with a panel are shifted, not just the shown one, because a device of another
    // type may be selected next.
    shift_[0] += tall;
    shift_[3] += tall;
    shift_[1] += shortPanel;
    PlaceRows(cache_.rowCount, cache_.typeCode);
    ShowRows(cache_.typeCode, cache_.rowCount);
    ComputeExtent(cache_.typeCode, cache_.rowCount);
    // The highlight was worked out for the old row tops, so the focused row is given up instead of
    // leaving the band in the wrong place.
    if (focusedRow_ >= 0) SetFocusRow(-1);
}

}  // namespace silta
