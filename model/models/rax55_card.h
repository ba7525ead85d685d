#pragma once
// The Rax55 card models (codes 68, 104, 105, 110-112): FX card-port models whose first
// port is never written to the script; they write their clock output instead. The BH
// models come with their video inputs and outputs preset, each output fed by the input
// of the same number.
//
// Contents:
//   CSiltaDeviceRax55_PLQ            Rax55-PLQ (104), base of the others
//   CSiltaDeviceRax55_PLQ_PLQ        Rax55-PLQ/PLQ (105)
//   CSiltaDeviceRax55_PLQ_Intercom   Rax55-PLQ/Intercom (68)
//   CSiltaDeviceRax55_BH             Rax55-BH (110): video 1-8 in, 9-16 out
//   CSiltaDeviceRax55_BH_BH          Rax55-BH/BH (111): video 1-16 in, 17-32 out
//   CSiltaDeviceRax55_BH_Intercom    Rax55-BH/Intercom (112): as Rax55-BH
// The Rax55 MADI models are not card models: see their own header.

#include <cstdint>
#include <string>

#include "model/models/card_satellite.h"
#include "model/models/z4_rfx.h"

namespace silta {

class CSiltaDeviceRax55_PLQ : public CSiltaDeviceZ4RFX {
public:
    static constexpr DeviceTypeCode kTypeCode = 104;

    CSiltaDeviceRax55_PLQ() : CSiltaDeviceRax55_PLQ(kTypeCode, {CSiltaModuleCode::kNoCard, CSiltaModuleCode::kNoCard}) {}
    ~CSiltaDeviceRax55_PLQ() override;

    // The FX lines, "SetDeviceClockOutput", the card ports from port 2, then the channel
    // and video lines.
    void WriteDeviceScript(std::u16string& out) const override;

protected:
    CSiltaDeviceRax55_PLQ(DeviceTypeCode type, CSiltaModuleCode code) : CSiltaDeviceZ4RFX(type, code) {}
};

using CSiltaDeviceRax55_PLQ_PLQ = CSiltaCardModel<CSiltaDeviceRax55_PLQ, 105, CSiltaModuleCode::kNoCard, CSiltaModuleCode::kNoCard>;
using CSiltaDeviceRax55_PLQ_Intercom = CSiltaCardModel<CSiltaDeviceRax55_PLQ, 68, 18, 2>;

class CSiltaDeviceRax55_BH : public CSiltaDeviceRax55_PLQ {
public:
    static constexpr DeviceTypeCode kTypeCode = 110;

    // Video channels 0-7 inputs, 8-15 outputs fed by 0-7.
    CSiltaDeviceRax55_BH() : CSiltaDeviceRax55_BH(kTypeCode, {CSiltaModuleCode::kNoCard, CSiltaModuleCode::kNoCard}, 8) {}
    ~CSiltaDeviceRax55_BH() override;

protected:
    // `videoPairs` inputs (channels 0 to videoPairs - 1), then as many outputs, output k
    // fed by input k.
    CSiltaDeviceRax55_BH(DeviceTypeCode type, CSiltaModuleCode code, int videoPairs);
};

class CSiltaDeviceRax55_BH_BH : public CSiltaDeviceRax55_BH {
public:
    static constexpr DeviceTypeCode kTypeCode = 111;

    // Video channels 0-15 inputs, 16-31 outputs fed by 0-15.
    CSiltaDeviceRax55_BH_BH()
        : CSiltaDeviceRax55_BH(kTypeCode, {CSiltaModuleCode::kNoCard, CSiltaModuleCode::kNoCard}, 16) {}
};

class CSiltaDeviceRax55_BH_Intercom : public CSiltaDeviceRax55_BH {
public:
    static constexpr DeviceTypeCode kTypeCode = 112;

    // As Rax55-BH, with the intercom card in port 1.
    CSiltaDeviceRax55_BH_Intercom() : CSiltaDeviceRax55_BH(kTypeCode, {18, 2}, 8) {}
};

}  // namespace silta
