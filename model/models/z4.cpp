#include "model/models/z4.h"

#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {

CSiltaDeviceZ4::CSiltaDeviceZ4(DeviceTypeCode type, CSiltaModuleCode boxCode)
    : CSiltaDeviceRouted(type), boxCode_(boxCode) {
    valid = port_.Allocate(kChannels) ? 1 : 0;
    port_.SetOwner(this);
    port_.SetChannelOffset(0);
    port_.AttachModuleCode(&boxCode_);
    port_.ApplyModuleCode();
}

CSiltaDeviceZ4::~CSiltaDeviceZ4() = default;

int CSiltaDeviceZ4::GetPortCount() const { return 2; }

// A box whose records could not be made shows no channels rather than 16 empty ones.
uint32_t CSiltaDeviceZ4::GetChannelCount(int) const { return valid ? kChannels : 0; }
// The dirty word too: the session writer finds a whole-device write only through it.
uint32_t CSiltaDeviceZ4::GetAllFlags() const { return port_.GetAllFlags() | dirtyWord; }
uint32_t CSiltaDeviceZ4::GetInputCount(int) const { return port_.GetInputCount(kAllChannelsKind); }
uint32_t CSiltaDeviceZ4::GetOutputCount(int) const { return port_.GetOutputCount(kAllChannelsKind); }
int CSiltaDeviceZ4::InputToChannel(int n) const { return port_.InputToChannel(n); }
int CSiltaDeviceZ4::OutputToChannel(int n) const { return port_.OutputToChannel(n); }
bool CSiltaDeviceZ4::IsInput(int ch) const { return port_.IsInput(ch); }
int CSiltaDeviceZ4::GetIndexInGroup(int ch) const { return port_.GetIndexInGroup(ch); }
int CSiltaDeviceZ4::GetConnectorKind(int ch) const { return port_.GetConnectorKind(ch); }

// The partner flags are the port's too: a short state update must not undo, through the
// dual-mic partner, a PAD or phantom change the client has not sent yet.
CSiltaChannelRoute CSiltaDeviceZ4::Route(int ch) const {
    if (ch < 0 || ch >= int(GetChannelCount(kAllChannelsKind))) return {};
    return {&port_, ch, true, true};
}

void CSiltaDeviceZ4::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    const std::u16string_view idName = GetDeviceIdName(id);
    if (IsCardSatelliteType(typeCode)) {
        AppendFormat(out, u"\r\n   SetDeviceParent(%s, %s);", {Arg(idName), Arg(GetDeviceIdName(parentId))});
    }
    AppendFormat(out, u"\r\n   SetDeviceClockSource(%s, %s);", {Arg(idName), Arg(GetVideoSyncSourceName(clockSource))});
    // The slots the box reports, not its own card's code.
    const int slots = GetPortSlotCount(typeCode);
    for (int n = 1; n <= slots && n <= kModuleCount; ++n) AppendDevicePortLine(out, id, unsigned(n), modules[size_t(n - 1)]);
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

}  // namespace silta
