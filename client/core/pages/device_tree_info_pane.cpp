/*
 * Builds the colour popup and resolves a device's colours, where a set default flag overrides the
 * stored pair. Choosing one colour clears that flag, so the other must be filled in at that
 * moment.
 */
#include "client/core/pages/device_tree_info_pane.h"

namespace silta {

std::vector<CSiltaContextMenuEntry> ComposeColorCommands(bool colorDialogPlugged) {
    return {
        {kCmdInfoTextColor, u"&Text Color...", colorDialogPlugged},
        {kCmdInfoBackgroundColor, u"&Background Color...", colorDialogPlugged},
        {kCmdInfoDefaultColors, u"Set &Default Colors", true},
    };
}

uint32_t ShownTextColor(const CSiltaDeviceColor& color, uint32_t buttonText) {
    return color.isDefault != 0 ? buttonText : color.textColor;
}

uint32_t ShownBackgroundColor(const CSiltaDeviceColor& color, uint32_t buttonFace) {
    return color.isDefault != 0 ? buttonFace : color.backgroundColor;
}

void ApplyTextColor(CSiltaDeviceColor& color, uint32_t chosen, uint32_t buttonFace) {
    color.textColor = chosen;
    // Runs before the flag is cleared; otherwise the background would jump to a stored colour the
    // pane was not showing.
    if (color.isDefault != 0) color.backgroundColor = buttonFace;
    color.isDefault = 0;
}

void ApplyBackgroundColor(CSiltaDeviceColor& color, uint32_t chosen, uint32_t buttonText) {
    color.backgroundColor = chosen;
    if (color.isDefault != 0) color.textColor = buttonText;
    color.isDefault = 0;
}

}  // namespace silta
