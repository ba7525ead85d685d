#pragma once
// The control ids of the pages' panels; each panel carries its id as its object name.

namespace silta {

inline constexpr int kControlIdGainPanel = 1322;   // the inputs and outputs pages' gain panel
inline constexpr int kControlIdPatchPanel = 1323;  // the matrix page's patch panel

}  // namespace silta
