/*
 * Applies the script statements that set up one device: its name, card, clock, network, ports,
 * streams and video. Each Execute takes the slot from the first argument, has FindUsableDevice
 * turn it into a device, and returns false with nothing changed when there is none. The remaining
 * values are then written into the device's fields or passed to its setters, with no rights test
 * on the way. Where a statement may be shorter, the constructor lists the accepted counts and
 * Execute asks GetTokenCount, which includes the device argument, what the line really gave.
 */
#include "script/commands/device_setup_commands.h"

#include "model/device/device.h"
#include "model/traits/video_sync_offset.h"
#include "script/commands/command_support.h"

namespace silta {

namespace {

// These two script versions decide what the first flag of SetDeviceEthernet means. They are
// compared for equality and not as a range.
constexpr uint32_t kVersion110 = 101000;
constexpr uint32_t kVersion111 = 101001;

}  // namespace

// ---- SetDeviceName

CCmdSetDeviceName::CCmdSetDeviceName() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    name_ = f.Add<CArgTypeString>();
}

bool CCmdSetDeviceName::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    // The length limit keeps a name from a script short enough to be sent and written back later.
    device->SetName(BoundedText(name_->value));
    return true;
}

// ---- SetDeviceCard

CCmdSetDeviceCard::CCmdSetDeviceCard() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    card_ = f.Add<CArgTypeCard>();
    number_ = f.Add<CArgTypeByte>();
}

bool CCmdSetDeviceCard::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    device->SetConsoleCard(CSiltaConsoleCard{card_->value, number_->value});
    return true;
}

// ---- SetDeviceClock

CCmdSetDeviceClock::CCmdSetDeviceClock() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    frequency_ = f.Add<CArgTypeFrequency>();
    source_ = f.Add<CArgTypeWordClock>();
    termination_ = f.Add<CArgTypeBool>();
    // The device is counted too: 2 is a line with a frequency only, 3 adds the source, and the
    // full form of 4 adds the termination.
    f.AcceptCounts({2, 3});
    ResetTokenCount();
}

bool CCmdSetDeviceClock::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    device->globalSetup.system.sampleRate = frequency_->value;
    // An argument the line lacks leaves its field as it was, so a two-argument line changes the
    // sample rate and keeps both source and termination.
    if (GetTokenCount() >= 3) device->clockSource = source_->value;
    if (GetTokenCount() >= 4) device->termination = termination_->value;
    return true;
}

// ---- SetDeviceClockOutput

CCmdSetDeviceClockOutput::CCmdSetDeviceClockOutput() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    kind_ = f.Add<CArgTypeClockOutput>();
    phase_ = f.Add<CArgTypePhaseShift>();
}

bool CCmdSetDeviceClockOutput::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    // Passed below as both units of the conversion, so the phase stays in the unit the script
    // gave, which is stored with it.
    const auto unit = static_cast<uint8_t>(phase_->unit);
    CSiltaClockOutputSetup& out = device->clockOutput;
    // Kind, phase and unit belong together: the phase is reduced for this kind and counted in this
    // unit, so changing one of them alone would alter what the phase means.
    out.kind = kind_->value;
    // Reduced to less than one frame's worth of the unit for the output's standard.
    out.phase = ConvertVideoSyncOffset(kind_->value, phase_->amount, unit, unit);
    out.unit = phase_->unit;
    return true;
}

// ---- SetDeviceEthernet

CCmdSetDeviceEthernet::CCmdSetDeviceEthernet() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    first_ = f.Add<CArgTypeBool>();
    second_ = f.Add<CArgTypeBool>();
    f.AcceptCounts({2});
    ResetTokenCount();
}

bool CCmdSetDeviceEthernet::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    // The same position means different fields in the two versions. In the older one the first
    // flag is systemEthernet and an optional second flag is ethernet; in the newer one the first
    // flag is ethernet and a second is not read. Under any other version the line succeeds and
    // changes nothing.
    if (context.scriptVersion == kVersion110) {
        device->globalSetup.system.systemEthernet = first_->value;
        if (GetTokenCount() >= 3) device->ethernet = second_->value;
    } else if (context.scriptVersion == kVersion111) {
        device->ethernet = first_->value;
    }
    return true;
}

// ---- SetDeviceSRC

CCmdSetDeviceSRC::CCmdSetDeviceSRC() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    // The order of registration fixes the meaning: flag i of the line ends up as bit i of the
    // mask.
    for (auto& port : ports_) port = f.Add<CArgTypeBool>();
}

bool CCmdSetDeviceSRC::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    uint8_t mask = device->srcMask;
    for (int i = 0; i < 8; ++i) {
        const auto bit = static_cast<uint8_t>(1u << i);
        // Each pass sets or clears one bit, so after eight passes nothing of the old mask is left.
        // With only the first and third flags on, the result is 0x05 whatever the mask was before.
        // The casts are there because the bit operations work in int.
        mask = ports_[i]->value != 0 ? uint8_t(mask | bit) : uint8_t(mask & ~bit);
    }
    device->srcMask = mask;
    return true;
}

// ---- SetDeviceIDExtension

CCmdSetDeviceIDExtension::CCmdSetDeviceIDExtension() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    masterPriority_ = f.Add<CArgTypeBool>();
    // Registered without keeping the pointer: a line with this third argument still parses, but
    // its value reaches nothing.
    f.Add<CArgTypeBool>();  // read by old scripts, no longer used
    f.AcceptCounts({2});
    ResetTokenCount();
}

bool CCmdSetDeviceIDExtension::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    device->masterPriority = masterPriority_->value;
    return true;
}

// ---- SetDevicePort

