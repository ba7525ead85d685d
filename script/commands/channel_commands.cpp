/*
 * Carries out script commands that change a device's channels: analog settings, audio and video
 * patches, and channel names. Each constructor builds argument forms and keeps pointers to the
 * arguments, which the setters or the parsing of a statement fill. Execute finds the device and
 * changes the channel the arguments name; it returns false when no usable device is found, while a
 * missing channel or a refused right still gives true. The writers and text getters read the same
 * arguments, so the form number and token count must match the arguments that were filled.
 */
#include "script/commands/channel_commands.h"

#include <algorithm>

#include "model/device/device.h"
#include "model/network/network.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_names.h"
#include "script/commands/command_support.h"

namespace silta {

namespace {

constexpr int kPadGainStep = 15;  // dB the gain follows a PAD switched without the gain right

// The Channel value of "Disabled" (and of channel 0 and 256), a video source of none.
constexpr uint8_t kDisabledVideoSource = 255;

// The gain that keeps the level when the PAD switches: down when it goes on, up when it
// goes off. Saturates at the limits of the stored byte instead of wrapping round.
int8_t CompensatedGain(int8_t gain, uint8_t padOn) {
    // The sum is formed in int, so it can leave the byte's range before the clamp. A gain of 10
    // becomes -5 when the PAD goes on; a gain of 120 gives 135 when it goes off and is held at
    // 127.
    const int shifted = int(gain) + (padOn != 0 ? -kPadGainStep : kPadGainStep);
    return static_cast<int8_t>(std::clamp(shifted, -128, 127));
}

// "Input 3" / "Output 3", then " - " and the channel's name when the network holds the
// device and the channel has one.
std::u16string ChannelDescription(const CSiltaNetwork* network, uint8_t slot, const CArgTypeDeviceChannel& channel) {
    const bool input = channel.input != 0;
    std::u16string text;
    // The number is widened to 64 bits before 1 is added, so a stored value with all 32 bits set
    // prints as 4294967296 instead of wrapping to 0.
    AppendFormat(text, u"%s %u", {Arg(input ? u"Input" : u"Output"), Arg(uint64_t{channel.value} + 1)});
    if (const CSiltaDevice* device = FindDevice(network, slot)) {
        const int c = LookupChannel(*device, ChannelSpace::kPlain, 0, channel.value, input);
        const std::u16string name = c >= 0 ? device->GetName(c) : std::u16string();
        if (!name.empty()) text += u" - " + name;
    }
    return text;
}

std::u16string_view InOutText(const CArgTypeDeviceChannel& channel) { return channel.input != 0 ? u"In" : u"Out"; }

}  // namespace

// ---- SetChannelAnalogSettings

CCmdSetChannelAnalogSettings::CCmdSetChannelAnalogSettings() {
    CArgForm& f0 = AddForm();
    device_ = f0.Add<CArgTypeDevice>();
    channel_ = f0.Add<CArgTypeDeviceChannel>();
    gain_ = f0.Add<CArgTypeGain>();
    phantom_ = f0.Add<CArgTypeBool>();
    pad_ = f0.Add<CArgTypeBool>();
    // The full form has five arguments; these counts also let a statement stop after the gain or
    // after the phantom setting, and the missing settings are then not written.
    f0.AcceptCounts({3, 4});
    // Form 1 sets phantom alone. It has three arguments like the shortest gain form, and the type
    // of the third tells them apart: a switch here, a decibel number there.
    CArgForm& f1 = AddForm();
    phDevice_ = f1.Add<CArgTypeDevice>();
    phChannel_ = f1.Add<CArgTypeDeviceChannel>();
    phPhantom_ = f1.Add<CArgTypeBool>();
    ResetTokenCount();
}

bool CCmdSetChannelAnalogSettings::Execute(const ScriptContext& context) {
    // Each form has arguments of its own, so the form is settled first: reading the other set
    // would use values this statement did not give.
    return IsPhantomForm() ? ExecutePhantomForm(context) : ExecuteGainForm(context);
}

bool CCmdSetChannelAnalogSettings::ExecuteGainForm(const ScriptContext& context) {
    const uint8_t slot = device_->value;
    CSiltaDevice* device = FindUsableDevice(context, slot);
    if (device == nullptr) return false;
    const int c = LookupChannel(context, *device, ChannelSpace::kPlain, 0, channel_->value, channel_->input != 0);
    if (c < 0) return true;
    // The rights are separate, and a refusal of one does not stop the other settings. The three
    // answers are gathered up front because the test for the change marks needs them together.
    const bool gainAllowed = IsChangeAllowed(context, *device, slot, ChannelRight::kGain);
    const bool phantomAllowed = IsChangeAllowed(context, *device, slot, ChannelRight::kPhantom);
    const bool padAllowed = IsChangeAllowed(context, *device, slot, ChannelRight::kPad);
    if (gainAllowed) device->SetGain(c, gain_->value);
    if (context.sessionOnline && (gainAllowed || phantomAllowed || padAllowed)) device->SetFlags(c, kAnalogChangeMarks);
    if (GetTokenCount() >= 4 && phantomAllowed) device->SetPhantom(c, phantom_->value);
    // The PAD is written just when its state really changes. Without the comparison, running the
    // same statement twice could shift the gain by 15 dB twice.
    if (GetTokenCount() >= 5 && padAllowed && pad_->value != device->GetPad(c)) {
        device->SetPad(c, pad_->value);
        // With the gain right, the statement's own gain is already in place. Without it, the
        // device's present gain is moved to balance the PAD: 20 dB becomes 5 dB when the PAD goes
        // on.
        if (!gainAllowed) device->SetGain(c, CompensatedGain(device->GetGain(c), pad_->value));
    }
    return true;
}

bool CCmdSetChannelAnalogSettings::ExecutePhantomForm(const ScriptContext& context) {
    // Phantom alone applies to inputs, so an output is refused before any device is looked up, and
    // the lookup below can pass true for the direction.
    if (phChannel_->input == 0) return false;
    const uint8_t slot = phDevice_->value;
    CSiltaDevice* device = FindUsableDevice(context, slot);
    if (device == nullptr) return false;
    const int c = LookupChannel(context, *device, ChannelSpace::kPlain, 0, phChannel_->value, true);
    if (c < 0) return true;
    if (!IsChangeAllowed(context, *device, slot, ChannelRight::kPhantom)) return true;
    device->SetPhantom(c, phPhantom_->value);
    if (context.sessionOnline) device->SetFlags(c, kAnalogChangeMarks);
    return true;
}

void CCmdSetChannelAnalogSettings::SetGainPhantomPad(uint8_t device, uint32_t channel, bool input, int8_t gain,
                                                     uint8_t phantom, uint8_t pad) {
    SetGainPhantom(device, channel, input, gain, phantom);
    pad_->StoreValue(pad);
    // The setters nest: SetGainOnly sets the count to 3, SetGainPhantom raises it to 4 and this
    // one to 5. The count must be set after the inner call, or the PAD would be left out of both
    // Execute and WriteScript.
    SetTokenCount(5);
}

void CCmdSetChannelAnalogSettings::SetGainPhantom(uint8_t device, uint32_t channel, bool input, int8_t gain,
                                                  uint8_t phantom) {
    SetGainOnly(device, channel, input, gain);
    phantom_->StoreValue(phantom);
    SetTokenCount(4);
}

void CCmdSetChannelAnalogSettings::SetGainOnly(uint8_t device, uint32_t channel, bool input, int8_t gain) {
    device_->StoreValue(device);
    channel_->StoreValue(channel);
    channel_->input = input ? 1 : 0;
    gain_->StoreValue(gain);
    // A command used earlier for phantom alone would still be on form 1, so the form is selected
    // along with the values. Three tokens mean gain without phantom or PAD.
    SelectForm(0);
    SetTokenCount(3);
}

// Fills form 1 and leaves the arguments of form 0 as they are. The direction is fixed to input
// because ExecutePhantomForm refuses outputs.
void CCmdSetChannelAnalogSettings::SetPhantomOnly(uint8_t device, uint32_t channel, uint8_t phantom) {
    phDevice_->StoreValue(device);
    phChannel_->StoreValue(channel);
    phChannel_->input = 1;
    phPhantom_->StoreValue(phantom);
    SelectForm(1);
    SetTokenCount(3);
}

// The writer and the text getters take the device through here, so they name the one Execute would
// use for the current form.
uint8_t CCmdSetChannelAnalogSettings::DeviceValue() const {
    return IsPhantomForm() ? phDevice_->value : device_->value;
}

const CArgTypeDeviceChannel& CCmdSetChannelAnalogSettings::ChannelArg() const {
    return IsPhantomForm() ? *phChannel_ : *channel_;
}

void CCmdSetChannelAnalogSettings::WriteScript(std::u16string& out, const CSiltaNetwork*) const {
    // Slots and channels count from 0 inside and from 1 in scripts: slot 2 and channel value 4 are
    // written as ID 3 and number 5.
    const auto id = unsigned(DeviceValue()) + 1;
    const CArgTypeDeviceChannel& ch = ChannelArg();
    const uint64_t number = uint64_t{ch.value} + 1;
    if (IsPhantomForm()) {
        AppendFormat(out, u"   SetChannelAnalogSettings(ID %u, %s %u, %s);\r\n",
                     {Arg(id), Arg(InOutText(ch)), Arg(number), Arg(OnOffText(phPhantom_->value))});
        return;
    }
    const uint32_t count = GetTokenCount();
    // The statement keeps the number of arguments it was given. Writing the missing ones too would
    // make a gain-only command set phantom and PAD when the script is run again.
    if (count >= 5) {
        AppendFormat(out, u"   SetChannelAnalogSettings(ID %u, %s %u, %+d dB, %s, %s);\r\n",
                     {Arg(id), Arg(InOutText(ch)), Arg(number), Arg(gain_->value), Arg(OnOffText(phantom_->value)),
                      Arg(OnOffText(pad_->value))});
    } else if (count == 4) {
        AppendFormat(out, u"   SetChannelAnalogSettings(ID %u, %s %u, %+d dB, %s);\r\n",
                     {Arg(id), Arg(InOutText(ch)), Arg(number), Arg(gain_->value), Arg(OnOffText(phantom_->value))});
    } else {
        AppendFormat(out, u"   SetChannelAnalogSettings(ID %u, %s %u, %+d dB);\r\n",
                     {Arg(id), Arg(InOutText(ch)), Arg(number), Arg(gain_->value)});
    }
}

std::u16string CCmdSetChannelAnalogSettings::GetTitle() const { return u"Set channel analog settings"; }

std::u16string CCmdSetChannelAnalogSettings::GetDeviceText(const CSiltaNetwork* network) const {
    return DeviceDescription(DeviceValue(), network);
}

std::u16string CCmdSetChannelAnalogSettings::GetChannelText(const CSiltaNetwork* network) const {
    return ChannelDescription(network, DeviceValue(), ChannelArg());
}

// The limits on the token count mirror those in WriteScript and ExecuteGainForm, so the text lists
// just the settings the command gives. The three places must change together.
std::u16string CCmdSetChannelAnalogSettings::GetValueText(const CSiltaNetwork*) const {
    std::u16string text;
    if (IsPhantomForm()) {
        AppendFormat(text, u"Phantom: %s", {Arg(OnOffText(phPhantom_->value))});
    } else if (GetTokenCount() >= 5) {
        AppendFormat(text, u"Gain: %+d dB; Phantom: %s; PAD: %s",
                     {Arg(gain_->value), Arg(OnOffText(phantom_->value)), Arg(OnOffText(pad_->value))});
    } else if (GetTokenCount() == 4) {
        AppendFormat(text, u"Gain: %+d dB; Phantom: %s", {Arg(gain_->value), Arg(OnOffText(phantom_->value))});
    } else {
        AppendFormat(text, u"Gain: %+d dB", {Arg(gain_->value)});
    }
    return text;
}

// ---- SetChannelAnalogSettingsPAD

CCmdSetChannelAnalogSettingsPAD::CCmdSetChannelAnalogSettingsPAD() {
    // There is one form, and no shorter counts are added to its four arguments, so Execute does
    // not test the token count.
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    channel_ = f.Add<CArgTypeDeviceChannel>();
    gain_ = f.Add<CArgTypeGain>();
    pad_ = f.Add<CArgTypeBool>();
    ResetTokenCount();
}

bool CCmdSetChannelAnalogSettingsPAD::Execute(const ScriptContext& context) {
    const uint8_t slot = device_->value;
    CSiltaDevice* device = FindUsableDevice(context, slot);
    if (device == nullptr) return false;
    const int c = LookupChannel(context, *device, ChannelSpace::kPlain, 0, channel_->value, channel_->input != 0);
    if (c < 0) return true;
    const bool gainAllowed = IsChangeAllowed(context, *device, slot, ChannelRight::kGain);
    // The PAD right is asked for the ring ID the device holds: the same slot.
    const bool padAllowed = IsChangeAllowed(context, *device, device->id, ChannelRight::kPad);
    if (gainAllowed) device->SetGain(c, gain_->value);
    // As in the gain form, a PAD already in the wanted state is left alone. Without the gain
    // right, a real switch moves the present gain instead: -3 dB becomes 12 dB when the PAD goes
    // off.
    if (padAllowed && pad_->value != device->GetPad(c)) {
        device->SetPad(c, pad_->value);
        if (!gainAllowed) device->SetGain(c, CompensatedGain(device->GetGain(c), pad_->value));
    }
    if (context.sessionOnline && (gainAllowed || padAllowed)) device->SetFlags(c, kAnalogChangeMarks);
    return true;
}

void CCmdSetChannelAnalogSettingsPAD::SetGainPad(uint8_t device, uint32_t channel, bool input, int8_t gain,
                                                 uint8_t pad) {
    device_->StoreValue(device);
    channel_->StoreValue(channel);
    channel_->input = input ? 1 : 0;
    gain_->StoreValue(gain);
    pad_->StoreValue(pad);
    SelectForm(0);
    SetTokenCount(4);
}

void CCmdSetChannelAnalogSettingsPAD::WriteScript(std::u16string& out, const CSiltaNetwork*) const {
    AppendFormat(out, u"   SetChannelAnalogSettingsPAD(ID %u, %s %u, %+d dB, %s);\r\n",
                 {Arg(unsigned(device_->value) + 1), Arg(InOutText(*channel_)), Arg(uint64_t{channel_->value} + 1),
                  Arg(gain_->value), Arg(OnOffText(pad_->value))});
}

std::u16string CCmdSetChannelAnalogSettingsPAD::GetTitle() const { return u"Set channel analog settings PAD"; }

std::u16string CCmdSetChannelAnalogSettingsPAD::GetDeviceText(const CSiltaNetwork* network) const {
    return DeviceDescription(device_->value, network);
}

std::u16string CCmdSetChannelAnalogSettingsPAD::GetChannelText(const CSiltaNetwork* network) const {
    return ChannelDescription(network, device_->value, *channel_);
}

std::u16string CCmdSetChannelAnalogSettingsPAD::GetValueText(const CSiltaNetwork*) const {
    std::u16string text;
    AppendFormat(text, u"Gain: %+d dB; PAD: %s", {Arg(gain_->value), Arg(OnOffText(pad_->value))});
    return text;
}

// ---- SetChannelAudioOutputMap

CCmdSetChannelAudioOutputMap::CCmdSetChannelAudioOutputMap() {
    // Form 0 names a plain output, form 1 an output within a "madi" port and form 2 one within a
    // "madicat" port. The index into forms_ follows the order of the AddForm calls, which Chosen
    // relies on when it indexes by GetForm.
    for (int form = 0; form < 3; ++form) {
        CArgForm& f = AddForm();
        Args& a = forms_[form];
        a.device = f.Add<CArgTypeDevice>();
        if (form == 1) a.part = f.Add<CArgTypePortMADIShort>();
        if (form == 2) a.part = f.Add<CArgTypePortMADICATShort>();
        a.output = f.Add<CArgTypeOutput>();
        a.sourceDevice = f.Add<CArgTypeDevice>();
        a.sourceInput = f.Add<CArgTypeInput>();
    }
}

const CCmdSetChannelAudioOutputMap::Args& CCmdSetChannelAudioOutputMap::Chosen() const {
    // A form number of 3 or more falls back to form 0, which keeps the index inside the array.
    return GetForm() < 3 ? forms_[GetForm()] : forms_[0];
}

bool CCmdSetChannelAudioOutputMap::Execute(const ScriptContext& context) {
    const Args& a = Chosen();
    CSiltaDevice* device = FindUsableDevice(context, a.device->value);
    if (device == nullptr) return false;
    // Any form other than 1 and 2 means plain, the same fallback as in Chosen, so the channel
    // space fits the arguments read.
    const ChannelSpace space = GetForm() == 1   ? ChannelSpace::kMadiStream
                               : GetForm() == 2 ? ChannelSpace::kMadiCatGroup
                                                : ChannelSpace::kPlain;
    // Form 0 has no part argument, so 0 is passed in its place; "madi2" in form 1 gives part 1.
    const uint8_t part = a.part != nullptr ? a.part->value : uint8_t{0};
    const int c = LookupChannel(context, *device, space, part, a.output->value, false);
    if (c < 0) return true;
    if (!IsChangeAllowed(context, *device, a.device->value, ChannelRight::kMatrix)) return true;
    // The source input shrinks from 32 to 16 bits here. The value of "in0", all 32 bits set,
    // becomes 65535 and so still has all its bits set.
    device->SetSource(c, CSiltaChannelSource{a.sourceDevice->value, static_cast<uint16_t>(a.sourceInput->value)});
    if (context.sessionOnline) device->SetFlags(c, kSourceChangeMark);
    return true;
}

void CCmdSetChannelAudioOutputMap::SetPatch(uint8_t device, uint32_t output, uint8_t sourceDevice,
                                            uint32_t sourceInput) {
    Args& a = forms_[0];
    a.device->StoreValue(device);
    a.output->StoreValue(output);
    a.sourceDevice->StoreValue(sourceDevice);
    a.sourceInput->StoreValue(sourceInput);
    SelectForm(0);
}

void CCmdSetChannelAudioOutputMap::WriteScript(std::u16string& out, const CSiltaNetwork* network) const {
    // The MADI forms are only ever written by hand: the statement they came from.
    if (GetForm() != 0 && GetForm() != kNoForm) return CCmd::WriteScript(out, network);
    const Args& a = forms_[0];
    AppendFormat(out, u"   SetChannelAudioOutputMap(ID %u, Out %u, ID %u, In %u);\r\n",
                 {Arg(unsigned(a.device->value) + 1), Arg(uint64_t{a.output->value} + 1),
                  Arg(unsigned(a.sourceDevice->value) + 1), Arg(uint64_t{a.sourceInput->value} + 1)});
}

std::u16string CCmdSetChannelAudioOutputMap::GetTitle() const { return u"Set channel audio output map"; }

std::u16string CCmdSetChannelAudioOutputMap::GetDeviceText(const CSiltaNetwork* network) const {
    return DeviceDescription(Chosen().device->value, network);
}

std::u16string CCmdSetChannelAudioOutputMap::GetChannelText(const CSiltaNetwork* network) const {
    const Args& a = Chosen();
    std::u16string text;
    AppendFormat(text, u"Output %u", {Arg(uint64_t{a.output->value} + 1)});
    if (const CSiltaDevice* device = FindDevice(network, a.device->value)) {
        const int c = LookupChannel(*device, ChannelSpace::kPlain, 0, a.output->value, false);
        const std::u16string name = c >= 0 ? device->GetName(c) : std::u16string();
        if (!name.empty()) text += u" - " + name;
    }
    return text;
}

std::u16string CCmdSetChannelAudioOutputMap::GetValueText(const CSiltaNetwork* network) const {
    const Args& a = Chosen();
    const unsigned sourceId = unsigned(a.sourceDevice->value) + 1;
    const uint64_t input = uint64_t{a.sourceInput->value} + 1;
    std::u16string text;
    const CSiltaDevice* source = FindDevice(network, a.sourceDevice->value);
    // With source slot 1 and input value 4, an unknown source gives "Patch: ID 2, Input 5". A
    // known one gives "Patch: ID 2 - device name - type, Input 5 - channel name", where an empty
    // name is left out together with its dash.
    if (source == nullptr) {
        AppendFormat(text, u"Patch: ID %u, Input %u", {Arg(sourceId), Arg(input)});
        return text;
    }
    AppendFormat(text, u"Patch: ID %u", {Arg(sourceId)});
    if (!source->GetDeviceName().empty()) text += u" - " + source->GetDeviceName();
    text += u" - ";
    text += GetDeviceTypeName(source->typeCode);
    AppendFormat(text, u", Input %u", {Arg(input)});
    const int c = LookupChannel(*source, ChannelSpace::kPlain, 0, a.sourceInput->value, true);
    const std::u16string name = c >= 0 ? source->GetName(c) : std::u16string();
    if (!name.empty()) text += u" - " + name;
    return text;
}

// ---- SetChannelName

CCmdSetChannelName::CCmdSetChannelName() {
    for (int form = 0; form < 3; ++form) {
        CArgForm& f = AddForm();
        Args& a = forms_[form];
        a.device = f.Add<CArgTypeDevice>();
        if (form == 1) a.part = f.Add<CArgTypePortMADIShort>();
        if (form == 2) a.part = f.Add<CArgTypePortMADICATShort>();
        a.channel = f.Add<CArgTypeDeviceChannel>();
        a.name = f.Add<CArgTypeString>();
    }
}

bool CCmdSetChannelName::Execute(const ScriptContext& context) {
    // One local index picks both the arguments and the channel space, so the two still agree when
    // the form number is out of range and form 0 is used.
    const uint32_t form = GetForm() < 3 ? GetForm() : 0;
    const Args& a = forms_[form];
    CSiltaDevice* device = FindUsableDevice(context, a.device->value);
    if (device == nullptr) return false;
    const ChannelSpace space = form == 1 ? ChannelSpace::kMadiStream
                               : form == 2 ? ChannelSpace::kMadiCatGroup
                                           : ChannelSpace::kPlain;
    const uint8_t part = a.part != nullptr ? a.part->value : uint8_t{0};
    const int c = LookupChannel(context, *device, space, part, a.channel->value, a.channel->input != 0);
    if (c >= 0) device->SetName(c, BoundedText(a.name->value));
    return true;
}

// ---- SetVideoChannelOutputMap

CCmdSetVideoChannelOutputMap::CCmdSetVideoChannelOutputMap() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    output_ = f.Add<CArgTypeChannel>();
    source_ = f.Add<CArgTypeChannel>();
}

