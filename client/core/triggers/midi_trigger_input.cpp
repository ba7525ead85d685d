#include "client/core/triggers/midi_trigger_input.h"

#include "platform/settings_text.h"

namespace silta {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of `name` without a trailing " <digits>:<digits>"; its whole length when it
// has none.
size_t WithoutPortNumbers(std::string_view name) {
    size_t i = name.size();
    const size_t portEnd = i;
    while (i > 0 && IsDigit(name[i - 1])) --i;
    if (i == portEnd || i == 0 || name[i - 1] != ':') return name.size();
    --i;
    const size_t clientEnd = i;
    while (i > 0 && IsDigit(name[i - 1])) --i;
    if (i == clientEnd || i == 0 || name[i - 1] != ' ') return name.size();
    return i - 1;
}

}  // namespace

std::u16string MidiInputStoredName(std::string_view portName) {
    const std::string_view stored = portName.substr(0, WithoutPortNumbers(portName));
    if (std::optional<std::u16string> wide = settings_text::FromUtf8(stored)) return *wide;
    std::u16string latin1;  // a name that is no UTF-8
    for (const unsigned char c : stored) latin1 += char16_t(c);
    return latin1;
}

std::optional<size_t> FindLastMidiInput(const std::vector<std::u16string>& names, std::u16string_view name) {
    for (size_t i = names.size(); i-- > 0;)
        if (names[i] == name) return i;
    return std::nullopt;
}

}  // namespace silta
