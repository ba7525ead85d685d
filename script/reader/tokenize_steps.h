#pragma once
// Which vector steps TokenizeScript takes where the processor has them. Tests step down
// to reach the loops that other processors run; reads already under way keep what they
// started with.

#if defined(__x86_64__)
#define SILTA_TOKENIZE_X86 1
#endif

namespace silta::script_tokenizing {

enum class VectorSteps {
    kNone,    // plain loops, as any processor runs them
    kNarrow,  // sixteen bytes at a time
};

// The widest steps that reads take from now on, where the processor has them.
void LimitVectorSteps(VectorSteps widest);

// What a read started now takes: the limit, or less where the processor lacks it.
VectorSteps CurrentVectorSteps();

}  // namespace silta::script_tokenizing
