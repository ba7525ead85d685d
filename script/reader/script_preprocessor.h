#pragma once
// Letter case as the reader folds it, for callers that match keywords the same way.

#include <string>

namespace silta {

// A to Z become a to z; nothing else changes.
void LowerCaseAscii(std::u16string& text);

}  // namespace silta
