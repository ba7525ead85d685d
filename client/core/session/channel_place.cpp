/*
 * Joins a prefix for the channel's part of the device to its role and number, shown counting from
 * 1.
 */
#include "client/core/session/channel_place.h"

#include "model/text/script_format.h"

namespace silta {

std::u16string DecimalText(int n) { return Utf16FromAscii(std::to_string(n)); }

std::u16string ChannelPlaceText(const ChannelIdentity& identity, int ch) {
    const auto number = DecimalText;
    std::u16string text;
    switch (identity.part) {
    case ChannelIdentity::Part::CardPort: text = u"port " + number(identity.group + 1) + u" "; break;
    case ChannelIdentity::Part::MadiStream: text = u"MADI " + number(identity.group + 1) + u" "; break;
    case ChannelIdentity::Part::Group: text = u"MADI CAT " + number(identity.group + 1) + u" "; break;
    case ChannelIdentity::Part::Device: break;
    }
    // Role 0 uses the device-wide number, so `ch` 6 gives "channel 7"; the other roles use their
    // own index, so group 0, index 1 on a card port gives "port 1 input 2".
    if (identity.role == 0) return text + u"channel " + number(ch + 1);
    return text + (identity.role == 1 ? u"input " : u"output ") + number(identity.index + 1);
}

}  // namespace silta
