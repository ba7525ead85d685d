/*
 * Repairs, places and stacks floater rectangles with plain geometry, treating right and bottom as
 * exclusive edges. PlaceFileRect chains three steps: RepairFileRect settles the size,
 * NearestWorkArea picks an area for the repaired rectangle, and ClampIntoWorkArea moves it there
 * if it lies outside. AutoPlacePosition scans a grid of cells for the least covered spot, and
 * StackRects packs a selection into rows. Overlaps and gaps are computed in 64 bits because
 * products of coordinates can exceed an int.
 */
#include "client/core/pages/floater_placement.h"

#include <algorithm>
#include <limits>

namespace silta {

int64_t OverlapArea(const WindowRect& a, const WindowRect& b) {
    const int64_t w = int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const int64_t h = int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    // Both sides must be positive; two negative ones would multiply to a false overlap.
    return w > 0 && h > 0 ? w * h : 0;
}

namespace {
// Squared distance between the rectangles (0 when they meet).
int64_t GapSquared(const WindowRect& a, const WindowRect& b) {
    const int64_t dx = std::max<int64_t>({0, int64_t(b.left) - a.right, int64_t(a.left) - b.right});
    const int64_t dy = std::max<int64_t>({0, int64_t(b.top) - a.bottom, int64_t(a.top) - b.bottom});
    return dx * dx + dy * dy;
}
}  // namespace

std::optional<WindowRect> NearestWorkArea(std::span<const WindowRect> workAreas, const WindowRect& rect) {
    std::optional<WindowRect> best;
    int64_t bestOverlap = 0;
    int64_t bestGap = std::numeric_limits<int64_t>::max();
    for (const WindowRect& area : workAreas) {
        const int64_t overlap = OverlapArea(area, rect);
        const int64_t gap = GapSquared(area, rect);
        // The largest overlap wins; the gap counts only until some area overlaps. Strict
        // comparisons keep the earlier area on a tie.
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && gap < bestGap)) {
            best = area;
            bestOverlap = overlap;
            bestGap = gap;
        }
    }
    return best;
}

WindowRect RepairFileRect(const WindowRect& rect, int preferredWidth, int preferredHeight, const WindowRect& desktop) {
    const int64_t w = int64_t(rect.right) - rect.left;
    const int64_t h = int64_t(rect.bottom) - rect.top;
    // An empty, inverted or larger-than-desktop size gets the preferred one, with the top left
    // corner kept.
    if (w > 0 && h > 0 && w <= desktop.Width() && h <= desktop.Height()) return rect;
    return {rect.left, rect.top, rect.left + preferredWidth, rect.top + preferredHeight};
}

WindowRect ClampIntoWorkArea(const WindowRect& rect, const WindowRect& work, int captionHeight) {
    WindowRect r = rect;
    // Acts on the horizontal axis only when nothing shows there. In a work area from 0 to 1920, a
    // window at 2000 to 2100 moves to 1820 to 1920; one wider than the area is then aligned left.
    if (r.left >= work.right) {
        r = r.Moved(work.right - r.right, 0);
        if (r.left < work.left) r = r.Moved(work.left - r.left, 0);
    } else if (r.right <= work.left) {
        r = r.Moved(work.left - r.left, 0);
    }
    if (r.top >= work.bottom) {
        r = r.Moved(0, work.bottom - r.bottom);
        if (r.top < work.top) r = r.Moved(0, work.top - r.top);
    } else if (r.top + captionHeight <= work.top) {
        // A window above the area also moves when just its caption is hidden: with captionHeight
        // 20 and work top 0, top -25 moves to 0 but -15 stays.
        r = r.Moved(0, work.top - r.top);
    }
    return r;
}

WindowRect DesktopRect(std::span<const WindowRect> workAreas) {
    // Without work areas this large square stands in, so RepairFileRect can still reject extreme
    // sizes.
    if (workAreas.empty()) return {0, 0, 1 << 15, 1 << 15};
    WindowRect d = workAreas.front();
    for (const WindowRect& a : workAreas)
        d = {std::min(d.left, a.left), std::min(d.top, a.top), std::max(d.right, a.right), std::max(d.bottom, a.bottom)};
    return d;
}

WindowRect PlaceFileRect(const WindowRect& read, int preferredWidth, int preferredHeight,
                         std::span<const WindowRect> workAreas, int captionHeight) {
    const WindowRect rect = RepairFileRect(read, preferredWidth, preferredHeight, DesktopRect(workAreas));
    const auto work = NearestWorkArea(workAreas, rect);
    return work ? ClampIntoWorkArea(rect, *work, captionHeight) : rect;
}