bool CCmdSetVideoChannelOutputMap::Execute(const ScriptContext& context) {
    const uint8_t slot = device_->value;
    CSiltaDevice* device = FindUsableDevice(context, slot);
    if (device == nullptr) return false;
    if (!IsChangeAllowed(context, *device, slot, ChannelRight::kMatrix)) return true;
    CSiltaVideoChannelSet& video = device->Video();
    // "Disabled" (255) leaves the output unrouted: the video set's -1, not channel 255.
    const int32_t source = source_->value == kDisabledVideoSource ? -1 : int32_t{source_->value};
    (void)video.SetSource(output_->value, source);
    // The results of SetSource and SetFlags do not affect the return value, so true does not tell
    // whether the output was changed.
    if (context.sessionOnline) (void)video.SetFlags(output_->value, kVideoFlagSource);
    return true;
}

void CCmdSetVideoChannelOutputMap::SetVideoPatch(uint8_t device, uint8_t output, int32_t source) {
    device_->StoreValue(device);
    output_->StoreValue(output);
    // The cast turns -1 into 255, the Disabled value that Execute maps back to -1. Just the low
    // byte survives, so the source has to lie between -1 and 254 to keep its meaning; 256 would
    // become 0.
    source_->StoreValue(static_cast<uint8_t>(source));
    SelectForm(0);
}

