#pragma once
// The port budget a write is checked against (the Tova channel limit of the sample rate) in
// its three wordings, and the input budget line.

#include <cstdint>
#include <optional>
#include <string>

#include "client/localsettings/logic/ls_write_table.h"

namespace silta {

enum class TovaWording : uint8_t {
    kPortSlashTova,  // "Port/Tova setup is restricted to ..."
    kTova,           // "Tova setup is restricted to ..."
    kPortTova,       // "Port Tova setup is restricted to ..."
};

// The refusal for totals above `limit` (inputs first, then outputs); none when both fit.
// Shown with the information icon.
std::optional<std::u16string> PortBudgetMessage(TovaWording wording, int limit, int inputs, int outputs);
// Whether a write in `mode` is checked against the budget: only one that can change the card
// rows. A network write sends them as the device holds them, or not at all, so no choice of
// the person's could lift a refusal.
bool PortBudgetApplies(const CLsWriteTable& writes, LsMode mode);
// "Number of inputs restricted to %u" and, when `selected` is above 0, ", currently selected %u".
std::u16string InputBudgetText(unsigned limit, unsigned selected);

}  // namespace silta
