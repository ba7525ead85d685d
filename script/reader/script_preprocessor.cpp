/*
 * Folds case in place, so the text keeps its length.
 */
#include "script/reader/script_preprocessor.h"

namespace silta {

void LowerCaseAscii(std::u16string& text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
}

}  // namespace silta
