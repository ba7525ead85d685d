/*
 * Turns a connector kind into a lever travel and a combo box list, applies the PAD shift to a
 * gain, and combines both with device state into the plan of a panel. PlanGainPanel goes through
 * the channel view row by row, reads phantom, PAD, kind and gain from the device and looks up the
 * lever by kind. Nothing is kept between calls. The lever table and the lists describe the same
 * gains twice, so a change to one needs the same change in the other.
 */
#include "client/core/pages/gain_lists.h"

#include <algorithm>

#include "model/device/device.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"

namespace silta {

namespace {

// The gain lists run from the first gain to the last in steps of one.
void AppendGainRange(GainItems& items, int first, int last) {
    // The step is 1 or -1, so the loop is certain to land on `last`. The exit test comes after the
    // item is added: both ends are included, and equal ends give one item.
    const int step = first <= last ? 1 : -1;
    for (int gain = first;; gain += step) {
        std::u16string text;
        AppendFormat(text, u"%d dB", {Arg(gain)});
        items.push_back({std::move(text), gain});
        if (gain == last) break;
    }
}

void AppendGains(GainItems& items, std::initializer_list<int> gains) {
    for (int gain : gains) AppendGainRange(items, gain, gain);
}

}  // namespace

std::optional<ConnectorKindLever> GetConnectorKindLever(int kind) {
    switch (kind) {
    case 1: return ConnectorKindLever{0, 10, 5, 5, {}, true, false};
    case 2: return ConnectorKindLever{-10, 10, 1, 1, {}, false, false};
    case 3: return ConnectorKindLever{0, 1, 66, 5, {}, true, false};
    case 4: return ConnectorKindLever{0, 10, 1, 1, {}, false, false};
    case 5: return ConnectorKindLever{kPadGainMin, 1, 70, 5, {}, true, true};
    // Even steps alone would give -9, -4, 1, 6; the overrides turn positions 2 and 3 into 0 and
    // 10. Kind 7 likewise turns -2 and 2 into 0 and 4.
    case 6: return ConnectorKindLever{-9, 5, 3, 3, {{2, 0}, {3, 10}}, false, false};
    case 7: return ConnectorKindLever{-10, 4, 3, 3, {{2, 0}, {3, 4}}, false, false};
    default: return std::nullopt;
    }
}

std::vector<int> GetConnectorKindValues(int kind) {
    const std::optional<ConnectorKindLever> lever = GetConnectorKindLever(kind);
    if (!lever) return {};
    std::vector<int> values;
    for (int p = 0; p <= lever->steps; ++p) values.push_back(lever->start + p * lever->step);
    // Written without a bounds check: an override's position in the table must not exceed the
    // kind's steps.
    for (const SliderPositionValue& o : lever->positions) values[size_t(o.position)] = o.value;
    return values;
}

GainItems FillGainCombo(int kind, bool padOn, uint8_t slot, const CSiltaPageRightsContext& context) {
    GainItems items;
    switch (kind) {
    case 1: AppendGains(items, {50, 40, 30, 20, 10, 0}); break;
    case 2: AppendGains(items, {0, -10}); break;
    case 3: AppendGainRange(items, 66, 0); break;
    case 4: AppendGains(items, {10, 0}); break;
    case kConnectorKindPad: return FillGainComboType5(padOn, slot, context);
    case 6: AppendGains(items, {10, 0, -4, -9}); break;
    case 7: AppendGains(items, {-10, -6, 0, 4}); break;
    default: break;
    }
    return items;
}

GainItems FillGainComboType5(bool padOn, uint8_t slot, const CSiltaPageRightsContext& context) {
    GainItems items;
    // The two halves overlap from 51 down to 11, and the shift of 15 maps one onto the other: 66
    // becomes 51, 11 becomes -4.
    if (!IsPadSwitchedSeparately(slot, context)) {
        AppendGainRange(items, kPadGainMax, kPadGainMin);
    } else if (padOn) {
        AppendGainRange(items, kPadGainMax - kPadGainShift, kPadGainMin);
    } else {
        AppendGainRange(items, kPadGainMax, kPadGainMin + kPadGainShift);
    }
    return items;
}

int GainAfterPadSwitch(int gain, bool padOn) {
    // The clamp makes the switch irreversible near the ends: 5 with the PAD switched on gives -4,
    // not -10, and switching it off again gives 11.
    return std::clamp(padOn ? gain - kPadGainShift : gain + kPadGainShift, kPadGainMin, kPadGainMax);
}

bool HasAutomaticPad(int connectorKind, uint32_t guiEnableFlags) {
    return connectorKind == kConnectorKindPad && (guiEnableFlags & gui_enable::kPadFunction) == 0;
}

// The limit itself counts as off: 10 switches the PAD on, 11 does not.
bool AutomaticPadFor(int gain) { return gain < kPadLimitLower; }

int GetScopeChannelCount(const GainPanelScope& scope) {
    if (scope.device == nullptr) return 0;
    return CSiltaChannelGroupView(*scope.device, scope.group, scope.inputs).Count();
}

int GetScopeChannel(const GainPanelScope& scope, int lever) {
    if (scope.device == nullptr) return -1;
    return CSiltaChannelGroupView(*scope.device, scope.group, scope.inputs).RowToChannel(lever);
}

int16_t GetLeverHeight(DeviceTypeCode type, bool inputs) {
    const int t = type;
    // The first test decides for inputs alone; the type ranges below it matter to outputs only,
    // where the codes between them, such as 66, get 2.
    if (inputs) return t == 3 || t == 4 ? 2 : 6;
    return (t >= 5 && t <= 7) || (t >= 18 && t <= 64) || (t >= 68 && t <= 119) ? 4 : 2;
}

std::optional<GainPanelPlan> PlanGainPanel(const GainPanelScope& scope, uint32_t guiEnableFlags) {
    if (scope.device == nullptr) return std::nullopt;
    const CSiltaDevice& device = *scope.device;
    const CSiltaChannelGroupView view(device, scope.group, scope.inputs);
    const bool phantom = HasPhantomSwitch(device.typeCode);
    const bool pad = HasPadSwitch(device.typeCode);

    GainPanelPlan plan;
    plan.inputs = scope.inputs;
    plan.leverCount = int16_t(view.Count());
    plan.leverHeight = GetLeverHeight(device.typeCode, scope.inputs);
    plan.phantomRow = scope.inputs && phantom;
    plan.padRow = scope.inputs && phantom;
    for (int i = 0; i < plan.leverCount; ++i) {
        GainLeverPlan lever;
        const int c = view.RowToChannel(i);
        lever.channel = c;
        if (phantom) lever.phantom = device.GetPhantom(c) != 0;
        if (pad) lever.pad = device.GetPad(c) != 0;
        const int kind = device.GetConnectorKind(c);
        if (kind == kConnectorKindDisabled) {
            // Assigns and tests at once: a kind outside the table leaves the lever empty and the
            // gain 0, without marking the channel disabled.
            lever.disabled = true;
        } else if ((lever.lever = GetConnectorKindLever(kind))) {
            lever.gain = device.GetGain(c);
            // The opposite flag state of HasAutomaticPad, so a kind-5 channel has either PAD
            // limits or an automatic PAD.
            lever.padLimits = kind == kConnectorKindPad && (guiEnableFlags & gui_enable::kPadFunction) != 0;
            lever.switchesDisabled = kind == 6;
        }
        plan.levers.push_back(std::move(lever));
    }
    return plan;
}

}  // namespace silta
