#pragma once
// The user-facing texts of the ServerStatus codes.

#include <string_view>

namespace silta {

// The text of a status code; "Unknown error." for a code without one (0 included) and
// for every value past the last code. The text is a constant, zero-terminated behind the view.
std::u16string_view GetErrorMessage(int status);

}  // namespace silta