std::optional<WindowPoint> AutoPlacePosition(const WindowRect& start, const WindowRect& work,
                                             std::span<const WindowRect> others) {
    const int w = start.Width();
    const int h = start.Height();
    if (w <= 0 || h <= 0) return std::nullopt;
    // Counts whole cells that fit from start to the far edge: 900 pixels from the start's top and
    // a height of 300 give 3 rows.
    const int rows = (work.bottom - start.top) / h;
    const int columns = (work.right - start.left) / w;
    if (rows <= 0 || columns <= 0) return std::nullopt;
    std::optional<WindowPoint> best;
    int64_t bestOverlap = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const WindowRect cell = start.Moved(column * w, row * h);
            int64_t overlap = 0;
            for (const WindowRect& other : others) overlap += OverlapArea(cell, other);
            // Strictly less keeps the earliest cell of equal overlap, in row order. Space covered
            // by two windows counts twice.
            if (!best || overlap < bestOverlap) {
                best = WindowPoint{cell.left, cell.top};
                bestOverlap = overlap;
            }
            if (overlap == 0) return best;
        }
    }
    return best;
}

// Groups {0, 1, 3} give 2; the loop ends because a finite list cannot hold all numbers.
int FirstFreeGroup(std::span<const int> groups) {
    for (int n = 0;; ++n)
        if (std::find(groups.begin(), groups.end(), n) == groups.end()) return n;
}

std::vector<WindowRect> StackRects(std::span<const WindowRect> selected, int cellWidth, int cellHeight,
                                   std::span<const WindowRect> workAreas) {
    if (selected.empty() || cellWidth <= 0 || cellHeight <= 0) return {};
    int minLeft = selected[0].left, maxLeft = minLeft, minTop = selected[0].top, maxTop = minTop;
    for (const WindowRect& r : selected) {
        minLeft = std::min(minLeft, r.left);
        maxLeft = std::max(maxLeft, r.left);
        minTop = std::min(minTop, r.top);
        maxTop = std::max(maxTop, r.top);
    }
    // Centre of the selection, using the new cell size instead of the present sizes.
    const int centreX = (minLeft + maxLeft + cellWidth + 1) / 2;
    const int centreY = (minTop + maxTop + cellHeight + 1) / 2;

    // Rows in passes: the first unassigned meter of a pass opens a row.
    struct Row {
        int top;
        std::vector<size_t> members;
    };
    std::vector<Row> rows;
    std::vector<bool> assigned(selected.size(), false);
    const int half = (cellHeight + 1) / 2;
    for (size_t first = 0; first < selected.size(); ++first) {
        if (assigned[first]) continue;
        Row row{selected[first].top, {first}};
        assigned[first] = true;
        for (size_t i = first + 1; i < selected.size(); ++i) {
            if (assigned[i]) continue;
            // Measured from the opening meter, so a row cannot drift: with cellHeight 100, tops 0
            // and 40 share a row, and 80 opens the next.
            const int distance = selected[i].top - row.top;
            if (distance > -half && distance < half) {
                row.members.push_back(i);
                assigned[i] = true;
            }
        }
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.top < b.top; });
    size_t columns = 0;
    for (const Row& row : rows) columns = std::max(columns, row.members.size());

    const int blockWidth = int(columns) * cellWidth;
    const int blockHeight = int(rows.size()) * cellHeight;
    int left = centreX - (blockWidth + 1) / 2;
    int top = centreY - (blockHeight + 1) / 2;
    // A one-pixel rectangle at the centre selects the area that holds the middle of the block, or
    // the nearest one.
    if (const auto work = NearestWorkArea(workAreas, WindowRect{centreX, centreY, centreX + 1, centreY + 1})) {
        if (left + blockWidth > work->right) left = work->right - blockWidth;
        if (top + blockHeight > work->bottom) top = work->bottom - blockHeight;
        // Left and top come last so that a block larger than the area keeps its start visible.
        if (left < work->left) left = work->left;
        if (top < work->top) top = work->top;
    }

    std::vector<WindowRect> placed(selected.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<size_t> members = rows[r].members;
        std::stable_sort(members.begin(), members.end(),
                         [&](size_t a, size_t b) { return selected[a].left < selected[b].left; });
        int x = left;
        const int y = top + int(r) * cellHeight;
        for (size_t i : members) {
            // Stored under the original index, so results match the order of selected; shorter
            // rows stay left-aligned.
            placed[i] = {x, y, x + cellWidth, y + cellHeight};
            x += cellWidth;
        }
    }
    return placed;
}

}  // namespace silta
