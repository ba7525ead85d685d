/*
 * Shows the video channels of a device as a fixed grid of rows with name, direction, lock, format,
 * cable, power and level bar. The constructor creates all rows once. ShowDevice then fits the
 * visible rows to the device type, fills in names and directions and ends by calling RefreshValues
 * for the readings. RefreshValues can also run alone, writing just the fields that UpdateVideoRow
 * returns for a row and its cache. It relies on the shown device, row count and used limit that
 * ShowDevice stored.
 */
#include "client/window/video_status_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "client/core/document/document_tqs.h"
#include "client/window/video_level.h"
#include "client/window/view.h"
#include "model/device/device.h"

namespace silta {

namespace {

// Columns of a row, left to right.
constexpr int kNumberX = 8;
constexpr int kNumberWidth = 22;
// Each column starts a few pixels after the previous one ends: the number ends at 8 + 22 = 30 and
// the name starts at 34. Widening a column means moving all those to its right.
constexpr int kNameX = 34;
constexpr int kNameWidth = 150;
constexpr int kDirectionX = 190;
constexpr int kDirectionWidth = 56;
constexpr int kLockX = 252;
constexpr int kLockWidth = 40;
constexpr int kFormatX = 296;
constexpr int kFormatWidth = 72;
constexpr int kCableX = 372;
constexpr int kCableWidth = 56;
constexpr int kPowerX = 432;
constexpr int kPowerWidth = 76;
constexpr int kBarX = 512;
constexpr int kBarWidth = 80;
// The bar is the last column, so its right edge sets the width: 512 + 80 + 8 = 600.
constexpr int kGroupWidth = kBarX + kBarWidth + 8;

}  // namespace

CSiltaVideoForm::CSiltaVideoForm(ISiltaViewHost& host, QWidget* parent)
    : CSiltaVideoPage(host, VideoPageKind::Status, parent), group_(new QGroupBox(QStringLiteral("Video channels"), this)) {
    setObjectName(QStringLiteral("VideoStatusPage"));
    group_->setGeometry(kMargin, kMargin, kGroupWidth, kFirstRowY + kVideoStatusRows * kRowPitch + kMargin);
    AddText(QStringLiteral("Name"), group_, kNameX, kCaptionY, kNameWidth);
    AddText(QStringLiteral("Channel"), group_, kDirectionX, kCaptionY, kDirectionWidth);
    AddText(QStringLiteral("Lock"), group_, kLockX, kCaptionY, kLockWidth);
    AddText(QStringLiteral("Format"), group_, kFormatX, kCaptionY, kFormatWidth);
    AddText(QStringLiteral("Cable"), group_, kCableX, kCaptionY, kCableWidth);
    AddText(QStringLiteral("Power"), group_, kPowerX, kCaptionY, kPowerWidth);
    for (int r = 0; r < kVideoStatusRows; ++r) {
        const int y = kFirstRowY + r * kRowPitch;
        Row& row = rows_[size_t(r)];
        row.number = AddText(QString::number(r + 1), group_, kNumberX, y, kNumberWidth, Qt::AlignRight);
        AddNameEdit(r, group_, kNameX, y, kNameWidth);
        row.direction = AddText(QString(), group_, kDirectionX, y, kDirectionWidth);
        row.lock = new QCheckBox(group_);
        // Moved right by 10 and narrowed by 10, so the box still ends at the column's edge, 252 +
        // 40 = 292.
        row.lock->setGeometry(kLockX + 10, y, kLockWidth - 10, kRowHeight);
        // Display only: the state comes from the device readings, not from the user.
        row.lock->setEnabled(false);
        row.lock->setAccessibleName(QStringLiteral("Channel %1 lock").arg(r + 1));
        row.format = AddText(QString(), group_, kFormatX, y, kFormatWidth);
        row.cable = AddText(QString(), group_, kCableX, y, kCableWidth);
        row.power = AddText(QString(), group_, kPowerX, y, kPowerWidth, Qt::AlignRight);
        row.level = AddLevel(group_, kBarX, y, kBarWidth);
        NameEdit(r).setAccessibleName(QStringLiteral("Channel %1 name").arg(r + 1));
    }
    // All rows are visible at this point; ShowDevice compares with this count to find the rows to
    // hide.
    rowsShown_ = kVideoStatusRows;
    // QRect::right() is left + width - 1, hence the + 1 to get the real edge.
    contentWidth_ = group_->geometry().right() + 1 + kMargin;
    contentHeight_ = group_->height() + 2 * kMargin;
}

CSiltaVideoForm::~CSiltaVideoForm() = default;

QString CSiltaVideoForm::DirectionText(int row) const { return rows_.at(size_t(row)).direction->text(); }
QString CSiltaVideoForm::FormatText(int row) const { return rows_.at(size_t(row)).format->text(); }
QString CSiltaVideoForm::CableText(int row) const { return rows_.at(size_t(row)).cable->text(); }
QString CSiltaVideoForm::PowerText(int row) const { return rows_.at(size_t(row)).power->text(); }
bool CSiltaVideoForm::Locked(int row) const { return rows_.at(size_t(row)).lock->isChecked(); }
// Tests the row's own hidden flag, so the answer holds even while the whole page is not on screen.
// The number label can stand for the row because SetRowVisible switches its widgets together.
bool CSiltaVideoForm::RowVisible(int row) const { return !rows_.at(size_t(row)).number->isHidden(); }

// A widget added to the row must join this list, or it stays visible on rows the device does not
// have.
void CSiltaVideoForm::SetRowVisible(int row, bool visible) {
    const Row& r = rows_[size_t(row)];
    for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(&NameEdit(row)),
                       static_cast<QWidget*>(r.direction), static_cast<QWidget*>(r.lock),
                       static_cast<QWidget*>(r.format), static_cast<QWidget*>(r.cable),
                       static_cast<QWidget*>(r.power), static_cast<QWidget*>(r.level)})
        w->setVisible(visible);
}

