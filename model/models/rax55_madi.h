#pragma once
// The MADI Rax55 models: the KW8MR-FX channel space with 8 MADI streams, streams 0 to 3
// IN streams, and a clock output.
//
// Contents:
//   CSiltaDeviceRax55_PLQ_MADI  Rax55-PLQ/MADI (code 103)
//   CSiltaDeviceRax55_BH_MADI   Rax55-BH/MADI (113), with preset video channels

#include <string>

#include "model/models/kw8mrfx.h"

namespace silta {

class CSiltaDeviceRax55_PLQ_MADI : public CSiltaDeviceKW8MRFX {
public:
    CSiltaDeviceRax55_PLQ_MADI() : CSiltaDeviceRax55_PLQ_MADI(103) {}
    ~CSiltaDeviceRax55_PLQ_MADI() override;

    bool IsInputStream(int n) const override;  // n below 4
    // The common lines; clock source (three arguments); clock output; RS485 input and
    // ports 1 to 4; Ethernet; MADI streams 0 to 7; MADI CAT streams 0 to 3; the card
    // ports; the channel and video lines.
    void WriteDeviceScript(std::u16string& out) const override;

protected:
    explicit CSiltaDeviceRax55_PLQ_MADI(DeviceTypeCode type) : CSiltaDeviceKW8MRFX(type) {}
};

class CSiltaDeviceRax55_BH_MADI : public CSiltaDeviceRax55_PLQ_MADI {
public:
    static constexpr int kVideoPairs = 8;

    // Video channels 0-7 inputs, 8-15 outputs fed by 0-7 in order.
    CSiltaDeviceRax55_BH_MADI();
};

}  // namespace silta
