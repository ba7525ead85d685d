#pragma once
// Temporary files that a save of the server's own files leaves behind when the process
// ends in the middle of it (a crash, a power cut): each save writes "<name>" through a
// temporary file beside it, ".<name>.XXXXXX" (the key file: "<name>.XXXXXX"), which the
// rename normally takes away.

#include <filesystem>
#include <vector>

namespace silta {

class SettingsStore;

// The leftovers of the server's own saves: the users file, its key and Silta.tqs in
// `dataFolder`, and the server options and accounts files of `machineSettings`. Only
// names a save makes are matched; nothing else in those folders is touched.
std::vector<std::filesystem::path> FindSaveLeftovers(const std::filesystem::path& dataFolder,
                                                     const SettingsStore& machineSettings);

// Removes the files `found` (FindSaveLeftovers' list) and logs how many went; the number removed.
size_t RemoveSaveLeftovers(const std::vector<std::filesystem::path>& found);

}  // namespace silta
