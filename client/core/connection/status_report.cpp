/*
 * Turns the status byte of a failed request, and the data behind it, into a message text and a box
 * style. ReportRequestStatus picks a reporter by status; the reporter reads its bytes in wire
 * order and returns false when they run short, while statuses without data of their own take a
 * fixed text and a style from DefaultStyle. ReportRequestFailure wraps this and replaces a report
 * that could not be made with that of status 26. Some reporters also leave details in
 * RequestReportData, which outlives one attempt, so old values must be cleared before new ones are
 * stored.
 */
#include "client/core/connection/status_report.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include "client/core/connection/status_report_network.h"
#include "model/wire/server_status.h"
#include "model/settings/revision.h"
#include "model/settings/settings_wire.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"
#include "model/traits/error_message.h"

namespace silta {
namespace {

constexpr uint8_t kFoundDeviceTag = 8;

// The style of a status reported by its GetErrorMessage text; kStyleNone for a status the
// client does not know as a failure.
uint32_t DefaultStyle(uint8_t status) {
    // Statuses with a reporter of their own, such as 9 or 41, are missing from both tables on
    // purpose: ReportRequestStatus never sends them here. A new status needs an entry here or a
    // case there, otherwise ReportRequestFailure turns it into 26.
    constexpr uint8_t kWarnings[] = {1, 6, 7, 11, 12, 13, 16, 21, 31, 35, 38, 39};
    constexpr uint8_t kErrors[] = {3, 8, 10, 17, 18, 19, 20, 26, 27, 28, 29, 30, 36, 37, 44};
    if (std::ranges::find(kWarnings, status) != std::end(kWarnings)) return kStyleWarning;
    if (std::ranges::find(kErrors, status) != std::end(kErrors)) return kStyleError;
    return status == 32 ? kStyleInformation : kStyleNone;
}

bool ReportDefault(uint8_t status, RequestStatusReport& report) {
    const uint32_t style = DefaultStyle(status);
    // The report is left untouched for an unknown status; the caller decides what to show instead.
    if (style == kStyleNone) return false;
    report.text = GetErrorMessage(status);
    report.style = style;
    return true;
}

// One row of the table below. The search goes by number, not by position, so gaps such as 24 to 26
// are allowed and end in the unspecified text.
struct InstructionText {
    uint8_t instruction;
    std::u16string_view text;
};

// Instructions 2 to 5 name no device; the others name one by "%s".
constexpr InstructionText kInstructionTexts[] = {
    {1, u"Failed to read device signature for %s."},
    {2, u"Failed to read status."},
    {3, u"Failed to read device ID."},
    {4, u"Failed to write device ID."},
    {5, u"Failed to write special mode."},
    {6, u"Failed to read emulation mode setup for %s."},
    {7, u"Failed to write emulation mode setup for %s."},
    {8, u"Failed to read clock source for %s."},
    {9, u"Failed to write clock source for %s."},
    {10, u"Failed to read RS485 setup for %s."},
    {11, u"Failed to write RS485 setup for %s."},
    {12, u"Failed to read video setup for %s."},
    {13, u"Failed to write video setup for %s."},
    {14, u"Failed to read port setup for %s."},
    {15, u"Failed to write port setup for %s."},
    {16, u"Failed to read Ethernet setup for %s."},
    {17, u"Failed to write Ethernet setup for %s."},
    {18, u"Failed to read analog settings for %s."},
    {19, u"Failed to write analog settings for %s."},
    {20, u"Failed to read audio output map for %s."},
    {21, u"Failed to write audio output map for %s."},
    {22, u"Failed to read audio input map for %s."},
    {23, u"Failed to write audio input map for %s."},
    {27, u"Failed to read card setup for %s."},
    {28, u"Failed to write card setup for %s."},
    {29, u"Failed to read extended audio output map for %s."},
    {30, u"Failed to write extended audio output map for %s."},
    {32, u"Failed to read Madi Cat port setup for %s."},
    {33, u"Failed to write Madi Cat port setup for %s."},
    {37, u"Failed to read system setup for %s."},
    {38, u"Failed to write system setup for %s."},
    {41, u"Failed to read health for %s."},
    {44, u"Failed to read Ethernet/IP setup for %s."},
    {45, u"Failed to write Ethernet/IP setup for %s."},
    {46, u"Failed to read video status for %s."},
    {47, u"Failed to read video output map for %s."},
    {48, u"Failed to write video output map for %s."},
    {49, u"Failed to read clock setup for %s."},
    {50, u"Failed to WRITE clock setup for %s."},
};

bool ReportFailedInstruction(CSiltaDataBuffer& reply, RequestReportData& data, RequestStatusReport& report) {
    uint8_t instruction = 0;
    if (!reply.ReadByte(instruction)) return false;
    // Stored before the slot is read, so a reply cut short after this byte still leaves the
    // instruction number in the data.
    data.failedInstruction = instruction;
    uint8_t slot = 255;
    // The bytes 9 and 4 name the clock source write on slot 4, while a 3 stands alone. An
    // instruction without a row, such as 31, must bring a slot byte too, although its text shows
    // only the number.
    const bool namesDevice = instruction < 2 || instruction > 5;
    if (namesDevice && !reply.ReadByte(slot)) return false;
    std::u16string_view format = u"Unspecified command %u failed.";
    for (const InstructionText& entry : kInstructionTexts) {
        if (entry.instruction == instruction) format = entry.text;
    }
    report.text.clear();
    // The first word tells the fallback from the table's texts, so no row may begin with it: the
    // fallback formats a number with %u, the rows a name with %s.
    if (format.starts_with(u"Unspecified")) {
        AppendFormat(report.text, format, {Arg(instruction)});
    } else {
        // For instructions 2 to 5 the slot is still 255 here, but their texts have no %s to show
        // it.
        AppendFormat(report.text, format, {Arg(GetDeviceIdName(slot))});
    }
    report.style = kStyleError;
    return true;
}

bool ReportUnsupportedFirmware(CSiltaDataBuffer& reply, RequestStatusReport& report) {
    uint8_t high = 0;
    uint8_t low = 0;
    // The revision takes two bytes, the high one first, and neither is used unless both arrive.
    if (!reply.ReadByte(high) || !reply.ReadByte(low)) return false;
    report.text.clear();
    AppendFormat(report.text, u"Unsupported Firmware Revision %s.",
                 {Arg(FormatRevision(RevisionFromBytes(high, low)))});
    report.style = kStyleWarning;
    return true;
}

// One row for each status with an emulation text. The selector tells AppendDeviceTypeList which
// device types to list; the format takes the name of the refused device's type first and that list
// second, so both %s must keep this order.
struct EmulationText {
    uint8_t status;
    uint8_t selector;
    std::u16string_view format;
};

constexpr EmulationText kEmulationTexts[] = {
    {14, kListAnyEmulationOrMadiType,
     u"Device %s does not support any emulation mode.\nEmulation modes are supported by\n%s\ndevices."},
    {22, 1, u"Device %s does not support Yamaha emulation mode.\nYamaha mode setup is possible only for\n%s\ndevices."},
    {23, 3,
     u"Device %s does not support Studer/Soundraft emulation mode.\nStuder/Soundcraft mode setup is possible only "
     u"for\n%s\ndevices."},
    {24, 5, u"Device %s does not support Lawo emulation mode.\nLawo mode setup is possible only for\n%s\ndevices."},
    {25, 6, u"Device %s does not support SSL emulation mode.\nSSL mode setup is possible only for\n%s\ndevices."},
};

bool ReportEmulationNotSupported(uint8_t status, CSiltaDataBuffer& reply, RequestStatusReport& report) {
    report.style = kStyleInformation;
    // A refused emulation-mode write sends 14 without a type: the plain text says it all.
    if (status == 14 && reply.Remaining() == 0) {
        report.text = GetErrorMessage(status);
        return true;
    }
    uint8_t type = kNoDeviceType;
    if (!reply.ReadByte(type)) return false;
    for (const EmulationText& entry : kEmulationTexts) {
        // Status 24, for example, skips three rows and stops at selector 5, whose device types
        // fill the second %s.
        if (entry.status != status) continue;
        std::u16string supported;
        AppendDeviceTypeList(entry.selector, supported);
        report.text.clear();
        AppendFormat(report.text, entry.format, {Arg(GetDeviceTypeName(type)), Arg(supported)});
        return true;
    }
    // Reached only by a status without a row. The five that ReportRequestStatus sends here each
    // have one, so a sixth needs a row as well as a case.
    return false;
}

bool ReportIdHeld(CSiltaDataBuffer& reply, RequestStatusReport& report) {
    uint8_t slot = 255;
    if (!reply.ReadByte(slot)) return false;
    report.text.clear();
    AppendFormat(report.text,
                 u"The device on the server's port cannot be given %s: another device on the network has it.\n"
                 u"Nothing was written.",
                 {Arg(GetDeviceIdName(slot))});
    report.style = kStyleWarning;
    return true;
}

// Statuses 41, 42 and 43: a file the server could not save; the byte says why. 41 and 42
// refused the change; 43 made it but the server holds it only until it stops, and a second
// byte gives the status the change had (32: the devices were not written; 20: a stop whose
// pending device writes failed too), said first.
bool ReportNotSaved(uint8_t status, CSiltaDataBuffer& reply, RequestStatusReport& report) {
    uint8_t fault = 0;
    uint8_t answered = 0;
    // The second byte is read for 43 alone. For 41 and 42 answered stays 0, which below means that
    // there is no earlier status to tell.
    if (!reply.ReadByte(fault) || (status == 43 && !reply.ReadByte(answered))) return false;
    // The fault byte is the index into this table and the two after it. They share one numbering,
    // so a reason that does not apply to a file keeps its place as an empty string: 4 is the full
    // disk in all three, while 6, the wrong key, has a text only here. A new reason must take the
    // same index in each table.
    constexpr std::u16string_view kAccountsWhy[] = {
        u"",
        u"The accounts file could not be read when the server started and is kept as it is until it is repaired.",
        u"The key file that protects the passwords cannot be read.",
        u"The server may not write its accounts file or its data folder.",
        u"The disk of the server's data folder is full.",
        u"The accounts file could not be written.",
        u"The accounts file is sealed with another key than the server's key file: put back the key file it "
        u"was sealed with.",
        u"A folder stands in the place of the accounts file.",
        u"The server's data folder is on a read-only file system.",
        u"The accounts file, or the file its link leads to, is in a folder that does not exist.",
        u"The accounts file would pass the file-size limit set for the server.",
    };
    constexpr std::u16string_view kOptionsWhy[] = {
        u"", u"", u"", u"The server may not write its settings folder.", u"The disk of the server's settings is full.",
        u"The server's settings file could not be written.", u"",
        u"A folder stands in the place of the server's settings file.",
        u"The server's settings folder is on a read-only file system.",
        u"The server's settings file, or the file its link leads to, is in a folder that does not exist.",
        u"The server's settings file would pass the file-size limit set for the server.",
    };
    constexpr std::u16string_view kConfigurationWhy[] = {
        u"", u"", u"",
        u"The server may not write its configuration script Silta.tqs or its data folder.",
        u"The disk of the server's data folder is full.",
        u"The server's configuration script Silta.tqs could not be written.", u"",
        u"A folder stands in the place of the configuration script Silta.tqs.",
        u"The server's data folder is on a read-only file system.",
        u"The configuration script Silta.tqs, or the file its link leads to, is in a folder that does not exist.",
        u"The configuration script Silta.tqs would pass the file-size limit set for the server.",
    };
    using Texts = std::span<const std::u16string_view>;
    // The span carries the length of the chosen table along, so the bounds check on fault stays
    // right even if the tables come to differ in size.
    const Texts why = status == 41 ? Texts(kAccountsWhy) : status == 42 ? Texts(kOptionsWhy) : Texts(kConfigurationWhy);
    report.text.clear();
    // A 43 with the bytes 4 and 20 gives three lines: the message of status 20, the message of 43,
    // and the sentence about the full disk.
    if (answered != 0) (report.text = GetErrorMessage(answered)) += u"\n";
    report.text += GetErrorMessage(status);
    // A fault of 11 or more, or one with an empty entry, only drops the reason line; the report
    // itself still succeeds.
    if (fault < why.size() && !why[fault].empty()) (report.text += u"\n") += why[fault];
    // A 43 is a warning when the change itself went through, that is with 0 or
    // ConfigurationOnlyUpdated as its earlier status. Any other earlier status makes it an error,
    // and 41 and 42 are errors in every case.
    const bool failed = answered != 0 && answered != uint8_t(ServerStatus::ConfigurationOnlyUpdated);
    report.style = status == 43 && !failed ? kStyleWarning : kStyleError;
    return true;
}

// Status 45: the server runs without the configuration script it could not read; the
// string says where the script's bytes are kept.
bool ReportNotRead(CSiltaDataBuffer& reply, RequestStatusReport& report) {
    std::u16string place;
    if (!reply.ReadString(place)) return false;
    report.text = GetErrorMessage(uint8_t(ServerStatus::ConfigurationNotRead));
    // The path is passed as an argument and not joined to the format, so a percent sign in it is
    // not taken for a placeholder.
    AppendFormat(report.text, u"\nIts bytes are kept in %s on the server.", {Arg(place)});
    report.style = kStyleWarning;
    return true;
}

bool ReportMultipleDevices(CSiltaDataBuffer& reply, RequestReportData& data, RequestStatusReport& report) {
    // The data is kept across the attempts of a request; without this a retry would add its
    // devices to those of the attempt before.
    data.foundDevices.clear();
    uint8_t count = 0;
    // A count of 0 is accepted and gives the same text with an empty list.
    if (!reply.ReadByte(count)) return false;
    for (int n = 0; n < count; ++n) {
        uint8_t tag = 0;
        CSiltaFoundDevice device;
        // The tag is checked for each record, so a list that has slipped out of step is refused
        // rather than misread. Records read before the failure stay in foundDevices, so the list
        // counts only when 15 is the status finally reported.
        if (!reply.ReadByte(tag) || tag != kFoundDeviceTag || !reply.ReadByte(device.slot) ||
            !reply.ReadByte(device.typeCode) || !reply.ReadByte(device.status) ||
            !ReadConnectionPoint(reply, device.connectionPoint))
            return false;
        data.foundDevices.push_back(device);
    }
    report.text = u"Multiple devices found.";
    report.style = kStyleInformation;
    return true;
}

bool ReportAbsentDevices(CSiltaDataBuffer& reply, RequestStatusReport& report) {
    uint8_t count = 0;
    // A count of 0 is treated as unreadable, since the question below would then name no device.
    if (!reply.ReadByte(count) || count == 0) return false;
    std::u16string text = count > 1 ? u"Devices " : u"Device ";
    for (int n = 0; n < count; ++n) {
        uint8_t slot = 0;
        if (!reply.ReadByte(slot)) return false;
        // Slots count from 0 and IDs from 1: the bytes 2, 0, 4 give "Devices ID 1, ID 5 are
        // absent".
        AppendFormat(text, n == 0 ? u"ID %d" : u", ID %d", {Arg(slot + 1)});
    }
    text += count > 1 ? u" are" : u" is";
    text += u" absent in the physical network.\n\nDiscard missed device";
    text += count > 1 ? u"s?" : u"?";
    report.text = std::move(text);
    // This report succeeds with kStyleNone, so callers must go by the return value, not by the
    // style, to know whether there is something to show.
    report.style = kStyleNone;
    return true;
}

}  // namespace

// The scan state is set up once here, because ReportRequestStatus itself resets only
// failedInstruction before it calls a reporter.
RequestReportData::RequestReportData() { InitNetworkScanState(scanState); }

bool InstructionWritesDevice(uint8_t number) {
    // The list also holds numbers that have no text above, such as 26 and 54. A number missing
    // from it counts as a read, so a new writing instruction has to be added here as well as to
    // the texts.
    constexpr uint8_t kWrites[] = {4,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 26,
                                   28, 30, 33, 35, 38, 40, 43, 45, 48, 50, 52, 54};
    return std::ranges::find(kWrites, number) != std::end(kWrites);
}

bool ReportRequestStatus(uint8_t status, CSiltaDataBuffer& reply, const CSiltaNetwork* network, RequestReportData& data,
                         RequestStatusReport& report) {
    report.text.clear();
    report.style = kStyleNone;
    // Cleared for every status, so that the number from an earlier attempt's 9 is not taken for
    // this one's.
    data.failedInstruction = 0;
    // The lambda lets each case simply return its result, and brings every failure to the one
    // clean-up below.
    const bool ok = [&] {
        switch (status) {
        case 2:
        case 34: return ReportNetworkDiscrepancy(status, reply, network, data, report);
        case 4: return ReportInvalidDevices(reply, data, report);
        case 5: return ReportUnsupportedFirmware(reply, report);
        case 9: return ReportFailedInstruction(reply, data, report);
        case 14:
        case 22:
        case 23:
        case 24:
        case 25: return ReportEmulationNotSupported(status, reply, report);
        case 15: return ReportMultipleDevices(reply, data, report);
        case 33: return ReportAbsentDevices(reply, report);
        case 40: return ReportIdHeld(reply, report);
        case 41:
        case 42:
        case 43: return ReportNotSaved(status, reply, report);
        case 45: return ReportNotRead(reply, report);
        default: return ReportDefault(status, report);
        }
    }();
    // A reporter can fail after it has set part of the report, as ReportEmulationNotSupported does
    // with its style. Wiping it means that false always comes with an empty report; what was
    // stored in data stays.
    if (!ok) report = {};
    return ok;
}

uint8_t ReportRequestFailure(uint8_t status, CSiltaDataBuffer& reply, const CSiltaNetwork* network,
                             RequestReportData& data, RequestStatusReport& report) {
    if (ReportRequestStatus(status, reply, network, data, report)) return status;
    (void)ReportDefault(kStatusBadReply, report);
    // The result above can be ignored because 26 is in the error table, so this report is always
    // filled.
    return kStatusBadReply;
}

uint8_t ReportRequestFailure(uint8_t status, std::span<const uint8_t> replyData, const CSiltaNetwork* network,
                             RequestReportData& data, RequestStatusReport& report) {
    CSiltaDataBuffer reply;
    // The reporters read from a CSiltaDataBuffer, so the bytes are copied into a local one. If
    // that fails, the request ends as a bad reply, just as if its data could not be read.
    if (!reply.Allocate(uint32_t(replyData.size())) || !reply.WriteBytes(replyData)) {
        (void)ReportDefault(kStatusBadReply, report);
        return kStatusBadReply;
    }
    return ReportRequestFailure(status, reply, network, data, report);
}

}  // namespace silta
