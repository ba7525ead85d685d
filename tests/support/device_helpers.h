#pragma once
// Test helpers over any device model: a seeded filler of random but valid values, and a
// deep comparison by the observable getters that names the first difference.

#include <cstdint>

#include <gtest/gtest.h>

#include "model/device/device.h"

namespace silta::test {

struct DeviceFillOptions {
    bool names = true;    // device, channel and video names (some with '"', '\' and non-ASCII)
    bool channels = true; // gain (within the channel's limits), phantom, PAD, output sources
    bool video = true;    // the type's video channels: kind, level, status, source, name
    bool health = true;
    bool state = true;    // link state, online and alert flags, revisions, serial number
};

// Deterministic for a given seed and device type.
void FillDeviceValues(CSiltaDevice& device, uint32_t seed, const DeviceFillOptions& options = {});

struct DeviceCompareOptions {
    bool settings = true;      // the whole settings record (compared in its wire form)
    bool alertFlag = true;
    bool channelFlags = false; // per-channel change flags
    bool levels = false;       // channel levels
    bool videoFlags = false;   // video change flags
};

// Success when every compared getter agrees; otherwise the first difference.
::testing::AssertionResult DevicesEqual(const CSiltaDevice& a, const CSiltaDevice& b,
                                        const DeviceCompareOptions& options = {});

}  // namespace silta::test
