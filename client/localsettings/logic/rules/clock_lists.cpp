/*
 * Fills a clock-source list in one of four codings, then marks or refuses the item with data 2
 * while master priority is clear; both checks go by that number alone, which in other codings
 * means the slot or the host.
 */
#include "client/localsettings/logic/rules/clock_lists.h"

namespace silta {

void FillClockList(CLsList& clock, ClockCoding coding) {
    clock.Clear();
    switch (coding) {
    case ClockCoding::kAutoIntBnc:
        clock.Add(u"Auto", 0);
        clock.Add(u"Int", 1);
        clock.Add(u"BNC", 2);
        break;
    case ClockCoding::kIntFromConsole:
        clock.Add(u"Int", 0);
        clock.Add(u"From console", 1);
        break;
    case ClockCoding::kIntFromSlot:
        clock.Add(u"Int", 1);
        clock.Add(u"From slot", 2);
        break;
    case ClockCoding::kIntFromHost:
        clock.Add(u"Int", 1);
        clock.Add(u"From host", 2);
        break;
    }
}

void MarkClockOffline(CLsList& clock, uint8_t masterPriority) {
    clock.MarkItem(kClockBnc, masterPriority == 0);
    // Each call sets the tip again, so it clears once the flag is set or another source is
    // selected.
    clock.tip = masterPriority == 0 && clock.SelectedData() == kClockBnc
                    ? u"Clock source BNC is not available if 'Master priority' flag is not set."
                    : u"";
}

std::optional<std::u16string> ClockOfflineRefusal(const CLsList& clock, uint8_t masterPriority) {
    if (masterPriority == 0 && clock.SelectedData() == kClockBnc)
        return u"Clock source BNC is not compatible with not set master priority flag.";
    return std::nullopt;
}

}  // namespace silta
