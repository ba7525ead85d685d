#pragma once
// The J3 (code 118) and J47 (119) MADI units: the KW8MR-FX channel space with 8 or 16
// MADI streams, the first half of them IN streams.
//
// Contents:
//   CSiltaDeviceJ3   8 MADI streams
//   CSiltaDeviceJ47  16 MADI streams

#include <string>

#include "model/models/kw8mrfx.h"

namespace silta {

class CSiltaDeviceJ3 : public CSiltaDeviceKW8MRFX {
public:
    CSiltaDeviceJ3() : CSiltaDeviceJ3(118, 8) {}
    ~CSiltaDeviceJ3() override;

    int GetMadiStreamCountOfModel() const { return madiStreamCount_; }

    // Stream n is an input below half the stream count.
    bool IsInputStream(int n) const override;
    // The common lines; clock source (three arguments); RS485 input and ports 1 to 4;
    // Ethernet; every MADI stream; MADI CAT streams 0 to 3; the card ports; the channel
    // lines. No video lines.
    void WriteDeviceScript(std::u16string& out) const override;

protected:
    CSiltaDeviceJ3(DeviceTypeCode type, int madiStreamCount)
        : CSiltaDeviceKW8MRFX(type), madiStreamCount_(madiStreamCount) {}

private:
    int madiStreamCount_;
};

class CSiltaDeviceJ47 : public CSiltaDeviceJ3 {
public:
    CSiltaDeviceJ47() : CSiltaDeviceJ3(119, 16) {}
};

}  // namespace silta
