#pragma once
// The device tree of a document as data: the item data word, the labels and sub-entries
// of each device, the device and status images with the blink table, and a text dump.
// The tree widget applies a composed tree to its items incrementally.
//
// Qt-free. The composing functions read devices: the caller holds the network lock.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/network/network.h"

namespace silta {

// ---- Item data word: bits 0-7 ring slot, 8-11 port, 12-15 console slot, 16-19 MADI port,
// 20-23 MADI CAT port (15: none in each), bit 24 video entry, bit 25 status entry.
inline constexpr uint32_t kTreeRootData = 0xFFFFFF;
inline constexpr uint32_t kTreeDeviceData = 0xFFFF00;  // + slot
inline constexpr uint32_t kTreeNoIndex = 15;
inline constexpr uint32_t kTreeVideoBit = 1u << 24;
inline constexpr uint32_t kTreeStatusBit = 1u << 25;
inline constexpr int kTreePortShift = 8;
inline constexpr int kTreeConsoleSlotShift = 12;
inline constexpr int kTreeMadiPortShift = 16;
inline constexpr int kTreeMadiCatShift = 20;

inline constexpr uint32_t TreeDeviceData(uint8_t slot) { return kTreeDeviceData + slot; }
inline constexpr uint8_t TreeDataSlot(uint32_t data) { return uint8_t(data & 0xFF); }
// The 4-bit index at `shift`, -1 for "none".
inline constexpr int32_t TreeDataIndex(uint32_t data, int shift) {
    const uint32_t v = (data >> shift) & 0xF;
    return v == kTreeNoIndex ? -1 : int32_t(v);
}
// A device item's data with one index set in place of its "none".
inline constexpr uint32_t TreeEntryData(uint8_t slot, int shift, uint32_t index) {
    return (TreeDeviceData(slot) & ~(0xFu << shift)) | ((index & 0xF) << shift);
}
inline constexpr bool IsTreeRootData(uint32_t data) { return data == kTreeRootData; }
// A device item: every index "none", neither flag, a real slot.
inline constexpr bool IsTreeDeviceData(uint32_t data) {
    return (data & ~0xFFu) == kTreeDeviceData && TreeDataSlot(data) != CSiltaNetwork::kNone;
}

// ---- Images of the tree's image list, by index.
enum TreeImage : int {
    kTreeImageRoot = 0,
    kTreeImageRootSelected = 1,
    kTreeImagePresent = 2,  // + link count 0-2: white, yellow, green
    kTreeImageAlarm = 5,
    kTreeImageAbsent = 6,   // + link count 0-2, crossed
    kTreeImageSubEntry = 9,
    kTreeImageStatusGood = 12,
    kTreeImageStatusWarning = 13,
    kTreeImageStatusFault = 14,
    kTreeImageStatusAbsent = 15,
    kTreeImageCount = 16,
};

inline constexpr int kNoBlink = -1;

struct CSiltaTreeNode {
    std::u16string text;
    uint32_t data = 0;
    int image = 0;

    friend bool operator==(const CSiltaTreeNode&, const CSiltaTreeNode&) = default;
};

struct CSiltaTreeDevice {
    CSiltaTreeNode node;  // image: the steady image
    int blinkState = kNoBlink;
    std::vector<CSiltaTreeNode> entries;
};

struct CSiltaDeviceTree {
    CSiltaTreeNode root;
    std::vector<CSiltaTreeDevice> devices;  // in slot order
    std::array<int, CSiltaNetwork::kSlotCount> blinkStates;  // by slot
};

// ---- Rules over one device (the caller holds the network lock). `online`: the session
// runs and the network's online flag is set.

// Whether the label shows the link count: not for the analog satellites.
bool HasLinkText(DeviceTypeCode type);
// The link count as drawn: a count above 2 from the server draws as 2.
int ShownLinkCount(const CSiltaDevice& device);
// "ID n - [name - ]type[ (k link/links)]".
std::u16string DeviceLabel(const CSiltaDevice& device, bool online);
// The sub-entries of the device item at `slot`, in order.
std::vector<CSiltaTreeNode> DeviceSubEntries(const CSiltaDevice& device, uint8_t slot, bool online);
// The steady image of the device item.
int DeviceImage(const CSiltaDevice& device, bool online);
// Blink state 0-5 of a device with an unacknowledged alarm (0-2 absent, 3-5 present,
// by link count), else kNoBlink.
int DeviceBlinkState(const CSiltaDevice& device, bool online);
// The image of a blinking device in blink phase 0 or 1; -1 for kNoBlink.
int BlinkImage(int state, int phase);

// The whole wanted tree.
CSiltaDeviceTree ComposeDeviceTree(const CSiltaNetwork& network, bool online);

// ---- Text dump: one line per node, two spaces of indent per level,
// "<text>  [data XXXXXX, image n]".
void AppendTreeDumpLine(std::u16string& out, int depth, std::u16string_view text, uint32_t data, int image);
std::u16string DumpDeviceTree(const CSiltaDeviceTree& tree);

}  // namespace silta
