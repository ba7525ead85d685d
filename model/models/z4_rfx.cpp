#include "model/models/z4_rfx.h"

#include "model/device/video_channel_set.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

constexpr uint8_t kAesCardKind = 3;  // "Z4R-16AES", which every AES model's port 0 accepts

}  // namespace

CSiltaDeviceZ4RFX::CSiltaDeviceZ4RFX(DeviceTypeCode type, CSiltaModuleCode code)
    : CSiltaDeviceFX(type), portZeroCode_(code) {
    CSiltaDeviceFX::SetPortModule(0, code);
}

CSiltaDeviceZ4RFX::~CSiltaDeviceZ4RFX() = default;

void CSiltaDeviceZ4RFX::SetPortModule(int i, CSiltaModuleCode code) {
    if (i < 0 || i >= GetPortCount()) return;
    if (i > 0) {
        CSiltaDeviceFX::SetPortModule(i, code);
        return;
    }
    if (HasAesCards(typeCode)) {
        const bool kindAccepted = code.kind == GetModuleKindOfType(typeCode) || code.kind == kAesCardKind;
        portZeroCode_ = {kindAccepted ? code.kind : portZeroCode_.kind, code.layout};
    }
    // Laid out again in every case, so entry 0 and port 0 agree with the kept code even
    // when the settings record was copied over before this call.
    CSiltaDeviceFX::SetPortModule(0, portZeroCode_);
}

void CSiltaDeviceZ4RFX::WriteCardPortLines(std::u16string& out, int first) const {
    const int ports = GetPortCount();
    for (int i = first; i < ports && i < kModuleCount; ++i) AppendDevicePortLine(out, id, unsigned(i) + 1, modules[size_t(i)]);
}

void CSiltaDeviceZ4RFX::WriteChannelLines(std::u16string& out) const {
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
    WriteVideoChannelsScript(out);
}

void CSiltaDeviceZ4RFX::WriteDeviceScript(std::u16string& out) const {
    CSiltaDeviceFX::WriteDeviceScript(out);
    // The model's own card is written only where the script may change it.
    WriteCardPortLines(out, HasAesCards(typeCode) ? 0 : 1);
    WriteChannelLines(out);
}

CSiltaDeviceZ4RFX_K88::CSiltaDeviceZ4RFX_K88()
    : CSiltaDeviceZ4RFX(kTypeCode, {CSiltaModuleCode::kNoCard, CSiltaModuleCode::kNoCard}) {
    constexpr uint8_t kVideoInput = 0;
    constexpr uint8_t kVideoOutput = 1;
    for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch)
        (void)Video().SetKind(ch, ch < kVideoInputs ? kVideoInput : kVideoOutput);
}

}  // namespace silta
