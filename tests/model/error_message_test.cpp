// The ServerStatus texts users see: exact, spelling included.

#include "model/traits/error_message.h"

#include <gtest/gtest.h>

#include <string>

namespace silta {
namespace {

// Calls GetErrorMessage with plain integer status codes and compares the returned views with
// literals. Codes 0 to 38 go through a table indexed by status, 39 has a check of its own, and
// codes outside the known range must give the same fallback text as the gaps in the table. Codes
// 40 to 45 are checked for their terminator alone, so their wording is not pinned here.
constexpr std::u16string_view kUnknown = u"Unknown error.";

TEST(ErrorMessage, EveryStatusUpTo38HasItsText) {
    // The position in the array is the status code, so rows without a text must stay in as
    // kUnknown. Dropping one would shift the later texts down by one and leave the last view
    // empty.
    const std::u16string_view expected[39] = {
        /*  0 */ kUnknown,
        /*  1 */ u"Access denied - not enough priveleges.",
        /*  2 */ kUnknown,
        /*  3 */ u"Failed to create Network.",
        /*  4 */ kUnknown,
        /*  5 */ kUnknown,
        /*  6 */ u"Unknown device type.",
        /*  7 */ u"Unknown device ID.",
        /*  8 */ u"Invalid parameter.",
        /*  9 */ kUnknown,
        /* 10 */ u"Failed to enter online mode.",
        /* 11 */ u"Settings does not match device type.",
        /* 12 */ u"Cannot detect Siltavox.",
        /* 13 */ u"Cannot detect Siltavox. This may also mean\nPC device is in Yamaha Emualtion Mode.",
        /* 14 */ u"Target device does not support operation.",
        /* 15 */ kUnknown,
        /* 16 */ u"Device is in special mode.",
        /* 17 */ u"Failed to open COM port.",
        /* 18 */ u"Failed to configurate COM port.",
        /* 19 */ u"Failed to retrieve device information.",
        /* 20 */ u"Internal error.",
        /* 21 */ u"Cannot perform operation while server is online.",
        /* 22 */ kUnknown,
        /* 23 */ kUnknown,
        /* 24 */ kUnknown,
        /* 25 */ kUnknown,
        /* 26 */ u"Invalid buffer content.",
        /* 27 */ u"Communication to server failed.",
        /* 28 */ u"Failed to add user account.",
        /* 29 */ u"Failed to remove user account.",
        /* 30 */ u"Failed to modify user account",
        /* 31 */ u"Server is offline",
        /* 32 */ u"Server is found offline. Only server configuration was updated.",
        /* 33 */ kUnknown,
        /* 34 */ kUnknown,
        /* 35 */ u"Cannot perform send action because that will put PC device into\nYamaha "
                 u"Emulation Mode and RS232 PC connection will be lost.\nSwitch to USB "
                 u"connection or disable Yamaha Emulation Mode for\nPC device in configuration.",
        /* 36 */ u"Failed to open Ethernet port.",
        /* 37 */ u"Ethernet communication failed.",
        /* 38 */ u"Not enough memory, the Server was not able to allocate space to perform "
                 u"the operation.\n Your system at Server PC experiencing lack of operating "
                 u"memory. Please, restart the Server PC.\n\nIf you are getting this "
                 u"message for the first time, check the system for virus infection or/and"
                 u"\nnewly installed applications for memory management efficiency.",
    };
    for (int status = 0; status <= 38; ++status) {
        // EXPECT_TRUE reports just the expression, not the two texts, so the streamed status is
        // what names the failing row.
        EXPECT_TRUE(GetErrorMessage(status) == expected[status]) << "status " << status;
    }
}

// The server's answer to a log-in it paced says what happened and when to try again.
TEST(ErrorMessage, PacedLogInSaysWhenToTryAgain) {
    EXPECT_TRUE(GetErrorMessage(39) ==
                u"Too many failed log-ins with this user name from this computer.\n"
                u"The server takes one more every 5 seconds: try again then.");
}

TEST(ErrorMessage, CodesBeyondTheTableAreUnknown) {
    // 46 is the first code after 45, the highest one the terminator test below lists. -1 needs a
    // lower bound as well: a check against the table's upper end alone would let it through.
    for (int status : {46, 100, 254, 255, 256, 1000, -1}) {
        EXPECT_TRUE(GetErrorMessage(status) == kUnknown) << "status " << status;
    }
}

// Callers hand the text to interfaces that expect a terminated string.
TEST(ErrorMessage, TextsAreZeroTerminated) {
    // Takes in the one-line, multi-line and longest texts of the table as well as the codes above
    // it.
    for (int status : {1, 13, 38, 39, 40, 41, 42, 43, 44, 45}) {
        const std::u16string_view text = GetErrorMessage(status);
        // Reads one element past the view, which a string_view does not promise to exist. It works
        // for a view over a whole literal, whose terminator sits there; a view cut out of a longer
        // text would show that text's next character instead.
        EXPECT_EQ(text.data()[text.size()], u'\0') << "status " << status;
    }
}

}  // namespace
}  // namespace silta
