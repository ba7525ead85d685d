#pragma once
// The legacy configuration document: a script document read from a legacy binary file
// (.tqc) and saved only as a configuration script.
//
// Contents:
//   ISiltaLegacyDocumentHost  what the legacy document adds to the window's side
//   TakeLegacyConfiguration   fills a script document from a file read whole
//   CSiltaDocTqc              the document

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/core/document/document_tqs.h"
#include "client/core/document/legacy_configuration.h"
#include "client/core/document/legacy_save.h"

namespace silta {

class ISiltaLegacyDocumentHost : public ISiltaLegacyWindows {
public:
    // The script file save dialog (see ISiltaLegacySaveHost::PromptScriptFileName).
    [[nodiscard]] virtual bool PromptScriptFileName(ScriptSaveTitle title, std::u16string& fileName) = 0;
    virtual void ShowWaitCursor(bool /*on*/) {}
};

// Moves a file's contents into a document: the network (name, global setup, devices,
// connection point, masks), the autocalibration block, the colours of slots 0-7, and the
// floating meters to the window. False, with the document's network unchanged, when the
// network cannot be copied.
[[nodiscard]] bool TakeLegacyConfiguration(const CSiltaLegacyConfiguration& configuration, CSiltaDocTqs& document,
                                           ISiltaLegacyWindows& windows);

class CSiltaDocTqc : public CSiltaDocTqs {
public:
    CSiltaDocTqc(ISiltaDocumentHost& host, ISiltaLegacyDocumentHost& legacyHost,
                 const CSiltaDocumentLevelOptions& options = {});

    // Reads the legacy file; a refused file shows its message (none for a bad device
    // record) and gives false, so no document opens. Then the fix-ups and the floating
    // meters, as for a script.
    [[nodiscard]] bool OnOpenDocument(const std::filesystem::path& path) override;

    // Saves as a configuration script at `path`, or at a name asked for (proposing the
    // document's path with ".tqs"); with `replace` the document takes the new name. A
    // file that cannot be written is reported as for a script.
    [[nodiscard]] bool DoSave(std::u16string_view path, bool replace);
    // File > Save: asks for a name while the document still names its legacy file.
    [[nodiscard]] bool OnFileSave();

    // The version number of the file version text.
    int32_t GetFileVersion() const;
    // The file the document shows: the legacy file, then the script it was saved as.
    const std::filesystem::path& GetDocumentPath() const { return documentPath_; }

    std::u16string fileVersion = u"Undefined";

private:
    ISiltaLegacyDocumentHost& legacyHost_;
    std::filesystem::path documentPath_;
};

}  // namespace silta
