#include "client/dialogs/dialog_placement.h"

#include <QRect>
#include <QStyle>
#include <QTreeWidget>
#include <QWidget>

#include <array>
#include <optional>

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
        if (!stored) return;
        values[i] = int(int32_t(*stored));  // left and top may lie left of or above the first screen
    }
    // An empty or inverted rectangle would leave no window to see: keep the default.
    if (values[2] <= values[0] || values[3] <= values[1]) return;
    dialog.setGeometry(values[0], values[1], values[2] - values[0], values[3] - values[1]);
}

QList<int> CSiltaDialogPlacement::ColumnWidths(const QWidget& list,
                                                std::span<const DialogColumnLayout> columns) const {
    QList<int> widths;
    for (const DialogColumnLayout& column : columns) {
        int width = SampleColumnWidth(list, column.sample);
        if (profile_) {
            const std::optional<uint32_t> stored = profile_->ReadDword(key_, column.profileName);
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
    for (size_t i = 0; i < columns.size(); ++i)
        (void)profile_->WriteDword(key_, columns[i].profileName, uint32_t(list.columnWidth(int(i))));
}

int SampleColumnWidth(const QWidget& list, const QString& sample) {
    // The header draws its text inside a margin on each side.
    const int margin = list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &list);
    return list.fontMetrics().horizontalAdvance(sample) + 3 + 2 * margin;
}

}  // namespace silta
