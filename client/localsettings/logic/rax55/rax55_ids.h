#pragma once
// Control ids of the Rax55 editors (FX and MADI, online and offline).

#include <array>

namespace silta::rax55 {

inline constexpr int kSampleRate = 1583;
inline constexpr int kClockSource = 1582;
inline constexpr int kClockOutput = 3161;
inline constexpr int kPhase = 3157;
inline constexpr int kMasterPriority = 1459;
inline constexpr int kTermination = 1584;
inline constexpr int kSystemEthernet = 1694;
inline constexpr int kLocalEthernet = 1690;
inline constexpr int kRs485Input = 2616;
inline constexpr std::array<int, 4> kRs485Channels = {1394, 1395, 1396, 1397};
inline constexpr std::array<int, 4> kRs485Ports = {1404, 1405, 1406, 1407};
inline constexpr int kInputLabel = 1814;
// "MADI Cat 2 In" and "MADI Cat 2 Out".
inline constexpr std::array<int, 2> kCatStandards = {1831, 1833};
inline constexpr std::array<int, 2> kCatChannels = {1832, 1834};
inline constexpr int kEthernetMode = 2829;
// IP address, subnet mask and MAC, each from its first byte.
inline constexpr std::array<int, 14> kEthernetBytes = {2830, 2831, 2832, 2834, 2842, 2840, 2838,
                                                       2836, 2854, 2852, 2850, 2848, 2846, 2844};

// The eight card rows of the FX models: "FX", then "TP - ID 2" to "TP - ID 8".
inline constexpr std::array<int, 8> kFxRowKinds = {1431, 1432, 1433, 1434, 1435, 1441, 1443, 1445};
inline constexpr std::array<int, 8> kFxRowLayouts = {1436, 1437, 1438, 1439, 1440, 1442, 1444, 1446};
// The seven TP rows of the MADI models: the FX models' rows without "FX".
inline constexpr std::array<int, 7> kTpRowKinds = {1432, 1433, 1434, 1435, 1441, 1443, 1445};
inline constexpr std::array<int, 7> kTpRowLayouts = {1437, 1438, 1439, 1440, 1442, 1444, 1446};
// "MADI 1 In", "MADI 1 Out", ... "MADI 4 Out".
inline constexpr std::array<int, 8> kMadiStandards = {1797, 1798, 1799, 1800, 1817, 1819, 1821, 1823};
inline constexpr std::array<int, 8> kMadiChannels = {1801, 1802, 1803, 1804, 1818, 1820, 1822, 1824};

}  // namespace silta::rax55
