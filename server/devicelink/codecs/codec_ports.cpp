/*
 * Translates card kinds: reading turns any above 4 into 255, writing sends 0 for those without a
 * code.
 */
#include "server/devicelink/codecs/codec_ports.h"

namespace silta {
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
