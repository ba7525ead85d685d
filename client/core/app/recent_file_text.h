#pragma once
// How a recent-file menu shows a long path: the file name whole, the folders before it
// cut from the front with an ellipsis, as desktop programs shorten their recent lists.

#include <cstddef>
#include <string>
#include <string_view>

namespace silta {

// Both recent lists' menu display length.
inline constexpr size_t kRecentFileDisplayLength = 30;

// `path` when it fits in `length`; else the root, "..." and as many of the last folders
// with the file name as fit ("/.../hall/net.tqs"); else the file name alone, whatever its
// length.
std::u16string AbbreviateRecentPath(std::u16string_view path, size_t length = kRecentFileDisplayLength);

}  // namespace silta
