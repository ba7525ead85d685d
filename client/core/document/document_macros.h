#pragma once
// What the two files of the document's macros share (document_macros_file.cpp: loading,
// saving and closing macro files; document_macros_run.cpp: running, recording, deleting
// and editing macros).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "script/framework/compiled_script.h"

namespace silta {

// The caption of a macro button without a macro. A defined macro's caption is its name,
// even an empty one.
inline constexpr std::u16string_view kVoidMacroCaption = u"   Void   ";
// The 40 buttons' captions, none while a button holds no macro.
using MacroCaptions = std::array<std::optional<std::u16string>, 40>;

// Destroys every block and empties the list. A command that the online session's queue
// still holds lives on until the queue lets it go.
void FreeCompiledScript(CompiledScript& script);

}  // namespace silta
