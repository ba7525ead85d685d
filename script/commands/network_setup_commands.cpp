/*
 * Applies script commands to the network object itself. Each constructor declares the argument
 * form, and Execute copies the values into context.network, returning false when a command that
 * needs a network has none. The audio input map is the one command here whose meaning depends on
 * the script version.
 */
#include "script/commands/network_setup_commands.h"

#include "model/network/network.h"
#include "model/settings/connection_point.h"
#include "model/settings/system_setup.h"
#include "script/commands/command_support.h"

namespace silta {

namespace {

constexpr uint32_t kSetupVersion110 = 101000;
constexpr uint32_t kSetupVersion111 = 101001;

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
    // Comes last because it is handed the whole setup, which must already hold the five new
    // values.
    AllocateSystemSetupChannels(s);
    return true;
}

// ---- SetGain, SetPh

CCmdSetGain::CCmdSetGain() {
    CArgForm& f = AddForm();
    // The arguments are declared so that a line can be matched against them; no pointers are kept,
    // as Execute reads none.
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

// The version is matched exactly and picks the argument to use. Version 1.1.0 fails without a
// third argument; 56 there gives 56 / 8 = 7, and 60 gives 7 too, as the remainder is dropped. Any
// other version returns true before the slot is checked.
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
    // The slot indexes the entries directly, so the bound has to be checked before the write.
    if (device_->value >= CSiltaNetwork::kSlotCount) return false;
    context.network->globalSetup.inputMap.entries[device_->value] = value;
    // Takes no argument, so the new value reaches it only through the entry stored just before.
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
    context.network->connectionPoint = ParseConnectionPointText(text_->value);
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
    // The type goes first and the slot second, the reverse of the script's order. The network's
    // result becomes the command's result.
    return context.network->SetDevice(type_->value, device_->value);
}

}  // namespace silta
