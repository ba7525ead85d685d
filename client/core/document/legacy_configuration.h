#pragma once
// What a legacy configuration file holds, read whole before a document takes it over:
// the network, the floating meters, the autocalibration setup and the colours of the
// first eight devices.
//
// Contents:
//   CSiltaLegacyFloater         one floating level meter of the file
//   CSiltaLegacyAutocalibrate   the autocalibration block (ranges of IDs 1-8, parameters)
//   CSiltaLegacyConfiguration   the whole file
//   ISiltaLegacyWindows         where the floating meters go (the console window)

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/network/network.h"
#include "script/framework/autocalibrate_setup.h"
#include "script/framework/device_color.h"
#include "script/framework/window_services.h"

namespace silta {

// The file records the first eight ring slots' masks, colours and map bytes only.
inline constexpr int kLegacySlotCount = 8;

struct CSiltaLegacyFloater {
    ScriptWindowPlacement placement;  // the normal rectangle and the minimised position
    uint32_t showCommand = 0;
    int32_t deviceSlot = 0;
    int32_t channel = 0;  // among the inputs or the outputs
    int32_t input = 1;    // 1 an input; files of 2001 and older hold only inputs

    friend bool operator==(const CSiltaLegacyFloater&, const CSiltaLegacyFloater&) = default;
};

struct CSiltaLegacyAutocalibrate {
    std::array<std::u16string, kLegacySlotCount> ranges;  // IDs 1-8
    uint32_t headroom = CSiltaAutocalibrateSetup{}.headroom;
    uint32_t updatePeriod = CSiltaAutocalibrateSetup{}.updatePeriod;
    uint32_t gainDecrease = CSiltaAutocalibrateSetup{}.gainDecrease;
    int32_t ignorePeaksThreshold = CSiltaAutocalibrateSetup{}.ignorePeaksThreshold;

    // Stores the block: the ranges of IDs 1-8 and the parameters; the other ranges stay.
    void ApplyTo(CSiltaAutocalibrateSetup& setup) const;

    friend bool operator==(const CSiltaLegacyAutocalibrate&, const CSiltaLegacyAutocalibrate&) = default;
};

struct CSiltaLegacyConfiguration {
    CSiltaLegacyConfiguration() : network(std::make_unique<CSiltaNetwork>()) {}

    std::u16string fileVersion = u"Undefined";  // the version text as the file gives it
    int32_t version = 0;                         // its number
    std::unique_ptr<CSiltaNetwork> network;      // never null
    std::vector<CSiltaLegacyFloater> floaters;
    std::optional<CSiltaLegacyAutocalibrate> autocalibrate;  // files newer than 2.10.005
    // Colours of ring slots 0-7 (files newer than 2.11.020); the others keep theirs.
    std::optional<std::array<CSiltaDeviceColor, kLegacySlotCount>> deviceColors;

    // Stores the colours the file holds into a document's table.
    void ApplyColorsTo(CSiltaDeviceColorTable& colors) const;
};

// The console window's side: it creates the floating meters of a legacy file. The
// default creates none (a client without floating meters, tests).
class ISiltaLegacyWindows {
public:
    virtual ~ISiltaLegacyWindows() = default;
    virtual void LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> /*floaters*/) {}
};

}  // namespace silta