// Empties the readings but keeps number and name. The cache is reset along with the widgets, so
// that the next reading is not judged against values no longer on screen.
void CSiltaVideoForm::ClearRow(int row) {
    Row& r = rows_[size_t(row)];
    r.direction->clear();
    r.format->clear();
    r.cable->clear();
    r.power->clear();
    r.lock->setChecked(false);
    r.level->SetLevel(-100.0f);
    cache_[size_t(row)].Reset();
}

void CSiltaVideoForm::ShowDevice() {
    {
        // The inner block releases this lock before RefreshValues takes it again for itself.
        CSiltaNetworkLock lock(host_.Document().network);
        const CSiltaDevice* device = SelectedDevice();
        // With no device selected the rows keep their last content and no refresh follows.
        if (device == nullptr) return;
        const uint8_t slot = host_.Document().selectedDevice;
        // Worked out before SetShown overwrites the old slot and type. A different type in the
        // same slot also counts as another device.
        const bool otherDevice = slot != ShownDeviceSlot() || device->typeCode != BuiltType();
        updating_ = true;
        const CSiltaVideoChannelSet& video = device->Video();
        usedLimit_ = std::min(video.GetUsedEnd(), kVideoStatusRows);
        const int n = VideoStatusRowCount(device->typeCode);
        // Touches only the rows whose visibility changes: going from 16 rows to 8 hides rows 8 to
        // 15, going back shows them, and equal counts skip the loop.
        for (int r = std::min(n, rowsShown_); r < std::max(n, rowsShown_); ++r) SetRowVisible(r, r < n);
        rowsShown_ = n;
        for (int r = 0; r < n; ++r) {
            SetNameText(r, video.GetName(r));
            const std::u16string direction = VideoDirectionText(video.GetKind(r));
            // Another device's readings must not stay cached under this one's.
            if (direction.empty() || otherDevice) ClearRow(r);
            // Comes after ClearRow, which blanks the direction too.
            rows_[size_t(r)].direction->setText(QString::fromStdU16String(direction));
        }
        SetShown(slot, device->typeCode);
        ApplyNameRights(*device);
        updating_ = false;
    }
    RefreshValues();
}

void CSiltaVideoForm::RefreshValues() {
    CSiltaNetworkLock lock(host_.Document().network);
    // Follows the device the rows were built for, which keeps readings and names together.
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    ApplyNameRights(*device);
    const CSiltaVideoChannelSet& video = device->Video();
    // With a used limit of 5 and 8 rows shown, rows 0 to 4 are read. The limit is the one
    // ShowDevice stored, so a later change of the used end counts from its next call.
    const int limit = std::min(usedLimit_, rowsShown_);
    for (int r = 0; r < limit; ++r) {
        CSiltaVideoChannelRecord record;
        // A skipped row keeps what it last showed.
        if (!video.GetRecord(r, record) || record.kind == kVideoKindAbsent) continue;
        const CSiltaVideoRowUpdate u = UpdateVideoRow(VideoRowStyle::Status, record, cache_[size_t(r)]);
        Row& row = rows_[size_t(r)];
        if (u.locked) row.lock->setChecked(*u.locked);
        if (u.format) row.format->setText(QString::fromStdU16String(*u.format));
        if (u.cable) row.cable->setText(QString::fromStdU16String(*u.cable));
        // The level bar moves only together with the power text.
        if (u.power) {
            row.power->setText(QString::fromStdU16String(*u.power));
            row.level->SetLevel(u.level);
        }
    }
}

}  // namespace silta
