#include "server/devicelink/codecs/codec_ports.h"

namespace silta {
uint8_t DecodeModuleKind(uint8_t b) {
    if (b <= 13) return b;
    switch (b) {
        case 14: return 17;
        case 15: return 14;
        case 16: return 15;
        case 17: return 16;
        case 18: return 18;
        case 255: return CSiltaModuleCode::kNoCard;
        default: return 255;
    }
}

uint8_t EncodeModuleKind(const CSiltaModuleCode& code) {
    if (code.kind == CSiltaModuleCode::kNoCard || code.layout == CSiltaModuleCode::kNoCard) return 255;
    if (code.kind <= 13) return code.kind;
    switch (code.kind) {
        case 14: return 15;
        case 15: return 16;
        case 16: return 17;
        case 17: return 14;
        case 18: return 18;
        default: return 255;
    }
}

uint8_t EncodePortLayout(uint8_t layout) {
    static constexpr uint8_t kPatterns[] = {0x00, 0x55, 0x50, 0x05, 0xF0, 0x0F, 0x5F, 0xF5};
    return layout < sizeof kPatterns ? kPatterns[layout] : uint8_t(0xFF);
}

uint8_t DecodePortLayout(uint8_t b) {
    switch (b) {
        case 0x00: return 0;
        case 0x55: return 1;
        case 0x50: return 2;
        case 0x05: return 3;
        default: break;
    }
    if ((b & 0xAF) == 0xA0) return 4;
    if ((b & 0xFA) == 0x0A) return 5;
    if ((b & 0xFA) == 0x5A) return 6;
    if ((b & 0xAF) == 0xA5) return 7;
    if ((b & 0xAA) == 0xAA) return CSiltaModuleCode::kNoCard;
    return 255;
}

CSiltaConsoleCard DecodeCardCode(uint8_t kind, uint8_t second) {
    return {kind <= 4 ? kind : uint8_t(255), second};
}

uint8_t EncodeCardKind(uint8_t kind) {
    switch (kind) {
        case 1: case 2: case 3: return kind;
        case 4: return 5;
        default: return 0;
    }
}

}  // namespace silta
