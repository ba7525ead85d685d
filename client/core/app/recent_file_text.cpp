/*
 * Shortens a path by dropping whole folders from the front until it fits. With length 30,
 * "/home/user/projects/hall/net.tqs" (32) first loses "home", which still gives 31 with the root
 * and ellipsis, then "/user", which gives "/.../projects/hall/net.tqs" (26).
 */
#include "client/core/app/recent_file_text.h"

namespace silta {

std::u16string AbbreviateRecentPath(std::u16string_view path, size_t length) {
    if (path.size() <= length) return std::u16string(path);
    const size_t slash = path.rfind(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::u16string_view root = path.starts_with(u'/') ? u"/" : u"";
    constexpr std::u16string_view kEllipsis = u"...";
    // The tail from a separator on: "/hall/net.tqs".
    std::u16string_view tail = path.substr(root.size());
    const size_t first = tail.find(u'/');
    if (first == std::u16string_view::npos) return std::u16string(name);
    tail = tail.substr(first);
    while (root.size() + kEllipsis.size() + tail.size() > length) {
        // The search starts at 1 to pass the tail's own leading separator; from 0 it would find
        // that one again and the loop would not end.
        const size_t next = tail.find(u'/', 1);
        if (next == std::u16string_view::npos) return std::u16string(name);
        tail = tail.substr(next);
    }
    return std::u16string(root).append(kEllipsis).append(tail);
}

}  // namespace silta
