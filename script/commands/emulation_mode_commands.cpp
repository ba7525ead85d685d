/*
 * Applies the script commands that set a device's console emulation, and turns stored setups back
 * into commands for macros. A constructor declares the argument form, and the values stay in the
 * argument objects until Execute copies them to device->emulation. In the other direction
 * SetFromEmulationSetup and SetFromMapEntry fill the same objects from stored data, and
 * WriteScript and the text getters print them. The token count, which includes the device
 * argument, tells both directions which optional arguments are present.
 */
#include "script/commands/emulation_mode_commands.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "model/device/device.h"
#include "model/text/script_format.h"
#include "model/traits/console_emulation.h"
#include "model/traits/enumeration_names.h"
#include "script/commands/command_support.h"

namespace silta {

namespace {

constexpr int8_t kMaxGainOffset = 15;
constexpr uint8_t kConsoleChannelGroups = 4;
constexpr uint8_t kOff = 255;
constexpr uint8_t kMaxBank = 7;
constexpr uint8_t kMaxRingId = 23;
constexpr uint8_t kBrandById = 1;  // the brand whose map rows are console IDs

// The group is zero-based and its text one-based, so 0 prints as "Channel 1". Every value above 3
// prints as "Off", though Execute stores only 255 of those.
std::u16string_view ConsoleChannelText(uint8_t group) {
    switch (group) {
    case 0: return u"Channel 1";
    case 1: return u"Channel 2";
    case 2: return u"Channel 3";
    case 3: return u"Channel 4";
    default: return u"Off";
    }
}

// Positive offsets carry an explicit sign: 3 gives "+3" and -3 gives "-3". Zero takes the plain
// format, since %+d would print "+0".
std::u16string GainOffsetText(int8_t offset) {
    std::u16string text;
    AppendFormat(text, offset == 0 ? u"%d" : u"%+d", {Arg(offset)});
    return text;
}

}  // namespace

// ---- SetDeviceEmulationMode

CCmdSetDeviceEmulationMode::CCmdSetDeviceEmulationMode() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    brand_ = f.Add<CArgTypeEmulationMode>();
    channelGroup_ = f.Add<CArgTypeChannel>();
    connection_ = f.Add<CArgTypeEmulationModeConnection>();
    gainOffset_ = f.Add<CArgTypeChar>();
    managePhantom_ = f.Add<CArgTypeBool>();
    managePad_ = f.Add<CArgTypeBool>();
    // Counts of 5 and 6 are accepted besides the full 7, which makes the two manage flags optional
    // from the end.
    f.AcceptCounts({5, 6});
    ResetTokenCount();
}

bool CCmdSetDeviceEmulationMode::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    CSiltaEmulationModeSetup& e = device->emulation;
    // Whether a connection is allowed depends on the brand, so the two are checked and stored as a
    // pair. A pair that is not allowed leaves both stored fields alone, and the remaining fields
    // are still applied.
    const uint8_t index = GetConnectionIndex(brand_->value, connection_->value);
    if (index != kConnectionNotAllowed) {
        e.brand = brand_->value;
        e.connection = index;
    }
    // 0 to 3 and 255 (off) are stored; 4 to 254 keep the old group.
    const uint8_t group = channelGroup_->value;
    if (group < kConsoleChannelGroups || group == kOff) e.channelGroup = group;
    // Both ends of the range are included: 15 is stored, 16 keeps the old offset.
    const int8_t offset = gainOffset_->value;
    if (offset >= -kMaxGainOffset && offset <= kMaxGainOffset) e.gainOffset = offset;
    // The flags are arguments 6 and 7 counting the device. Without these checks a five-argument
    // line would overwrite stored flags that it never mentions.
    if (GetTokenCount() >= 6) e.managePhantom = managePhantom_->value;
    if (GetTokenCount() >= 7) e.managePad = managePad_->value;
    return true;
}

