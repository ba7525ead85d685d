#include "client/localsettings/logic/rules/port_budget.h"

#include <string>

namespace silta {
namespace {

std::u16string BudgetNumber(long long n) {
    std::u16string s;
    for (char c : std::to_string(n)) s += char16_t(c);
    return s;
}

std::u16string BudgetLine(TovaWording wording, int limit, int total, const std::u16string& what) {
    static constexpr const char16_t* kPrefixes[] = {u"Port/Tova", u"Tova", u"Port Tova"};
    return std::u16string(kPrefixes[int(wording)]) + u" setup is restricted to " + BudgetNumber(limit) + u" " + what +
           u".\n" + BudgetNumber(total) + u" " + what + u" is selected in total.\nPlease, change the setup the number of " +
           what + u" is in range.";
}

}  // namespace

std::optional<std::u16string> PortBudgetMessage(TovaWording wording, int limit, int inputs, int outputs) {
    if (inputs > limit) return BudgetLine(wording, limit, inputs, u"inputs");
    if (outputs > limit) return BudgetLine(wording, limit, outputs, u"outputs");
    return std::nullopt;
}

std::u16string InputBudgetText(unsigned limit, unsigned selected) {
    std::u16string text = u"Number of inputs restricted to " + BudgetNumber(limit);
    if (selected > 0) text += u", currently selected " + BudgetNumber(selected);
    return text;
}

}  // namespace silta
