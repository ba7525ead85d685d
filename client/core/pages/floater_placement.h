#pragma once
// Where floating level meters and floating macro buttons go, as rules over rectangles in
// desktop pixels: which work area is nearest, how a rectangle from a file is repaired and
// pulled onto a work area, where auto-placement puts a new meter, and how Group and Stack
// arrange the selected meters. The windows feed in their screens' work areas.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace silta {

// Right and bottom are exclusive.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    WindowRect Moved(int x, int y) const { return {left + x, top + y, right + x, bottom + y}; }
    WindowRect MovedTo(int x, int y) const { return {x, y, x + Width(), y + Height()}; }
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// How far a window's frame (title bar and borders) reaches beyond its client area on each
// side. Placement works on whole windows, frames included.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};
// The frame around a client area, and the client area inside a frame.
inline WindowRect FrameAround(const WindowRect& client, const FrameMargins& m) {
    return {client.left - m.left, client.top - m.top, client.right + m.right, client.bottom + m.bottom};
}
inline WindowRect ClientInside(const WindowRect& frame, const FrameMargins& m) {
    return {frame.left + m.left, frame.top + m.top, frame.right - m.right, frame.bottom - m.bottom};
}

// The area two rectangles share (0 when they do not meet).
int64_t OverlapArea(const WindowRect& a, const WindowRect& b);

// The work area nearest to a rectangle: the one it overlaps most, else the closest one;
// none without work areas.
std::optional<WindowRect> NearestWorkArea(std::span<const WindowRect> workAreas, const WindowRect& rect);

// A rectangle read from a file whose side is 0 or less, or wider or higher than the
// desktop, takes the preferred size at its own top-left corner.
WindowRect RepairFileRect(const WindowRect& rect, int preferredWidth, int preferredHeight, const WindowRect& desktop);

// The rectangle the work areas span (a large square without any).
WindowRect DesktopRect(std::span<const WindowRect> workAreas);

// Pulls a rectangle that lies off the work area back onto it: one at or past the right
// or bottom edge ends on that edge (and then starts no further left or up than the area),
// one at or left of the left edge starts on it, and one whose caption strip
// (`captionHeight` below its top) is at or above the top starts on the top. A rectangle
// that overlaps the area otherwise stays.
WindowRect ClampIntoWorkArea(const WindowRect& rect, const WindowRect& work, int captionHeight);

// Where a window read from a file goes: repaired against the desktop, then clamped into
// the nearest work area (kept as repaired without work areas).
WindowRect PlaceFileRect(const WindowRect& read, int preferredWidth, int preferredHeight,
                         std::span<const WindowRect> workAreas, int captionHeight);

// The top-left corner auto-placement gives a new meter first placed at `start`: the grid
// of whole cells of its size from `start` to the work area's right and bottom, visited
// row by row, the first cell with the least total overlap with `others`, stopping at the
// first cell without overlap. None when no whole cell fits (the window stays).
struct WindowPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const WindowPoint&, const WindowPoint&) = default;
};
std::optional<WindowPoint> AutoPlacePosition(const WindowRect& start, const WindowRect& work,
                                             std::span<const WindowRect> others);

// The group number Group gives: the smallest non-negative number no meter uses.
int FirstFreeGroup(std::span<const int> groups);

// Stack: the selected meters' new window rectangles (frames), in the order given, each
// W x H (the window size of the meter whose menu was used). Rows gather meters whose tops lie within half a cell of
// a row's first meter; rows go by their first top, each row's meters left to right by
// their current left; the block is centred on the selection and kept inside the work
// area nearest its centre. Empty for an empty selection or a cell without area.
std::vector<WindowRect> StackRects(std::span<const WindowRect> selected, int cellWidth, int cellHeight,
                                   std::span<const WindowRect> workAreas);

// The show command as files store it: SW_SHOWNORMAL (1) as 8, SW_SHOWMINIMIZED (2) as 7.
constexpr int32_t ShowCommandForFile(int32_t command) {
    if (command == 1) return 8;
    if (command == 2) return 7;
    return command;
}

// Show commands the windows tell apart.
namespace show_command {
inline constexpr int32_t kHide = 0;
inline constexpr int32_t kShowNormal = 1;
inline constexpr int32_t kShowMinimized = 2;
inline constexpr int32_t kShowMaximized = 3;
inline constexpr int32_t kShow = 5;
inline constexpr int32_t kMinimize = 6;
inline constexpr int32_t kShowMinNoActive = 7;
inline constexpr int32_t kShowNa = 8;
inline constexpr int32_t kShowNoActivate = 4;
}  // namespace show_command

}  // namespace silta
