#pragma once
// The places that save a file which both programs share, for their tables of every
// place that saves (save_faults.h).

#include <filesystem>
#include <vector>

#include "model/options/options_server.h"
#include "platform/settings_store.h"
#include "script/writers/script_file_frames.h"
#include "tests/support/save_faults.h"

namespace silta::test {

inline std::vector<SaveSite> SharedSaveSites() {
    namespace fs = std::filesystem;
    return {
        {"model/options/options_server.cpp", "the server options",
         [](const fs::path& dir) { return dir / "Software" / "Siltavox" / "Server.ini"; },
         [](const fs::path& dir) {
             SettingsStore store(dir);
             CSiltaOptionsServer options;
             (void)options.Load(store);
             options.AbsentDevices = 1;
             return options.Save(store);
         }},
        {"script/writers/script_file_frames.cpp", "a script file",
         [](const fs::path& dir) { return dir / "any.tqs"; },
         [](const fs::path& dir) { return WriteScriptTextFile(dir / "any.tqs", u"\uFEFF/* */"); }},
    };
}

}  // namespace silta::test
