/*
 * Turns the devices of a network into plain tree nodes, each with a text, a packed data word and
 * an image index, and prints such a tree as text. ComposeDeviceTree walks the slots and, for each
 * device found, combines its label, steady image, blink state and sub-entries. BlinkImage later
 * turns a stored blink state and a phase into an image without going back to the device. The dump
 * likewise reads just the composed tree, so it needs no network.
 */
#include "client/core/pages/device_tree.h"

#include <algorithm>
#include <cstdio>

#include "model/traits/card_module_names.h"
#include "model/traits/console_emulation.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

// The index fields hold 0-14; 15 means none.
constexpr int kMaxIndexedEntries = 15;

// Widens char by char, one UTF-16 unit each, so the text must be plain ASCII.
std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// The format must take exactly one unsigned argument; a result over 31 characters is cut off.
std::u16string Numbered(const char* format, unsigned n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, n);
    return Ascii(buffer);
}

bool HasStatusEntry(DeviceTypeCode type) { return HasEthernetSetup(type); }
bool HasVideoEntry(DeviceTypeCode type) { return HasVideoOutputMap(type); }
bool HasPortEntries(DeviceTypeCode type) { return !IsMadiFxType(type); }

// The TP table has three names, so that type is tested before the general limit of 8. Only the
// upper end is checked: port must not be negative.
std::u16string_view PortPrefix(DeviceTypeCode type, int port) {
    static constexpr std::u16string_view kTp[] = {u"Device", u"AES A", u"AES B"};
    static constexpr std::u16string_view kFxCard[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"};
    static constexpr std::u16string_view kMixed[] = {u"A", u"B", u"C", u"D", u"5", u"6", u"7", u"8"};
    static constexpr std::u16string_view kLetters[] = {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H"};
    if (IsTpType(type)) return port < 3 ? kTp[port] : u"Undefined";
    if (port >= 8) return u"Undefined";
    if (IsFxCardType(type)) return kFxCard[port];
    if (IsKw57RFxType(type)) return kMixed[port];
    return kLetters[port];
}

bool Present(const CSiltaDevice& device) { return device.onlineFlag != 0; }
bool InAlarm(const CSiltaDevice& device) { return device.alertFlag != 0 || device.alertCount != 0; }

// Offline hides any alert, and absence takes precedence over the alert count. A count other than 1
// or 2 gives the good image.
int StatusImage(const CSiltaDevice& device, bool online) {
    if (!online) return kTreeImageStatusGood;
    if (!Present(device)) return kTreeImageStatusAbsent;
    if (device.alertCount == 1) return kTreeImageStatusWarning;
    if (device.alertCount == 2) return kTreeImageStatusFault;
    return kTreeImageStatusGood;
}

}  // namespace

bool HasLinkText(DeviceTypeCode type) { return !IsAnalogSatelliteTypeClient(type); }

// The cap keeps a base image plus the count inside its run of three; present plus 3 would already
// be the alarm image.
int ShownLinkCount(const CSiltaDevice& device) { return std::min<int>(device.linkState, 2); }

std::u16string DeviceLabel(const CSiltaDevice& device, bool online) {
    std::u16string label(GetDeviceIdName(device.id));
    label += u" - ";
    if (!device.name.empty()) label.append(device.name).append(u" - ");
    label += GetDeviceTypeName(device.typeCode);
    // The text gives the uncapped count, so 3 links read "(3 links)" while the image is the one
    // for 2. Zero also takes the plural.
    if (online && HasLinkText(device.typeCode)) {
        label += Numbered(" (%u link", unsigned(device.linkState));
        label += device.linkState == 1 ? u")" : u"s)";
    }
    return label;
}

std::vector<CSiltaTreeNode> DeviceSubEntries(const CSiltaDevice& device, uint8_t slot, bool online) {
    std::vector<CSiltaTreeNode> entries;
    const DeviceTypeCode type = device.typeCode;
    if (IsAnalogSatelliteTypeClient(type)) return entries;
    if (type == kUb5Type) {
        // The card number is itself the last index, so 3 gives four entries, 0 to 3. The cap is 14
        // because 15 in the data word reads back as none.
        const int last = std::min<int>(device.consoleCard.number, kMaxIndexedEntries - 1);
        for (int j = 0; j <= last; ++j)
            entries.push_back({std::u16string(GetConsoleSlotName(uint8_t(j))),
                               TreeEntryData(slot, kTreeConsoleSlotShift, uint32_t(j)), kTreeImageSubEntry});
        return entries;
    }
    if (HasStatusEntry(type))
        entries.push_back({u"Status", TreeDeviceData(slot) | kTreeStatusBit, StatusImage(device, online)});
    if (HasVideoEntry(type))
        entries.push_back({u"Video", TreeDeviceData(slot) | kTreeVideoBit, kTreeImageSubEntry});
    if (HasPortEntries(type)) {
        const int ports = std::min({device.GetPortCount(), CSiltaLocalSettings::kModuleCount, kMaxIndexedEntries});
        for (int p = 0; p < ports; ++p) {
            const CSiltaModuleCode& code = device.modules[size_t(p)];
            // An empty port is skipped but still counted: cards in ports 0 and 2 keep the indexes
            // 0 and 2 in their data.
            if (code.kind == CSiltaModuleCode::kNoCard) continue;
            std::u16string text(PortPrefix(type, p));
            text.append(u" - ").append(GetModuleKindShortName(code.kind));
            text.append(u" ").append(GetPortLayoutName(code.layout));
            entries.push_back({std::move(text), TreeEntryData(slot, kTreePortShift, uint32_t(p)), kTreeImageSubEntry});
        }
    }
    // Two streams make one port and an odd one is dropped: 5 streams give 2 ports, 1 gives none.
    const int madiPorts = device.GetMadiStreamCount() / 2;
    if (HasMadiPorts(type) && madiPorts >= 1) {
        // The text counts from 1, the data from 0: "MADI 2" of slot 3 carries F1FF03.
        for (int m = 0; m < std::min(madiPorts, kMaxIndexedEntries); ++m)
            entries.push_back({Numbered("MADI %u", unsigned(m + 1)), TreeEntryData(slot, kTreeMadiPortShift, uint32_t(m)),
                               kTreeImageSubEntry});
    }
    if (IsFxType(type)) {
        for (int c = 0; c < 2; ++c) {
            // A group with inputs alone or outputs alone still gets its entry.
            if (device.GetGroupInputCount(c) <= 0 && device.GetGroupOutputCount(c) <= 0) continue;
            entries.push_back({Numbered("MADI CAT %u", unsigned(c + 1)), TreeEntryData(slot, kTreeMadiCatShift, uint32_t(c)),
                               kTreeImageSubEntry});
        }
    }
    return entries;
}

// Offline gives image 4, present with two links, whatever the device last reported. A type without
// link text also counts as two links; an absent device with one link gets 6 + 1 = 7.
int DeviceImage(const CSiltaDevice& device, bool online) {
    if (!online) return kTreeImagePresent + 2;
    const int c = HasLinkText(device.typeCode) ? ShownLinkCount(device) : 2;
    return (Present(device) ? kTreeImagePresent : kTreeImageAbsent) + c;
}

int DeviceBlinkState(const CSiltaDevice& device, bool online) {
    if (!online || !InAlarm(device)) return kNoBlink;
    if (Present(device)) return 3 + ShownLinkCount(device);
    return HasLinkText(device.typeCode) ? ShownLinkCount(device) : 2;
}

// Phase 0 shows the present image for the link count, state % 3. The other phase shows the crossed
// image for states 0-2 and the alarm image for 3-5: state 1 alternates between 3 and 7, state 4
// between 3 and 5.
int BlinkImage(int state, int phase) {
    if (state < 0 || state > 5) return -1;
    if (phase == 0) return kTreeImagePresent + state % 3;
    return state < 3 ? kTreeImageAbsent + state : kTreeImageAlarm;
}

CSiltaDeviceTree ComposeDeviceTree(const CSiltaNetwork& network, bool online) {
    CSiltaDeviceTree tree;
    tree.root = {network.name, kTreeRootData, kTreeImageRoot};
    // The array has no initial values, so empty slots would hold garbage without this.
    tree.blinkStates.fill(kNoBlink);
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaDevice* device = network.GetDevice(slot);
        if (device == nullptr) continue;
        CSiltaTreeDevice entry;
        entry.node = {DeviceLabel(*device, online), TreeDeviceData(uint8_t(slot)), DeviceImage(*device, online)};
        entry.blinkState = DeviceBlinkState(*device, online);
        entry.entries = DeviceSubEntries(*device, uint8_t(slot), online);
        tree.blinkStates[size_t(slot)] = entry.blinkState;
        // Empty slots add nothing here, so a position in devices is not a slot number; blinkStates
        // is the one indexed by slot.
        tree.devices.push_back(std::move(entry));
    }
    return tree;
}

// Six hex digits are a minimum: a status entry of slot 3 prints as 2FFFF03. The depth must not be
// negative, as it becomes an unsigned length.
void AppendTreeDumpLine(std::u16string& out, int depth, std::u16string_view text, uint32_t data, int image) {
    char tail[48];
    std::snprintf(tail, sizeof tail, "  [data %06X, image %d]\n", unsigned(data), image);
    out.append(size_t(2 * depth), u' ').append(text).append(Ascii(tail));
}

// Blink states are left out, so two trees that differ only in blinking dump alike.
std::u16string DumpDeviceTree(const CSiltaDeviceTree& tree) {
    std::u16string out;
    AppendTreeDumpLine(out, 0, tree.root.text, tree.root.data, tree.root.image);
    for (const CSiltaTreeDevice& device : tree.devices) {
        AppendTreeDumpLine(out, 1, device.node.text, device.node.data, device.node.image);
        for (const CSiltaTreeNode& entry : device.entries)
            AppendTreeDumpLine(out, 2, entry.text, entry.data, entry.image);
    }
    return out;
}

}  // namespace silta
