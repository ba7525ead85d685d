#pragma once
// Test helpers over any device model: a seeded filler of random but valid values, and a
// deep comparison by the observable getters that names the first difference.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/device/device.h"

namespace silta::test {

// Every type code the device factory builds, in code order.
std::vector<DeviceTypeCode> BuildableDeviceTypes();

struct DeviceFillOptions {
    bool names = true;    // device, channel and video names (some with '"', '\' and non-ASCII)
    bool channels = true; // gain (within the channel's limits), phantom, PAD
    bool sources = true;  // output routing sources (a quarter unrouted)
    bool video = true;    // the type's video channels: kind, level, status, source, name
    bool health = true;
    bool state = true;    // link state, online and alert flags, revisions, serial number
};

// A plain test model over one owned channel set: `inputs` then `outputs` channels.
// Inputs with an even index have connector kind 5 (gain, phantom and PAD), odd ones 1,
// outputs 2. It has the type's card-port slots, and for the types whose analog inputs
// live in the port group, group 0 holds the odd inputs. With `pairedInputs`, inputs 2k
// and 2k + 1 share phantom and PAD (each reports the other's flags as partner flags).
class CTestDeviceModel : public CSiltaDeviceChannelSet {
public:
    CTestDeviceModel(DeviceTypeCode type, int inputs, int outputs, bool pairedInputs = false);

    int GetConnectorKind(int ch) const override;
    uint8_t GetPartnerFlags(int ch) const override;
    int GetPortCount() const override;
    int GetGroupInputCount(int g) const override;
    int GroupInputToInput(int n, int g) const override;

    // Calls of the settings setters, for tests of what a reader re-applies.
    int portModuleCalls = 0;
    int madiStreamCalls = 0;
    int madiCatStreamCalls = 0;
    int consoleCardCalls = 0;
    void SetPortModule(int i, CSiltaModuleCode code) override;
    void SetMadiStream(int i, CSiltaStreamEntry entry) override;
    void SetMadiCatStream(int i, CSiltaStreamEntry entry) override;
    void SetConsoleCard(CSiltaConsoleCard card) override;

private:
    int inputs_;
    bool paired_;
};

// Deterministic for a given seed and device type.
void FillDeviceValues(CSiltaDevice& device, uint32_t seed, const DeviceFillOptions& options = {});

struct DeviceCompareOptions {
    bool settings = true;      // the whole settings record (compared in its wire form)
    bool alertFlag = true;
    bool channelFlags = false; // per-channel change flags
    bool levels = false;       // channel levels
    bool videoFlags = false;   // video change flags
    // Absent video channels (kind 255 on both) compared by kind and name only: a video
    // set read resets kinds and names but leaves the other fields of absent channels.
    bool absentVideoDetails = true;
};

// Success when every compared getter agrees; otherwise the first difference.
::testing::AssertionResult DevicesEqual(const CSiltaDevice& a, const CSiltaDevice& b,
                                        const DeviceCompareOptions& options = {});

// The model's own script lines: what follows the lines every device writes (which must
// come first), narrowed to ASCII.
std::string ModelLines(const CSiltaDevice& device);

}  // namespace silta::test
