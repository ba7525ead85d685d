/*
 * Builds a fixed grid of channel rows once and afterwards only changes what the rows say.
 * ShowDevice runs for the selected device: it sets the number of visible rows, the names and the
 * directions, and wipes stale readings. It then hands over to RefreshValues, which fills lock,
 * format, cable, power and level from the channel records. A cache per row lets a refresh touch
 * only the widgets whose reading changed, so a wiped row must also lose its cache entry. Both
 * steps take the network lock themselves.
 */
#include "client/window/pages/video_status_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "client/core/document/document_tqs.h"
#include "client/window/pages/video_level.h"
#include "client/window/view.h"
#include "model/device/device.h"

namespace silta {

namespace {

// Columns of a row, left to right.
constexpr int kVideoStatusNumberX = 8;
constexpr int kVideoStatusNumberWidth = 22;
constexpr int kVideoStatusNameX = 34;
constexpr int kVideoStatusNameWidth = 150;
constexpr int kVideoStatusDirectionX = 190;
constexpr int kVideoStatusDirectionWidth = 56;
constexpr int kVideoStatusLockX = 252;
constexpr int kVideoStatusLockWidth = 40;
constexpr int kVideoStatusFormatX = 296;
constexpr int kVideoStatusFormatWidth = 72;
constexpr int kVideoStatusCableX = 372;
constexpr int kVideoStatusCableWidth = 56;
constexpr int kVideoStatusPowerX = 432;
constexpr int kVideoStatusPowerWidth = 76;
constexpr int kVideoStatusBarX = 512;
constexpr int kVideoStatusBarWidth = 80;
// The bar column ends the row, so the group is 512 + 80 + 8 = 600 pixels wide. A column added to
// the right of the bar has to be counted in here.
constexpr int kVideoStatusGroupWidth = kVideoStatusBarX + kVideoStatusBarWidth + 8;

}  // namespace

CSiltaVideoForm::CSiltaVideoForm(ISiltaViewHost& host, QWidget* parent)
    : CSiltaVideoPage(host, VideoPageKind::Status, parent), group_(new QGroupBox(QStringLiteral("Video channels"), this)) {
    setObjectName(QStringLiteral("VideoStatusPage"));
    group_->setGeometry(kMargin, kMargin, kVideoStatusGroupWidth, kFirstRowY + kVideoStatusRows * kRowPitch + kMargin);
    AddText(QStringLiteral("Name"), group_, kVideoStatusNameX, kCaptionY, kVideoStatusNameWidth);
    AddText(QStringLiteral("Channel"), group_, kVideoStatusDirectionX, kCaptionY, kVideoStatusDirectionWidth);
    AddText(QStringLiteral("Lock"), group_, kVideoStatusLockX, kCaptionY, kVideoStatusLockWidth);
    AddText(QStringLiteral("Format"), group_, kVideoStatusFormatX, kCaptionY, kVideoStatusFormatWidth);
    AddText(QStringLiteral("Cable"), group_, kVideoStatusCableX, kCaptionY, kVideoStatusCableWidth);
    AddText(QStringLiteral("Power"), group_, kVideoStatusPowerX, kCaptionY, kVideoStatusPowerWidth);
    // The widgets for the largest row count are made once. A device with fewer channels hides the
    // surplus rows instead of having the grid rebuilt.
    for (int r = 0; r < kVideoStatusRows; ++r) {
        const int y = kFirstRowY + r * kRowPitch;
        Row& row = rows_[size_t(r)];
        row.number = AddText(QString::number(r + 1), group_, kVideoStatusNumberX, y, kVideoStatusNumberWidth, Qt::AlignRight);
        AddNameEdit(r, group_, kVideoStatusNameX, y, kVideoStatusNameWidth);
        row.direction = AddText(QString(), group_, kVideoStatusDirectionX, y, kVideoStatusDirectionWidth);
        row.lock = new QCheckBox(group_);
        // The box is moved 10 pixels in to sit under its caption, and its width shrinks by the
        // same 10, so it still ends at 292, before the format column at 296.
        row.lock->setGeometry(kVideoStatusLockX + 10, y, kVideoStatusLockWidth - 10, kRowHeight);
        // The box only displays the lock state, so the user must not be able to toggle it.
        row.lock->setEnabled(false);
        row.lock->setAccessibleName(QStringLiteral("Channel %1 lock").arg(r + 1));
        row.format = AddText(QString(), group_, kVideoStatusFormatX, y, kVideoStatusFormatWidth);
        row.cable = AddText(QString(), group_, kVideoStatusCableX, y, kVideoStatusCableWidth);
        row.power = AddText(QString(), group_, kVideoStatusPowerX, y, kVideoStatusPowerWidth, Qt::AlignRight);
        row.level = AddLevel(group_, kVideoStatusBarX, y, kVideoStatusBarWidth);
        NameEdit(r).setAccessibleName(QStringLiteral("Channel %1 name").arg(r + 1));
    }
    // Child widgets appear together with their parent, so the full count is the right start, and
    // the first ShowDevice hides the rows beyond its device's count.
    rowsShown_ = kVideoStatusRows;
    // QRect::right() is left + width - 1, hence the + 1: a 600 pixel group gives 600 plus a margin
    // on both sides.
    contentWidth_ = group_->geometry().right() + 1 + kMargin;
    contentHeight_ = group_->height() + 2 * kMargin;
}

CSiltaVideoForm::~CSiltaVideoForm() = default;

// These readers use at(), so a row outside the array, including a negative one that wraps to a
// huge size_t, throws instead of reading past the end.
QString CSiltaVideoForm::DirectionText(int row) const { return rows_.at(size_t(row)).direction->text(); }
QString CSiltaVideoForm::FormatText(int row) const { return rows_.at(size_t(row)).format->text(); }
QString CSiltaVideoForm::CableText(int row) const { return rows_.at(size_t(row)).cable->text(); }
QString CSiltaVideoForm::PowerText(int row) const { return rows_.at(size_t(row)).power->text(); }
bool CSiltaVideoForm::Locked(int row) const { return rows_.at(size_t(row)).lock->isChecked(); }
// isHidden gives the row's own state. isVisible would also be false while the page itself is not
// on screen.
bool CSiltaVideoForm::RowVisible(int row) const { return !rows_.at(size_t(row)).number->isHidden(); }

void CSiltaVideoForm::SetRowVisible(int row, bool visible) {
    const Row& r = rows_[size_t(row)];
    for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(&NameEdit(row)),
                       static_cast<QWidget*>(r.direction), static_cast<QWidget*>(r.lock),
                       static_cast<QWidget*>(r.format), static_cast<QWidget*>(r.cable),
                       static_cast<QWidget*>(r.power), static_cast<QWidget*>(r.level)})
        w->setVisible(visible);
}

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
        CSiltaNetworkLock lock(host_.Document().network);
        const CSiltaDevice* device = SelectedDevice();
        if (device == nullptr) return;
        const uint8_t slot = host_.Document().selectedDevice;
        // This has to be worked out before SetShown below overwrites the remembered slot and type.
        // The same slot with another type code also counts as another device.
        const bool otherDevice = slot != ShownDeviceSlot() || device->typeCode != BuiltType();
        updating_ = true;
        const CSiltaVideoChannelSet& video = device->Video();
        // The cap keeps RefreshValues inside rows_ and cache_ whatever end the channel set
        // reports.
        usedLimit_ = std::min(video.GetUsedEnd(), kVideoStatusRows);
        const int n = VideoStatusRowCount(device->typeCode);
        // Only rows between the old and the new count change state: going from 16 to 8 hides rows
        // 8 to 15, going back shows them, and an equal count makes the loop empty.
        for (int r = std::min(n, rowsShown_); r < std::max(n, rowsShown_); ++r) SetRowVisible(r, r < n);
        rowsShown_ = n;
        for (int r = 0; r < n; ++r) {
            SetNameText(r, video.GetName(r));
            const std::u16string direction = VideoDirectionText(video.GetKind(r));
            // Another device's readings must not stay cached under this one's.
            if (direction.empty() || otherDevice) ClearRow(r);
            // The direction is written after ClearRow, which blanks this label too.
            rows_[size_t(r)].direction->setText(QString::fromStdU16String(direction));
        }
        SetShown(slot, device->typeCode);
        ApplyNameRights(*device);
        updating_ = false;
    }
    // The scope above has released the lock, which RefreshValues takes again. SetShown must have
    // run as well, because the refresh asks ShownDevice for its device.
    RefreshValues();
}

void CSiltaVideoForm::RefreshValues() {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    ApplyNameRights(*device);
    const CSiltaVideoChannelSet& video = device->Video();
    // Rows past the used end have nothing to read, and rows past rowsShown_ are hidden: with a
    // used end of 12 and 8 rows shown, 8 rows are refreshed.
    const int limit = std::min(usedLimit_, rowsShown_);
    for (int r = 0; r < limit; ++r) {
        CSiltaVideoChannelRecord record;
        if (!video.GetRecord(r, record) || record.kind == kVideoKindAbsent) continue;
        // A member left empty in the result means the reading is unchanged and its widget is left
        // alone.
        const CSiltaVideoRowUpdate u = UpdateVideoRow(VideoRowStyle::Status, record, cache_[size_t(r)]);
        Row& row = rows_[size_t(r)];
        if (u.locked) row.lock->setChecked(*u.locked);
        if (u.format) row.format->setText(QString::fromStdU16String(*u.format));
        if (u.cable) row.cable->setText(QString::fromStdU16String(*u.cable));
        // The level has no flag of its own; the bar moves only together with a new power text.
        if (u.power) {
            row.power->setText(QString::fromStdU16String(*u.power));
            row.level->SetLevel(u.level);
        }
    }
}

}  // namespace silta
