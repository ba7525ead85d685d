#pragma once
// Whether TokenizeScript takes its vector steps where the processor has them. Tests turn
// them off to reach the plain loops that other processors run; reads already under way
// keep what they started with.

namespace silta::script_tokenizing {

void AllowVectorSteps(bool allowed);

}  // namespace silta::script_tokenizing
