#pragma once
// What every user of a gain lever agrees on: the connector-kind table that sets a lever
// up, the gain lists of the gain combo boxes, the PAD's effect on the gain, and the plan
// of a whole gain panel for one device or group. The gain panel wrapper, the pages, the
// float level widget and the set-multiple dialog all read these.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/pages/channel_group_view.h"
#include "client/core/pages/page_rights.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaDevice;

// ---- Connector kinds (ISiltaChannelSet::GetConnectorKind).

inline constexpr int kConnectorKindDisabled = 0;  // lever and both switches disabled
inline constexpr int kConnectorKindPad = 5;       // the one kind with a PAD

// The PAD limits a kind-5 lever gets while the PAD function is on.
inline constexpr int16_t kPadLimitLower = 11;
inline constexpr int16_t kPadLimitUpper = 51;
// Switching the PAD moves the gain by this much; the kind-5 travel is kPadGainMin..Max.
inline constexpr int kPadGainShift = 15;
inline constexpr int kPadGainMin = -4;
inline constexpr int kPadGainMax = 66;

struct SliderPositionValue {
    int16_t position;
    int16_t value;
};

// One lever kind: bSetSlider's start, step, steps and colour steps, the positions whose
// value is overridden, and whether a floater's lever shows its phantom and PAD switches.
struct ConnectorKindLever {
    int16_t start;
    int16_t step;
    int16_t steps;
    int16_t colourSteps;
    std::vector<SliderPositionValue> positions;
    bool phantomSwitch;
    bool padSwitch;
};

// Kinds 1 to 7; none for kind 0 and every other value.
std::optional<ConnectorKindLever> GetConnectorKindLever(int kind);
// The gains the lever of a kind reaches, lowest position first; empty without a lever.
std::vector<int> GetConnectorKindValues(int kind);

// ---- Gain lists: each item shows "%d dB" and carries the gain.

struct GainItem {
    std::u16string text;
    int gain;

    friend bool operator==(const GainItem&, const GainItem&) = default;
};
using GainItems = std::vector<GainItem>;

// The list of a connector kind, highest gain first (kind 7 lowest first); empty for
// kinds without one. `padOn` and `slot` matter to kind 5 only.
GainItems FillGainCombo(int kind, bool padOn, uint8_t slot, const CSiltaPageRightsContext& context);
// The kind-5 list: the half of 66..-4 that matches the PAD state while the PAD is
// switched separately (66..11 off, 51..-4 on), else all of it.
GainItems FillGainComboType5(bool padOn, uint8_t slot, const CSiltaPageRightsContext& context);

// The gain after the PAD was switched on (down by 15) or off (up by 15), kept on the
// kind-5 travel so that it always matches a list item and a lever position.
int GainAfterPadSwitch(int gain, bool padOn);
// A kind-5 channel whose PAD follows its gain: the PAD function option is off.
bool HasAutomaticPad(int connectorKind, uint32_t guiEnableFlags);
// The PAD state a gain implies there.
bool AutomaticPadFor(int gain);

// ---- A gain panel over one device or group.

// The channels a panel shows: one group of the device (none set: the whole device).
struct GainPanelScope {
    ChannelGroup group;
    const CSiltaDevice* device = nullptr;  // not owned
    bool inputs = true;
};

// Levers of the scope, at most 64; 0 without a device.
int GetScopeChannelCount(const GainPanelScope& scope);
// The channel of a lever; -1 outside or without a device.
int GetScopeChannel(const GainPanelScope& scope, int lever);
// The lever height bSetSliderSet takes.
int16_t GetLeverHeight(DeviceTypeCode type, bool inputs);

// What SetupGainPanel tells the control, lever by lever.
struct GainLeverPlan {
    int channel = -1;
    std::optional<bool> phantom;          // bSetPhantom, when the type has phantom switches
    std::optional<bool> pad;              // bSetPAD, when the type has PAD switches
    bool disabled = false;                // kind 0: lever, phantom and PAD disabled
    std::optional<ConnectorKindLever> lever;  // bSetSlider and the position overrides
    int16_t gain = 0;                     // the slider's value
    bool padLimits = false;               // bSetPADLimits(TRUE, 11, 51)
    bool switchesDisabled = false;        // kind 6: phantom and PAD disabled afterwards
};

struct GainPanelPlan {
    bool inputs = true;      // vSetIO
    int16_t leverCount = 0;  // bSetSliderSet
    int16_t leverHeight = 0;
    bool phantomRow = false;
    bool padRow = false;
    std::vector<GainLeverPlan> levers;
};

// None without a device. The phantom and PAD rows of an inputs panel both follow the
// type's phantom switches; an outputs panel has neither.
std::optional<GainPanelPlan> PlanGainPanel(const GainPanelScope& scope, uint32_t guiEnableFlags);

}  // namespace silta
