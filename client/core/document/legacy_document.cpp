/*
 * Opens a legacy configuration into a script document and turns its saves into script files.
 * Opening reads the file into a separate configuration first and copies it over only when it
 * loaded; value repairs, fix-ups and the floating meters follow in that order. Saving runs through
 * DoSaveLegacyDocument, with DocumentSaveHost passing its requests on to the document and the
 * window. That host also records the path taken and the details of a failed write, which DoSave
 * picks up afterwards.
 */
#include "client/core/document/legacy_document.h"

#include <cerrno>

#include "client/core/app/save_failure_text.h"
#include "client/core/document/legacy_configuration_reader.h"
#include "client/core/document/legacy_value_repairs.h"
#include "client/core/document/legacy_versions.h"
#include "script/writers/script_file_frames.h"

namespace silta {
namespace {

DocumentMessageIcon ToDocumentIcon(LegacyMessageIcon icon) {
    return icon == LegacyMessageIcon::kInformation ? DocumentMessageIcon::kInformation : DocumentMessageIcon::kError;
}

// Devices cannot be copied directly: the configuration form carries them whole, and the
// target takes them only when the whole block read.
bool CopyNetworkRecord(const CSiltaNetwork& from, CSiltaNetwork& to) {
    CSiltaDataBuffer block;
    if (!from.WriteNetworkBlock(block) || !to.ReadNetworkBlock(block)) return false;
    // These three are copied separately, and only after the block was accepted, so a failed copy
    // leaves them alone as well.
    to.connectionPoint = from.connectionPoint;
    to.connectionPointPresent = from.connectionPointPresent;
    to.matrixVisibility = from.matrixVisibility;
    return true;
}

// The save as the document does it: the script, taking the path only with `replace`.
class DocumentSaveHost : public ISiltaLegacySaveHost {
public:
    DocumentSaveHost(CSiltaDocTqs& document, ISiltaLegacyDocumentHost& host, bool replace)
        : document_(document), host_(host), replace_(replace) {}

    bool PromptScriptFileName(ScriptSaveTitle title, std::u16string& fileName) override {
        return host_.PromptScriptFileName(title, fileName);
    }
    std::u16string WriteConfigurationScript() override {
        std::u16string text;
        document_.StoreScript(text);
        return text;
    }
    // Only remembers the path. DoSave moves it to the document once the whole save has succeeded.
    void SetPathName(std::u16string_view path) override { savedPath = std::filesystem::path(std::u16string(path)); }
    void ShowWaitCursor(bool on) override { host_.ShowWaitCursor(on); }
    // With replace the text is not used, since OnSaveDocument is given only the path; without it
    // the text goes to the file and the document's own save is not called.
    bool WriteScriptFile(const std::filesystem::path& path, std::u16string_view text) override {
        // The document's own save writes the same script atomically and takes the path.
        writeFailed = !(replace_ ? document_.OnSaveDocument(path) : WriteScriptTextFile(path, text));
        if (writeFailed) {
            failedPath = path;
            failedError = errno;
        }
        return !writeFailed;
    }

    std::filesystem::path savedPath;
    bool writeFailed = false;  // a write was tried and failed (not a cancelled dialog)
    std::filesystem::path failedPath;
    int failedError = 0;

private:
    CSiltaDocTqs& document_;
    ISiltaLegacyDocumentHost& host_;
    bool replace_;
};

}  // namespace

bool TakeLegacyConfiguration(const CSiltaLegacyConfiguration& configuration, CSiltaDocTqs& document,
                             ISiltaLegacyWindows& windows) {
    {
        // The lock covers the network copy alone and is released before the window is handed the
        // floaters.
        CSiltaNetworkLock lock(document.network);
        // The only step that can fail comes first, so a false result also leaves the
        // autocalibration, colours and floaters untouched.
        if (!CopyNetworkRecord(*configuration.network, document.network)) return false;
    }
    // A configuration without this block leaves the document's present setup as it is.
    if (configuration.autocalibrate) configuration.autocalibrate->ApplyTo(document.autocalibrateSetup);
    configuration.ApplyColorsTo(document.deviceColors);
    windows.LoadFloatersFromArchive(configuration.floaters);
    return true;
}

// The legacy host is held by reference, so it must outlive the document.
CSiltaDocTqc::CSiltaDocTqc(ISiltaDocumentHost& host, ISiltaLegacyDocumentHost& legacyHost,
                           const CSiltaDocumentLevelOptions& options)
    : CSiltaDocTqs(host, options), legacyHost_(legacyHost) {}

bool CSiltaDocTqc::OnOpenDocument(const std::filesystem::path& path) {
    // Stays 0 on both failure returns below and becomes 1 only after the configuration has been
    // taken over.
    configurationValid = 0;
    CSiltaLegacyConfiguration configuration;
    const LegacyLoadReport report = LoadLegacyConfigurationFile(path, configuration);
    if (!report.Loaded()) {
        if (!report.message.empty()) Host().ShowMessage(report.message, ToDocumentIcon(report.icon));
        return false;
    }
    fileVersion = configuration.fileVersion;
    if (!TakeLegacyConfiguration(configuration, *this, legacyHost_)) return false;
    configurationValid = 1;
    documentPath_ = path;
    // Must come before the repairs: they set the flag again when they changed a value, and
    // clearing it later would lose that.
    Host().SetModifiedFlag(false);
    std::u16string repaired;
    {
        // The scope ends the lock before the message about the repairs is shown.
        CSiltaNetworkLock lock(network);
        repaired = RepairLegacyValuesOutsideLists(network);
    }
    if (!repaired.empty()) {
        Host().ShowMessage(repaired, DocumentMessageIcon::kInformation);
        Host().SetModifiedFlag(true);
    }
    // Run after the repairs so that the fix-ups work on the corrected network.
    FixUpGlobalSettings();
    FixUpEthernetAddresses();
    Host().RefreshFloaters();
    Host().ShowAllFloaters();
    return true;
}

bool CSiltaDocTqc::DoSave(std::u16string_view path, bool replace) {
    DocumentSaveHost save(*this, legacyHost_, replace);
    if (!DoSaveLegacyDocument(save, documentPath_.u16string(), path, replace)) {
        // A cancelled dialog also ends here, but without a message, because only an attempted
        // write sets this flag.
        if (save.writeFailed)
            Host().ShowMessage(SaveFailureText(kDocumentSaveFailed, save.failedPath, save.failedError),
                               DocumentMessageIcon::kError);
        return false;
    }
    if (replace) documentPath_ = save.savedPath;
    return true;
}

bool CSiltaDocTqc::OnFileSave() {
    const std::u16string current = documentPath_.u16string();
    // An empty path makes the save ask for a name: "x.tqc" leads to the dialog, "x.tqs" is written
    // directly. A document without a path passes an empty view too and so also asks. The view
    // points into the local string, which lives until the call returns.
    return DoSave(IsLegacySaveAsPath(current) ? std::u16string_view() : std::u16string_view(current), true);
}

// Computed from the text on each call; the initial "Undefined" has no digits and gives 0.
int32_t CSiltaDocTqc::GetFileVersion() const { return GetConfigurationVersionNumber(fileVersion); }

}  // namespace silta
