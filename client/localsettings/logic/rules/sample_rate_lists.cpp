/*
 * Refills a list with the first `count` sample rates, using each rate's index as its data; counts
 * below one leave it empty and counts above six give six.
 */
#include "client/localsettings/logic/rules/sample_rate_lists.h"

namespace silta {

void FillSampleRateList(CLsList& rates, int count) {
    static constexpr const char16_t* kNames[] = {u"44.1 kHz", u"48 kHz", u"88.2 kHz", u"96 kHz", u"176.4 kHz",
                                                 u"192 kHz"};
    rates.Clear();
    for (int i = 0; i < count && i < 6; ++i) rates.Add(kNames[i], uint8_t(i));
}

}  // namespace silta
