/*
 * Fills ring ID lists whose data is the zero-based ID, so 255 can mean no ID or no parent without
 * a clash; both clear the list first, so a refill adds no duplicates.
 */
#include "client/localsettings/logic/rules/id_lists.h"

#include "model/traits/enumeration_names.h"

namespace silta {

void FillIdList(CLsList& ids, bool withNoId) {
    ids.Clear();
    for (uint8_t id = 0; id < 24; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    if (withNoId) ids.Add(u"No ID", 255);
}

void FillParentIdList(CLsList& parents) {
    parents.Clear();
    parents.Add(u"None", 255);
    for (uint8_t id = 0; id < 24; ++id) parents.Add(std::u16string(GetDeviceIdNumberText(id)), id);
}

}  // namespace silta
