#pragma once
// The info pane's colour commands as data: the "ColorCommands" popup and what each
// command writes into the selected device's colour record. Colours are 0x00BBGGRR.

#include <cstdint>
#include <vector>

#include "client/core/pages/device_tree_commands.h"
#include "script/framework/device_color.h"

namespace silta {

inline constexpr uint16_t kCmdInfoTextColor = 32831;
inline constexpr uint16_t kCmdInfoBackgroundColor = 32832;
inline constexpr uint16_t kCmdInfoDefaultColors = 32833;

// The two colour-dialog commands are disabled while no colour dialog is plugged in.
std::vector<CSiltaContextMenuEntry> ComposeColorCommands(bool colorDialogPlugged);

// The colours the pane draws a device in: the record's, or the system's while its
// default flag is set.
uint32_t ShownTextColor(const CSiltaDeviceColor& color, uint32_t buttonText);
uint32_t ShownBackgroundColor(const CSiltaDeviceColor& color, uint32_t buttonFace);

// After the colour dialog's OK: the chosen colour, the other one fixed at the system's
// when the record followed the system's until now, and the default flag cleared.
void ApplyTextColor(CSiltaDeviceColor& color, uint32_t chosen, uint32_t buttonFace);
void ApplyBackgroundColor(CSiltaDeviceColor& color, uint32_t chosen, uint32_t buttonText);
inline void SetDefaultColors(CSiltaDeviceColor& color) { color.isDefault = 1; }

}  // namespace silta
