/*
 * Pins the numeric control ids to literal values, first for the shared constants and the family
 * lists built from them, then for the rule groups as they are constructed by default. Both tests
 * compare whole vectors, so a changed number, a missing entry and a different order each fail. An
 * id that is changed on purpose has to be changed here as well, in each list that contains it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/localsettings/logic/j47/j47_model.h"
#include "client/localsettings/logic/kw57rfx/z4rfx_model.h"
#include "client/localsettings/logic/ls_control_ids.h"
#include "client/localsettings/logic/rax55/rax55_ids.h"
#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/rules/rs485_group.h"
#include "client/localsettings/logic/rules/video_group.h"

namespace silta {
namespace {

// Follows the order in which the group returns its controls, so the expectations below fix that
// order too.
std::vector<int> IdsOf(const std::vector<CLsControl*>& controls) {
    std::vector<int> ids;
    for (const CLsControl* c : controls) ids.push_back(c->id);
    return ids;
}

// The tests find controls by these names, so the values are pinned here once: a widget's
// objectName and the saved dialog layouts depend on them.
TEST(LsControlIds, SharedIdsKeepTheirValues) {
    // Each row pairs the constants with their literal values. Where a row gives begin and end, the
    // braces build the vector from that range, since iterators are not ints. Order matters because
    // callers index these arrays: kIdRowDevice and kTpRowLayouts, for example, start at the second
    // port's id, 1432 and 1437, and so hold seven entries instead of eight.
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
        {{kLsIdList, kLsIdTypeText, kLsIdHardwareText, kLsIdFirmwareText, kLsIdSerialText, kLsIdWrite, kLsIdPaste,
          kLsIdClose, kLsIdOk},
         {1393, 1400, 1401, 1402, 1671, 1403, 1558, 2, 1}},
        {{kLsIdMasterPriority, kLsIdParent, kLsIdSampleRate, kLsIdClockSource, kLsIdTermination},
         {1459, 2692, 1583, 1582, 1584}},
        {{kLsIdSystemEthernet, kLsIdLocalEthernet, kLsIdVideoIn, kLsIdVideoOut, kLsIdRs485Input, kLsIdEthernetMode,
          kLsIdInputsInfo},
         {1694, 1690, 1398, 1399, 2616, 2829, 1814}},
        {{kLsIdRs485Channels.begin(), kLsIdRs485Channels.end()}, {1394, 1395, 1396, 1397}},
        {{kLsIdRs485Modes.begin(), kLsIdRs485Modes.end()}, {1404, 1405, 1406, 1407}},
        {{kLsIdEthernetBytes.begin(), kLsIdEthernetBytes.end()},
         {2830, 2831, 2832, 2834, 2842, 2840, 2838, 2836, 2854, 2852, 2850, 2848, 2846, 2844}},
        {{kLsIdMadiStandards.begin(), kLsIdMadiStandards.end()}, {1797, 1798, 1799, 1800, 1817, 1819, 1821, 1823}},
        {{kLsIdMadiChannels.begin(), kLsIdMadiChannels.end()}, {1801, 1802, 1803, 1804, 1818, 1820, 1822, 1824}},
        {{kLsIdCatStandards[0], kLsIdCatChannels[0], kLsIdCatStandards[1], kLsIdCatChannels[1]},
         {1831, 1832, 1833, 1834}},
        {{kLsIdPortKinds.begin(), kLsIdPortKinds.end()}, {1431, 1432, 1433, 1434, 1435, 1441, 1443, 1445}},
        {{kLsIdPortLayouts.begin(), kLsIdPortLayouts.end()}, {1436, 1437, 1438, 1439, 1440, 1442, 1444, 1446}},
        // The families' lists built from the shared ones.
        {{j47::kIdStandard.begin(), j47::kIdStandard.end()},
         {1797, 1798, 1799, 1800, 1817, 1819, 1821, 1823, 3185, 3189, 3186, 3190, 3187, 3191, 3188, 3192}},
        {{j47::kIdChannels.begin(), j47::kIdChannels.end()},
         {1801, 1802, 1803, 1804, 1818, 1820, 1822, 1824, 3193, 3197, 3194, 3198, 3195, 3199, 3196, 3200}},
        {{j47::kIdRowDevice.begin(), j47::kIdRowDevice.end()}, {1432, 1433, 1434, 1435, 1441, 1443, 1445}},
        {{rax55::kTpRowLayouts.begin(), rax55::kTpRowLayouts.end()}, {1437, 1438, 1439, 1440, 1442, 1444, 1446}},
        // Box "2" is 3177 and box "3" 3176: the mask follows the boxes, not the ids' order.
        {{kKw57FxIdConverter.begin(), kKw57FxIdConverter.end()}, {3175, 3177, 3176, 3178, 3179, 3180, 3181, 3182}},
    };
    // A failed comparison does not stop the loop, so one run reports all rows that differ. The row
    // number counts from 0.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "row " << i;
}

TEST(LsControlIds, RuleGroupsCarryTheSharedIdsByDefault) {
    CLsEthernetGroup ethernet;
    CLsRs485Group rs485;
    CLsVideoGroup video;
    // The mode comes first, then the 14 bytes in the order address, mask, MAC. The ids do not rise
    // with the position: 2834 follows 2832, and the mask runs down from 2842 to 2836.
    EXPECT_EQ(IdsOf(ethernet.Controls()), (std::vector<int>{2829, 2830, 2831, 2832, 2834, 2842, 2840, 2838, 2836, 2854,
                                                            2852, 2850, 2848, 2846, 2844}));
    // After the input list, each port gives its channel and then its mode, so the two id ranges
    // alternate: 1394, 1404, 1395, 1405 and so on.
    EXPECT_EQ(IdsOf(rs485.Controls()), (std::vector<int>{2616, 1394, 1404, 1395, 1405, 1396, 1406, 1397, 1407}));
    EXPECT_EQ(IdsOf(video.Controls()), (std::vector<int>{1398, 1399}));
}

}  // namespace
}  // namespace silta