// Reverses the conversion done in Execute: the setup holds a connection index, the argument a
// connection kind, and the lookup back needs the device type. No line was parsed here, so form and
// count are set by hand; a count of 7 makes WriteScript print both flags.
void CCmdSetDeviceEmulationMode::SetFromEmulationSetup(uint8_t slot, DeviceTypeCode type,
                                                       const CSiltaEmulationModeSetup& setup) {
    device_->StoreValue(slot);
    brand_->StoreValue(setup.brand);
    channelGroup_->StoreValue(setup.channelGroup);
    connection_->StoreValue(GetConnectionKind(setup.connection, type));
    gainOffset_->StoreValue(setup.gainOffset);
    managePhantom_->StoreValue(setup.managePhantom);
    managePad_->StoreValue(setup.managePad);
    SelectForm(0);
    SetTokenCount(7);
}

std::u16string CCmdSetDeviceEmulationMode::ConnectionText(const CSiltaNetwork*) const {
    return std::u16string(GetConsoleConnectionName(GetConnectionIndex(brand_->value, connection_->value)));
}

void CCmdSetDeviceEmulationMode::WriteScript(std::u16string& out, const CSiltaNetwork* network) const {
    // The args vector holds views, not strings, so these two texts need named locals that outlive
    // the loop below.
    const std::u16string gain = GainOffsetText(gainOffset_->value);
    const std::u16string connection = ConnectionText(network);
    const std::vector<std::u16string_view> args = {
        GetDeviceIdName(device_->value), GetConsoleBrandName(brand_->value), ConsoleChannelText(channelGroup_->value),
        connection, gain, YesNoText(managePhantom_->value), YesNoText(managePad_->value),
    };
    // Clamps the count to 5 through 7: the loop stays inside args, and the five required arguments
    // are written even if the token count is lower.
    const size_t count = std::min<size_t>(std::max<uint32_t>(GetTokenCount(), 5), args.size());
    out += u"   SetDeviceEmulationMode(";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) out += u", ";
        out += args[i];
    }
    out += u");\r\n";
}

std::u16string CCmdSetDeviceEmulationMode::GetTitle() const { return u"Set device emulation mode"; }

std::u16string CCmdSetDeviceEmulationMode::GetDeviceText(const CSiltaNetwork* network) const {
    return DeviceDescription(device_->value, network);
}

// The setup belongs to the device as a whole, so there is no channel to name.
std::u16string CCmdSetDeviceEmulationMode::GetChannelText(const CSiltaNetwork*) const { return {}; }

std::u16string CCmdSetDeviceEmulationMode::GetValueText(const CSiltaNetwork* network) const {
    std::u16string text;
    // Unlike WriteScript, this lists both manage flags whatever the token count is.
    AppendFormat(text,
                 u"Mode: %s; Connection: %s; Channel: %s; Gain offset: %s; Manage phantom: %s; Manage pad: %s",
                 {Arg(GetConsoleBrandName(brand_->value)), Arg(ConnectionText(network)),
                  Arg(ConsoleChannelText(channelGroup_->value)), Arg(GainOffsetText(gainOffset_->value)),
                  Arg(YesNoText(managePhantom_->value)), Arg(YesNoText(managePad_->value))});
    return text;
}

// ---- SetDeviceEmulationModeMap

CCmdSetDeviceEmulationModeMap::CCmdSetDeviceEmulationModeMap() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    row_ = f.Add<CArgTypeChannelGroup>();
    id_ = f.Add<CArgTypeDevice>();
    bank_ = f.Add<CArgTypeBank>();
    f.AcceptCounts({3});
    ResetTokenCount();
}

