// Reading and writing the document's configuration script.

#include <vector>

#include "client/core/document/autocalibrate_setup_script.h"
#include "client/core/document/bounded_file.h"
#include "client/core/document/device_color_script.h"
#include "client/core/document/document_tqs.h"
#include "script/framework/script_loader.h"
#include "script/reader/script_text_file.h"
#include "script/writers/script_file_frames.h"

namespace silta {
namespace {

constexpr ScriptFileKind kScriptIoKind = ScriptFileKind::kClientConfiguration;

}  // namespace

bool CSiltaDocTqs::OnOpenDocument(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    std::error_code reason;
    const BoundedFileRead read = ReadBoundedFile(path, kMaxScriptFileBytes, bytes, &reason);
    // Returns before any part of the document has changed.
    if (read == BoundedFileRead::kCannotOpen || read == BoundedFileRead::kCannotRead) {
        host_.ShowMessage(CannotOpenFileMessage(path, reason), DocumentMessageIcon::kError);
        return false;
    }
    bool loaded = false;
    std::u16string text;
    // A file over the limit and one whose text can't be decoded get the same message as a script
    // that doesn't parse. The size is tested first, so such a file is never decoded.
    if (read == BoundedFileRead::kTooLarge || !DecodeScriptText(bytes, text))
        host_.ShowMessage(GetScriptLoadMessage(kScriptIoKind, ScriptLoadProblem::kParseFailed), DocumentMessageIcon::kWarning);
    else
        loaded = LoadScript(text);
    // Tested after loading, since a reader in a derived class may clear it.
    if (configurationValid == 0) return false;
    // Comes before the fix-ups, so a modified mark set by one of them would not be wiped out here.
    host_.SetModifiedFlag(false);
    if (loaded) pathName_ = path;
    FixUpGlobalSettings();
    FixUpEthernetAddresses();
    host_.RefreshFloaters();
    host_.ShowAllFloaters();
    return true;
}

bool CSiltaDocTqs::LoadScript(std::u16string_view text) {
    LoadedScript script;
    // Parsing and compiling finish before the network is touched, so a script refused here leaves
    // the current configuration whole.
    if (const auto problem = LoadScriptText(kScriptIoKind, text, script)) {
        host_.ShowMessage(GetScriptLoadMessage(kScriptIoKind, *problem), DocumentMessageIcon::kWarning);
        return false;
    }
    ScriptContext context;
    context.network = &network;
    context.autocalibrateSetup = &autocalibrateSetup;
    context.deviceColors = &deviceColors;
    context.windowServices = host_.GetScriptWindowServices();
    // Handed on so that commands can tell which script version they are run from.
    context.scriptVersion = script.version;
    bool ran = false;
    {
        CSiltaNetworkLock lock(network);
        // Only the script's own SetMatrixVisibility lines make devices visible.
        network.ClearMatrixVisibility();
        // The result is kept and the message shown after the braces, because no box may appear
        // while the lock is held.
        ran = RunScriptBlock(context, script.compiled, GetEntryBlockName(kScriptIoKind));
    }
    if (!ran)
        host_.ShowMessage(GetScriptLoadMessage(kScriptIoKind, ScriptLoadProblem::kNoEntryBlock), DocumentMessageIcon::kWarning);
    return ran;
}

void CSiltaDocTqs::StoreScript(std::u16string& out) const {
    BeginConfigurationScript(ConfigurationScriptHeader::kClient, out);
    {
        // The lock covers just the network's part; the parts after it come from the host and from
        // the document's own members. The order of these calls is the order in the file.
        CSiltaNetworkLock lock(network);
        network.WriteScript(out);
    }
    host_.WriteFloaterScriptLines(out);
    WriteAutocalibrateSetupScript(autocalibrateSetup, out);
    WriteDeviceColorScript(deviceColors, out);
    EndConfigurationScript(out);
}

bool CSiltaDocTqs::OnSaveDocument(const std::filesystem::path& path) {
    std::u16string text;
    StoreScript(text);
    // The whole text is ready in memory before the file is touched. On failure the path and the
    // modified flag stay as they were.
    if (!WriteScriptTextFile(path, text)) return false;
    pathName_ = path;
    host_.SetModifiedFlag(false);
    return true;
}

}  // namespace silta
