#pragma once
// Running systemctl for the service commands.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace silta {

// The first executable `name` on PATH; none when there is none.
std::optional<std::filesystem::path> FindOnPath(const std::string& name);

struct ProgramResult {
    bool started = false;  // false: the program could not be run
    int exitCode = -1;     // the exit status; -1 when it ended by a signal
    std::string output;    // its standard output
};

// Runs `program` with `arguments` and waits for it.
ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace silta
