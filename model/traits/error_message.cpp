/*
 * Maps a status number to the text shown to the user, picked by position from a constant table.
 * Numbers outside the table and statuses with an empty entry end in the same general text, so the
 * result is never empty. Because the position is the status, an entry inserted in the middle would
 * shift every later message; the numbers beside the entries are only comments, and the compiler
 * does not compare them with the positions.
 */
#include "model/traits/error_message.h"

#include <array>

namespace silta {
namespace {

// Status 0 gets this text too, since its entry is empty; a caller that wants no message for 0 has
// to test for it before asking.
constexpr std::u16string_view kUnknown = u"Unknown error.";

// Indexed by status; an empty entry has no text of its own. The texts are shown to
// users and compared by peers as they stand, spelling included.
constexpr std::array<std::u16string_view, 46> kTexts = {
    /*  0 */ u"",
    /*  1 */ u"Access denied - not enough priveleges.",
    /*  2 */ u"",
    /*  3 */ u"Failed to create Network.",
    /*  4 */ u"",
    /*  5 */ u"",
    /*  6 */ u"Unknown device type.",
    /*  7 */ u"Unknown device ID.",
    /*  8 */ u"Invalid parameter.",
    /*  9 */ u"",
    /* 10 */ u"Failed to enter online mode.",
    /* 11 */ u"Settings does not match device type.",
    /* 12 */ u"Cannot detect Siltavox.",
    /* 13 */ u"Cannot detect Siltavox. This may also mean\nPC device is in Yamaha Emualtion Mode.",
    /* 14 */ u"Target device does not support operation.",
    /* 15 */ u"",
    /* 16 */ u"Device is in special mode.",
    /* 17 */ u"Failed to open COM port.",
    /* 18 */ u"Failed to configurate COM port.",
    /* 19 */ u"Failed to retrieve device information.",
    /* 20 */ u"Internal error.",
    /* 21 */ u"Cannot perform operation while server is online.",
    /* 22 */ u"",
    /* 23 */ u"",
    /* 24 */ u"",
    /* 25 */ u"",
    /* 26 */ u"Invalid buffer content.",
    /* 27 */ u"Communication to server failed.",
    /* 28 */ u"Failed to add user account.",
    /* 29 */ u"Failed to remove user account.",
    /* 30 */ u"Failed to modify user account",
    /* 31 */ u"Server is offline",
    /* 32 */ u"Server is found offline. Only server configuration was updated.",
    /* 33 */ u"",
    /* 34 */ u"",
    /* 35 */ u"Cannot perform send action because that will put PC device into\n"
             u"Yamaha Emulation Mode and RS232 PC connection will be lost.\n"
             u"Switch to USB connection or disable Yamaha Emulation Mode for\n"
             u"PC device in configuration.",
    /* 36 */ u"Failed to open Ethernet port.",
    /* 37 */ u"Ethernet communication failed.",
    /* 38 */ u"Not enough memory, the Server was not able to allocate space to perform the "
             u"operation.\n Your system at Server PC experiencing lack of operating memory. "
             u"Please, restart the Server PC.\n\nIf you are getting this message for the "
             u"first time, check the system for virus infection or/and\nnewly installed "
             u"applications for memory management efficiency.",
    /* 39 */ u"Too many failed log-ins with this user name from this computer.\n"
             u"The server takes one more every 5 seconds: try again then.",
    /* 40 */ u"Another device on the network already has the device ID to be written.\n"
             u"Nothing was written.",
    /* 41 */ u"The server could not save the user accounts.\nThe accounts were left as they were.",
    /* 42 */ u"The server could not save its options.\nThe options were left as they were.",
    /* 43 */ u"The server could not save its configuration.\n"
             u"The server holds the change only until it stops.",
    /* 44 */ u"The server's TCP port must be a number from 1 to 65535.\nThe options were left as they were.",
    /* 45 */ u"The server could not read its configuration script when it started:\n"
             u"it started with an empty configuration.",
};

}  // namespace

std::u16string_view GetErrorMessage(int status) {
    // The size is cast to int so that the comparison stays signed. With 46 entries, 45 is the last
    // status accepted; 46 and -1 both give the general text.
    if (status < 0 || status >= static_cast<int>(kTexts.size())) return kUnknown;
    // The index operator of std::array does not check its range, so this must come after the test
    // above.
    const std::u16string_view text = kTexts[static_cast<std::size_t>(status)];
    // Status 15 has an empty entry and gives the general text, while 14 gives its own. Raising the
    // table's size without adding a text leads here as well, because the added views start out
    // empty.
    return text.empty() ? kUnknown : text;
}

}  // namespace silta
