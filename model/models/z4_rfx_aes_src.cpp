/*
 * Writes the script of FX models that have a converter switch for each card port.
 */
#include "model/models/z4_rfx_aes_src.h"

#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"

namespace silta {

CSiltaDeviceZ4RFX_AES_SRC::~CSiltaDeviceZ4RFX_AES_SRC() = default;

void CSiltaDeviceZ4RFX_AES_SRC::WriteDeviceScript(std::u16string& out) const {
    // Skips the CSiltaDeviceZ4RFX version, which would already add port and channel lines.
    CSiltaDeviceFX::WriteDeviceScript(out);
    WriteCardPortLines(out, 0);
    AppendFormat(out, u"\r\n   SetDeviceSRC(%s", {Arg(GetDeviceIdName(id))});
    // Mask 5 gives On, Off, On, then five Off.
    for (int bit = 0; bit < 8; ++bit) AppendFormat(out, u", %s", {Arg((srcMask >> bit) & 1 ? u"On" : u"Off")});
    out += u");";
    WriteChannelLines(out);
}

}  // namespace silta
