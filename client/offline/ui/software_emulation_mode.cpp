/*
 * Runs the special mode form on a copy of a planned row's emulation setup and writes the copy back
 * only after OK.
 */
#include "client/offline/ui/software_emulation_mode.h"

#include "client/dialogs/emulation_mode_dialog.h"
#include "client/offline/logic/plan_emulation_pairs.h"

namespace silta {

bool EditSoftwareSpecialMode(CSiltaDeviceDescriptor& row, const CSiltaPlanRows& rows, ISiltaPrompt* prompt,
                             const std::function<int(QDialog&)>& runDialog, QWidget* parent) {
    CSiltaSpecialModeContext context;
    context.setup = row.emulation;
    context.deviceId = row.id;
    context.type = row.typeCode;
    context.rowName = row.name;
    CSiltaSpecialModeServices services;
    services.prompt = prompt;
    services.runDialog = runDialog;
    // Holding rows by reference is enough because the dialog runs and ends inside this function.
    services.autoSetup = [&rows]() -> std::optional<CSiltaEmulationModeSetup> {
        CSiltaEmulationModeSetup setup;
        InitEmulationModeSetup(setup);
        const EmulationPairs pairs = ProposePlanEmulationPairs(rows);
        // The setup is initialised first, so entries of the map beyond the proposed pairs keep
        // their initial values.
        std::copy(pairs.begin(), pairs.end(), setup.map.begin());
        return setup;
    };
    CSiltaSpecialModeDlg dialog(SpecialModeVariant::kOffline, context, std::move(services), parent);
    const int answer = runDialog ? runDialog(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) return false;
    row.emulation = dialog.Setup();
    return true;
}

}  // namespace silta
