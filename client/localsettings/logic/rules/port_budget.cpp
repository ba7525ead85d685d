/*
 * Builds the refusal for a card setup with too many inputs or outputs and the line showing the
 * input limit; a total equal to the limit still fits, and when both totals are too high only the
 * inputs are named.
 */
#include "client/localsettings/logic/rules/port_budget.h"

#include <string>
#include "model/text/script_format.h"

namespace silta {
namespace {

std::u16string BudgetLine(TovaWording wording, int limit, int total, const std::u16string& what) {
    // Indexed by TovaWording, so the order must match that enum.
    static constexpr const char16_t* kPrefixes[] = {u"Port/Tova", u"Tova", u"Port Tova"};
    const std::u16string limitText = Utf16FromAscii(std::to_string(limit));
    const std::u16string totalText = Utf16FromAscii(std::to_string(total));
    return std::u16string(kPrefixes[int(wording)]) + u" setup is restricted to " + limitText + u" " + what + u".\n" +
           totalText + u" " + what + u" is selected in total.\nPlease, change the setup the number of " + what +
           u" is in range.";
}

}  // namespace

std::optional<std::u16string> PortBudgetMessage(TovaWording wording, int limit, int inputs, int outputs) {
    // With limit 64, inputs 64 and outputs 72, this test lets the inputs pass and the next one
    // reports 72 outputs.
    if (inputs > limit) return BudgetLine(wording, limit, inputs, u"inputs");
    if (outputs > limit) return BudgetLine(wording, limit, outputs, u"outputs");
    return std::nullopt;
}

std::u16string InputBudgetText(unsigned limit, unsigned selected) {
    std::u16string text = u"Number of inputs restricted to " + Utf16FromAscii(std::to_string(limit));
    if (selected > 0) text += u", currently selected " + Utf16FromAscii(std::to_string(selected));
    return text;
}

bool PortBudgetApplies(const CLsWriteTable& writes, LsMode mode) {
    return writes.Editable(LsField::kPortModules, mode);
}

}  // namespace silta
