#pragma once
// The Z4 boxes and the Z4R card satellites (codes 10-14, 18-28): one built-in card whose
// 16 channels are the whole device. The card's module code is fixed when the box is
// built; the module codes of the settings are what the box reports for its card slots
// and only reach the script.
//
// Contents:
//   CSiltaDeviceZ4                       the family
//   CSiltaDeviceZ4_16In ... Z4_16Out     the Z4 boxes (10-14)
//   CSiltaDeviceZ4R_16MicIn ... 8LineOut the Z4R card satellites (18-28)

#include <cstdint>
#include <string>

#include "model/models/card_satellite.h"
#include "model/models/kw57_routed_device.h"
#include "model/ports/device_port.h"
#include "model/records/module_code.h"

namespace silta {

class CSiltaDeviceZ4 : public CSiltaDeviceRouted {
public:
    static constexpr int kChannels = CSiltaDevicePort::kChannels;

    // Lays the port out from `boxCode` for good; `valid` tells whether its records exist.
    CSiltaDeviceZ4(DeviceTypeCode type, CSiltaModuleCode boxCode);
    ~CSiltaDeviceZ4() override;

    // The module code of the built-in card.
    const CSiltaModuleCode& GetBoxModuleCode() const { return boxCode_; }

    int GetPortCount() const override;  // 2
    void WriteDeviceScript(std::u16string& out) const override;

    // ISiltaChannelSet: the port's, with 16 channels.
    uint32_t GetChannelCount(int kind) const override;
    uint32_t GetAllFlags() const override;
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    int InputToChannel(int n) const override;
    int OutputToChannel(int n) const override;
    bool IsInput(int ch) const override;
    int GetIndexInGroup(int ch) const override;
    int GetConnectorKind(int ch) const override;

protected:
    CSiltaChannelRoute Route(int ch) const override;

private:
    CSiltaDevicePort port_;
    CSiltaModuleCode boxCode_;
};

using CSiltaDeviceZ4_16In = CSiltaCardModel<CSiltaDeviceZ4, 10, 1, 0>;
using CSiltaDeviceZ4P_16In = CSiltaCardModel<CSiltaDeviceZ4, 11, 2, 0>;
using CSiltaDeviceZ4_8_8 = CSiltaCardModel<CSiltaDeviceZ4, 12, 1, 3>;
using CSiltaDeviceZ4P_8_8 = CSiltaCardModel<CSiltaDeviceZ4, 13, 2, 3>;
using CSiltaDeviceZ4_16Out = CSiltaCardModel<CSiltaDeviceZ4, 14, 1, 1>;
using CSiltaDeviceZ4R_16MicIn = CSiltaCardModel<CSiltaDeviceZ4, 18, 7, 0>;
using CSiltaDeviceZ4R_8DualMic = CSiltaCardModel<CSiltaDeviceZ4, 19, 8, 0>;
using CSiltaDeviceZ4R_8MicIn_8LineIn = CSiltaCardModel<CSiltaDeviceZ4, 20, 9, 0>;
using CSiltaDeviceZ4R_8MicIn_8LineOut = CSiltaCardModel<CSiltaDeviceZ4, 21, 10, 2>;
using CSiltaDeviceZ4R_16LineIn = CSiltaCardModel<CSiltaDeviceZ4, 22, 11, 0>;
using CSiltaDeviceZ4R_8LineIn_8LineOut = CSiltaCardModel<CSiltaDeviceZ4, 23, 12, 2>;
using CSiltaDeviceZ4R_16LineOut = CSiltaCardModel<CSiltaDeviceZ4, 24, 13, 1>;
using CSiltaDeviceZ4R_16AES = CSiltaCardModel<CSiltaDeviceZ4, 25, 3, 2>;
using CSiltaDeviceZ4R_8AES_8MicIn = CSiltaCardModel<CSiltaDeviceZ4, 26, 4, 0>;
using CSiltaDeviceZ4R_8AES_8LineIn = CSiltaCardModel<CSiltaDeviceZ4, 27, 5, 0>;
using CSiltaDeviceZ4R_8AES_8LineOut = CSiltaCardModel<CSiltaDeviceZ4, 28, 6, 1>;

}  // namespace silta
