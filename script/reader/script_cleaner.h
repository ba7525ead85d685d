#pragma once
// The first pass of TokenizeScript (script_cleaner.cpp): the text without comments, blanks
// or literals, folded to lower case, into a tokenized script's buffers.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/reader/script_version.h"
#include "script/reader/tokenize_steps.h"
#include "script/reader/tokenized_script.h"

namespace silta::script_tokenizing {

constexpr char16_t kMark = 0xFEFF;
constexpr size_t kNone = size_t(-1);
// Room behind the clean text for whole-vector stores and a placeholder: the second pass
// may read a few units past the end.
constexpr size_t kSlack = 64;

struct CleanText {
    size_t size = 0;          // units of clean text
    size_t literalCount = 0;  // literals in the pool, each with its span
    uint32_t version = kDefaultScriptVersion;
};

// `body`, the text behind the byte-order mark, into the clean text, literal pool and
// literal spans of `out` (its buffers reused where large enough). False where a comment
// or literal stays open, a second mark stands before U+0000 or the end, or the version
// directive does not read.
[[nodiscard]] bool CleanScript(std::u16string_view body, VectorSteps steps, TokenizedScript& out, CleanText& clean);

}  // namespace silta::script_tokenizing
