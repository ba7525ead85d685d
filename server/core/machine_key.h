#pragma once
// The secret that protects the account passwords at rest: 32 random bytes in a key file
// (mode 0600) in the server's data folder, made on first use. A users file written
// under one key cannot be read under another.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace silta {

// Initialises the crypto library once per process; false when it cannot run.
[[nodiscard]] bool SodiumReady();

// The key bytes, wiped when the object goes.
class MachineKey {
public:
    static constexpr size_t kSize = 32;

    explicit MachineKey(std::span<const uint8_t, kSize> bytes);
    MachineKey(const MachineKey& other);
    MachineKey& operator=(const MachineKey& other);
    ~MachineKey();

    std::span<const uint8_t, kSize> Bytes() const { return bytes_; }

private:
    std::array<uint8_t, kSize> bytes_;
};

// A key, or why there is none.
struct MachineKeyRead {
    std::optional<MachineKey> key;
    // Without a key: why, as the log says it ("is missing", "cannot be read (...)", ...).
    std::string why;
    // Without a key: the errno of the failure, 0 when the file holds no key.
    int error = 0;
    // Without a key: the file was not there and could not be made.
    bool notMade = false;
};

// The key in `file`; none when it is missing, unreadable or not exactly 32 bytes.
MachineKeyRead ReadMachineKey(const std::filesystem::path& file);
// The same, but a missing file is created with a new random key first (never replacing a
// file that exists, even one another process has just made).
MachineKeyRead ReadOrCreateMachineKey(const std::filesystem::path& file);

inline std::optional<MachineKey> LoadMachineKey(const std::filesystem::path& file) {
    return ReadMachineKey(file).key;
}
inline std::optional<MachineKey> LoadOrCreateMachineKey(const std::filesystem::path& file) {
    return ReadOrCreateMachineKey(file).key;
}

}  // namespace silta
