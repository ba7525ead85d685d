/*
 * Carries out a script save in terms of a host that supplies the dialog, the script text, the
 * cursor and the file write. The target is the given path or a name asked for with a proposal; the
 * script is then produced and written, and only after a successful write is the host told its new
 * path. A cancelled or failed save therefore never changes the document's name.
 */
#include "client/core/document/legacy_save.h"

#include "client/core/document/open_rules.h"
#include "model/text/utf16.h"
#include "script/writers/script_file_frames.h"

namespace silta {
namespace {

// Switches the cursor back in the destructor, so this happens on an exception too. Copies are
// disabled because each would switch it off once more.
class WaitCursor {
public:
    explicit WaitCursor(ISiltaLegacySaveHost& host) : host_(host) { host_.ShowWaitCursor(true); }
    ~WaitCursor() { host_.ShowWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ISiltaLegacySaveHost& host_;
};

}  // namespace

std::u16string ProposeScriptFileName(std::u16string_view documentPath) {
    if (documentPath.empty()) return {};
    std::u16string name(documentPath);
    name.pop_back();
    // A character outside the basic plane is two units; replace both.
    if (!name.empty() && IsLowSurrogate(documentPath.back())) name.pop_back();
    name += u's';
    if (name.size() > kMaxScriptFileNameLength) name.resize(kMaxScriptFileNameLength);
    return name;
}

bool IsLegacySaveAsPath(std::u16string_view documentPath) {
    // Any case, as the open takes "x.TQC" for a legacy file.
    return !documentPath.empty() && (documentPath.back() == u'c' || documentPath.back() == u'C');
}

bool ISiltaLegacySaveHost::WriteScriptFile(const std::filesystem::path& path, std::u16string_view text) {
    return WriteScriptTextFile(path, text);
}

bool DoSaveLegacyDocument(ISiltaLegacySaveHost& host, std::u16string_view documentPath, std::u16string_view path,
                          bool replace) {
    std::u16string name(path);
    if (name.empty()) {
        name = ProposeScriptFileName(documentPath);
        // The name goes in as the proposal and comes back as the operator's choice.
        if (!host.PromptScriptFileName(replace ? ScriptSaveTitle::kSaveAs : ScriptSaveTitle::kSaveCopyAs, name)) {
            return false;
        }
    }
    // A confirmed but empty name counts as a cancelled save.
    if (name.empty()) return false;
    bool written = false;
    {
        // Covers both producing and writing the script, and ends before the path is set or a
        // failure returned.
        WaitCursor wait(host);
        written = host.WriteScriptFile(std::filesystem::path(name), host.WriteConfigurationScript());
    }
    if (!written) return false;
    if (replace) host.SetPathName(name);
    return true;
}

}  // namespace silta
