#pragma once
// The folders control modules may be loaded from: fixed when the program is built (the
// installed plugin folder, then the build tree's), never taken from a file or the
// environment.

#include <filesystem>
#include <vector>

namespace silta::controls {

std::vector<std::filesystem::path> BuiltInPluginDirs();

}  // namespace silta::controls
