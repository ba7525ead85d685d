/*
 * Builds a satellite with one set of 8 channels whose direction and connector depend on the type
 * code. The constructor fixes the direction, while connector queries read the stored type code at
 * each call. The script order is common lines, parent, clock source, two card ports, channels.
 */
#include "model/models/q2r.h"

#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"

namespace silta {

CSiltaDeviceQ2R::CSiltaDeviceQ2R(DeviceTypeCode type) : CSiltaDeviceChannelSet(type) {
    if (!ChannelSet().Allocate(kChannels)) return;  // valid stays 0, no channels
    const bool outputs = type == 31;
    // Type 31 gives 0 inputs and 8 outputs; 29 and 30 give 8 and 0.
    ChannelSet().SetCounts(outputs ? 0 : kChannels, outputs ? kChannels : 0);
    valid = 1;
}

CSiltaDeviceQ2R::~CSiltaDeviceQ2R() = default;

int CSiltaDeviceQ2R::GetPortCount() const { return 2; }

int CSiltaDeviceQ2R::GetConnectorKind(int ch) const {
    // The constant range alone would let channel 0 through after a failed allocation, so the
    // record must exist too.
    if (ch < 0 || ch >= kChannels || !ChannelSet().Record(ch)) return neutral::kConnectorKind;
    switch (typeCode) {
    case 29: return 5;
    case 30: return 6;
    case 31: return 7;
    default: return neutral::kConnectorKind;
    }
}

void CSiltaDeviceQ2R::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    const std::u16string_view idName = GetDeviceIdName(id);
    AppendFormat(out, u"\r\n   SetDeviceParent(%s, %s);", {Arg(idName), Arg(GetDeviceIdName(parentId))});
    AppendFormat(out, u"\r\n   SetDeviceClockSource(%s, %s);", {Arg(idName), Arg(GetVideoSyncSourceName(clockSource))});
    AppendDevicePortLine(out, id, 1, modules[0]);
    AppendDevicePortLine(out, id, 2, modules[1]);
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

}  // namespace silta
