#pragma once
// Typed settings in place of the registry. A key is a backslash path such as
// `Software\Siltavox\Server`; each key is one file under the scope's root, its path
// the key's parts as folders plus ".ini" (<root>/Software/Siltavox/Server.ini), so a key
// can have its own file mode. Subkeys live in the folder named after the key. Each value
// is a `name=type:value` line (see settings_text.h); other lines (comments, blanks) are
// kept as they are when the file is rewritten. Names are case-sensitive.
//
// Scopes: machine settings under $SILTAVOX_SYSTEM_DIR (default /etc/siltavox), user
// settings under $XDG_CONFIG_HOME/siltavox (default ~/.config/siltavox).
//
// A value stored with another type, or one that does not parse, reads as missing.
// Writes are atomic (a reader sees the old file or the new one) and serialised within
// the process; two processes writing the same key at once may lose one update.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace silta {

// One value of a WriteValues batch: a string or a dword.
struct SettingsValue {
    std::string_view name;
    std::variant<std::u16string, uint32_t> value;
};

enum class SettingsScope { Machine, User };

class SettingsStore {
public:
    // The scope's root as the environment gives it now.
    explicit SettingsStore(SettingsScope scope);
    explicit SettingsStore(std::filesystem::path root);
    static std::filesystem::path DefaultRoot(SettingsScope scope);

    const std::filesystem::path& Root() const { return root_; }
    // Every file this store writes gets `mode` (0600 for a key that holds a secret).
    // Without it an existing file keeps its mode and a new one gets 0666 less the umask.
    void SetFileMode(std::optional<mode_t> mode) { fileMode_ = mode; }
    // The file that holds `key`; none when the key is not a valid path (empty parts,
    // ".", "..", '/', control characters, a part ending in ".ini").
    std::optional<std::filesystem::path> KeyFile(std::string_view key) const;

    std::optional<std::u16string> ReadString(std::string_view key, std::string_view name) const;
    std::optional<uint32_t> ReadDword(std::string_view key, std::string_view name) const;
    std::optional<std::vector<uint8_t>> ReadBinary(std::string_view key,
                                                   std::string_view name) const;

    // The line that holds the value, "line <n>: <text>" (the last of several); none when
    // no line names it. Says where a value that reads as missing was typed.
    std::optional<std::string> ValueLine(std::string_view key, std::string_view name) const;

    [[nodiscard]] bool WriteString(std::string_view key, std::string_view name,
                                   std::u16string_view value);
    [[nodiscard]] bool WriteDword(std::string_view key, std::string_view name, uint32_t value);
    [[nodiscard]] bool WriteBinary(std::string_view key, std::string_view name,
                                   std::span<const uint8_t> value);
    // Every value in one save of the key's file: all are written, or none.
    [[nodiscard]] bool WriteValues(std::string_view key, std::span<const SettingsValue> values);

    // True when the value (or the key with all its values and subkeys) is gone
    // afterwards, whether it existed or not.
    [[nodiscard]] bool DeleteValue(std::string_view key, std::string_view name);
    [[nodiscard]] bool DeleteKey(std::string_view key);

    // The file of the last write that failed here and the system's reason (errno), for
    // a message that says why.
    struct WriteFailure {
        std::filesystem::path file;
        int error = 0;
    };
    const std::optional<WriteFailure>& LastWriteFailure() const { return lastFailure_; }
    // Told of every write that fails here, for an owner whose writers cannot say it.
    void SetWriteFailureSink(std::function<void(const WriteFailure&)> sink) { failureSink_ = std::move(sink); }

private:
    // The raw `type:value` text of a value; none when the key or value is missing.
    std::optional<std::string> ReadRaw(std::string_view key, std::string_view name) const;
    // Replaces each value's line with its typed text, or removes it when none.
    using Change = std::pair<std::string_view, std::optional<std::string>>;
    [[nodiscard]] bool Update(std::string_view key, std::span<const Change> changes);
    [[nodiscard]] bool Update(std::string_view key, std::string_view name,
                              const std::optional<std::string>& typedValue) {
        const Change change{name, typedValue};
        return Update(key, std::span(&change, 1));
    }

    std::filesystem::path root_;
    std::optional<mode_t> fileMode_;
    std::optional<WriteFailure> lastFailure_;
    std::function<void(const WriteFailure&)> failureSink_;
    // Keeps the failure and tells the sink; false.
    bool Failed(WriteFailure failure);
};

}  // namespace silta
