/*
 * Turns a simulated ring into a saved client script without a window or real hardware.
 * ReadRingNetwork wraps the ring in an in-process port and lets the server's reader fill the
 * network; WriteRingScript hands it the network of a fresh document, then saves that document.
 * Either step reports failure through the error string and stops the work there.
 */
#include "tests/support_ring/ring_script.h"

#include <span>
#include <utility>

#include "client/core/document/document_tqs.h"
#include "model/scan/scan_state.h"
#include "model/wire/buffer_report.h"
#include "server/devicelink/ports/port_in_process.h"
#include "server/devicelink/reader/reader.h"

namespace silta::test {
namespace {

// The document needs a window; this one shows nothing and keeps the first message so
// that a failed save can say why.
class SilentDocumentHost final : public ISiltaDocumentHost {
public:
    void SetModifiedFlag(bool value) override { modified_ = value; }
    bool IsModified() const override { return modified_; }
    void UpdateAllViews(uint32_t, const CSiltaViewHintInfo*) override {}
    void SetShownTitle(std::u16string_view) override {}
    void ShowMessage(std::u16string_view text, DocumentMessageIcon) override {
        if (message.empty()) message.assign(text);
    }
    DocumentAnswer AskYesNoCancel(std::u16string_view) override { return DocumentAnswer::kCancel; }
    [[nodiscard]] bool SaveDocument() override { return false; }
    [[nodiscard]] bool SaveModifiedByFramework() override { return false; }
    void StoreAutoload(uint32_t) override {}
    ISiltaScriptWindowServices* GetScriptWindowServices() override { return nullptr; }
    void WriteFloaterScriptLines(std::u16string&) const override {}
    void RefreshFloaters() override {}
    void ShowAllFloaters() override {}

    std::u16string message;

private:
    bool modified_ = false;
};

}  // namespace

bool ReadRingNetwork(sim::SimRingDescription ring, CSiltaNetwork& network, std::string& error) {
    sim::SimRing simulated(std::move(ring));
    // The callback holds simulated by reference, so the ring is declared first and outlives the
    // port.
    CSiltaPortInProcess port(PortKind::Com, [&simulated](std::span<const uint8_t> request) {
        return simulated.Transfer(request, sim::SimLink::Serial());
    });
    CSiltaBufferReport reply(0);
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    {
        // The lock covers only the emptying and is released before the scan starts.
        CSiltaNetworkLock lock(network);
        network.DeleteDevices();
    }
    ScanParameters scan;
    scan.state = &state;
    // The scan borrows pointers to these locals and to the caller's network, so all must stay
    // alive until ScanAndRead returns.
    scan.link = {&port, &reply, false};
    scan.configuration = &network;
    scan.absentDevices = kAbsentDiscard;
    CSiltaNetworkReader reader;
    if (!reader.ScanAndRead(scan)) {
        // The status comes from the same reply buffer that was lent to the reader through the
        // link.
        error = "the ring could not be read (status " + std::to_string(reply.GetStatus()) + ")";
        return false;
    }
    return true;
}

bool WriteRingScript(sim::SimRingDescription ring, const std::filesystem::path& out, std::string& error) {
    SilentDocumentHost host;
    // The document is built on the host, so the host is declared first and destroyed last.
    CSiltaDocTqs document(host);
    // On failure error is already filled in, and nothing has been written to out.
    if (!ReadRingNetwork(std::move(ring), document.network, error)) return false;
    if (!document.OnSaveDocument(out)) {
        error = "cannot write " + out.string();
        return false;
    }
    return true;
}

}  // namespace silta::test
