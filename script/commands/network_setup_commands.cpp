#include "script/commands/network_setup_commands.h"

#include "model/network/network.h"
#include "model/settings/system_setup.h"
#include "script/commands/command_support.h"

namespace silta {

namespace {

constexpr uint32_t kSetupVersion110 = 101000;
constexpr uint32_t kSetupVersion111 = 101001;

// Reads a decimal number as the C library's atoi does: leading white space, an
// optional sign, digits up to the first non-digit; 0 when there are none.
int ReadSetupDecimal(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) value = value * 10 + (s[i] - u'0');
    return negative ? -value : value;
}

}  // namespace

// ---- SetSystemSetup

CCmdSetSystemSetup::CCmdSetSystemSetup() {
    CArgForm& f = AddForm();
    fibreSpeed_ = f.Add<CArgTypeFibreSpeed>();
    frequency_ = f.Add<CArgTypeFrequency>();
    audioChannels_ = f.Add<CArgTypeByte>();
    systemEthernet_ = f.Add<CArgTypeBool>();
    consoleControl_ = f.Add<CArgTypeBool>();
}

bool CCmdSetSystemSetup::Execute(const ScriptContext& context) {
    if (context.network == nullptr) return false;
    CSiltaSystemSetup& s = context.network->globalSetup.system;
    s.fibreSpeed = fibreSpeed_->value;
    s.sampleRate = frequency_->value;
    s.audioChannels = audioChannels_->value;
    s.systemEthernet = systemEthernet_->value;
    s.digicoControl = consoleControl_->value;
    AllocateSystemSetupChannels(s);
    return true;
}

// ---- SetGain, SetPh

CCmdSetGain::CCmdSetGain() {
    CArgForm& f = AddForm();
    f.Add<CArgTypeDevice>();
    f.Add<CArgTypeDeviceChannel>();
    f.Add<CArgTypeGain>();
}

bool CCmdSetGain::Execute(const ScriptContext&) { return true; }

CCmdSetPh::CCmdSetPh() {
    CArgForm& f = AddForm();
    f.Add<CArgTypeDevice>();
    f.Add<CArgTypeInput>();
    f.Add<CArgTypeSwitch>();
}

bool CCmdSetPh::Execute(const ScriptContext&) { return true; }

// ---- SetAudioInputMap

CCmdSetAudioInputMap::CCmdSetAudioInputMap() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    second_ = f.Add<CArgTypeByte>();
    third_ = f.Add<CArgTypeByte>();
    f.AcceptCounts({2});
    ResetTokenCount();
}

bool CCmdSetAudioInputMap::Execute(const ScriptContext& context) {
    if (context.network == nullptr) return false;
    uint8_t value = 0;
    if (context.scriptVersion == kSetupVersion110) {
        if (GetTokenCount() < 3) return false;
        value = static_cast<uint8_t>(third_->value / 8);
    } else if (context.scriptVersion == kSetupVersion111) {
        value = second_->value;
    } else {
        return true;
    }
    if (device_->value >= CSiltaNetwork::kSlotCount) return false;
    context.network->globalSetup.inputMap.entries[device_->value] = value;
    context.network->ApplyAudioInputMap();
    return true;
}

// ---- SetConfigurationName

CCmdSetConfigurationName::CCmdSetConfigurationName() { name_ = AddForm().Add<CArgTypeString>(); }

bool CCmdSetConfigurationName::Execute(const ScriptContext& context) {
    if (context.network == nullptr) return false;
    context.network->name.assign(BoundedText(name_->value));
    return true;
}

// ---- SetConnectionPoint

CCmdSetConnectionPoint::CCmdSetConnectionPoint() { text_ = AddForm().Add<CArgTypeString>(); }

bool CCmdSetConnectionPoint::Execute(const ScriptContext& context) {
    if (context.network == nullptr) return false;
    std::u16string text(text_->value);
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    CSiltaConnectionPoint point;
    // "U07-1234": letter, two digits, a separator that is not looked at, four digits.
    if (text.size() == 8) {
        const std::u16string_view v(text);
        const int serial = ReadSetupDecimal(v.substr(4, 4));
        point.letter = static_cast<uint8_t>(text[0]);
        point.number = static_cast<uint8_t>(ReadSetupDecimal(v.substr(1, 2)));
        point.serialHigh = static_cast<uint8_t>(serial / 200);
        point.serialLow = static_cast<uint8_t>(serial % 200);
    }
    context.network->connectionPoint = point;
    context.network->connectionPointPresent = 1;
    return true;
}

// ---- SetDevice

CCmdSetDevice::CCmdSetDevice() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    type_ = f.Add<CArgTypeDeviceType>();
}

bool CCmdSetDevice::Execute(const ScriptContext& context) {
    if (context.network == nullptr) return false;
    return context.network->SetDevice(type_->value, device_->value);
}

}  // namespace silta
