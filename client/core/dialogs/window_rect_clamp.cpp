/*
 * Moves a rectangle back onto a screen by shifting it, never by resizing it. ClampToWorkArea lets
 * NearestWorkArea pick one area, then corrects the horizontal and the vertical position
 * independently of each other. A rectangle that still shows partly in the area stays where it is,
 * except when its caption bar lies above the top.
 */
#include "client/core/dialogs/window_rect_clamp.h"

#include <algorithm>
#include <limits>

namespace silta {
namespace {

long long Overlap(const ScreenRect& a, const ScreenRect& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The squared length of the gap, enough for comparing: gaps of 30 and 40 give 2500. It is 0 when
// the rectangles touch or overlap.
long long Distance(const ScreenRect& a, const ScreenRect& b) {
    const long long dx = std::max({0, b.left - a.right, a.left - b.right});
    const long long dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

}  // namespace

ScreenRect NearestWorkArea(const ScreenRect& rect, std::span<const ScreenRect> workAreas) {
    const ScreenRect* best = nullptr;
    long long bestOverlap = 0;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const ScreenRect& area : workAreas) {
        const long long overlap = Overlap(rect, area);
        const long long distance = Distance(rect, area);
        // Distance counts only until some area overlaps. Both comparisons are strict, so on a tie
        // the earlier area wins.
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance)) {
            best = &area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best ? *best : rect;
}

ScreenRect ClampToWorkArea(const ScreenRect& rect, int captionHeight, std::span<const ScreenRect> workAreas) {
    const ScreenRect area = NearestWorkArea(rect, workAreas);
    const int width = rect.Width();
    const int height = rect.Height();
    ScreenRect r = rect;
    if (r.left >= area.right) {
        // With an area from 0 to 1920, a width of 400 gives left 1520; a width of 2500 would give
        // -580, so max keeps 0.
        r.left = std::max(area.left, area.right - width);
    } else if (r.right <= area.left) {
        r.left = area.left;
    }
    if (r.top >= area.bottom) {
        r.top = std::max(area.top, area.bottom - height);
    } else if (r.top + captionHeight <= area.top) {
        r.top = area.top;
    }
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

}  // namespace silta
