/*
 * Appends script text for a device's emulation mode and Ethernet addressing to a string the caller
 * owns. Lines start with \r\n instead of ending with it, so blocks can follow one another
 * directly. Stored codes become words through the local switches and the name lookups, and a code
 * outside a switch still yields a word. The emulation writer may add nothing at all, while the
 * Ethernet writer adds its block on each call.
 */
#include "model/device/device_script_lines.h"

#include "model/text/script_format.h"
#include "model/traits/console_emulation.h"
#include "model/traits/enumeration_names.h"

namespace silta {

namespace {

std::u16string_view YesNo(uint8_t value) { return value ? u"Yes" : u"No"; }

std::u16string_view ChannelGroupText(uint8_t group) {
    switch (group) {
    case 0: return u"Channel 1";
    case 1: return u"Channel 2";
    case 2: return u"Channel 3";
    case 3: return u"Channel 4";
    default: return u"Off";
    }
}

std::u16string_view EthernetModeText(uint8_t mode) {
    switch (mode) {
    case 0: return u"Auto 24x24";
    case 1: return u"Auto 24x8";
    case 2: return u"Manual";
    default: return u"Undefined";
    }
}

}  // namespace

bool IsEmulationModeAtDefaults(const CSiltaEmulationModeSetup& s) {
    return s.channelGroup == 255 && s.brand == 0 && s.connection == 0 && s.gainOffset == 0 &&
           s.managePhantom == 1 && s.managePad == 1;
}

void WriteEmulationModeScript(std::u16string& out, const CSiltaEmulationModeSetup& s, uint8_t id,
                              DeviceTypeCode /*type*/) {
    const bool atDefaults = IsEmulationModeAtDefaults(s);
    bool anyMapped = false;
    // Device 255 marks an unused map entry; one used entry is enough to keep the block even when
    // the other settings are at their defaults.
    for (const auto& entry : s.map) anyMapped = anyMapped || entry.device != 255;
    if (atDefaults && !anyMapped) return;

    const std::u16string_view idName = GetDeviceIdName(id);
    out += u"\r\n   //   Special mode setup";
    if (!atDefaults) {
        // A nonzero offset is written with its sign, such as +5 or -5; zero takes the plain form
        // so that it reads 0 and not +0.
        const std::u16string_view format =
            s.gainOffset != 0 ? u"\r\n   SetDeviceEmulationMode(%s, %s, %s, %s, %+d, %s, %s);"
                              : u"\r\n   SetDeviceEmulationMode(%s, %s, %s, %s, %d, %s, %s);";
        AppendFormat(out, format,
                     {Arg(idName), Arg(GetConsoleBrandName(s.brand)), Arg(ChannelGroupText(s.channelGroup)),
                      Arg(GetConsoleConnectionName(s.connection)), Arg(s.gainOffset), Arg(YesNo(s.managePhantom)),
                      Arg(YesNo(s.managePad))});
    }
    const std::u16string_view rowName = s.brand == 1 ? u"ID" : u"Channel group";
    for (size_t k = 0; k < s.map.size(); ++k) {
        const auto& entry = s.map[k];
        if (entry.device == 255) continue;
        // Map index, device and bank are stored from zero and written from one: entry 0 with
        // device 4 and bank 0 gives "Channel group 1, ID 5, Bank 1", or "ID 1, ID 5, Bank 1" for
        // brand 1.
        AppendFormat(out, u"\r\n   SetDeviceEmulationModeMap(%s, %s %u, ID %u, Bank %u);",
                     {Arg(idName), Arg(rowName), Arg(k + 1), Arg(unsigned(entry.device) + 1),
                      Arg(unsigned(entry.bank) + 1)});
    }
}

void WriteEthernetIPScript(const CSiltaEthernetSetup& e, std::u16string& out, uint8_t id) {
    out += u"\r\n   //   Ethernet setup";
    AppendFormat(out,
                 u"\r\n   SetDeviceEthernetIP(%s, %s, %u.%u.%u.%u, %u.%u.%u.%u, "
                 u"%02x-%02x-%02x-%02x-%02x-%02x);",
                 {Arg(GetDeviceIdName(id)), Arg(EthernetModeText(e.mode)), Arg(e.address[0]), Arg(e.address[1]),
                  Arg(e.address[2]), Arg(e.address[3]), Arg(e.mask[0]), Arg(e.mask[1]), Arg(e.mask[2]),
                  Arg(e.mask[3]), Arg(e.mac[0]), Arg(e.mac[1]), Arg(e.mac[2]), Arg(e.mac[3]), Arg(e.mac[4]),
                  Arg(e.mac[5])});
}

}  // namespace silta
