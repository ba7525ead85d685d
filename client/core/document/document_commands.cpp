/*
 * Carries out a document's menu commands and the events of its worker threads. OnCommand checks
 * that the command is enabled and calls its handler; a handler that edits through a dialog stops
 * when the dialog is not plugged in or reports no change, and otherwise marks the document as
 * modified and sends the views a hint. The code here takes the network lock only for short
 * accesses to the record and releases it before it opens a dialog or updates views.
 */
#include "client/core/document/document_commands.h"

#include <algorithm>

#include "client/core/document/client_network.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/document/document_tqs.h"
#include "model/channels/level_settings.h"
#include "client/core/dialogs/options_dialog_fields.h"

namespace silta {

namespace {

// A count option as the byte the model keeps: at least 1.
uint8_t CountByte(uint32_t value) { return uint8_t(std::clamp<uint32_t>(value, 1, 255)); }

}  // namespace

// Document, options and host are kept by reference and must outlive this object; the destructor
// still uses the document.
CSiltaDocumentCommands::CSiltaDocumentCommands(CSiltaDocTqs& document, const CSiltaOptions& options,
                                               ISiltaDocumentCommandHost& host, CSiltaDocumentDialogs dialogs)
    : document_(document), options_(options), host_(host), dialogs_(std::move(dialogs)) {}

// An autocalibration dialog left open is closed while the members it may call back into still
// exist, and its changes still mark the document.
CSiltaDocumentCommands::~CSiltaDocumentCommands() { CloseAutocalibrateDlg(); }

// Collected anew for each query, so nobody has to announce a change of state.
CSiltaCommandState CSiltaDocumentCommands::State() const {
    CSiltaCommandState state;
    state.online = host_.IsOnline();
    state.workstationMode = WorkstationMode();
    state.autocalibrateOpen = HasAutocalibrateDlg();
    state.floatersShown = host_.FloatersShown();
    state.plugged = PluggedDialogs(dialogs_);
    return state;
}

std::optional<CSiltaCommandUi> CSiltaDocumentCommands::OnUpdateCommand(uint32_t id) const {
    return GetCommandUi(id, document_, State());
}

bool CSiltaDocumentCommands::OnCommand(uint32_t id) {
    // An accelerator or a macro can reach a command whose entry is disabled.
    const std::optional<CSiltaCommandUi> ui = OnUpdateCommand(id);
    // An id without an entry passes this test and is left to the switch. The result is false both
    // for a disabled command and for an unknown one.
    if (ui && !ui->enabled) return false;
    // The matrix toggles are a range of ids, one per slot, so the distance from the first id is
    // the slot.
    if (IsMatrixToggleCommand(id)) {
        OnMatrixToggle(id - kCmdMatrixToggleFirst);
        return true;
    }
    switch (id) {
    case kCmdConfiguration: OnConfiguration(); return true;
    case kCmdMatrixVisibility: OnMatrixVisibility(); return true;
    case kCmdSetMultiple: OnSetMultiple(); return true;
    case kCmdOnlineMode: OnOnlineMode(); return true;
    case kCmdGraphicsSize: OnGraphicsSize(); return true;
    case kCmdSend: OnSend(); return true;
    case kCmdReceive: OnReceive(); return true;
    case kCmdSendAll: OnSendAll(); return true;
    case kCmdNextPage: document_.Host().UpdateAllViews(kHintNextPage, nullptr); return true;
    case kCmdPreviousPage: document_.Host().UpdateAllViews(kHintPreviousPage, nullptr); return true;
    case kCmdAutocalibrate: OnAutocalibrate(); return true;
    case kCmdServerOnline: OnServerOnline(); return true;
    case kCmdFloatingMeters: OnFloatingMeters(); return true;
    case kCmdReset: OnReset(); return true;
    default: return false;
    }
}

// ---- Dialogs

void CSiltaDocumentCommands::OnConfiguration() {
    // A dialog that was not plugged in is an empty function; calling it would throw.
    if (!dialogs_.configure) return;
    CSiltaNetwork& network = document_.network;
    bool hadDevices = false;
    {
        CSiltaNetworkLock lock(network);
        // Read before the dialog runs, because the dialog changes the network itself.
        hadDevices = network.GetDeviceCount() > 0;
    }
    const CSiltaNetworkConfigResult result = dialogs_.configure(network);
    if (!result.ok) return;
    if (result.changed) {
        ISiltaDocumentHost& views = document_.Host();
        views.SetModifiedFlag(true);
        {
            CSiltaNetworkLock lock(network);
            // The dialog may have removed the selected device. The selection is dropped before the
            // views are updated, so they do not look up a slot that is now empty.
            if (network.GetDevice(document_.selectedDevice) == nullptr) {
                document_.selectedDevice = CSiltaDocTqs::kNoDevice;
            }
        }
        views.UpdateAllViews(kHintStructureChanged, nullptr);
        // Only when the network was empty before the dialog, and after the structure hint, so that
        // there are new entries to expand.
        if (!hadDevices) views.UpdateAllViews(kHintExpandTree, nullptr);
        views.RefreshFloaters();
    }
    // Outside the block above, since the user can ask for writing without having changed anything.
    // A cancelled dialog has already returned.
    if (result.writeDevices && dialogs_.writeDevices) dialogs_.writeDevices(network);
}

void CSiltaDocumentCommands::OnMatrixVisibility() {
    if (!dialogs_.matrixVisibility || !dialogs_.matrixVisibility(document_.network)) return;
    document_.Host().SetModifiedFlag(true);
    document_.Host().UpdateAllViews(kHintStructureChanged, nullptr);
}

void CSiltaDocumentCommands::OnMatrixToggle(uint32_t slot) {
    CSiltaNetwork& network = document_.network;
    {
        CSiltaNetworkLock lock(network);
        // No selected device has no mask to change.
        if (slot >= uint32_t(CSiltaNetwork::kSlotCount) || network.GetDevice(document_.selectedDevice) == nullptr) {
            return;
        }
        // The selected device picks the mask, the slot its bit: slot 3 flips 0x8, and a second
        // toggle restores it.
        network.matrixVisibility[document_.selectedDevice] ^= 1u << slot;
    }
    document_.Host().UpdateAllViews(kHintMatrixVisibility, nullptr);
    document_.Host().SetModifiedFlag(true);
}

void CSiltaDocumentCommands::OnSetMultiple() {
    CSiltaNetwork& network = document_.network;
    bool video = false;
    CSiltaSetMultipleArgs args;
    {
        CSiltaNetworkLock lock(network);
        // All arguments are taken under one lock, so they describe the same selection. The dialog
        // runs on this copy after the lock is released.
        if (network.GetDevice(document_.selectedDevice) == nullptr) return;
        video = UsesSetMultipleVideo(document_);
        args.slot = document_.selectedDevice;
        args.portGroup = document_.portGroup;
        // The selected port counts unless it is kNoPage; then the port of the view stands in. The
        // next argument follows the same rule.
        args.madiPort = document_.madiPort != CSiltaDocTqs::kNoPage ? document_.madiPort : document_.viewMadiPort;
        args.madiCatPort =
            document_.madiCatPort != CSiltaDocTqs::kNoPage ? document_.madiCatPort : document_.viewMadiCatPort;
        args.cardPort = document_.cardPort;
        // A selected video matrix gives 1 whatever the page; otherwise the page value is passed
        // on.
        args.video = document_.videoMatrixSelected != 0 ? 1 : document_.videoPageSelected;
    }
    bool changed = false;
    if (video) {
        // Only the dialog for the kind of page is tried. When it is missing, `changed` stays false
        // and the other one is not opened instead.
        changed = dialogs_.setMultipleVideo && dialogs_.setMultipleVideo(args.slot, network);
    } else {
        changed = dialogs_.setMultiple && dialogs_.setMultiple(network, args);
    }
    if (!changed) return;
    // The push thread sends the changed channels.
    if (host_.IsOnline()) host_.WakeSession();
    document_.Host().SetModifiedFlag(true);
    document_.Host().UpdateAllViews(kHintPageContents, nullptr);
}

void CSiltaDocumentCommands::OnReset() {
    if (!dialogs_.reset || !dialogs_.reset(document_.network)) return;
    document_.Host().SetModifiedFlag(true);
    document_.Host().UpdateAllViews(kHintPageContents, nullptr);
}

void CSiltaDocumentCommands::OnGraphicsSizeSelected(int sizeIndex) {
    // The hint carries no size, while the floating meters get the index directly. The document is
    // not marked as modified.
    document_.Host().UpdateAllViews(kHintGraphicsSize, nullptr);
    host_.SetFloatersSize(sizeIndex);
}

void CSiltaDocumentCommands::OnGraphicsSize() {
    if (!dialogs_.setSize) return;
    if (const std::optional<int> size = dialogs_.setSize()) OnGraphicsSizeSelected(*size);
}

void CSiltaDocumentCommands::OnAutocalibrate() {
    // At most one autocalibration dialog exists; while it is open the command does nothing.
    if (autocalibrate_ || !dialogs_.autocalibrate) return;
    autocalibrate_ = dialogs_.autocalibrate(document_.autocalibrateSetup, document_.network, document_);
}

void CSiltaDocumentCommands::CloseAutocalibrateDlg() {
    // Taken out first: the dialog's own close calls back here while it is destroyed.
    std::unique_ptr<ISiltaAutocalibrateDialog> dialog = std::move(autocalibrate_);
    // A nested call finds the member empty and returns here, so the dialog is destroyed just once,
    // at the end of the outer call and after HasChanges was asked.
    if (!dialog) return;
    if (dialog->HasChanges()) document_.Host().SetModifiedFlag(true);
}

void CSiltaDocumentCommands::MarkAutocalibrateChanges() {
    // Like closing, but the dialog stays open: this brings the modified flag up to date without
    // ending the user's work in it.
    if (autocalibrate_ && autocalibrate_->HasChanges()) document_.Host().SetModifiedFlag(true);
}

void CSiltaDocumentCommands::OnFloatingMeters() {
    if (host_.FloatersShown()) {
        host_.HideAllFloaters();
    } else {
        document_.Host().ShowAllFloaters();
    }
}

// ---- Events from the worker threads and the options command

void CSiltaDocumentCommands::OnNetworkEvent(uint32_t code) {
    switch (code) {
    case kEventOptionsChanged: {
        CSiltaNetwork& network = document_.network;
        {
            CSiltaNetworkLock lock(network);
            // CountByte clamps before it narrows: 0 becomes 1 and 300 becomes 255, where a plain
            // cast would turn 300 into 44.
            const uint8_t threshold = CountByte(options_.OverrangeReadouts);
            SetOverThreshold(threshold);
            for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
                // Flags already computed with the old threshold would stay as they were, so each
                // present device gets them updated.
                if (CSiltaDevice* device = network.GetDevice(slot)) device->UpdateOverFlagsAll(threshold);
            }
            // Must stay inside this block, as SetLevelSampling relies on its caller holding the
            // network lock.
            SetLevelSampling(network, CountByte(options_.LevelSampling));
        }
        // Each window kind has its own bit in TopmostFlags. Neither call needs the network, so
        // both come after the lock is released.
        host_.SetFloatersTopmost((options_.TopmostFlags & kTopmostFloaters) != 0);
        host_.SetMacroButtonsTopmost((options_.TopmostFlags & kTopmostMacroButtons) != 0);
        break;
    }
    case kEventOnlineModeEnded:
        // A late message after the client went offline must not take it online again.
        if (host_.IsOnline()) GoOffline();
        break;
    case kEventConnectionLost:
        // When the client is already offline the event is dropped whole, without a log entry or a
        // message.
        if (!host_.IsOnline()) break;
        host_.Log({std::u16string(kConnectionLostLog), std::u16string(kLogError), 1});
        // Comes before the message, so that the client does not remain online while the user is
        // reading it.
        GoOffline();
        document_.Host().ShowMessage(kConnectionLostMessage, DocumentMessageIcon::kWarning);
        break;
    default: break;
    }
}

}  // namespace silta
