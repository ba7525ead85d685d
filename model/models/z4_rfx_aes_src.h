#pragma once
// The FX card-port models with sample-rate converters on their AES cards (codes 106-109,
// 114-117): every card port is written to the script, then the converter switch of each
// port (the SRC mask of the settings, bit i for port i).
//
// Contents:
//   CSiltaDeviceZ4RFX_AES_SRC                              the family (never built alone)
//   CSiltaDeviceZ4RFX_16AES_SRC ... 8AES_SRC_8LineOut      Z4R-FX ASRC (106-109)
//   CSiltaDeviceWD61_8AE_SRC_FX ... WD61_4AE_SRC_8LO_FX    WD61 SRC FX (114-117)

#include <cstdint>
#include <string>

#include "model/models/z4_rfx.h"

namespace silta {

class CSiltaDeviceZ4RFX_AES_SRC : public CSiltaDeviceZ4RFX {
public:
    ~CSiltaDeviceZ4RFX_AES_SRC() override;

    // The FX lines, all card ports, "SetDeviceSRC" with eight On/Off values (port 1
    // first), then the channel and video lines.
    void WriteDeviceScript(std::u16string& out) const override;

protected:
    CSiltaDeviceZ4RFX_AES_SRC(DeviceTypeCode type, CSiltaModuleCode code) : CSiltaDeviceZ4RFX(type, code) {}
};

template <DeviceTypeCode Type, uint8_t Kind, uint8_t Layout>
using CSiltaSrcCardModel = CSiltaCardModel<CSiltaDeviceZ4RFX_AES_SRC, Type, Kind, Layout>;

using CSiltaDeviceZ4RFX_16AES_SRC = CSiltaSrcCardModel<106, 3, 2>;
using CSiltaDeviceZ4RFX_8AES_SRC_8MicIn = CSiltaSrcCardModel<107, 4, 0>;
using CSiltaDeviceZ4RFX_8AES_SRC_8LineIn = CSiltaSrcCardModel<108, 5, 0>;
using CSiltaDeviceZ4RFX_8AES_SRC_8LineOut = CSiltaSrcCardModel<109, 6, 1>;
using CSiltaDeviceWD61_8AE_SRC_FX = CSiltaSrcCardModel<114, 3, 2>;
using CSiltaDeviceWD61_4AE_SRC_8MI_FX = CSiltaSrcCardModel<115, 4, 0>;
using CSiltaDeviceWD61_4AE_SRC_8LI_FX = CSiltaSrcCardModel<116, 5, 0>;
using CSiltaDeviceWD61_4AE_SRC_8LO_FX = CSiltaSrcCardModel<117, 6, 1>;

}  // namespace silta
