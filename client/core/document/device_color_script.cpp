/*
 * Walks the colour table in slot order and appends two script lines for each entry with its own
 * colours. The heading is appended even when no entry has any.
 */
#include "client/core/document/device_color_script.h"

#include <cstdint>

#include "client/core/pages/colour_words.h"
#include "model/text/script_format.h"

namespace silta {

void WriteDeviceColorScript(const CSiltaDeviceColorTable& colors, std::u16string& out) {
    out += u"\r\n   //   GUI";
    for (size_t slot = 0; slot < colors.size(); ++slot) {
        const CSiltaDeviceColor& entry = colors[slot];
        if (entry.isDefault != 0) continue;
        // Slots count from 0 and script IDs from 1, so slot 0 is written as ID 1.
        AppendFormat(out, u"\r\n   SetDeviceTextColor(ID %u, 0x%06x);",
                     {Arg(slot + 1), Arg(FileRgbFromColorRef(entry.textColor))});
        AppendFormat(out, u"\r\n   SetDeviceBackgroundColor(ID %u, 0x%06x);",
                     {Arg(slot + 1), Arg(FileRgbFromColorRef(entry.backgroundColor))});
    }
}

}  // namespace silta
