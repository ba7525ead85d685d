// Status 4: the conflict dialogs, whose choices go into the request before it is sent
// again.
#include "client/core/runner/runner.h"
#include "client/core/runner/runner_call.h"
#include "client/core/runner/runner_candidates.h"

namespace silta {

namespace {

constexpr char16_t kActionCancelled[] = u"Action cancelled by user.";
constexpr char16_t kNoConsistentMap[] =
    u"Audio input map conflict found in the network and consistent map could not be generated. To fix:\n"
    u"   1. Use Receive to import configuration, if you have not one;\n"
    u"   2. Edit configuration to be consistent;\n"
    u"   3. Write appropriate Local Settings for devices of KW57 family and KW8NE;\n"
    u"   4. Use Send to write configuration to network.";

}  // namespace

// Returns true, with `resend` set, only once each reported conflict has an answer. A record
// without a global setup has nowhere to put the answers, so its message is just shown.
bool CSiltaRequestRunner::HandleConflicts(Call& call, bool& resend) {
    resend = false;
    const RequestReportData& data = call.data;
    if (!call.setup || !(data.systemSetupConflict || data.inputMapConflict || data.multiEmulationConflict)) {
        ShowCallMessage(call);
        return false;
    }
    ISiltaRunnerUi& ui = *env_.ui;
    bool chosen = false;
    // Each pass offers every conflict again; a cancel after an earlier choice starts over.
    for (;;) {
        if (data.systemSetupConflict) {
            const auto rows = BuildSystemSetupCandidates(data.scanState);
            size_t row = 0;
            // The row index comes from the dialog and is checked before use; one out of range
            // counts as a cancel.
            if (!ui.ChooseSystemSetup(rows, row) || row >= rows.size()) {
                (void)ui.ShowMessage(kActionCancelled, kStyleError);
                return false;
            }
            // Copied into the call because `rows` ends with this block, while the record's pointer
            // must hold through the resend.
            call.systemSetup = rows[row].setup;
            call.setup->systemSetup = &call.systemSetup;
            chosen = true;
        }
        if (data.inputMapConflict) {
            const auto rows = BuildAudioInputMapCandidates(data.scanState);
            size_t row = 0;
            // Only the map rows can be empty; the system setup list has a fallback row.
            if (rows.empty()) {
                (void)ui.ShowMessage(kNoConsistentMap, kStyleError);
                if (!chosen) return false;
                continue;
            }
            if (!ui.ChooseAudioInputMap(rows, row) || row >= rows.size()) {
                (void)ui.ShowMessage(kActionCancelled, kStyleError);
                if (!chosen) return false;
                // With both conflicts reported, cancelling here after choosing a system setup
                // leads back to the system setup dialog, and cancelling that one ends the request.
                continue;
            }
            call.inputMap = rows[row].map;
            call.setup->inputMap = &call.inputMap;
            chosen = true;
        }
        if (data.multiEmulationConflict) {
            uint32_t answer = 0;
            if (!ui.ResolveMultiEmulation(BuildMultiEmulationTable(data.scanState), answer)) {
                (void)ui.ShowMessage(kActionCancelled, kStyleError);
                if (!chosen) return false;
                continue;
            }
            call.multiEmulation = answer;
            call.setup->multiEmulation = &call.multiEmulation;
        }
        // Answers from an earlier resend stay in the call: if the next report names only a map
        // conflict, the system setup chosen before is still sent with the new map.
        resend = true;
        return true;
    }
}

}  // namespace silta
