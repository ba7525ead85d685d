#include "server/devicelink/codecs/codec_analog.h"

#include <algorithm>

namespace silta {
namespace {

bool HasGainStep(int32_t kind) { return kind == 1 || kind == 3; }
constexpr int32_t kPadKind = 5;

uint8_t ValueMask(int32_t kind) { return (HasGainStep(kind) || kind == kPadKind) ? 0x3F : 0x7F; }

}  // namespace

uint8_t EncodeAnalogSetting(const AnalogChannelSetting& item) {
    const int gain = item.gain;
    const int32_t kind = item.connectorKind;
    constexpr int kLowestGain = -7;  // inputs at or below it send value 0
    int value = 0;
    uint8_t flags = item.phantom ? kAnalogPhantomBit : 0;
    if (HasGainStep(kind)) {
        if (gain > 10) {
            value = gain - 5;
            flags |= kAnalogStepBit;
        } else if (gain > kLowestGain) {
            value = gain + 6;
        }
    } else if (kind == kPadKind) {
        if (gain > kLowestGain) value = item.pad ? gain + 6 : gain - 9;
        if (!item.pad) flags |= kAnalogStepBit;
    } else if (!item.input) {
        value = 6 - gain;
    } else if (gain > kLowestGain) {
        value = gain + 6;
    }
    // The value must stay inside its field: beyond it, it would set the step, PAD or
    // phantom bit.
    value = std::clamp<int>(value, 0, ValueMask(kind));
    // All bits set reads back as "no value" (gain -127, phantom off): the last value of
    // the field with phantom on goes one step back instead.
    if ((value | flags) == kAnalogNoValue) --value;
    return uint8_t(value | flags);
}

void DecodeAnalogSetting(uint8_t b, AnalogChannelSetting& item) {
    if (b == kAnalogNoValue) {
        item.gain = -127;
        item.phantom = 0;
        item.pad = 1;
        return;
    }
    const int32_t kind = item.connectorKind;
    const bool step = (b & kAnalogStepBit) != 0;
    item.phantom = (b & kAnalogPhantomBit) ? 1 : 0;
    item.pad = (kind == kPadKind) ? (step ? 0 : 1) : 1;
    const int v = b & ValueMask(kind);
    int gain = item.input ? (v != 0 ? v - 6 : -9) : 6 - v;
    if (kind == kPadKind && step) gain += 15;
    if (HasGainStep(kind) && step) gain += 11;
    item.gain = int8_t(gain);
}

}  // namespace silta
