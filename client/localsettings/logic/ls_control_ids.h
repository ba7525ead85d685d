#pragma once
// The control ids the editors share: the framework's own controls, then the rows that several
// families show under the same id. The form names each widget "id<id>", so one id is one row
// whichever family shows it. An id only one family uses stays in that family's header.

#include <array>
#include <cstddef>

namespace silta {

// ---- The framework's own controls.
inline constexpr int kLsIdList = 1393;
inline constexpr int kLsIdTypeText = 1400;
inline constexpr int kLsIdHardwareText = 1401;
inline constexpr int kLsIdFirmwareText = 1402;
inline constexpr int kLsIdSerialText = 1671;
inline constexpr int kLsIdWrite = 1403;
inline constexpr int kLsIdPaste = 1558;
inline constexpr int kLsIdClose = 2;
inline constexpr int kLsIdOk = 1;

// ---- Device and clocking.
inline constexpr int kLsIdMasterPriority = 1459;
inline constexpr int kLsIdParent = 2692;
inline constexpr int kLsIdSampleRate = 1583;
inline constexpr int kLsIdClockSource = 1582;
inline constexpr int kLsIdTermination = 1584;  // "75 Ohm termination"

// ---- Transport.
inline constexpr int kLsIdSystemEthernet = 1694;
inline constexpr int kLsIdLocalEthernet = 1690;
inline constexpr int kLsIdVideoIn = 1398;   // video channel A
inline constexpr int kLsIdVideoOut = 1399;  // video channel B
// RS485/GPIO: the input, then each port's channel and mode.
inline constexpr int kLsIdRs485Input = 2616;
inline constexpr std::array<int, 4> kLsIdRs485Channels = {1394, 1395, 1396, 1397};
inline constexpr std::array<int, 4> kLsIdRs485Modes = {1404, 1405, 1406, 1407};
// Ethernet setup: the mode, then IP address bytes 1-4, subnet mask bytes 1-4, MAC bytes 1-6.
inline constexpr int kLsIdEthernetMode = 2829;
inline constexpr std::array<int, 14> kLsIdEthernetBytes = {2830, 2831, 2832, 2834, 2842, 2840, 2838,
                                                           2836, 2854, 2852, 2850, 2848, 2846, 2844};

// ---- Streams and ports.
// MADI stream rows "MADI 1 In", "MADI 1 Out", ... "MADI 4 Out": Standard and Channels.
inline constexpr std::array<int, 8> kLsIdMadiStandards = {1797, 1798, 1799, 1800, 1817, 1819, 1821, 1823};
inline constexpr std::array<int, 8> kLsIdMadiChannels = {1801, 1802, 1803, 1804, 1818, 1820, 1822, 1824};
// "MADI Cat 2 In" and "MADI Cat 2 Out": Standard and Channels.
inline constexpr std::array<int, 2> kLsIdCatStandards = {1831, 1833};
inline constexpr std::array<int, 2> kLsIdCatChannels = {1832, 1834};
// The eight card port rows (a device's own port first): kind (module) and layout lists.
inline constexpr std::array<int, 8> kLsIdPortKinds = {1431, 1432, 1433, 1434, 1435, 1441, 1443, 1445};
inline constexpr std::array<int, 8> kLsIdPortLayouts = {1436, 1437, 1438, 1439, 1440, 1442, 1444, 1446};
// The inputs line ("Number of inputs restricted to", the input limit).
inline constexpr int kLsIdInputsInfo = 1814;

// `N` ids of a shared list from `first` on: the rows a family shows of it.
template <std::size_t N, std::size_t M>
constexpr std::array<int, N> LsIds(const std::array<int, M>& all, std::size_t first = 0) {
    static_assert(N <= M);
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = all[first + i];
    return out;
}

// A shared list followed by a family's own ids.
template <std::size_t N, std::size_t M>
constexpr std::array<int, N + M> LsIds(const std::array<int, N>& shared, const std::array<int, M>& own) {
    std::array<int, N + M> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = shared[i];
    for (std::size_t i = 0; i < M; ++i) out[N + i] = own[i];
    return out;
}

}  // namespace silta