CCmdSetDevicePort::CCmdSetDevicePort() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    port_ = f.Add<CArgTypePort>();
    kind_ = f.Add<CArgTypePortDevice>();
    layout_ = f.Add<CArgTypePortIO>();
    f.AcceptCounts({3});
    ResetTokenCount();
}

bool CCmdSetDevicePort::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    // Only the settable card ports exist in the record; a model never sees another.
    if (port_->value >= CSiltaLocalSettings::kSettablePorts) return false;
    // A three-argument line has no layout, and 2 is used. The old layout is not kept as other
    // optional values are, because the module code is set as a whole.
    const uint8_t layout = GetTokenCount() >= 4 ? layout_->value : uint8_t{2};
    device->SetPortModule(port_->value, CSiltaModuleCode{kind_->value, layout});
    return true;
}

// ---- SetDeviceVideo

CCmdSetDeviceVideo::CCmdSetDeviceVideo() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    videoA_ = f.Add<CArgTypeChannel>();
    videoB_ = f.Add<CArgTypeChannel>();
    f.AcceptCounts({2});
    ResetTokenCount();
}

bool CCmdSetDeviceVideo::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    device->videoA = videoA_->value;
    // A line with one channel sets videoA and leaves videoB as it was.
    if (GetTokenCount() >= 3) device->videoB = videoB_->value;
    return true;
}

// ---- SetDevicePortMADI

CCmdSetDevicePortMADI::CCmdSetDevicePortMADI() {
    // The order of the AddForm calls gives the form numbers: madi_ is form 0 and madiCat_ is form
    // 1. Execute relies on this to pick the arguments and the stream table, so the two blocks must
    // not change places.
    CArgForm& f0 = AddForm();
    madi_.device = f0.Add<CArgTypeDevice>();
    madi_.stream = f0.Add<CArgTypePortMADI>();
    madi_.standard = f0.Add<CArgTypePortMADIStandard>();
    madi_.channels = f0.Add<CArgTypeByte>();
    CArgForm& f1 = AddForm();
    madiCat_.device = f1.Add<CArgTypeDevice>();
    madiCat_.stream = f1.Add<CArgTypePortMADICAT>();
    madiCat_.standard = f1.Add<CArgTypePortMADIStandard>();
    madiCat_.channels = f1.Add<CArgTypeByte>();
}

bool CCmdSetDevicePortMADI::Execute(const ScriptContext& context) {
    // Choose the form before reading anything, even the device: each form has its own argument
    // objects, and only those of the matched form hold this line's values.
    const bool cat = GetForm() == 1;
    const Args& a = cat ? madiCat_ : madi_;
    CSiltaDevice* device = FindUsableDevice(context, a.device->value);
    if (device == nullptr) return false;
    // The stream tables have 16 entries; a model never sees another index.
    if (a.stream->value >= CSiltaStreamTable::kEntryCount) return false;
    const CSiltaStreamEntry entry{a.standard->value, a.channels->value};
    // The entry has the same shape for both forms, but it goes into one of two separate tables.
    if (cat) device->SetMadiCatStream(a.stream->value, entry);
    else device->SetMadiStream(a.stream->value, entry);
    return true;
}

// ---- SetDeviceRS485Input / SetDeviceRS422Input

CCmdSetDeviceRS485Input::CCmdSetDeviceRS485Input() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    range_ = f.Add<CArgTypeInputRange>();
}

bool CCmdSetDeviceRS485Input::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    // The record takes the range as a single byte, hence the cast.
    device->rs485.input = static_cast<uint8_t>(range_->value);
    return true;
}

// ---- SetDeviceParent

CCmdSetDeviceParent::CCmdSetDeviceParent() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    parent_ = f.Add<CArgTypeDevice>();
}

bool CCmdSetDeviceParent::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    // The parent is stored as a number and not looked up, so this line may run before the parent
    // device is in the network.
    device->parentId = parent_->value;
    return true;
}

// ---- SetDeviceClockSource

CCmdSetDeviceClockSource::CCmdSetDeviceClockSource() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    source_ = f.Add<CArgTypeWordClock>();
    masterPriority_ = f.Add<CArgTypeBool>();
    termination_ = f.Add<CArgTypeBool>();
    f.AcceptCounts({2, 3});
    ResetTokenCount();
}

bool CCmdSetDeviceClockSource::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    device->clockSource = source_->value;
    // The third argument is the master priority here but the clock source in SetDeviceClock, so
    // the count tests of the two commands are not interchangeable. A missing argument again leaves
    // its field alone.
    if (GetTokenCount() >= 3) device->masterPriority = masterPriority_->value;
    if (GetTokenCount() >= 4) device->termination = termination_->value;
    return true;
}

// ---- SetDeviceEthernetIP

CCmdSetDeviceEthernetIP::CCmdSetDeviceEthernetIP() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    mode_ = f.Add<CArgTypeEthernetControlMode>();
    // Address and mask share a type, so only their order tells them apart.
    address_ = f.Add<CArgTypeIP>();
    mask_ = f.Add<CArgTypeIP>();
    mac_ = f.Add<CArgTypeMAC>();
}

bool CCmdSetDeviceEthernetIP::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    // A reference, so the assignments below change the device itself and not a copy.
    CSiltaEthernetSetup& e = device->ethernetSetup;
    e.address = address_->address;
    e.mask = mask_->address;
    e.mac = mac_->address;
    e.mode = mode_->value;
    return true;
}

// ---- SetVideoChannelName

CCmdSetVideoChannelName::CCmdSetVideoChannelName() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    channel_ = f.Add<CArgTypeChannel>();
    name_ = f.Add<CArgTypeString>();
}

bool CCmdSetVideoChannelName::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    (void)device->Video().SetName(channel_->value, BoundedText(name_->value));
    // The result of SetName is dropped on purpose of the cast above, so the command reports
    // success whatever channel the line names.
    return true;
}

}  // namespace silta
