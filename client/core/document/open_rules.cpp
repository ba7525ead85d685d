/*
 * Tells document files apart by their last four characters and keeps the recent-file lists. The
 * save checks rest on ClassifyDocumentPath: a name SaveNameRefusal turns down for scripts or
 * macros is mended by WithKindExtension into one that classifies as that kind. A recent list is
 * filled by Load, changed in memory by Add and Remove, and reaches the profile again only through
 * Save.
 */
#include "client/core/document/open_rules.h"

#include <algorithm>

#include "platform/settings_store.h"

namespace silta {
namespace {

constexpr std::string_view kProfileRoot = "Software\\Siltavox\\Client\\";

// The size check keeps the subtraction from wrapping below zero: "a.b" comes back whole.
std::u16string LastFour(std::u16string_view path) {
    return std::u16string(path.substr(path.size() > 4 ? path.size() - 4 : 0));
}

// ASCII letters only, independent of the locale; other units pass unchanged.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

}  // namespace

DocumentFileKind ClassifyDocumentPath(std::u16string_view path) {
    std::u16string ext = LastFour(path);
    std::transform(ext.begin(), ext.end(), ext.begin(), Lower);
    if (ext == u".tqs") return DocumentFileKind::kScript;
    if (ext == u".tqc") return DocumentFileKind::kConfiguration;
    if (ext == u".tqm") return DocumentFileKind::kMacros;
    return DocumentFileKind::kOther;
}

std::u16string RefusedTypeMessage(std::u16string_view path) {
    std::u16string ext = LastFour(path);
    std::transform(ext.begin(), ext.end(), ext.begin(), Upper);
    // "a.doc" gives "DOC", while "a.html" gives "HTML", having no dot among its last four
    // characters.
    if (!ext.empty() && ext.front() == u'.') ext.erase(0, 1);
    return u"Cannot open files of " + ext + u" type.";
}

std::u16string SaveNameRefusal(std::u16string_view fileName, DocumentFileKind kind) {
    const DocumentFileKind named = ClassifyDocumentPath(fileName);
    if (named == kind) return {};
    std::u16string said = kind == DocumentFileKind::kMacros
                              ? u"Macros are saved as macro files: the file name takes the .tqm extension"
                              : u"Configurations are saved as scripts: the file name takes the .tqs extension";
    // A name of no known kind could not be opened again; its own suffix is no extension
    // of ours to name.
    if (named == DocumentFileKind::kOther) return said + u".";
    std::u16string ext = LastFour(fileName);
    std::transform(ext.begin(), ext.end(), ext.begin(), Lower);
    return said + u", not " + ext + u".";
}

std::u16string WithKindExtension(std::u16string_view fileName, DocumentFileKind kind) {
    const bool macros = kind == DocumentFileKind::kMacros;
    std::u16string name(fileName);
    // The known extensions differ only in their last letter, so changing that one is enough:
    // "Gala.TQC" becomes "Gala.TQs", which still classifies as a script. A known kind also means
    // the name is not empty, as back() requires.
    if (ClassifyDocumentPath(name) == DocumentFileKind::kOther)
        name += macros ? u".tqm" : u".tqs";
    else
        name.back() = macros ? u'm' : u's';
    return name;
}

std::filesystem::path ExportProposedPath(const std::filesystem::path& documentPath) {
    std::filesystem::path proposed = documentPath;
    proposed.replace_extension();
    return proposed;
}

CSiltaRecentFileList::CSiltaRecentFileList(std::string section, std::string entryPrefix, size_t size)
    : key_(std::string(kProfileRoot) + section), prefix_(std::move(entryPrefix)), size_(size) {}

void CSiltaRecentFileList::Load(const SettingsStore& profile) {
    entries_.clear();
    for (size_t i = 0; i < size_; ++i) {
        // Stored names count from 1. Missing or empty entries are skipped and later ones move up:
        // with only 1 and 3 stored, they load as indexes 0 and 1.
        std::optional<std::u16string> entry = profile.ReadString(key_, prefix_ + std::to_string(i + 1));
        if (entry && !entry->empty()) entries_.push_back(std::move(*entry));
    }
}

bool CSiltaRecentFileList::Save(SettingsStore& profile) const {
    bool ok = true;
    for (size_t i = 0; i < size_; ++i) {
        const std::string name = prefix_ + std::to_string(i + 1);
        // The store call stands before "&& ok", so one failed write does not keep the remaining
        // entries from being written.
        ok = (i < entries_.size() ? profile.WriteString(key_, name, entries_[i]) : profile.DeleteValue(key_, name)) && ok;
    }
    return ok;
}

void CSiltaRecentFileList::Add(std::u16string_view path) {
    if (path.empty()) return;
    // Erasing first keeps a reopened file from appearing twice and pushing out another. The
    // comparison is exact, so paths differing in case stay separate entries.
    std::erase(entries_, path);
    entries_.insert(entries_.begin(), std::u16string(path));
    // Drops the oldest entry, at the end.
    if (entries_.size() > size_) entries_.resize(size_);
}

void CSiltaRecentFileList::Remove(size_t index) {
    if (index < entries_.size()) entries_.erase(entries_.begin() + std::ptrdiff_t(index));
}

}  // namespace silta
