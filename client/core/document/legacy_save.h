#pragma once
// Saving a legacy document: it is never written back in its own format; every save
// writes a configuration script, by default under the old name with ".tqs" for ".tqc".
// Every save writes a temporary file beside the target and renames it, so a failed save
// leaves whatever file had that name untouched and nothing is ever deleted.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace silta {

// The save dialog's title: "Save As" when the document takes the new name, "Save Copy
// As" when it keeps its own.
enum class ScriptSaveTitle { kSaveAs, kSaveCopyAs };

// The save dialog's fixed texts; the framework's all-files entry follows the filter.
inline constexpr std::u16string_view kScriptFileFilterName = u"Siltavox Script Files (*.tqs)";
inline constexpr std::u16string_view kScriptFileFilterPattern = u"*.tqs";
inline constexpr std::u16string_view kScriptFileDefaultExtension = u"tqs";
inline constexpr size_t kMaxScriptFileNameLength = 260;

// The document's path with its last character replaced by "s" ("x.tqc" -> "x.tqs");
// empty for an empty path. The result is cut to kMaxScriptFileNameLength units.
std::u16string ProposeScriptFileName(std::u16string_view documentPath);


// File > Save of a legacy document asks for a name (Save As) when its path ends in "c" or
// "C", that is while it still names the legacy file.
bool IsLegacySaveAsPath(std::u16string_view documentPath);

// What the save needs from the document and the window.
class ISiltaLegacySaveHost {
public:
    virtual ~ISiltaLegacySaveHost() = default;

    // The file save dialog (overwrite prompt, existing folders only) proposing
    // `fileName`; true with the chosen name in `fileName` when the operator confirms.
    [[nodiscard]] virtual bool PromptScriptFileName(ScriptSaveTitle title, std::u16string& fileName) = 0;
    // The document as a configuration script.
    virtual std::u16string WriteConfigurationScript() = 0;
    // The document now lives at `path`: its path and title follow.
    virtual void SetPathName(std::u16string_view path) = 0;
    // The wait cursor around the write; none by default.
    virtual void ShowWaitCursor(bool /*on*/) {}
    // Writes the script file atomically; false when it could not be written.
    [[nodiscard]] virtual bool WriteScriptFile(const std::filesystem::path& path, std::u16string_view text);
};

// Saves the document as a script at `path`, or, with an empty path, at a name asked
// for with the proposal above. With `replace` the document takes the new name. False when
// the operator cancels or the file cannot be written.
[[nodiscard]] bool DoSaveLegacyDocument(ISiltaLegacySaveHost& host, std::u16string_view documentPath,
                                        std::u16string_view path, bool replace);

}  // namespace silta
