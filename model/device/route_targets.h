#pragma once
// The outputs a route can reach: those the output-map writes cover. The server takes a
// route only to one of these (any other would be echoed but never reach a device), its
// writers split exactly these into requests, and a console expects no echo for others.

#include <cstdint>
#include <vector>

#include "model/device/device.h"

namespace silta {

inline constexpr int kFirstVideoOutput = 40;  // the video map covers channels 40..79

// The main output map's channels: one list per MADI output stream (numbered on the
// device from 64 x stream) for the MADI types, else one list of every main output.
// None for a type without output maps.
std::vector<std::vector<int>> OutputMapChannels(const CSiltaDevice& device);
// The MADI CAT output maps of the FX types: groups 0 and 1.
std::vector<std::vector<int>> MadiCatMapChannels(const CSiltaDevice& device);

// An audio channel a map write covers.
bool TakesRoute(const CSiltaDevice& device, uint32_t channel);
// A video output the video map covers (types with a video map, channels 40-79).
bool TakesVideoRoute(const CSiltaDevice& device, uint32_t output);

}  // namespace silta
