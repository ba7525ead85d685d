// Any UTF-16 text through ParseScript and TokenizeScript and through the reference
// reader they replace: the same result, version and blocks, and on a failure the blocks
// read whole before it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/script/reader_compare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
    if (!silta::reader_compare::ReaderDifference(text).empty()) __builtin_trap();
    return 0;
}
