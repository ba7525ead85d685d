#pragma once
// The fixed network silta-shots renders offline: one device of each page set, named, with
// card modules in their ports so the tree has sub-entries, and one device in its own
// colours.

#include <array>
#include <cstdint>

#include "client/core/document/document_tqs.h"

namespace silta::shots {

struct DemoDevice {
    uint8_t slot;
    DeviceTypeCode type;
    const char16_t* name;
    const char* screen;  // the stem of its main-window screen
};

// In slot order; page sets 0, 1, 2, 3, 4, 6, 7, 8, and a second of set 6.
inline constexpr std::array<DemoDevice, 9> kDemoDevices{{
    {0, 5, u"Stage rack", "offline-set0-analog"},
    {1, 12, u"Drum riser", "offline-set1-satellite"},
    {2, 9, u"MADI bridge", "offline-set2-madi"},
    {3, 34, u"FX left", "offline-set3-fx"},
    {4, 61, u"Broadcast core", "offline-set4-core"},
    {5, 69, u"Video hub", "offline-set6-video"},
    {6, 113, u"Video MADI", "offline-set7-video-madi"},
    {7, 119, u"Network node", "offline-set8-node"},
    {8, 111, u"Video router", "offline-set6-video-router"},
}};

// The slot shown in its own colours.
inline constexpr uint8_t kColouredSlot = 0;

// Replaces the document's network by the demo network; false when a device type
// builds no device.
[[nodiscard]] bool BuildDemoNetwork(CSiltaDocTqs& document);

}  // namespace silta::shots
