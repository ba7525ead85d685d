#pragma once
// The ID lists: ring IDs "1" to "24" (data 0-23), optionally "No ID" (255); the parent list
// "None" (255) then "1" to "24".

#include "client/localsettings/logic/ls_controls.h"

namespace silta {

void FillIdList(CLsList& ids, bool withNoId = false);
void FillParentIdList(CLsList& parents);

}  // namespace silta
