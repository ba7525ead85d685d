/*
 * Keeps a list dialog's window rectangle and column widths in the settings store between openings,
 * and builds the plain layout of a list over a Close button. Save writes the four edges and one
 * width per column as 32-bit values; RestoreRect and ColumnWidths read them back and fall back to
 * a default when a value is missing or unusable. The default width comes from measuring a sample
 * text, and the layout function uses the same measure for the dialog's smallest size.
 */
#include "client/dialogs/dialog_placement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

#include "client/core/dialogs/window_rect_clamp.h"
#include "platform/settings_store.h"

namespace silta {

namespace {

constexpr std::array<std::string_view, 4> kRectNames{"WindowLeft", "WindowTop", "WindowRight", "WindowBottom"};
constexpr int kMaxColumnWidth = 4000;

}  // namespace

CSiltaDialogPlacement::CSiltaDialogPlacement(SettingsStore* profile, std::string_view section)
    : profile_(profile), key_(std::string("Software\\Siltavox\\Client\\").append(section)) {}

void CSiltaDialogPlacement::RestoreRect(QWidget& dialog) const {
    if (!profile_) return;
    std::array<int, 4> values{};
    for (size_t i = 0; i < kRectNames.size(); ++i) {
        const std::optional<uint32_t> stored = profile_->ReadDword(key_, kRectNames[i]);
        // One missing edge drops the whole rectangle, as a mix of stored and default edges would
        // be a shape nobody chose.
        if (!stored) return;
        // Save casts each signed edge to uint32_t, so -8 is stored as 4294967288; the step through
        // int32_t turns it back into -8.
        values[i] = int(int32_t(*stored));  // left and top may lie left of or above the first screen
    }
    // An empty or inverted rectangle would leave no window to see: keep the default.
    if (values[2] <= values[0] || values[3] <= values[1]) return;
    // A rectangle saved on a screen that is gone comes back onto the nearest one.
    std::vector<ScreenRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        // QRect::right() is left + width - 1, so the far edges are computed instead: an area 1920
        // wide at 0 ends at 1920, the same exclusive edge that Save writes.
        areas.push_back({a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
    }
    const int caption = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const ScreenRect r = ClampToWorkArea({values[0], values[1], values[2], values[3]}, caption, areas);
    // Save reads geometry(), which leaves out the window frame, and setGeometry is its
    // counterpart. Using the frame's rectangle on one side would shift the window at each opening.
    dialog.setGeometry(r.left, r.top, r.Width(), r.Height());
}

QList<int> CSiltaDialogPlacement::ColumnWidths(const QWidget& list,
                                                std::span<const DialogColumnLayout> columns) const {
    QList<int> widths;
    for (const DialogColumnLayout& column : columns) {
        int width = SampleColumnWidth(list, column.sample);
        if (profile_) {
            const std::optional<uint32_t> stored = profile_->ReadDword(key_, column.profileName);
            // A stored 0 would make the column vanish, so it and widths above the limit leave the
            // sample width in place. The comparison is made unsigned, before the cast, so a huge
            // value cannot slip through as a negative int.
            if (stored && *stored > 0 && *stored <= uint32_t(kMaxColumnWidth)) width = int(*stored);
        }
        widths.push_back(width);
    }
    return widths;
}

void CSiltaDialogPlacement::Save(const QWidget& dialog, const QTreeWidget& list,
                                 std::span<const DialogColumnLayout> columns) const {
    if (!profile_) return;
    const QRect g = dialog.geometry();
    const std::array<int, 4> values{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    for (size_t i = 0; i < kRectNames.size(); ++i)
        (void)profile_->WriteDword(key_, kRectNames[i], uint32_t(values[i]));
    // Entry i must describe list column i: the width is read by position and filed under that
    // entry's name.
    for (size_t i = 0; i < columns.size(); ++i)
        (void)profile_->WriteDword(key_, columns[i].profileName, uint32_t(list.columnWidth(int(i))));
}

int SampleColumnWidth(const QWidget& list, const QString& sample) {
    // The header draws its text inside a margin on each side.
    const int margin = list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &list);
    // With a text 50 pixels wide and a header margin of 4, the result is 50 + 3 + 8 = 61.
    return list.fontMetrics().horizontalAdvance(sample) + 3 + 2 * margin;
}

void LayOutListDialog(QDialog& dialog, QTreeWidget& list, QPushButton& close, const QStringList& minimumSamples) {
    dialog.setSizeGripEnabled(true);
    close.setDefault(true);
    QObject::connect(&close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(&list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(&close);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The sample columns and room for a scroll bar across; the header and one row down.
    int minimumWidth = 16 + 2 * list.frameWidth();
    for (const QString& sample : minimumSamples) minimumWidth += SampleColumnWidth(list, sample);
    const QMargins margins = layout->contentsMargins();
    const int rowHeight = list.fontMetrics().height() + 4;
    // This is only a lower bound for resizing; the dialog's opening size is left to the caller.
    dialog.setMinimumSize(minimumWidth + margins.left() + margins.right(),
                          margins.top() + margins.bottom() + layout->spacing() + 2 * list.frameWidth() +
                              list.header()->sizeHint().height() + rowHeight + close.sizeHint().height() + 1);
}

}  // namespace silta
