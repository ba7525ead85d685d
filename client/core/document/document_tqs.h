#pragma once
// The client's configuration document: one network configuration with everything the
// operator edits around it (device colours, view selection, autocalibration setup,
// macro buttons and triggers), read from and written to a configuration script (.tqs).
// The window layer wraps it and implements ISiltaDocumentHost; the legacy configuration
// document derives from it and replaces reading and saving.
//
// Contents:
//   CSiltaNetworkGUI  the 24 device colour records
//   CSiltaMacroButton one of the 40 macro buttons
//   CSiltaDocTqs      the document
//
// Threads: the document lives on the GUI thread. Its network is shared with the online
// session's threads: every read or change of the devices holds the network lock, and no
// message box is shown while it is held.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/core/document/document_host.h"
#include "model/channels/level_settings.h"
#include "model/network/network.h"
#include "script/framework/autocalibrate_setup.h"
#include "script/framework/compiled_script.h"
#include "script/framework/device_color.h"
#include "script/framework/trigger_setup.h"
#include "script/macro/macro_snapshot.h"

namespace silta {

struct CSiltaNetworkGUI {
    CSiltaDeviceColorTable deviceColors;
};

// Button n (0-39) runs the block MacroBlockName(n + 1).
struct CSiltaMacroButton {
    uint32_t defined = 0;
    uint32_t force = 0;  // the macro's third header argument
    std::u16string name;

    friend bool operator==(const CSiltaMacroButton&, const CSiltaMacroButton&) = default;
};

// What the operator reads when a document's file could not be written.
inline constexpr std::u16string_view kDocumentSaveFailed = u"Failed to save document.";

// The client options a new document applies to its network and the level path.
struct CSiltaDocumentLevelOptions {
    uint8_t levelSampling = CSiltaNetwork::kDefaultLevelWindow;  // LevelSampling
    uint8_t overrangeReadouts = kDefaultOverThreshold;           // OverrangeReadouts
};

class CSiltaDocTqs : public CSiltaNetworkGUI {
public:
    static constexpr uint8_t kNoDevice = 255;
    static constexpr int32_t kNoPage = -1;
    static constexpr uint32_t kMacroButtonCount = 40;
    // Larger files are refused as corrupted rather than read into memory.
    static constexpr uintmax_t kMaxScriptFileBytes = 64u << 20;

    explicit CSiltaDocTqs(ISiltaDocumentHost& host, const CSiltaDocumentLevelOptions& options = {});
    virtual ~CSiltaDocTqs();
    CSiltaDocTqs(const CSiltaDocTqs&) = delete;
    CSiltaDocTqs& operator=(const CSiltaDocTqs&) = delete;

    ISiltaDocumentHost& Host() const { return host_; }

    // ---- Files.
    // Reads the file, then the fix-ups and the floating meters. A script that does not
    // load shows its message and leaves the document open as far as it was built (true),
    // but without the file's path, so that a save cannot overwrite the refused file.
    // False when the file cannot be read (after a message naming the file and the
    // reason) or the configuration is not valid.
    [[nodiscard]] virtual bool OnOpenDocument(const std::filesystem::path& path);
    // Writes the configuration script in place of the file, atomically: false leaves the
    // old file as it was. Success takes the path and clears the modified flag.
    [[nodiscard]] virtual bool OnSaveDocument(const std::filesystem::path& path);

    // Runs a configuration script's text into the document: false, after the message,
    // when it does not parse, has the wrong version, does not compile or has no
    // "defaultconfiguration" block.
    [[nodiscard]] bool LoadScript(std::u16string_view text);
    // The whole configuration script, byte-order mark first.
    void StoreScript(std::u16string& out) const;

    // The fix-ups after opening. Global settings: conflicting System Ethernet (Ethernet
    // link family only) or sample-rate bytes are reset in every device, with a message.
    // Ethernet: devices whose MAC ends in 00-00 get their automatic addresses.
    void FixUpGlobalSettings();
    void FixUpEthernetAddresses();

    // ---- Title: the title, or "title + macro file name".
    void SetTitle(std::u16string_view title);
    void UpdateTitle();
    const std::u16string& GetTitle() const { return title; }
    // The title with the macro file's name: "%s + %s" while a macro file is open.
    std::u16string ShownTitle() const;
    const std::filesystem::path& GetPathName() const { return pathName_; }