void CCmdSetVideoChannelOutputMap::WriteScript(std::u16string& out, const CSiltaNetwork*) const {
    // Without this branch a disabled source would be written as Channel 256, since 1 is added to
    // the stored 255 as to any channel number.
    if (source_->value == kDisabledVideoSource) {
        AppendFormat(out, u"   SetVideoChannelOutputMap(ID %u, Channel %u, Disabled);\r\n",
                     {Arg(unsigned(device_->value) + 1), Arg(unsigned(output_->value) + 1)});
        return;
    }
    AppendFormat(out, u"   SetVideoChannelOutputMap(ID %u, Channel %u, Channel %u);\r\n",
                 {Arg(unsigned(device_->value) + 1), Arg(unsigned(output_->value) + 1),
                  Arg(unsigned(source_->value) + 1)});
}

std::u16string CCmdSetVideoChannelOutputMap::GetTitle() const { return u"Set video channel output map"; }

std::u16string CCmdSetVideoChannelOutputMap::GetDeviceText(const CSiltaNetwork* network) const {
    return DeviceDescription(device_->value, network);
}

std::u16string CCmdSetVideoChannelOutputMap::GetChannelText(const CSiltaNetwork* network) const {
    std::u16string text;
    AppendFormat(text, u"Video channel %u", {Arg(unsigned(output_->value) + 1)});
    if (const CSiltaDevice* device = FindDevice(network, device_->value)) {
        const std::u16string name = device->Video().GetName(output_->value);
        if (!name.empty()) text += u" - " + name;
    }
    return text;
}

std::u16string CCmdSetVideoChannelOutputMap::GetValueText(const CSiltaNetwork* network) const {
    std::u16string text;
    AppendFormat(text, u"Patch: Video input %u", {Arg(unsigned(source_->value) + 1)});
    if (const CSiltaDevice* device = FindDevice(network, device_->value)) {
        const CSiltaVideoChannelSet& video = device->Video();
        // The source is an input of the same device as the output, unlike in the audio map, so its
        // name is sought there. FindInput turns the source number into the index that GetName
        // takes.
        const std::u16string name = video.GetName(video.FindInput(source_->value));
        if (!name.empty()) text += u" - " + name;
    }
    return text;
}

}  // namespace silta
