#pragma once
// The machine values of the client options in their load order, and how one is read:
// the user scope's copy first, then the machine scope's.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "client/core/options/options.h"

namespace silta {
class SettingsStore;
}

namespace silta::options_fields {

enum class OptionRule {
    AsRead,
    Flag,   // any non-zero value becomes 1
    Clamp,  // into [low, high], only while every earlier value was valid
    Log,    // missing is 0 without failing; above 1 becomes 1 while valid
};

struct DwordOption {
    std::string_view name;
    uint32_t CSiltaOptions::*field;
    OptionRule rule;
    uint32_t low = 0;
    uint32_t high = 0;
    bool machineOnly = false;  // never taken from the user scope, never written
};

// Every DWORD machine value; `Server` (a string) is read before them.
std::span<const DwordOption> MachineDwordOptions();

// True when the key's file can be read, or does not exist (an empty key).
bool KeyReadable(const SettingsStore& store, std::string_view key);

enum class Found {
    Value,
    Missing,  // take the default: the machine key is readable and has no such value
    Keep,     // the machine key cannot be read and the user has no copy
};

template <class T>
struct Lookup {
    Found found = Found::Missing;
    T value{};
};

class MachineValueReader {
public:
    MachineValueReader(const SettingsStore& machine, const SettingsStore& user);

    bool MachineKeyReadable() const { return machineReadable_; }
    Lookup<uint32_t> Dword(std::string_view name, bool machineOnly) const;
    // Texts longer than CSiltaOptions::kMaxTextUnits count as missing.
    Lookup<std::u16string> Text(std::string_view name) const;

private:
    template <class T>
    Lookup<T> Take(std::optional<T> userCopy, std::optional<T> machineValue) const;

    const SettingsStore& machine_;
    const SettingsStore& user_;
    bool machineReadable_;
    bool userReadable_;
};

}  // namespace silta::options_fields
