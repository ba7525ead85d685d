#pragma once
// The Q2R card satellites (codes 29-31): one fixed set of 8 channels, all inputs or all
// outputs by model, behind two card slots that only the script reports.
//
// Contents:
//   CSiltaDeviceQ2R            the family
//   CSiltaDeviceQ2R_8MicIn, CSiltaDeviceQ2R_8LineIn, CSiltaDeviceQ2R_8LineOut

#include <cstdint>
#include <string>

#include "model/device/device.h"
#include "model/models/card_satellite.h"

namespace silta {

class CSiltaDeviceQ2R : public CSiltaDeviceChannelSet {
public:
    static constexpr int kChannels = 8;

    // Sizes the set to 8 channels with the inputs and outputs of the model.
    explicit CSiltaDeviceQ2R(DeviceTypeCode type);
    ~CSiltaDeviceQ2R() override;

    int GetPortCount() const override;  // 2
    void WriteDeviceScript(std::u16string& out) const override;

    // By the type code at the time of the call: 5 mic, 6 line in, 7 line out; -1 for
    // any other type and for channels 8 and above.
    int GetConnectorKind(int ch) const override;
};

using CSiltaDeviceQ2R_8MicIn = CSiltaTypedModel<CSiltaDeviceQ2R, 29>;
using CSiltaDeviceQ2R_8LineIn = CSiltaTypedModel<CSiltaDeviceQ2R, 30>;
using CSiltaDeviceQ2R_8LineOut = CSiltaTypedModel<CSiltaDeviceQ2R, 31>;

}  // namespace silta
