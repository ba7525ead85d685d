#pragma once
// The user-facing texts of the ServerStatus codes.

#include <string_view>

namespace silta {

// The text of a status code 1-39; "Unknown error." for a code without one (0 included)
// and for every other value. The text is a constant, zero-terminated behind the view.
std::u16string_view GetErrorMessage(int status);

}  // namespace silta
