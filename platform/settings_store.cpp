/*
 * Stores typed, named values in text files, one file per key, below a root folder. Reads load the
 * whole file and take the last line with the wanted name; value writes go through Update, which
 * reads the file, replaces or drops the matching lines, keeps the others and writes the result
 * back whole. Only writers take the mutex: a reader meets either the old file or the new one
 * because WriteFileAtomic swaps it by rename.
 */
#include "platform/settings_store.h"

#include <cerrno>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/settings_text.h"

namespace silta {
namespace {

namespace text = settings_text;

// The prefix records the type, so a value read as another type gives none instead of a wrong
// reading.
constexpr std::string_view kString = "str:";
constexpr std::string_view kDword = "dword:";
constexpr std::string_view kBinary = "hex:";

// One writer at a time in the process: read-modify-write of a key file must not
// interleave, whichever store object the writers hold.
std::mutex& WriteMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A variable set to nothing counts as unset.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// The views point into `content`, which must outlive them. A final newline adds no empty line, so
// two lines that each end in a newline give two entries. The byte order mark and the carriage
// returns of line ends are left out, so Update writes a file back without them.
std::vector<std::string_view> SplitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    while (!content.empty()) {
        const size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        content.remove_prefix(end + 1);
    }
    return lines;
}

// `value` borrows from the parsed line; `name` is owned because unescaping makes new text.
struct Entry {
    std::string name;        // unescaped, UTF-8
    std::string_view value;  // `type:value`, as written
};

// A `name=value` line; none for comments, section headers, blanks and lines whose name
// does not decode.
std::optional<Entry> ParseEntry(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') return std::nullopt;
    // A backslash takes the next character with it, so `a\=b=str:x` splits at the second `=`. The
    // step of two can pass the end, hence the `>=` below.
    size_t pos = 0;
    while (pos < line.size() && line[pos] != '=') pos += line[pos] == '\\' ? 2 : 1;
    if (pos >= line.size()) return std::nullopt;
    const auto name16 = text::UnescapeText(TrimBlanks(line.substr(0, pos)));
    if (!name16) return std::nullopt;
    auto name = text::ToUtf8(*name16);
    if (!name) return std::nullopt;
    std::string_view value = line.substr(pos + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    return Entry{std::move(*name), value};
}

std::optional<std::string> FileText(const std::filesystem::path& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// The value text after a type prefix; none when the prefix differs.
std::optional<std::string_view> Typed(const std::optional<std::string>& raw,
                                      std::string_view prefix) {
    // The view points into `raw`: callers keep it alive.
    if (!raw || !std::string_view(*raw).starts_with(prefix)) return std::nullopt;
    return std::string_view(*raw).substr(prefix.size());
}
// Refuses a temporary at compile time: the returned view would outlive the string it points into.
std::optional<std::string_view> Typed(const std::optional<std::string>&& raw,
                                      std::string_view prefix) = delete;

}  // namespace

SettingsStore::SettingsStore(SettingsScope scope) : root_(DefaultRoot(scope)) {}

SettingsStore::SettingsStore(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path SettingsStore::DefaultRoot(SettingsScope scope) {
    if (scope == SettingsScope::Machine) {
        if (const char* dir = NonEmptyEnv("SILTAVOX_SYSTEM_DIR")) return dir;
        return "/etc/siltavox";
    }
    // Only an absolute XDG_CONFIG_HOME counts.
    if (const char* config = NonEmptyEnv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::filesystem::path(config) / "siltavox";
    return HomeFolder() / ".config" / "siltavox";
}

// Each part but the last becomes a folder: `a\b` is root/a/b.ini. Refusing `.`, `..` and `/` keeps
// the parts from leading out of the root; refusing parts that end in `.ini` keeps a key's folder
// from taking the name of another key's file, as `a.ini\b` would with key `a`. A leading, doubled
// or trailing backslash gives an empty part and so none.
std::optional<std::filesystem::path> SettingsStore::KeyFile(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    std::filesystem::path path = root_;
    for (;;) {
        const size_t end = key.find('\\');
        const std::string_view part = key.substr(0, end);
        if (part.empty() || part == "." || part == ".." || part.ends_with(".ini") ||
            part.find('/') != std::string_view::npos ||
            std::ranges::any_of(part, [](char c) { return static_cast<uint8_t>(c) < 0x20; }))
            return std::nullopt;
        if (end == std::string_view::npos) return path / (std::string(part) + ".ini");
        path /= part;
        key.remove_prefix(end + 1);
    }
}

std::optional<std::string> SettingsStore::ReadRaw(std::string_view key,
                                                  std::string_view name) const {
    const auto file = KeyFile(key);
    if (!file) return std::nullopt;
    const auto content = FileText(*file);
    if (!content) return std::nullopt;
    std::optional<std::string> found;  // the last line of a name wins
    for (std::string_view line : SplitLines(*content)) {
        auto entry = ParseEntry(line);
        // Copied, since the view points into `content`, which ends with this function.
        if (entry && entry->name == name) found = std::string(entry->value);
    }
    return found;
}

// Counts every line from 1, comments and blanks included, so the number matches what an editor
// shows.
std::optional<std::string> SettingsStore::ValueLine(std::string_view key, std::string_view name) const {
    const auto file = KeyFile(key);
    if (!file) return std::nullopt;
    const auto content = FileText(*file);
    if (!content) return std::nullopt;
    std::optional<std::string> found;  // the last line of a name, as the readers take it
    size_t number = 0;
    for (std::string_view line : SplitLines(*content)) {
        ++number;
        auto entry = ParseEntry(line);
        if (entry && entry->name == name) found = "line " + std::to_string(number) + ": " + std::string(line);
    }
    return found;
}

// Blanks after the prefix belong to the string: `n = str: a` hands a blank and `a` to
// UnescapeText. The other two typed readers trim them.
std::optional<std::u16string> SettingsStore::ReadString(std::string_view key,
                                                        std::string_view name) const {
    const auto raw = ReadRaw(key, name);
    const auto value = Typed(raw, kString);
    return value ? text::UnescapeText(*value) : std::nullopt;
}

std::optional<uint32_t> SettingsStore::ReadDword(std::string_view key,
                                                 std::string_view name) const {
    const auto raw = ReadRaw(key, name);
    const auto value = Typed(raw, kDword);
    return value ? text::ParseDword(TrimBlanks(*value)) : std::nullopt;
}

std::optional<std::vector<uint8_t>> SettingsStore::ReadBinary(std::string_view key,
                                                              std::string_view name) const {
    const auto raw = ReadRaw(key, name);
    const auto value = Typed(raw, kBinary);
    return value ? text::ParseHex(TrimBlanks(*value)) : std::nullopt;
}

bool SettingsStore::WriteString(std::string_view key, std::string_view name,
                                std::u16string_view value) {
    return Update(key, name, std::string(kString) + text::EscapeText(value));
}

bool SettingsStore::WriteDword(std::string_view key, std::string_view name, uint32_t value) {
    return Update(key, name, std::string(kDword) + text::FormatDword(value));
}

bool SettingsStore::WriteBinary(std::string_view key, std::string_view name,
                                std::span<const uint8_t> value) {
    return Update(key, name, std::string(kBinary) + text::FormatHex(value));
}

bool SettingsStore::DeleteValue(std::string_view key, std::string_view name) {
    return Update(key, name, std::nullopt);
}

// Removes the key's file and then the folder of the same name with the keys below it: for `a\b`,
// root/a/b.ini and root/a/b. What is not there is no error, so deleting a missing key succeeds.
bool SettingsStore::DeleteKey(std::string_view key) {
    const auto file = KeyFile(key);
    if (!file) return false;
    std::lock_guard lock(WriteMutex());
    std::error_code ec;
    std::filesystem::remove(*file, ec);
    if (ec) return false;
    std::filesystem::remove_all(std::filesystem::path(*file).replace_extension(), ec);
    return !ec;
}

// All values go into one Update, so they reach the file together or not at all.
bool SettingsStore::WriteValues(std::string_view key, std::span<const SettingsValue> values) {
    std::vector<Change> changes;
    for (const SettingsValue& v : values) {
        if (const auto* text = std::get_if<std::u16string>(&v.value))
            changes.emplace_back(v.name, std::string(kString) + text::EscapeText(*text));
        else
            changes.emplace_back(v.name, std::string(kDword) + text::FormatDword(std::get<uint32_t>(v.value)));
    }
    return Update(key, changes);
}

// Applies the changes in one pass over the file; a change without a value deletes. With lines
// `x=str:1`, `y=str:2`, `x=str:3`, setting x to `str:9` leaves `x=str:9`, `y=str:2`. If `changes`
// holds two values for one name, the later is written lower in the file and so wins on reading. A
// bad key or name returns false before the lock is taken, without a recorded failure.
bool SettingsStore::Update(std::string_view key, std::span<const Change> changes) {
    const auto file = KeyFile(key);
    if (!file) return false;
    std::vector<std::u16string> names16;
    for (const Change& change : changes) {
        auto name16 = text::FromUtf8(change.first);
        if (!name16) return false;
        names16.push_back(std::move(*name16));
    }
    const auto anyValue = std::ranges::any_of(changes, [](const Change& c) { return c.second.has_value(); });

    std::lock_guard lock(WriteMutex());
    // Cleared so that a nonzero value afterwards comes from this read; saved right after it
    // because later calls may change it.
    errno = 0;
    const auto content = FileText(*file);
    const int readError = errno;
    if (!content) {
        // A file that exists but cannot be read must not be replaced by a fresh one; a
        // link to nothing is kept, and the file made where it leads.
        std::error_code ec;
        // The status call follows links, so a link to nothing shows as not_found and goes on to
        // the write.
        const std::filesystem::file_type type = std::filesystem::status(*file, ec).type();
        if (type != std::filesystem::file_type::not_found) {
            // Only a regular file's read leaves a reason of its own.
            const bool regular = type == std::filesystem::file_type::regular && readError != 0;
            return Failed(WriteFailure{*file, regular ? readError
                                              : type == std::filesystem::file_type::directory ? EISDIR
                                                                                              : EINVAL});
        }
        if (!anyValue) return true;  // nothing to delete
    }

    std::string out;
    // KeyFile refused control bytes, so the key cannot break this comment line; ParseEntry skips
    // it.
    if (!content) out = "; Siltavox settings: " + std::string(key) + "\n";
    std::vector<bool> placed(changes.size(), false);
    for (std::string_view line : content ? SplitLines(*content) : std::vector<std::string_view>{}) {
        // Names are compared decoded, so a line whose name is escaped differently still matches;
        // comments and lines that do not parse match nothing and are kept.
        const auto entry = ParseEntry(line);
        const auto at = entry ? std::ranges::find_if(changes, [&](const Change& c) { return c.first == entry->name; })
                              : changes.end();
        if (at != changes.end()) {
            const size_t i = size_t(at - changes.begin());
            // Duplicates from hand edits collapse into the first line of the name.
            if (at->second && !placed[i]) out += text::EscapeText(names16[i]) + "=" + *at->second + "\n";
            // Set for a deleted name too: it then means the file held the name, which makes the
            // rewrite necessary below.
            placed[i] = true;
            continue;
        }
        out.append(line);
        out += '\n';
    }
    bool changed = false;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].second && !placed[i]) out += text::EscapeText(names16[i]) + "=" + *changes[i].second + "\n";
        changed = changed || changes[i].second.has_value() || placed[i];
    }
    if (!changed) return true;  // deleting values that are not there

    std::error_code ec;
    // The parts before the last are folders, so `a\b` needs root/a before the temporary file can
    // be made beside the target.
    std::filesystem::create_directories(file->parent_path(), ec);
    if (ec) {
        return Failed(WriteFailure{*file, ec.value()});
    }
    if (WriteFileAtomic(*file, out, fileMode_)) return true;
    return Failed(WriteFailure{*file, errno});
}

// Update calls this with WriteMutex held, so the sink must not write settings through any store:
// the mutex is not recursive. Returning false lets the caller record and fail in one statement.
bool SettingsStore::Failed(WriteFailure failure) {
    lastFailure_ = std::move(failure);
    if (failureSink_) failureSink_(*lastFailure_);
    return false;
}

}  // namespace silta
