#pragma once
// Which files the client opens and how: the kind of a path by its last four characters,
// the refusal texts, the name export proposes, and the recent-file lists of the profile.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace silta {

class SettingsStore;

inline constexpr std::u16string_view kCannotOpenWhileOnline = u"Cannot open document while online";
inline constexpr std::u16string_view kCannotExport = u"Cannot export configuration";

enum class DocumentFileKind : uint8_t { kScript, kConfiguration, kMacros, kOther };

// ".tqs", ".tqc" or ".tqm" as the last four characters of the path, any case; a path
// shorter than four characters is compared whole.
DocumentFileKind ClassifyDocumentPath(std::u16string_view path);

// "Cannot open files of %s type." with the last four characters upper-cased, less a
// leading dot.
std::u16string RefusedTypeMessage(std::u16string_view path);

// A file saved under another kind's extension would open as that kind next time, and one
// under no known extension would not open at all, so the Save As dialog of `kind` (kScript
// or kMacros) refuses such a name with this text and asks again with `WithKindExtension`;
// empty when the name may be used.
std::u16string SaveNameRefusal(std::u16string_view fileName, DocumentFileKind kind);
// The name with its last character made that of `kind`'s extension (".tqc" -> ".tqs"), or
// with that extension added when it has none of ours ("Gala v1.2" -> "Gala v1.2.tqs").
std::u16string WithKindExtension(std::u16string_view fileName, DocumentFileKind kind);

// Export's proposed name: the document's path less its file name's own suffix (a dot in
// a folder name is not a suffix).
std::filesystem::path ExportProposedPath(const std::filesystem::path& documentPath);

// A most-recently-used list of file paths in one profile section, entries `<prefix>1` to
// `<prefix>N`, newest first.
class CSiltaRecentFileList {
public:
    CSiltaRecentFileList(std::string section, std::string entryPrefix, size_t size);

    void Load(const SettingsStore& profile);
    // Writes every entry, deleting the ones past the list's end; false when a write failed.
    [[nodiscard]] bool Save(SettingsStore& profile) const;

    // Puts `path` on top, removing an equal entry below.
    void Add(std::u16string_view path);
    void Remove(size_t index);
    const std::vector<std::u16string>& Entries() const { return entries_; }
    // The entry or an empty text.
    std::u16string Entry(size_t index) const { return index < entries_.size() ? entries_[index] : std::u16string(); }
    size_t Capacity() const { return size_; }

private:
    std::string key_;
    std::string prefix_;
    size_t size_;
    std::vector<std::u16string> entries_;
};

}  // namespace silta
