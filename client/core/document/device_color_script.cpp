#include "client/core/document/device_color_script.h"

#include <cstdint>

#include "model/text/script_format.h"

namespace silta {
namespace {

// 0x00BBGGRR as the script's 0xRRGGBB.
uint32_t ScriptColorValue(uint32_t color) {
    return (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
}

}  // namespace

void WriteDeviceColorScript(const CSiltaDeviceColorTable& colors, std::u16string& out) {
    out += u"\r\n   //   GUI";
    for (size_t slot = 0; slot < colors.size(); ++slot) {
        const CSiltaDeviceColor& entry = colors[slot];
        if (entry.isDefault != 0) continue;
        AppendFormat(out, u"\r\n   SetDeviceTextColor(ID %u, 0x%06x);",
                     {Arg(slot + 1), Arg(ScriptColorValue(entry.textColor))});
        AppendFormat(out, u"\r\n   SetDeviceBackgroundColor(ID %u, 0x%06x);",
                     {Arg(slot + 1), Arg(ScriptColorValue(entry.backgroundColor))});
    }
}

}  // namespace silta
