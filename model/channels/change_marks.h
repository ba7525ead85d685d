#pragma once
// A process-wide count of change flags set on channels and video channels. The client's
// record of the user's edits compares it with the count it last saw, so it looks for
// newly marked edits only when some flag was set since.

#include <cstdint>

namespace silta {

uint64_t ChangeMarkCount();
// Called by every setter of a change flag.
void CountChangeMark();

}  // namespace silta
