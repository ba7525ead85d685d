#pragma once
// The FX card-port models: an FX device whose first card port holds the model's own card
// (module code 0 of the settings). Ports 2-8 take any card; port 0 changes only on the
// models with AES cards, and then only its layout and, among the kinds, its own or
// "Z4R-16AES".
//
// Contents:
//   CSiltaDeviceZ4RFX                             the family
//   CSiltaDeviceZ4RFX_16MicIn ... Q2RFX_4Intercom Z4R-FX and Q2R-FX (32-45, 63, 64)
//   CSiltaDeviceWD61_8AE_FX ... WD9_INTERCOM_FX   WD61, WD3 and WD9 FX (73-88)
//   CSiltaDeviceZ4RFX_K88                         Canal44 (69): no card of its own,
//                                                 video channels 1-40 in, 41-80 out
// The ASRC/SRC models are in z4_rfx_aes_src.h, the Rax55 card models in rax55_card.h.

#include <cstdint>
#include <string>

#include "model/models/card_satellite.h"
#include "model/models/fx.h"

namespace silta {

class CSiltaDeviceZ4RFX : public CSiltaDeviceFX {
public:
    // Stores `code` as module code 0 and lays port 0 out again.
    CSiltaDeviceZ4RFX(DeviceTypeCode type, CSiltaModuleCode code);
    ~CSiltaDeviceZ4RFX() override;

    // Ports 1-7 as the FX does; port 0 as the family's rules say.
    void SetPortModule(int i, CSiltaModuleCode code) override;
    // The FX lines, the card ports (port 1 only for the AES models), the channel lines
    // and the video lines.
    void WriteDeviceScript(std::u16string& out) const override;

protected:
    // Card port lines for ports first to GetPortCount() - 1, numbered from first + 1.
    void WriteCardPortLines(std::u16string& out, int first) const;
    // Inputs, outputs and video channels (device table slots 5, 6 and 7).
    void WriteChannelLines(std::u16string& out) const;

private:
    // The code port 0 was last laid out from: what it keeps when a new code is refused,
    // even after the settings record was copied over wholesale.
    CSiltaModuleCode portZeroCode_;
};

template <DeviceTypeCode Type, uint8_t Kind, uint8_t Layout>
using CSiltaFxCardModel = CSiltaCardModel<CSiltaDeviceZ4RFX, Type, Kind, Layout>;

using CSiltaDeviceZ4RFX_16MicIn = CSiltaFxCardModel<32, 7, 0>;
using CSiltaDeviceZ4RFX_8DualMic = CSiltaFxCardModel<33, 8, 0>;
using CSiltaDeviceZ4RFX_8MicIn_8LineIn = CSiltaFxCardModel<34, 9, 0>;
using CSiltaDeviceZ4RFX_8MicIn_8LineOut = CSiltaFxCardModel<35, 10, 2>;
using CSiltaDeviceZ4RFX_16LineIn = CSiltaFxCardModel<36, 11, 0>;
using CSiltaDeviceZ4RFX_8LineIn_8LineOut = CSiltaFxCardModel<37, 12, 2>;
using CSiltaDeviceZ4RFX_16LineOut = CSiltaFxCardModel<38, 13, 1>;
using CSiltaDeviceZ4RFX_16AES = CSiltaFxCardModel<39, 3, 2>;
using CSiltaDeviceZ4RFX_8AES_8MicIn = CSiltaFxCardModel<40, 4, 0>;
using CSiltaDeviceZ4RFX_8AES_8LineIn = CSiltaFxCardModel<41, 5, 0>;
using CSiltaDeviceZ4RFX_8AES_8LineOut = CSiltaFxCardModel<42, 6, 1>;
using CSiltaDeviceQ2RFX_8MicIn = CSiltaFxCardModel<43, 14, 4>;
using CSiltaDeviceQ2RFX_8LineIn = CSiltaFxCardModel<44, 15, 4>;
using CSiltaDeviceQ2RFX_8LineOut = CSiltaFxCardModel<45, 16, 7>;
using CSiltaDeviceZ4RFX_8Intercom = CSiltaFxCardModel<63, 17, 2>;
using CSiltaDeviceQ2RFX_4Intercom = CSiltaFxCardModel<64, 18, 2>;
using CSiltaDeviceWD61_8AE_FX = CSiltaFxCardModel<73, 3, 2>;
using CSiltaDeviceWD61_4AE_8MI_FX = CSiltaFxCardModel<74, 4, 0>;
using CSiltaDeviceWD61_4AE_8LI_FX = CSiltaFxCardModel<75, 5, 0>;
using CSiltaDeviceWD61_4AE_8LO_FX = CSiltaFxCardModel<76, 6, 1>;
using CSiltaDeviceWD61_16MI_FX = CSiltaFxCardModel<77, 7, 0>;
using CSiltaDeviceWD61_8DMPRE_FX = CSiltaFxCardModel<78, 8, 0>;
using CSiltaDeviceWD61_8MI_8LI_FX = CSiltaFxCardModel<79, 9, 0>;
using CSiltaDeviceWD61_8MI_8LO_FX = CSiltaFxCardModel<80, 10, 2>;
using CSiltaDeviceWD61_16LI_FX = CSiltaFxCardModel<81, 11, 0>;
using CSiltaDeviceWD61_8LI_8LO_FX = CSiltaFxCardModel<82, 12, 2>;
using CSiltaDeviceWD61_16LO_FX = CSiltaFxCardModel<83, 13, 1>;
using CSiltaDeviceWD3_INTERCOM_FX = CSiltaFxCardModel<84, 17, 2>;
using CSiltaDeviceWD3_8MI_FX = CSiltaFxCardModel<85, 14, 4>;
using CSiltaDeviceWD3_8LI_FX = CSiltaFxCardModel<86, 15, 4>;
using CSiltaDeviceWD3_8LO_FX = CSiltaFxCardModel<87, 16, 7>;
using CSiltaDeviceWD9_INTERCOM_FX = CSiltaFxCardModel<88, 18, 2>;

// Canal44: an FX card-port model without a card of its own, with 40 video inputs
// (channels 0-39) and 40 video outputs (40-79).
class CSiltaDeviceZ4RFX_K88 : public CSiltaDeviceZ4RFX {
public:
    static constexpr DeviceTypeCode kTypeCode = 69;
    static constexpr int kVideoInputs = 40;

    CSiltaDeviceZ4RFX_K88();
};

}  // namespace silta