    // Whether the document may close; may ask and save.
    [[nodiscard]] bool SaveModified();

    // ---- Macros (document_macros_file.cpp, document_macros_run.cpp). Button n is 0-39.
    // Loads a macro file when none is open and no macros are modified; a file that fails
    // at any step shows its message and changes nothing. Files over kMaxScriptFileBytes
    // are refused as corrupted.
    [[nodiscard]] bool LoadMacroFile(const std::filesystem::path& path, bool setName);
    // Writes the macro file atomically; on success it is the open macro file.
    [[nodiscard]] bool SaveMacroFile(const std::filesystem::path& path);
    // The whole macro file's text, byte-order mark first.
    void StoreMacroFile(std::u16string& out) const;
    // "&Macros > &Close": may ask, save or keep the file open.
    virtual void OnCloseMacroFile();
    [[nodiscard]] bool QueryCloseMacros();
    std::u16string GetMacroFilePath() const { return macroFilePath; }
    // "&Macros > &Open...", "&Save", "Save &As...", "&Triggers...".
    void OnOpenMacroFile();
    void OnSaveMacroFile();
    void OnSaveMacroFileAs();
    void OnMacroTriggers();
    [[nodiscard]] bool CanEditMacroTriggers() const;
    // The Record button: starts recording, or stops it and offers the recorded macro.
    void OnRecordMacro();
    // The document closes while recording: the recording ends unoffered, and says so.
    void AbandonMacroRecording();
    void ExecuteMacro(uint32_t button, bool log);
    void ClearMacroButton(uint32_t button);
    void EditMacroProperties(uint32_t button);

    // ---- Selection. Each setter stores its value when it fits the selected device, else
    // the "none" value, and says which.
    bool SelectDevice(uint8_t slot);
    bool SelectPortGroup(int32_t value);
    bool SelectCardPort(int32_t value);
    bool SelectMadiPort(int32_t value);
    bool SelectViewMadiPort(int32_t value);
    bool SelectMadiCatPort(int32_t value);
    bool SelectViewMadiCatPort(int32_t value);
    bool SelectVideoMatrix(int32_t value);
    bool SelectViewVideoPage(int32_t value);
    bool SelectDeviceStatus(int32_t value);

    // ---- Members, in the record's order.
    uint8_t selectedDevice = kNoDevice;
    int32_t portGroup = kNoPage;
    int32_t madiPort = kNoPage;          // chosen in the tree
    int32_t viewMadiPort = kNoPage;      // chosen on the view's tabs
    int32_t madiCatPort = kNoPage;
    int32_t viewMadiCatPort = kNoPage;
    int32_t cardPort = kNoPage;
    uint32_t configurationValid = 1;     // cleared by the legacy reader for a foreign file
    CSiltaAutocalibrateSetup autocalibrateSetup;
    CSiltaNetwork network;
    uint32_t recording = 0;
    MacroSnapshot recordingSnapshot;
    CSiltaTriggerSetup triggerSetup;
    CompiledScript macroScript;          // one block per defined macro
    uint32_t macrosModified = 0;
    uint32_t macroFileOpen = 0;
    uint32_t synchronizing = 0;          // set while going online or receiving
    uint32_t autoload = 0;
    int32_t videoMatrixSelected = 0;
    int32_t videoPageSelected = 0;
    int32_t deviceStatusSelected = 0;
    std::array<CSiltaMacroButton, kMacroButtonCount> macroButtons;
    std::u16string macroFilePath;
    std::u16string macroFileName;
    std::u16string title;

private:
    // Stores `value` in `member` when `fits` holds for the selected device, else `none`.
    bool StoreSelection(int32_t& member, int32_t none, int32_t value, bool (*fits)(const CSiltaDevice&, int32_t));
    // The name the synchronizing prompt gives the document.
    std::u16string PromptName() const;
    ISiltaMacroHost& MacroHost() const;
    // Saves to a path chosen in the save dialog, which proposes `name`, and takes its name.
    void SaveMacroFileAsChosen(std::u16string_view name);
    void StopMacroRecording();

    ISiltaDocumentHost& host_;
    std::filesystem::path pathName_;
};

}  // namespace silta
