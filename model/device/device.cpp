/*
 * Supplies the neutral answers a model inherits until it overrides them, and the operations that
 * run over a whole device. Among the neutral answers, a count of 0 goes with a channel lookup of
 * -1, and conversions between index spaces hand back the index they were given. The whole-device
 * loops take their bounds from the model's own counts and work through its virtual per-channel
 * operations, so a model's overrides take effect in them. ApplyLocalSettings replaces the settings
 * record first and then replays it through the model's setters.
 */
#include "model/device/device.h"

#include <algorithm>

#include "model/device/network_online_flag.h"
#include "model/traits/device_type_traits.h"

namespace silta {

CSiltaDevice::CSiltaDevice(DeviceTypeCode type) : CSiltaLocalSettings(type) {}

CSiltaDevice::~CSiltaDevice() = default;

// ---- Device table defaults.

bool CSiltaDevice::IsInputStream(int) const { return false; }
int CSiltaDevice::RemapChannel(int ch) const { return ch; }

// The zero counts keep loops over ports empty, so the pass-through conversions below are not
// normally reached. An index coming back unchanged therefore doesn't show that the port exists;
// the count or the -1 of the channel lookup tells that.
int CSiltaDevice::GetPortCount() const { return 0; }
int CSiltaDevice::GetMadiStreamCount() const { return 0; }
int CSiltaDevice::GetPortInputCount(int) const { return 0; }
int CSiltaDevice::PortInputToChannel(int, int) const { return -1; }
int CSiltaDevice::PortInputToInput(int n, int) const { return n; }
int CSiltaDevice::InputToPortInput(int in, int) const { return in; }
int CSiltaDevice::GetPortOutputCount(int) const { return 0; }
int CSiltaDevice::PortOutputToChannel(int, int) const { return -1; }
int CSiltaDevice::OutputToPortOutput(int out, int) const { return out; }
int CSiltaDevice::PortOutputToOutput(int n, int) const { return n; }

int CSiltaDevice::GetMadiInputCount(int) const { return 0; }
int CSiltaDevice::MadiInputToChannel(int, int) const { return -1; }
int CSiltaDevice::GetMadiOutputCount(int) const { return 0; }
int CSiltaDevice::MadiOutputToChannel(int, int) const { return -1; }
int CSiltaDevice::InputToMadiInput(int in, int) const { return in; }
int CSiltaDevice::OutputToMadiOutput(int out, int) const { return out; }
int CSiltaDevice::MadiInputToInput(int n, int) const { return n; }
int CSiltaDevice::MadiOutputToOutput(int n, int) const { return n; }

int CSiltaDevice::GetGroupInputCount(int) const { return 0; }
int CSiltaDevice::GroupInputToChannel(int, int) const { return -1; }
int CSiltaDevice::GetGroupOutputCount(int) const { return 0; }
int CSiltaDevice::GroupOutputToChannel(int, int) const { return -1; }
int CSiltaDevice::InputToGroupInput(int in, int) const { return in; }
int CSiltaDevice::OutputToGroupOutput(int out, int) const { return out; }
int CSiltaDevice::GroupInputToInput(int n, int) const { return n; }
int CSiltaDevice::GroupOutputToOutput(int n, int) const { return n; }

// The answer for "in no stream or group" is -1 because 0 is a real index: group 0 exists on models
// that have groups.
int CSiltaDevice::MadiStreamOfInput(int) const { return -1; }
int CSiltaDevice::MadiStreamOfOutput(int) const { return -1; }
int CSiltaDevice::GroupOfInput(int) const { return -1; }
int CSiltaDevice::GroupOfOutput(int) const { return -1; }
bool CSiltaDevice::IsValidGroup(int) const { return false; }
int CSiltaDevice::GetMadiCatStreamCount() const { return 0; }

int CSiltaDevice::GetCardInputCount(int) const { return 0; }
int CSiltaDevice::CardInputToChannel(int, int) const { return -1; }
int CSiltaDevice::GetCardOutputCount(int) const { return 0; }
int CSiltaDevice::CardOutputToChannel(int, int) const { return -1; }
int CSiltaDevice::InputToCardInput(int in, int) const { return in; }
int CSiltaDevice::OutputToCardOutput(int out, int) const { return out; }
int CSiltaDevice::CardInputToInput(int n, int) const { return n; }
int CSiltaDevice::CardOutputToOutput(int n, int) const { return n; }

void CSiltaDevice::OnNetworkSetupChanged() {}

uint8_t CSiltaDevice::GetPartnerFlags(int) const { return 0; }

// Both flags are true, so gain, phantom, PAD and the gain limits are read through this device's
// own overrides. The route points at the device without owning it and must not outlive it.
CSiltaChannelRoute CSiltaDevice::RouteOf(int ch) const { return {this, ch, true, true}; }

// ---- Port owner.

uint32_t CSiltaDevice::GetPortOwnerChannelCount() const { return GetChannelCount(0); }

// The pointer leads into the live settings record, so it shows later module changes and lasts only
// as long as the device. The test for a negative index has to come before the cast to size_t.
const CSiltaModuleCode* CSiltaDevice::GetPortOwnerModuleCode(int i) const {
    return i >= 0 && i < kModuleCount ? &modules[size_t(i)] : nullptr;
}

// ---- Whole device.

void CSiltaDevice::SetName(std::u16string_view text) { name.assign(text); }

// The stored levelWindow is left alone while offline, so the chosen value is still there when the
// network returns. Channels hold the window last pushed to them, which SetLevelWindowAll does at
// the time of its call.
int CSiltaDevice::EffectiveLevelWindow() const { return IsNetworkOnline() ? levelWindow : 1; }

// Peaks are left to ResetPeakAll, so clearing the meters completely takes both calls.
void CSiltaDevice::ResetAllChannelLevels() {
    const int count = int(GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < count; ++ch) ResetLevel(ch, false);
}

void CSiltaDevice::SetLevelWindowAll(int n) {
    // A request of 300 is stored as 255, where a bare cast would give 44, and -5 is stored as 0.
    // The store must come before EffectiveLevelWindow, which reads this field.
    levelWindow = uint8_t(std::clamp(n, 0, 255));  // never wraps
    const int window = EffectiveLevelWindow();
    const int count = int(GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < count; ++ch) SetLevelWindow(ch, window);
}

// The flag is written either way, so an input whose count has dropped below the threshold loses
// its flag. With a threshold of 3, a count of 2 gives 0 and a count of 3 gives 1; a threshold of 0
// flags every input. Outputs keep the flags they have.
void CSiltaDevice::UpdateOverFlagsAll(uint8_t threshold) {
    const int inputs = int(GetInputCount(kAllChannelsKind));
    for (int n = 0; n < inputs; ++n) {
        const int ch = InputToChannel(n);
        SetOverFlag(ch, GetOverCount(ch) >= threshold ? 1 : 0);
    }
}

void CSiltaDevice::ResetPeakAll() {
    const int count = int(GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < count; ++ch) SetPeak(ch, neutral::kPeak);
}

bool CSiltaDevice::SendsLevelForEveryChannel() const {
    // Type codes in the gaps, such as 16 or 27, answer false and so have only their inputs in the
    // level section.
    return (typeCode >= 10 && typeCode <= 14) || (typeCode >= 18 && typeCode <= 24) ||
           (typeCode >= 29 && typeCode <= 31);
}

void CSiltaDevice::ApplyLocalSettings(const CSiltaLocalSettings& settings) {
    const DeviceTypeCode ownType = typeCode;
    // The assignment overwrites typeCode too, which is why it is saved before and put back before
    // any setter runs.
    CSiltaLocalSettings::operator=(settings);
    typeCode = ownType;
    // The models rebuild their ports and streams only through these setters.
    const int ports = std::clamp(GetPortCount(), 0, kModuleCount);
    // The bound is the model's virtual port count, asked after the new settings are in place and
    // clamped to the size of the module array. Modules beyond it are still copied by the
    // assignment, but no setter runs for them.
    for (int i = 0; i < ports; ++i) SetPortModule(i, settings.modules[size_t(i)]);
    // The stream counts come from the type traits, not from the virtual methods of the same name.
    // Without the qualifier, lookup would stop at the member, which takes no argument.
    const int streams = std::clamp(silta::GetMadiStreamCount(ownType), 0, CSiltaStreamTable::kEntryCount);
    for (int i = 0; i < streams; ++i) SetMadiStream(i, settings.madiStreams.entries[size_t(i)]);
    const int catStreams = std::clamp(silta::GetMadiCatStreamCount(ownType), 0, CSiltaStreamTable::kEntryCount);
    for (int i = 0; i < catStreams; ++i) SetMadiCatStream(i, settings.madiCatStreams.entries[size_t(i)]);
    if (HasConsoleCard(ownType)) SetConsoleCard(settings.consoleCard);
}

}  // namespace silta
