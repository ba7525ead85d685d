#pragma once
// Bringing a saved dialog rectangle back onto a screen: the work area of the screen
// nearest to it, keeping the size. Pure, so it is tested on made-up screen layouts.

#include <span>

namespace silta {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The work area nearest to `rect`: the one it overlaps most, else the closest by
// distance; `rect` itself when there is none.
ScreenRect NearestWorkArea(const ScreenRect& rect, std::span<const ScreenRect> workAreas);

// Wholly right of the work area: moved to end at its right edge (but not left of its
// left edge); wholly left: starts at its left edge; wholly below: ends at its bottom (but
// not above its top); the caption bar above it: starts at its top.
ScreenRect ClampToWorkArea(const ScreenRect& rect, int captionHeight, std::span<const ScreenRect> workAreas);

}  // namespace silta
