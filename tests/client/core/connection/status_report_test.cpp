/*
 * Checks what ReportRequestFailure and ReportRequestStatus make of handwritten replies that need
 * no network to compare with. The Report overloads turn a hex string into a reply buffer, run the
 * report and return the shown status, the text, the style and the number of bytes left unread. A
 * table covers fixed replies; further tests cover save faults, device type lists and the list of
 * found devices. The last two tests feed shortened and random replies, where the way out for
 * unreadable data is kStatusBadReply, 26 in the table.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/core/connection/status_report.h"
#include "model/traits/device_type_names.h"
#include "model/wire/server_status.h"
#include "tests/support/bytes.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Hex;
using test::Narrow;

// The outcome of one report. Its status is the one shown, which is 26 instead of the one passed in
// when the reply cannot be used.
struct Reported {
    uint8_t status;
    std::u16string text;
    uint32_t style;
    uint32_t unread;  // bytes the report left behind
};

// The caller supplies data, so that it can plant old content beforehand and look at the results
// afterwards. The network is null, so the texts depend on the status and the reply bytes alone.
Reported Report(uint8_t status, const char* hex, RequestReportData& data) {
    const auto bytes = Hex(hex);
    CSiltaDataBuffer reply = test::BufferOf(bytes);
    RequestStatusReport report;
    const uint8_t shown = ReportRequestFailure(status, reply, nullptr, data, report);
    // The buffer is read in place, so what remains after the report tells how far it read.
    return {shown, report.text, report.style, reply.Remaining()};
}

// For tests that need only the outcome. A new data object for each call keeps one reply from
// affecting the next.
Reported Report(uint8_t status, const char* hex) {
    RequestReportData data;
    return Report(status, hex, data);
}

// A canned reply per case: the status, the bytes behind it, and what the operator sees.
struct ReplyCase {
    const char* name;
    uint8_t status;
    // The bytes behind the status, in hex. Firmware comes high byte first: 00 DD is 221, shown as
    // 2.21, and 01 2C is 300, shown as 3.00. For status 9 the first byte is the instruction and
    // the second a slot: 32 17 is instruction 50 at slot 23, shown as ID 24.
    const char* data;
    uint8_t shown;
    // Null where the exact wording is not fixed; the test then asks only for some text.
    const char16_t* text;
    uint32_t style;
};

// Status 33 starts with a count, then the slots. Status 43 carries a reason and then a second
// status: in 05 20 the second byte is 32, whose offline text goes in front. A reason the client
// does not know only leaves out the last line. Status 45 carries a 16-bit length, low byte first,
// then 16-bit characters with the closing zero counted: 5 for /a.b. Rows that expect 26 have data
// that is missing, short or wrongly tagged, or a status that is no known failure.
const ReplyCase kCases[] = {
    // The default table, the client's own statuses among them.
    {"access denied", 1, "", 1, u"Access denied - not enough priveleges.", kStyleWarning},
    {"network not built", 3, "", 3, u"Failed to create Network.", kStyleError},
    {"request not built", 8, "", 8, u"Invalid parameter.", kStyleError},
    {"session not started", 10, "", 10, u"Failed to enter online mode.", kStyleError},
    {"bad reply", 26, "", 26, u"Invalid buffer content.", kStyleError},
    {"transport failed", 27, "", 27, u"Communication to server failed.", kStyleError},
    {"configuration only", 32, "", 32, u"Server is found offline. Only server configuration was updated.",
     kStyleInformation},
    {"out of memory", 38, "", 38, nullptr, kStyleWarning},
    {"log-ins paced", 39, "", 39,
     u"Too many failed log-ins with this user name from this computer.\n"
     u"The server takes one more every 5 seconds: try again then.",
     kStyleWarning},
    // Not a failure the client knows: shown as a bad reply.
    {"success", 0, "", 26, u"Invalid buffer content.", kStyleError},
    {"status 42", 42, "", 26, u"Invalid buffer content.", kStyleError},
    {"status 255", 255, "", 26, u"Invalid buffer content.", kStyleError},
    // Failed device instructions: 2 to 5 carry no slot.
    {"instruction 4", 9, "04", 9, u"Failed to write device ID.", kStyleError},
    {"instruction 2", 9, "02", 9, u"Failed to read status.", kStyleError},
    {"instruction 6", 9, "06 02", 9, u"Failed to read emulation mode setup for ID 3.", kStyleError},
    {"instruction 6 without slot", 9, "06", 26, u"Invalid buffer content.", kStyleError},
    {"instruction 50", 9, "32 17", 9, u"Failed to WRITE clock setup for ID 24.", kStyleError},
    {"instruction 41 slot 255", 9, "29 FF", 9, u"Failed to read health for None.", kStyleError},
    {"instruction 99", 9, "63 00", 9, u"Unspecified command 99 failed.", kStyleError},
    {"no instruction", 9, "", 26, u"Invalid buffer content.", kStyleError},
    // Firmware revision, high byte first.
    {"firmware 2.21", 5, "00 DD", 5, u"Unsupported Firmware Revision 2.21.", kStyleWarning},
    {"firmware 3.00", 5, "01 2C", 5, u"Unsupported Firmware Revision 3.00.", kStyleWarning},
    {"firmware short", 5, "01", 26, u"Invalid buffer content.", kStyleError},
    // A refused emulation-mode write sends 14 alone.
    {"not supported, no type", 14, "", 14, u"Target device does not support operation.", kStyleInformation},
    {"yamaha, no type", 22, "", 26, u"Invalid buffer content.", kStyleError},
    // Absent devices: singular and plural.
    {"one absent", 33, "01 02", 33, u"Device ID 3 is absent in the physical network.\n\nDiscard missed device?",
     kStyleNone},
    {"three absent", 33, "03 00 01 02", 33,
     u"Devices ID 1, ID 2, ID 3 are absent in the physical network.\n\nDiscard missed devices?", kStyleNone},
    {"no absent", 33, "00", 26, u"Invalid buffer content.", kStyleError},
    {"absent list short", 33, "02 05", 26, u"Invalid buffer content.", kStyleError},
    // A device write whose new ID another device holds names the ID.
    {"ID held", 40, "01", 40,
     u"The device on the server's port cannot be given ID 2: another device on the network has it.\n"
     u"Nothing was written.",
     kStyleWarning},
    {"ID held, no ID", 40, "", 26, u"Invalid buffer content.", kStyleError},
    // An account change the server undid because it could not save the list says why.
    {"accounts not saved, key", 41, "02", 41,
     u"The server could not save the user accounts.\nThe accounts were left as they were.\n"
     u"The key file that protects the passwords cannot be read.",
     kStyleError},
    {"accounts not saved, disk full", 41, "04", 41,
     u"The server could not save the user accounts.\nThe accounts were left as they were.\n"
     u"The disk of the server's data folder is full.",
     kStyleError},
    {"accounts not saved, a reason of a later server", 41, "20", 41,
     u"The server could not save the user accounts.\nThe accounts were left as they were.", kStyleError},
    {"accounts not saved, no reason", 41, "", 26, u"Invalid buffer content.", kStyleError},
    {"accounts not saved, another key", 41, "06", 41,
     u"The server could not save the user accounts.\nThe accounts were left as they were.\n"
     u"The accounts file is sealed with another key than the server's key file: put back the key file it was "
     u"sealed with.",
     kStyleError},
    // Options the server could not save were refused; a configuration it could not save is
    // in force until the server stops.
    {"options not saved, read-only", 42, "03", 42,
     u"The server could not save its options.\nThe options were left as they were.\n"
     u"The server may not write its settings folder.",
     kStyleError},
    {"options not saved, no reason", 42, "", 26, u"Invalid buffer content.", kStyleError},
    {"configuration not saved, disk full", 43, "04 00", 43,
     u"The server could not save its configuration.\nThe server holds the change only until it stops.\n"
     u"The disk of the server's data folder is full.",
     kStyleWarning},
    {"configuration not saved, server offline", 43, "05 20", 43,
     u"Server is found offline. Only server configuration was updated.\n"
     u"The server could not save its configuration.\nThe server holds the change only until it stops.\n"
     u"The server's configuration script Silta.tqs could not be written.",
     kStyleWarning},
    {"configuration not saved, no status behind", 43, "04", 26, u"Invalid buffer content.", kStyleError},
    {"configuration not saved, file-size limit", 43, "0A 00", 43,
     u"The server could not save its configuration.\nThe server holds the change only until it stops.\n"
     u"The configuration script Silta.tqs would pass the file-size limit set for the server.",
     kStyleWarning},
    {"configuration not saved, a reason of a later server", 43, "20 00", 43,
     u"The server could not save its configuration.\nThe server holds the change only until it stops.",
     kStyleWarning},
    // Options whose TCP port no client could connect to were refused, with nothing behind.
    {"socket port refused", 44, "", 44,
     u"The server's TCP port must be a number from 1 to 65535.\nThe options were left as they were.", kStyleError},
    // A configuration script the server could not read: where its bytes are.
    {"configuration not read", 45, "05 00 2F 00 61 00 2E 00 62 00 00 00", 45,
     u"The server could not read its configuration script when it started:\n"
     u"it started with an empty configuration.\nIts bytes are kept in /a.b on the server.",
     kStyleWarning},
    {"configuration not read, no place", 45, "", 26, u"Invalid buffer content.", kStyleError},
    // Several devices: only the text here (the list is checked below).
    {"multiple devices", 15, "01 08 04 20 01 02 41 07 00 05", 15, u"Multiple devices found.", kStyleInformation},
    {"multiple devices, wrong tag", 15, "01 07 04 20 01 02 41 07 00 05", 26, u"Invalid buffer content.", kStyleError},
    {"multiple devices, no tag 2", 15, "01 08 04 20 01 03 41 07 00 05", 26, u"Invalid buffer content.", kStyleError},
};

// SCOPED_TRACE puts the row's name into a failure message, since the rows share the same checks.
TEST(StatusReport, CannedReplies) {
    for (const ReplyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Reported r = Report(c.status, c.data);
        EXPECT_EQ(r.status, c.shown);
        if (c.text) {
            EXPECT_EQ(r.text, c.text) << Narrow(r.text);
        } else {
            EXPECT_FALSE(r.text.empty());
        }
        EXPECT_EQ(r.style, c.style);
    }
}

// Every fault a failed save can give the server (each errno a save may meet) is shown with
// its reason for every file: the accounts (41), the options (42) and the script (43). The
// common causes each have a reason of their own.
TEST(StatusReport, EveryFaultOfAFailedSaveIsShownWithItsReason) {
    std::vector<int> faults;
    // Walks a range of errno values instead of a list of faults, so a fault that some value in the
    // range newly maps to is covered without a change here.
    for (int error = 1; error < 200; ++error) {
        const int fault = int(SaveFaultOfError(error));
        // Several errno values share a fault. Each fault is kept once, because the comparison in
        // pairs below would otherwise find a reason equal to itself.
        if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(fault);
    }
    for (const int status : {41, 42, 43}) {
        std::vector<std::u16string> reasons;
        for (const int fault : faults) {
            SCOPED_TRACE("status " + std::to_string(status) + ", fault " + std::to_string(fault));
            char hex[8];
            // Status 43 needs a second status behind the reason, or the reply would be a bad one.
            // 00 fills that place and adds no line of its own. The longer form takes 5 characters
            // and the closing zero, which fits the 8.
            std::snprintf(hex, sizeof hex, status == 43 ? "%02X 00" : "%02X", fault);
            const Reported r = Report(uint8_t(status), hex);
            EXPECT_EQ(r.status, status);
            // The reason is the last line of the text, so it starts after the last line break.
            const size_t reason = r.text.rfind(u'\n');
            ASSERT_NE(reason, std::u16string::npos) << Narrow(r.text);
            // Two fixed lines and a reason make two line breaks. A fault without a reason would
            // leave only one, and the second fixed line would then be taken for the reason.
            ASSERT_EQ(std::count(r.text.begin(), r.text.end(), u'\n'), 2) << Narrow(r.text);
            reasons.push_back(r.text.substr(reason + 1));
        }
        // Compares each pair within one status, so two faults may not share a sentence for the
        // same file. Different statuses are not compared with each other.
        for (size_t i = 0; i < reasons.size(); ++i)
            for (size_t j = i + 1; j < reasons.size(); ++j)
                EXPECT_NE(reasons[i], reasons[j]) << Narrow(reasons[i]);
    }
    for (const int error : {EISDIR, ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS, ENOENT})
        EXPECT_NE(SaveFaultOfError(error), AccountsSaveFault::WriteFailed) << error;
    // A file-size limit is no full disk.
    EXPECT_EQ(SaveFaultOfError(EFBIG), AccountsSaveFault::FileSizeLimit);
    EXPECT_EQ(SaveFaultOfError(ENOSPC), AccountsSaveFault::DiskFull);
}

// The same two-byte shape is used twice: instruction 4 takes no slot and leaves the 07 behind,
// while instruction 6 reads it as its slot and leaves nothing.
TEST(StatusReport, InstructionsTwoToFiveLeaveTheNextByteUnread) {
    EXPECT_EQ(Report(9, "04 07").unread, 1u);
    EXPECT_EQ(Report(9, "06 07").unread, 0u);
}

TEST(StatusReport, EmulationNotSupportedNamesTheDeviceAndTheTypesThatCan) {
    const struct {
        uint8_t status;
        // The selector expected to be behind the list in each status's text.
        uint8_t selector;
        const char16_t* first;
        const char16_t* second;
    } cases[] = {
        {14, kListAnyEmulationOrMadiType, u" does not support any emulation mode.\nEmulation modes are supported by\n",
         u"\ndevices."},
        {22, 1, u" does not support Yamaha emulation mode.\nYamaha mode setup is possible only for\n", u"\ndevices."},
        {23, 3,
         u" does not support Studer/Soundraft emulation mode.\nStuder/Soundcraft mode setup is possible only for\n",
         u"\ndevices."},
        {24, 5, u" does not support Lawo emulation mode.\nLawo mode setup is possible only for\n", u"\ndevices."},
        {25, 6, u" does not support SSL emulation mode.\nSSL mode setup is possible only for\n", u"\ndevices."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        std::u16string list;
        // The expected list comes from the same function the selector is meant for. The test
        // therefore checks which selector a status uses and the words around the list, not which
        // types are in it.
        AppendDeviceTypeList(c.selector, list);
        // An empty list would let the comparison pass without showing that any type was named.
        ASSERT_FALSE(list.empty());
        const std::u16string expected = u"Device " + std::u16string(GetDeviceTypeName(3)) + c.first + list + c.second;
        // The reply byte is a device type code, the same 3 whose name opens the expected text.
        const Reported r = Report(c.status, "03");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text, expected) << Narrow(r.text);
        EXPECT_EQ(r.style, kStyleInformation);
    }
}

TEST(StatusReport, MultipleDevicesFillTheFoundListByFieldName) {
    RequestReportData data;
    data.foundDevices.push_back({});  // left from an earlier attempt
    // Wire order: tag 8, slot, type, status, connection point.
    const Reported r = Report(15, "02  08 04 20 01 02 41 07 00 05  08 00 2E 03 02 42 08 01 02", data);
    ASSERT_EQ(r.status, 15);
    // Two entries, not three: the one planted above has to be cleared before the list is filled.
    ASSERT_EQ(data.foundDevices.size(), 2u);
    // The struct holds status, type, slot and connection point, whereas the wire sends slot, type
    // and status. The bytes 04 20 01 must therefore land as 1, 0x20, 4; filling the struct in wire
    // order would swap slot and status.
    EXPECT_EQ(data.foundDevices[0], (CSiltaFoundDevice{1, 0x20, 4, {0x41, 7, 0, 5}}));
    EXPECT_EQ(data.foundDevices[1], (CSiltaFoundDevice{3, 0x2E, 0, {0x42, 8, 1, 2}}));
}

// Every status that reads data refuses each shorter reply as a bad reply.
TEST(StatusReport, EveryTruncatedReplyIsABadReply) {
    const struct {
        uint8_t status;
        const char* full;
        // An empty list means that no shortened reply is accepted. Only status 14 has an
        // exception, the prefix of length 0.
        std::vector<size_t> accepted;  // prefix lengths a report may accept
    } cases[] = {
        {5, "00 DD", {}},
        {9, "06 02", {}},
        {14, "20", {0}},  // 14 alone is the plain refusal
        {22, "20", {}},
        {15, "02 08 04 20 01 02 41 07 00 05 08 00 2E 03 02 42 08 01 02", {}},
        {33, "03 00 01 02", {}},
        {40, "01", {}},
        {41, "03", {}},
        {45, "02 00 2F 00 00 00", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        const auto full = Hex(c.full);
        // Calls ReportRequestStatus, whose result tells whether the reply could be read.
        // ReportRequestFailure would turn an unreadable one into a bad-reply report instead.
        const auto accepted = test::PrefixesAccepted(full, [&](CSiltaDataBuffer& b) {
            // New for each prefix, so that a list filled by one attempt cannot influence the next.
            RequestReportData data;
            RequestStatusReport report;
            return ReportRequestStatus(c.status, b, nullptr, data, report);
        });
        EXPECT_EQ(accepted, c.accepted);
    }
}

// The reports read outside input: any bytes under any status end in some report.
TEST(StatusReport, AnyBytesGiveAReport) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int status = 0; status < 256; ++status) {
        for (int round = 0; round < 20; ++round) {
            // Lengths run from 0 to 63, so replies with nothing behind the status occur too.
            std::vector<uint8_t> bytes(random() % 64);
            for (auto& b : bytes) b = uint8_t(random());
            // A fully random first byte is mostly too large a count for at most 63 bytes, and a
            // report would give up at once. Every other round limits it to 0 to 3, so that the
            // code reading the entries is reached as well.
            if (round % 2 && !bytes.empty()) bytes[0] = uint8_t(random() % 4);  // small counts
            RequestReportData data;
            RequestStatusReport report;
            const uint8_t shown = ReportRequestFailure(uint8_t(status), bytes, nullptr, data, report);
            // A report either keeps the status it was given or falls back to the bad reply; no
            // third status may appear.
            EXPECT_TRUE(shown == status || shown == kStatusBadReply);
            EXPECT_FALSE(report.text.empty());
        }
    }
}

}  // namespace
}  // namespace silta
