#pragma once
// What the two files of the document's macros share (document_macros_file.cpp: loading,
// saving and closing macro files; document_macros_run.cpp: running, recording, deleting
// and editing macros).

#include <array>
#include <string>
#include <string_view>

#include "script/framework/compiled_script.h"

namespace silta {

// The caption of a macro button without a macro. A defined macro's caption is its name,
// even an empty one.
inline constexpr std::u16string_view kVoidMacroCaption = u"   Void   ";
inline bool IsVoidMacroCaption(std::u16string_view caption) { return caption == kVoidMacroCaption; }
// The 40 buttons' captions before any macro file is open.
inline std::array<std::u16string, 40> VoidMacroCaptions() {
    std::array<std::u16string, 40> captions;
    captions.fill(std::u16string(kVoidMacroCaption));
    return captions;
}

// Destroys every block and empties the list. A command that the online session's queue
// still holds lives on until the queue lets it go.
void FreeCompiledScript(CompiledScript& script);

}  // namespace silta
