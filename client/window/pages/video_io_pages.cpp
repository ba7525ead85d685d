/*
 * Lays out a device's video inputs or outputs as rows in two group boxes and keeps them filled.
 * Each derived form passes a column table to the shared base and then has BuildRows create the
 * widgets; a column missing from the table leaves its pointer in Row null. ShowDevice sets the row
 * count, names and rights, and the refresh methods then fill in readings and routing. Readings
 * pass through ApplyRowUpdate, with one cache_ entry per row carrying what the update rules need
 * from one refresh to the next.
 */
#include "client/window/pages/video_io_pages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "client/core/document/document_tqs.h"
#include "client/core/options/options.h"
#include "client/core/pages/page_rights.h"
#include "client/window/pages/video_labels.h"
#include "client/window/pages/video_level.h"
#include "client/window/view.h"
#include "model/device/device.h"

namespace silta {

namespace {

constexpr int kVideoRowsColumnGap = 4;
constexpr int kVideoRowsGroupGap = 8;
constexpr int kVideoRowsLockBoxInset = 8;

}  // namespace

CSiltaVideoRowsPage::CSiltaVideoRowsPage(ISiltaViewHost& host, VideoPageKind kind, const QString& title,
                                         const std::vector<Column>& columns, QWidget* parent)
    : CSiltaVideoPage(host, kind, parent), labels_(host), columns_(columns) {
    // The loop adds a gap after each column, so one gap is taken off in advance. The eight input
    // columns give 528 + 7 * 4 = 556 plus the two margins.
    int groupWidth = 2 * kMargin - kVideoRowsColumnGap;
    for (const Column& c : columns_) groupWidth += c.width + kVideoRowsColumnGap;
    const int groupHeight = kFirstRowY + kVideoIoGroupRows * kRowPitch + kMargin;
    for (int g = 0; g < 2; ++g) {
        // Numbering runs on across the groups: with 10 rows in each, the titles would end in 1-10
        // and 11-20.
        const int first = g * kVideoIoGroupRows + 1;
        groups_[size_t(g)] = new QGroupBox(QStringLiteral("%1 %2-%3").arg(title).arg(first).arg(first + kVideoIoGroupRows - 1), this);
        groups_[size_t(g)]->setObjectName(QString::number(1373 + g));
        groups_[size_t(g)]->setGeometry(kMargin + g * (groupWidth + kVideoRowsGroupGap), kMargin, groupWidth, groupHeight);
    }
    oneGroupWidth_ = groupWidth + 2 * kMargin;
    twoGroupWidth_ = 2 * groupWidth + kVideoRowsGroupGap + 2 * kMargin;
    // Room for both groups until ShowRows finds that the right one is not needed.
    contentWidth_ = twoGroupWidth_;
    contentHeight_ = groupHeight + 2 * kMargin;
}

// Must be called from the derived constructor. MakeLabel is supplied by the derived form, and a
// virtual call made from the base constructor would not reach it.
void CSiltaVideoRowsPage::BuildRows() {
    for (QGroupBox* group : groups_) {
        int x = kMargin;
        for (const Column& c : columns_) {
            // A column without a caption still takes its width below, which keeps the later
            // captions over their columns.
            if (c.caption != nullptr) AddText(QString::fromLatin1(c.caption), group, x, kCaptionY, c.width);
            x += c.width + kVideoRowsColumnGap;
        }
    }
    for (int r = 0; r < kVideoIoRows; ++r) {
        // With 10 rows to a group, row 12 would go to the right group (12 / 10 = 1) at position 12
        // % 10 = 2.
        QGroupBox* group = groups_[size_t(r / kVideoIoGroupRows)];
        const int y = kFirstRowY + (r % kVideoIoGroupRows) * kRowPitch;
        Row& row = rows_[size_t(r)];
        int x = kMargin;
        for (const Column& c : columns_) {
            switch (c.kind) {
            case ColumnKind::Number: row.number = AddText(QString::number(r + 1), group, x, y, c.width, Qt::AlignRight); break;
            case ColumnKind::Name: AddNameEdit(r, group, x, y, c.width); break;
            case ColumnKind::Label:
                row.label = MakeLabel(group);
                row.label->setGeometry(x, y, c.width, kRowHeight);
                row.label->SetRow(r);
                break;
            case ColumnKind::Lock:
                row.lock = new QCheckBox(group);
                // The inset moves the box right and narrows it by the same amount, so it ends at
                // the column's edge: 36 wide becomes 28 at offset 8.
                row.lock->setGeometry(x + kVideoRowsLockBoxInset, y, c.width - kVideoRowsLockBoxInset, kRowHeight);
                // The box displays the lock state and takes no clicks.
                row.lock->setEnabled(false);
                break;
            case ColumnKind::Format: row.format = AddText(QString(), group, x, y, c.width); break;
            case ColumnKind::Cable: row.cable = AddText(QString(), group, x, y, c.width); break;
            case ColumnKind::Power: row.power = AddText(QString(), group, x, y, c.width, Qt::AlignRight); break;
            case ColumnKind::Bar: row.level = AddLevel(group, x, y, c.width); break;
            }
            x += c.width + kVideoRowsColumnGap;
        }
    }
    // The rows have just been created and none is hidden yet, so the first ShowRows has to start
    // from the full count to hide the surplus.
    rowsShown_ = kVideoIoRows;
}

void CSiltaVideoRowsPage::SetPageView(ISiltaPageView* view) {
    CSiltaVideoPage::SetPageView(view);
    // The labels' context keeps a view pointer of its own, which has to follow the page's.
    labels_.view = view;
}

bool CSiltaVideoRowsPage::RightGroupShown() const { return !groups_[1]->isHidden(); }
bool CSiltaVideoRowsPage::RowVisible(int row) const { return !rows_.at(size_t(row)).number->isHidden(); }
QString CSiltaVideoRowsPage::PowerText(int row) const { return rows_.at(size_t(row)).power->text(); }

std::vector<QWidget*> CSiltaVideoRowsPage::RowWidgets(int row) {
    const Row& r = rows_[size_t(row)];
    std::vector<QWidget*> widgets = {r.number, &NameEdit(row), r.label, r.lock, r.format, r.cable, r.power, r.level};
    // Columns the form does not have are null here; on the outputs page these are the lock, format
    // and cable.
    std::erase(widgets, nullptr);
    return widgets;
}

void CSiltaVideoRowsPage::ShowRows(int n) {
    const int from = rowsShown_;
    // Covers just the rows between the old and the new count, so an unchanged count touches none.
    for (int r = std::min(n, from); r < std::max(n, from); ++r)
        for (QWidget* w : RowWidgets(r)) w->setVisible(r < n);
    // The right group with its captions.
    const bool right = VideoIoRightGroupShown(n);
    groups_[1]->setVisible(right);
    contentWidth_ = right ? twoGroupWidth_ : oneGroupWidth_;
    rowsShown_ = n;
}

void CSiltaVideoRowsPage::ShowDevice() {
    {
        // The lock is held for this inner scope only, because RefreshValues below takes it again
        // for itself.
        CSiltaNetworkLock lock(host_.Document().network);
        const CSiltaDevice* device = SelectedDevice();
        if (device == nullptr) return;
        const uint8_t slot = host_.Document().selectedDevice;
        // Set for as long as the names and rights are being written by the page itself, and
        // cleared before the values are refreshed.
        updating_ = true;
        const CSiltaVideoChannelSet& video = device->Video();
        // The page kind decides which count applies; from here on, VideoRowChannel translates a
        // row into the channel it stands for.
        const int n = VideoIoRowCount(kind_ == VideoPageKind::Inputs ? video.GetInputCount() : video.GetOutputCount());
        ShowRows(n);
        for (int r = 0; r < n; ++r) SetNameText(r, video.GetName(VideoRowChannel(video, kind_, r)));
        if (n > 0) labels_.pageSlot = slot;
        SetShown(slot, device->typeCode);
        ApplyNameRights(*device);
        updating_ = false;
    }
    RefreshValues();
    RefreshRowLabels();
}

void CSiltaVideoRowsPage::RefreshRowValues(VideoRowStyle style) {
    CSiltaNetworkLock lock(host_.Document().network);
    // Reads the device the rows were built for. If it is no longer found, the rows keep their last
    // contents.
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    ApplyNameRights(*device);
    const CSiltaVideoChannelSet& video = device->Video();
    for (int r = 0; r < rowsShown_; ++r) {
        CSiltaVideoChannelRecord record;
        // A row whose record cannot be read keeps its last contents, and the loop goes on with the
        // next.
        if (!video.GetRecord(VideoRowChannel(video, kind_, r), record)) continue;
        ApplyRowUpdate(r, UpdateVideoRow(style, record, cache_[size_t(r)]));
    }
}

// An empty optional means that part of the row stays as it is. Lock, format and cable are also
// checked for null because the outputs page lacks those columns; both tables have Power and Bar,
// so these two pointers need no check. A new column table without them would break this.
void CSiltaVideoRowsPage::ApplyRowUpdate(int row, const CSiltaVideoRowUpdate& u) {
    Row& r = rows_[size_t(row)];
    if (u.locked && r.lock != nullptr) r.lock->setChecked(*u.locked);
    if (u.format && r.format != nullptr) r.format->setText(QString::fromStdU16String(*u.format));
    if (u.cable && r.cable != nullptr) r.cable->setText(QString::fromStdU16String(*u.cable));
    if (u.power) {
        // The bar moves only along with the power text, so the two show the same reading.
        r.power->setText(QString::fromStdU16String(*u.power));
        r.level->SetLevel(u.level);
    }
}

// ---- Video inputs

CSiltaVideoInputForm::CSiltaVideoInputForm(ISiltaViewHost& host, QWidget* parent)
    : CSiltaVideoRowsPage(host, VideoPageKind::Inputs, QStringLiteral("Video inputs"),
                          {{ColumnKind::Number, nullptr, 22},
                           {ColumnKind::Name, "Name", 110},
                           {ColumnKind::Label, "Output", 110},
                           {ColumnKind::Lock, "Lock", 36},
                           {ColumnKind::Format, "Format", 64},
                           {ColumnKind::Cable, "Cable", 48},
                           {ColumnKind::Power, "Power", 74},
                           {ColumnKind::Bar, nullptr, 64}},
                          parent) {
    setObjectName(QStringLiteral("VideoInputsPage"));
    BuildRows();
    // A routing change can take an output from one input's row and add it to another's, so the
    // callback lists all rows again instead of one.
    labels_.refreshOutputLabels = [this] { RefreshLabels(); };
}

CSiltaVideoInputForm::~CSiltaVideoInputForm() = default;

CSiltaRoutingLabel* CSiltaVideoInputForm::MakeLabel(QWidget* parent) {
    return new CSiltaTTStaticVideoOutput(labels_, parent);
}

CSiltaTTStaticVideoOutput& CSiltaVideoInputForm::Label(int row) const {
    // The cast holds because this form's MakeLabel creates each label in rows_. An index out of
    // range makes at() throw.
    return static_cast<CSiltaTTStaticVideoOutput&>(*rows_.at(size_t(row)).label);
}
QString CSiltaVideoInputForm::FormatText(int row) const { return rows_.at(size_t(row)).format->text(); }
QString CSiltaVideoInputForm::CableText(int row) const { return rows_.at(size_t(row)).cable->text(); }
bool CSiltaVideoInputForm::Locked(int row) const { return rows_.at(size_t(row)).lock->isChecked(); }

void CSiltaVideoInputForm::RefreshValues() { RefreshRowValues(VideoRowStyle::Inputs); }

// The device stores one source per output, while this page needs the outputs per input, so the
// table is turned round. If outputs 0 and 2 both have source 3, row 3 lists both; an output with a
// negative source appears in no row.
void CSiltaVideoInputForm::RefreshLabels() {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    const CSiltaVideoChannelSet& video = device->Video();
    const int count = VideoIoRowCount(video.GetInputCount());
    // Destinations are added one at a time below, so without this step those of the previous
    // refresh would remain.
    for (int r = 0; r < count; ++r) Label(r).ClearDestinations();
    // Runs over the full output count, not the row count used for inputs, so an output counts as a
    // destination whether or not it would have a row of its own.
    for (int j = 0; j < video.GetOutputCount(); ++j) {
        const int channel = video.FindOutput(j);
        const int32_t s = video.GetSource(channel);
        // The range check must come first: Label() throws for a row beyond rows_, and a source at
        // or past count has no row on show.
        if (s >= 0 && s < count && VideoSourceChannel(video, s) >= 0) Label(s).AddDestination(video.GetName(channel), j);
    }
}

// ---- Video outputs

CSiltaVideoOutputForm::CSiltaVideoOutputForm(ISiltaViewHost& host, QWidget* parent)
    : CSiltaVideoRowsPage(host, VideoPageKind::Outputs, QStringLiteral("Video outputs"),
                          {{ColumnKind::Number, nullptr, 22},
                           {ColumnKind::Name, "Name", 120},
                           {ColumnKind::Label, "Input", 130},
                           {ColumnKind::Power, "Power", 74},
                           {ColumnKind::Bar, nullptr, 64}},
                          parent) {
    setObjectName(QStringLiteral("VideoOutputsPage"));
    BuildRows();
}

CSiltaVideoOutputForm::~CSiltaVideoOutputForm() = default;

CSiltaRoutingLabel* CSiltaVideoOutputForm::MakeLabel(QWidget* parent) {
    return new CSiltaTTStaticVideoInput(labels_, parent);
}

CSiltaTTStaticVideoInput& CSiltaVideoOutputForm::Label(int row) const {
    return static_cast<CSiltaTTStaticVideoInput&>(*rows_.at(size_t(row)).label);
}

void CSiltaVideoOutputForm::RefreshValues() { RefreshRowValues(VideoRowStyle::Power); }

// Updates the source label and the power reading together, so that after a switch the row does not
// go on showing the previous source's power.
void CSiltaVideoOutputForm::RefreshRouting() {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    // The power column shows each output's source until the next values refresh.
    const bool readings = host_.SessionRunning() && device->onlineFlag != 0 &&
                          (host_.Options().GUIEnableFlags & gui_enable::kLevels) != 0;
    const CSiltaVideoChannelSet& video = device->Video();
    const int count = VideoIoRowCount(video.GetOutputCount());
    for (int r = 0; r < count; ++r) {
        const int32_t s = video.GetSource(video.FindOutput(r));
        // Source numbers are not channel numbers; a negative result means there is no source
        // channel to name or read.
        const int c = VideoSourceChannel(video, s);
        // Stays empty when there is no source or its record cannot be read, which keeps a missing
        // reading apart from a level of 0.
        std::optional<float> level;
        CSiltaVideoChannelRecord record;
        if (c >= 0) {
            Label(r).SetSource(video.GetName(c), s);
            if (video.GetRecord(c, record)) level = record.level;
        } else {
            Label(r).SetSource({}, -1);
        }
        // Uses the same cache entry as RefreshRowValues, so the next values refresh works from
        // what this one put on the row.
        ApplyRowUpdate(r, UpdateVideoSourceReading(level, readings, cache_[size_t(r)]));
    }
}

}  // namespace silta
