/*
 * Turns connector kinds, pointer positions and network state into what a floating level meter
 * draws, offers and routes. GetFloatLeverScale builds the scale that the lever functions and
 * UpdateFloaterValues share; an empty table in it selects linear arithmetic, a filled one a search
 * among its entries. PFL routing takes two steps: CollectPflTargets records output numbers and
 * device types under the caller's lock, and RouteToPflTarget checks them again under its own.
 * UpdateFloaterValues changes its values in place, so a reading that is skipped leaves the former
 * one showing.
 */
#include "client/core/pages/float_level_rules.h"

#include <algorithm>
#include <cstdio>

#include "client/core/pages/channel_label_menus.h"
#include "client/core/pages/gain_lists.h"
#include "client/core/pages/level_meter_rules.h"
#include "client/core/pages/outputs_page_rules.h"
#include "model/channels/channel_set_interface.h"
#include "model/network/network.h"
#include "model/settings/system_setup.h"

namespace silta {

int FloaterChannelIndex(const CSiltaDevice& device, int number, bool input) {
    if (number < 0) return -1;
    const uint32_t count = input ? device.GetInputCount(kAllChannelsKind) : device.GetOutputCount(kAllChannelsKind);
    if (uint32_t(number) >= count) return -1;
    const int ch = input ? device.InputToChannel(number) : device.OutputToChannel(number);
    return ch < 0 ? -1 : ch;
}

FloatLeverScale GetFloatLeverScale(int connectorKind, uint32_t guiEnableFlags) {
    FloatLeverScale scale;
    const std::optional<ConnectorKindLever> lever = GetConnectorKindLever(connectorKind);
    if (!lever) return scale;
    scale.minimum = lever->start;
    scale.step = lever->step;
    scale.steps = lever->steps;
    scale.colourSteps = lever->colourSteps;
    if (!lever->positions.empty()) scale.table = GetConnectorKindValues(connectorKind);
    scale.lever = true;
    scale.phantomBadge = lever->phantomSwitch;
    scale.padBadge = lever->padSwitch;
    scale.padFunction = connectorKind == kConnectorKindPad && (guiEnableFlags & gui_enable::kPadFunction) != 0;
    scale.padLower = kPadLimitLower;
    scale.padUpper = kPadLimitUpper;
    return scale;
}

namespace {
int PadLimited(const FloatLeverScale& scale, int value, bool padOn) {
    // With limits 11 and 51, a value of 60 becomes 51 while the pad is on, and 5 becomes 11 while
    // it is off; in between nothing changes.
    if (!scale.padBadge || !scale.padFunction) return value;
    return padOn ? std::min(value, scale.padUpper) : std::max(value, scale.padLower);
}
}  // namespace

int ValueFromPoint(const FloatLeverScale& scale, int fromLow, int length, bool padOn) {
    if (!scale.lever) return scale.minimum;
    if (length <= 0) return PadLimited(scale, scale.Minimum(), padOn);
    fromLow = std::clamp(fromLow, 0, length);
    int value = 0;
    if (scale.table.empty()) {
        // The track is cut into steps + 1 equal bands, counted from the far end. With minimum 0,
        // step 1, steps 10 and length 110, point 55 gives 10 - 55 * 11 / 110 = 5. Point 0 gives
        // -1, one step too low, which is why the clamp follows.
        const int fromFar = length - fromLow;
        value = scale.minimum + scale.step * (scale.steps - fromFar * (scale.steps + 1) / length);
        value = std::clamp(value, scale.minimum, scale.Maximum());
    } else {
        const int first = scale.table.front();
        const int last = scale.table.back();
        // The + 1 gives the last value a band of its own; at the far end raw is last + 1, which
        // still lands on the last entry.
        const int raw = first + (last - first + 1) * fromLow / length;
        value = first;
        int bestDistance = std::abs(raw - first);
        for (int entry : scale.table) {
            const int distance = std::abs(raw - entry);
            if (distance <= bestDistance) {  // a tie goes to the higher entry
                bestDistance = distance;
                value = entry;
            }
        }
    }
    return PadLimited(scale, value, padOn);
}

int WheelValue(const FloatLeverScale& scale, int value, bool up, bool padOn) {
    if (!scale.lever) return value;
    if (scale.table.empty()) {
        if (up && value < scale.Maximum()) value += scale.step;
        if (!up && value > scale.minimum) value -= scale.step;
    } else {
        // The two searches also handle a value between entries: in {0, 6, 10}, 7 goes up to 10 and
        // down to 6, while 6 goes up to 10 and down to 0.
        const auto next = std::upper_bound(scale.table.begin(), scale.table.end(), value);
        const auto previous = std::lower_bound(scale.table.begin(), scale.table.end(), value);
        if (up && next != scale.table.end()) value = *next;
        if (!up && previous != scale.table.begin()) value = *(previous - 1);
    }
    return PadLimited(scale, value, padOn);
}

double LeverFraction(const FloatLeverScale& scale, int value) {
    const int low = scale.Minimum();
    const int high = scale.Maximum();
    if (!scale.lever || high <= low) return 0.0;
    return std::clamp(double(value - low) / double(high - low), 0.0, 1.0);
}

int KnobImageRow(const FloatLeverScale& scale, int value) {
    if (!scale.lever || scale.step <= 0 || scale.steps < 0) return 5;
    const int position = (value - scale.minimum) / scale.step;
    // Row 5 is the low end and rows fall as the value rises. With minimum 0, step 1, steps 60 and
    // colourSteps 5, value 30 gives 5 - 30 * 6 / 61 = 3. Table levers are measured on the linear
    // numbers too, so the clamp catches values beyond them.
    return std::clamp(5 - position * (scale.colourSteps + 1) / (scale.steps + 1), 0, 5);
}

int FloatBarPixels(int available) {
    // 200 pixels give 3 per dB and a bar of 181; 100 pixels would give 1, so the minimum of 2
    // makes the bar 121, longer than the space.
    return kFloatLevelRange * std::max(2, (available - 1) / kFloatLevelRange) + 1;
}

std::u16string FloatLevelReadout(int level, bool over) {
    if (over) return u"OVR";
    char text[16];
    const int below = kFloatLevelRange - std::clamp(level, 0, kFloatLevelRange);
    std::snprintf(text, sizeof text, "%s%.1f", below > 0 ? "-" : "", double(below));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::vector<FloatLevelMenuItem> BuildLeverMenu(const FloatLevelMenuState& state,
                                               std::span<const std::u16string> pflNames) {
    std::vector<FloatLevelMenuItem> items;
    if (state.hasLeverOrBadge) items.push_back({kCmdShowLever, u"&Show Lever", state.leverShown});
    items.push_back({kCmdGoToChannel, u"Go to &Channel", false});
    if (state.selected) {
        const bool several = state.selectedCount >= 2;
        if (several || state.grouped) items.push_back({0, {}, false});
        if (several) items.push_back({kCmdGroupFloaters, u"&Group", false});
        if (several || state.grouped) items.push_back({kCmdUngroupFloaters, u"&Ungroup", false});
        if (several) {
            items.push_back({kCmdUnisizeFloaters, u"Unis&ize", false});
            items.push_back({kCmdStackFloaters, u"S&tack", false});
        }
    }
    if (!pflNames.empty()) items.push_back({0, {}, false});
    // Ids run on from kCmdPflFirst, so the chosen id minus kCmdPflFirst is the index into
    // pflNames; names past the eighth are dropped.
    for (size_t i = 0; i < pflNames.size() && i < kMaxPflTargets; ++i)
        items.push_back({uint16_t(kCmdPflFirst + i), EscapeMenuText(pflNames[i]), false});
    return items;
}

namespace {
bool IsPflName(const std::u16string& name) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    if (name.size() < 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (lower(name[i]) != u"pfl"[i]) return false;
    // "PFL" and "pfl 2" match, "pflx" does not.
    return name.size() == 3 || name[3] == u' ';
}
}  // namespace

std::vector<PflTarget> CollectPflTargets(const CSiltaNetwork& network, uint8_t slot, int channel, bool input,
                                         const CSiltaPageRightsContext& context) {
    std::vector<PflTarget> targets;
    const CSiltaDevice* device = network.GetDevice(slot);
    if (!input || device == nullptr || channel < 0) return targets;
    // The map entry acts as a count: an input at or past it is not carried, so it gets no targets.
    if (channel >= int(GetAudioInputMapEntry(network.globalSetup, slot))) return targets;
    for (int id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        const CSiltaDevice* target = network.GetDevice(id);
        if (target == nullptr) continue;
        // Offline, neither the live flag nor the rights are checked, so devices in all occupied
        // slots can be targets.
        if (context.online) {
            if (target->onlineFlag == 0) continue;
            if (!IsPageControlEnabled(PageControl::Matrix, target, uint8_t(id), context)) continue;
        }
        const int outputs = int(target->GetOutputCount(kAllChannelsKind));
        for (int n = 0; n < outputs; ++n) {
            const int ch = FloaterChannelIndex(*target, n, false);
            if (ch < 0) continue;
            std::u16string name = target->GetName(ch);
            // Stores the output number n, not the channel index, because RouteToPflTarget resolves
            // it again on the device it then finds.
            if (IsPflName(name)) targets.push_back({std::move(name), uint8_t(id), n, target->typeCode});
        }
    }
    return targets;
}

int RouteToPflTarget(CSiltaNetwork& network, const PflTarget& target, uint8_t slot, int channel, bool online) {
    const CSiltaNetworkLock lock(network);
    CSiltaDevice* device = target.deviceId < CSiltaNetwork::kSlotCount ? network.GetDevice(target.deviceId) : nullptr;
    // The channel is bounded here because it is narrowed to 16 bits below and must stay clear of
    // kNoChannel.
    if (device == nullptr || device->typeCode != target.type || channel < 0 ||
        channel >= CSiltaChannelSource::kNoChannel)
        return -1;
    const int ch = FloaterChannelIndex(*device, target.output, false);
    if (ch < 0) return -1;
    device->SetSource(ch, {slot, uint16_t(channel)});
    if (online) device->SetFlags(ch, kChannelFlagSource);
    return ch;
}

bool FloaterShowsOwnOutputLevel(uint16_t type) {
    return (type >= 10 && type <= 14) || (type >= 18 && type <= 24) || (type >= 26 && type <= 31);
}

bool UpdateFloaterValues(const CSiltaNetwork& network, const FloaterChannel& fc,
                         const CSiltaPageRightsContext& context, int warningLevel, const FloatLeverScale& scale,
                         FloatLevelValues& v) {
    const CSiltaDevice* device = fc.slot < CSiltaNetwork::kSlotCount ? network.GetDevice(fc.slot) : nullptr;
    if (device == nullptr) return false;
    const int ch = FloaterChannelIndex(*device, fc.channel, fc.input);
    if (ch < 0) return false;
    // Copied first so the return value can report a net change after the partial writes below.
    const FloatLevelValues before = v;
    const bool live = device->onlineFlag != 0;
    const bool hasGain = device->HasGain(ch);
    v.gainEnabled = live && hasGain && IsPageControlEnabled(PageControl::Gain, device, fc.slot, context);
    v.phantomEnabled = live && hasGain && IsPageControlEnabled(PageControl::Phantom, device, fc.slot, context);
    v.padEnabled = live && device->GetConnectorKind(ch) == kConnectorKindPad &&
                   IsPageControlEnabled(PageControl::Pad, device, fc.slot, context);
    v.meterEnabled = live && context.online && (context.guiEnableFlags & gui_enable::kLevels) != 0;
    if (warningLevel >= 0 && warningLevel <= kFloatLevelRange) v.warning = warningLevel;

    const auto showLevel = [&](const CSiltaDevice& from, int fromChannel) {
        const int level = from.GetLevel(fromChannel);
        // Readings below -60 leave both level and over as they were; -60 maps to 0, -12 to 48, and
        // +3 is clamped to 60.
        if (level < -kFloatLevelRange) return;
        v.level = std::clamp(level + kFloatLevelRange, 0, kFloatLevelRange);
        v.over = from.GetOverWarning(fromChannel) != 0;
    };
    const bool channelDataValid = device->valid != 0;
    if (fc.input || FloaterShowsOwnOutputLevel(device->typeCode)) {
        showLevel(*device, ch);
    } else {
        CSiltaChannelSource source;
        device->GetSource(ch, source);
        // Such an output shows the level of the channel feeding it. With no source found, or its
        // device offline, the level drops to 0 instead of holding the last reading.
        const auto found = FindChannelSource(network, source);
        if (!found) {
            v.level = 0;
            v.over = false;
        } else if (found->device->onlineFlag != 0) {
            showLevel(*found->device, found->channel);
        } else {
            v.level = 0;
            v.over = false;
        }
    }
    // Settings are held while the device's data is not valid. A gain outside the scale is ignored,
    // and without a lever Contains is false, so gain keeps its old value.
    if (channelDataValid) {
        const int gain = device->GetGain(ch);
        if (scale.Contains(gain)) v.gain = gain;
        if (fc.input) {
            v.pad = device->GetPad(ch) != 0;
            v.phantom = device->GetPhantom(ch) != 0;
        }
    }
    return !(before == v);
}

}  // namespace silta
