/*
 * Splits the folder list compiled in as SILTA_PLUGIN_DIRS into paths, keeping its order.
 */
#include "controls/host/plugin_dirs.h"

#include <string_view>

#ifndef SILTA_PLUGIN_DIRS
#error "SILTA_PLUGIN_DIRS must name the plugin folders, separated by ':'"
#endif

namespace silta::controls {

std::vector<std::filesystem::path> BuiltInPluginDirs() {
    std::vector<std::filesystem::path> dirs;
    std::string_view list = SILTA_PLUGIN_DIRS;
    while (!list.empty()) {
        const size_t end = list.find(':');
        // Without a further ':' this takes the whole rest. Empty pieces are skipped, so "a::b"
        // gives a and b.
        const std::string_view dir = list.substr(0, end);
        if (!dir.empty()) dirs.emplace_back(dir);
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return dirs;
}

}  // namespace silta::controls
