/*
 * Routes a device's serial data channels by writing into its rs485 port records. The constructors
 * only describe the accepted argument lists; parsing fills the argument members and picks the
 * form, so Execute relies on it and reads the members of the chosen form. A device that cannot be
 * used ends the command with false before anything is written.
 */
#include "script/commands/serial_port_commands.h"

#include "model/device/device.h"
#include "model/traits/console_emulation.h"
#include "script/commands/command_support.h"

namespace silta {

namespace {

constexpr uint8_t kDataChannelCount = 32;
constexpr uint8_t kNoChannel = 255;

}  // namespace

// ---- SetDeviceRS485

CCmdSetDeviceRS485::CCmdSetDeviceRS485() {
    CArgForm& f0 = AddForm();
    device_ = f0.Add<CArgTypeDevice>();
    port_ = f0.Add<CArgTypePort>();
    channel_ = f0.Add<CArgTypeChannel>();
    mode_ = f0.Add<CArgTypePortRS>();
    // Three arguments fit form 0 without the mode. Four are also tried against form 0 first, and
    // reach form 1 only when form 0's checks refuse one of them.
    f0.AcceptCounts({3});
    CArgForm& f1 = AddForm();
    oldDevice_ = f1.Add<CArgTypeDevice>();
    oldPort_ = f1.Add<CArgTypePort>();
    groupDevice_ = f1.Add<CArgTypeDevice>();
    groupPort_ = f1.Add<CArgTypePort>();
    ResetTokenCount();
}

bool CCmdSetDeviceRS485::Execute(const ScriptContext& context) {
    const bool old = GetForm() == 1;
    CSiltaDevice* device = FindUsableDevice(context, old ? oldDevice_->value : device_->value);
    if (device == nullptr) return false;
    const uint8_t p = old ? oldPort_->value : port_->value;
    // Checked before p is used as an index; a refused port leaves the device unchanged.
    if (p >= CSiltaRs485Setup::kPortCount) return false;
    CSiltaRs485Port& pair = device->rs485.ports[p];
    if (old) {
        // The older form names the console channel group by a device and its port.
        device->rs485.input = ValidateChannelGroup(oldDevice_->value);
        pair.channel = ChannelGroupToChannel(groupDevice_->value, groupPort_->value);
    } else {
        pair.channel = channel_->value;
        // With three arguments mode_ was not parsed, so the pair keeps its present mode.
        if (GetTokenCount() >= 4) pair.mode = static_cast<uint8_t>(mode_->value);
    }
    return true;
}

// ---- SetDeviceSlot / SetDeviceRS422

CCmdSerialPortPair::CCmdSerialPortPair(int pair) : pair_(pair) {
    CArgForm& f0 = AddForm();
    device_ = f0.Add<CArgTypeDevice>();
    channel_ = f0.Add<CArgTypeChannel>();
    CArgForm& f1 = AddForm();
    oldDevice_ = f1.Add<CArgTypeDevice>();
    dataDevice_ = f1.Add<CArgTypeDevice>();
    mode_ = f1.Add<CArgTypePort>();
}

bool CCmdSerialPortPair::Execute(const ScriptContext& context) {
    const bool old = GetForm() == 1;
    CSiltaDevice* device = FindUsableDevice(context, old ? oldDevice_->value : device_->value);
    if (device == nullptr) return false;
    CSiltaRs485Port& pair = device->rs485.ports[static_cast<size_t>(pair_)];
    if (old) {
        pair.channel = dataDevice_->value;
        pair.mode = mode_->value;
    } else {
        // Channels 0 to 31 are stored as given: 31 stays 31, while 32 becomes 255.
        pair.channel = channel_->value < kDataChannelCount ? channel_->value : kNoChannel;
    }
    return true;
}

}  // namespace silta
