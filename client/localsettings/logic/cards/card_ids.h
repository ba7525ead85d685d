#pragma once
// Control ids of the console card editors (UB5, UF5, U7R-TP) and the NK3.

namespace silta {

inline constexpr int kCardIdCardList = 1825;
inline constexpr int kCardIdMasterPriority = 1459;
inline constexpr int kCardIdSampleRate = 1583;
inline constexpr int kCardIdClockSource = 1582;
inline constexpr int kCardIdSystemEthernet = 1694;
inline constexpr int kCardIdLocalEthernet = 1690;
inline constexpr int kCardIdSubCards = 1824;
inline constexpr int kCardIdInputBudget = 1826;
inline constexpr int kCardIdParentId = 2692;

// The UB5's "HA remote" rows: the input, then device and port lists of the slot and the
// front-panel rows.
inline constexpr int kCardIdHaInput = 2619;
inline constexpr int kCardIdSlotTransmit = 1816;
inline constexpr int kCardIdSlotReceive = 1817;
inline constexpr int kCardIdPanelTransmit = 1818;
inline constexpr int kCardIdPanelReceive = 1819;
inline constexpr int kCardIdSlotTransmitPort = 1820;
inline constexpr int kCardIdSlotReceivePort = 1821;
inline constexpr int kCardIdPanelTransmitPort = 1822;
inline constexpr int kCardIdPanelReceivePort = 1823;

// Ethernet: the setup mode, then IP address bytes 0-3, mask bytes 0-3 and MAC bytes 0-5.
inline constexpr int kCardIdSetupMode = 2829;
inline constexpr int kCardEthernetByteIds[14] = {2830, 2831, 2832, 2834, 2842, 2840, 2838,
                                                 2836, 2854, 2852, 2850, 2848, 2846, 2844};

}  // namespace silta