// Only a missing device makes this fail. A row, ID or bank out of range leaves the map as it was
// and still returns true.
bool CCmdSetDeviceEmulationModeMap::Execute(const ScriptContext& context) {
    CSiltaDevice* device = FindUsableDevice(context, device_->value);
    if (device == nullptr) return false;
    const uint8_t row = row_->value;
    if (row >= CSiltaEmulationModeSetup::kMapEntryCount) return true;
    CSiltaEmulationMapEntry& entry = device->emulation.map[row];
    // Three arguments clear the row whatever the ID argument holds; 255 in the device field marks
    // a row without an ID.
    if (GetTokenCount() < 4) {
        entry = CSiltaEmulationMapEntry{255, 0};
        return true;
    }
    const uint8_t id = id_->value;
    // Banks are 0 to 7 here, IDs 0 to 23 or 255. ID 5 with bank 2 stores {5, 2}; ID 24 changes
    // nothing.
    if (bank_->value > kMaxBank || (id > kMaxRingId && id != 255)) return true;
    entry = CSiltaEmulationMapEntry{id, bank_->value};
    return true;
}

void CCmdSetDeviceEmulationModeMap::SetFromMapEntry(uint8_t slot, uint8_t row, const CSiltaEmulationMapEntry& entry) {
    device_->StoreValue(slot);
    row_->StoreValue(row);
    id_->StoreValue(entry.device);
    SelectForm(0);
    // A row without an ID becomes the three-argument form, which Execute turns back into {255, 0}.
    if (entry.device == 255) {
        SetTokenCount(3);
    } else {
        bank_->StoreValue(entry.bank);
        SetTokenCount(4);
    }
}

// Reads the brand the device has at the time of the call, so the same command can print another
// word once the brand changes.
std::u16string_view CCmdSetDeviceEmulationModeMap::RowWord(const CSiltaNetwork* network) const {
    const CSiltaDevice* device = FindDevice(network, device_->value);
    return device != nullptr && device->emulation.brand == kBrandById ? u"ID" : u"Channel group";
}

void CCmdSetDeviceEmulationModeMap::WriteScript(std::u16string& out, const CSiltaNetwork* network) const {
    // Row and bank are stored zero-based and printed one-based: row 0 with bank 2 comes out as row
    // 1 and "Bank 3".
    AppendFormat(out, u"   SetDeviceEmulationModeMap(%s, %s %u, ",
                 {Arg(GetDeviceIdName(device_->value)), Arg(RowWord(network)), Arg(unsigned(row_->value) + 1)});
    if (GetTokenCount() < 4) {
        out += u"Disabled);\r\n";
        return;
    }
    AppendFormat(out, u"%s, Bank %u);\r\n", {Arg(GetDeviceIdName(id_->value)), Arg(unsigned(bank_->value) + 1)});
}

std::u16string CCmdSetDeviceEmulationModeMap::GetTitle() const { return u"Set device emulation mode map"; }

std::u16string CCmdSetDeviceEmulationModeMap::GetDeviceText(const CSiltaNetwork* network) const {
    return DeviceDescription(device_->value, network);
}

std::u16string CCmdSetDeviceEmulationModeMap::GetChannelText(const CSiltaNetwork* network) const {
    std::u16string text;
    AppendFormat(text, u"%s %u", {Arg(RowWord(network)), Arg(unsigned(row_->value) + 1)});
    return text;
}

std::u16string CCmdSetDeviceEmulationModeMap::GetValueText(const CSiltaNetwork*) const {
    if (GetTokenCount() < 4) return u"Disabled";
    std::u16string text;
    AppendFormat(text, u"Siltavox: %s, Bank: %u", {Arg(GetDeviceIdName(id_->value)), Arg(unsigned(bank_->value) + 1)});
    return text;
}

// ---- The per-maker map commands

CCmdMakerEmulationModeMap::CCmdMakerEmulationModeMap(bool firstIsDevice) {
    // No argument pointers are kept because Execute reads none; the form exists so that lines with
    // two or three arguments are accepted.
    CArgForm& f = AddForm();
    if (firstIsDevice) f.Add<CArgTypeDevice>();
    else f.Add<CArgTypeChannelGroup>();
    f.Add<CArgTypeDevice>();
    f.Add<CArgTypeBank>();
    f.AcceptCounts({2});
    ResetTokenCount();
}

bool CCmdMakerEmulationModeMap::Execute(const ScriptContext&) { return true; }

}  // namespace silta
