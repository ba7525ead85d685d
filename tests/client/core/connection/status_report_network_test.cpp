/*
 * Checks the status, text and style that ReportRequestFailure gives for replies carrying a network
 * scan (statuses 2, 34 and 4), and the grouping and counting behind the conflict dialogs. The
 * report tests fill a CSiltaNetworkScanState; the shared Report helper writes it to wire bytes and
 * has the report read it back, so the scan's encoding is exercised too. Statuses 2 and 34 compare
 * the scan with a CSiltaNetwork, while status 4 judges the scan alone. The ScanGroups tests skip
 * the wire and call the computations directly on a scan. Slots count from 0 in the code and IDs
 * from 1 in the texts, so slot 1 reads as ID 2.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/core/connection/status_report.h"
#include "client/core/connection/status_report_groups.h"
#include "model/scan/scan_wire.h"
#include "tests/support/bytes.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Narrow;

constexpr DeviceTypeCode kKw57 = 5;      // card ports "A".."D"
constexpr DeviceTypeCode kKw8me = 9;     // four MADI streams
constexpr DeviceTypeCode kUb5 = 15;      // console card
constexpr DeviceTypeCode kFxCard = 32;   // card ports "1".."8", MADI CAT
constexpr DeviceTypeCode kKw57rFx = 46;  // card ports "A".."D", "5".."8"
constexpr DeviceTypeCode kTp = 47;       // card ports "Device", "AES A", "AES B"

// The tests lean on the defaults set here: records start absent, and their agreement flags raise
// no conflict until a test clears one.
CSiltaNetworkScanState EmptyScan() {
    CSiltaNetworkScanState scan;
    InitNetworkScanState(scan);
    return scan;
}

// The scan record the ring would report for a configured device that matches it.
void Mirror(CSiltaNetworkScanState& scan, const CSiltaDevice& d) {
    // Records are indexed by slot, so the device's id must be the slot it was added to.
    CSiltaDeviceScanRecord& r = scan.records[d.id];
    r.present = 1;
    r.typeCode = d.typeCode;
    // Reads as revision 2.21. The status 4 cases below report 220 and 222 as unsupported.
    r.firmwareRevision = 221;
    // The record's port count bounds the loop, so modules must have at least as many entries.
    for (size_t p = 0; p < r.ports.size(); ++p) r.ports[p] = d.modules[p];
    r.madiStreams = d.madiStreams;
    r.madiCatStreams = d.madiCatStreams;
    r.consoleCard = d.consoleCard;
}

// Returns the network's own device rather than a copy, so a case can edit its ports or streams in
// place. Such edits must come before Mirror, which copies the values as they are at that moment.
CSiltaDevice& Add(CSiltaNetwork& network, DeviceTypeCode type, uint8_t slot) {
    EXPECT_TRUE(network.SetDevice(type, slot));
    return *network.GetDevice(slot);
}

// Takes data by reference because it works both ways: a test sets ringCheck in it beforehand and
// reads the kept scan and conflicts from it afterwards. A null network stands for no open
// document. The status actually shown comes back through shown, for callers that ask.
RequestStatusReport Report(uint8_t status, const CSiltaNetworkScanState& scan, const CSiltaNetwork* network,
                           RequestReportData& data, uint8_t* shown = nullptr) {
    CSiltaDataBuffer bytes;
    EXPECT_TRUE(WriteNetworkScanState(bytes, scan));
    RequestStatusReport report;
    const uint8_t s = ReportRequestFailure(status, bytes.Bytes(), network, data, report);
    if (shown) *shown = s;
    return report;
}

using Arrange = std::function<void(CSiltaNetwork&, CSiltaNetworkScanState&)>;

// One configuration and scan to compare. Empty lines mean that no difference is named; the heading
// and the ending still appear around them.
struct DiscrepancyCase {
    const char* name;
    uint8_t status;
    Arrange arrange;
    const char16_t* lines;  // between "Network discrepancy.\n" and the closing question
    RingCheck check = {};   // the request's comparison, for 34
};

// The workstation requests a 34 refuses, by what the server compares for each.
constexpr RingCheck kSendForced{.typesOnly = false, .forced = true};
constexpr RingCheck kSendAll{.typesOnly = true, .forced = false};
constexpr RingCheck kSendAllForced{.typesOnly = true, .forced = true};

// Differences are listed in slot order, one line per device. Most rows mirror a configured device
// first and then spoil single fields of its record, so that the expected line can only come from
// those fields.
const DiscrepancyCase kDiscrepancies[] = {
    {"all agree", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kFxCard, 0));
         Mirror(s, Add(n, kKw8me, 3));
     },
     u""},
    {"type differs", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 1));
         // Only the type code is changed after mirroring. The ports still agree, so the type line
         // stands alone.
         s.records[1].typeCode = kFxCard;
     },
     u"Device ID 2 has different type.\n"},
    {"absent and present", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         // Added without Mirror, so slot 0 is configured but not found, while slot 4 is found but
         // not configured.
         Add(n, kKw57, 0);
         s.records[4].present = 1;
         s.records[4].typeCode = kKw57;
     },
     u"Device ID 1 is absent.\nDevice ID 5 is present.\n"},
    {"card ports A and C", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 1));
         // Slots 0 and 2 of this type are labelled A and C. Two names are joined by "and" alone.
         s.records[1].ports[0] = {3, 1};
         s.records[1].ports[2] = {3, 1};
     },
     u"ID 2-KW57 has different settings for ports A and C\n"},
    {"card ports A, B and D", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 1));
         // With three names, a comma separates the first two and "and" comes before the last.
         for (int p : {0, 1, 3}) s.records[1].ports[size_t(p)] = {3, 1};
     },
     u"ID 2-KW57 has different settings for ports A, B and D\n"},
    {"one card port on a twisted-pair type", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kTp, 0));
         // Index 1 is the second label of this type, "AES A", because index 0 is "Device". A
         // single difference takes the singular "port".
         s.records[0].ports[1] = {9, 9};
     },
     u"ID 1-Z4R-TP-16MicIn has different settings for port AES A\n"},
    {"card ports of an FX card type", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kFxCard, 0));
         // This type numbers its ports from 1, so indexes 1 and 7 read as 2 and 8.
         s.records[0].ports[1] = {9, 9};
         s.records[0].ports[7] = {9, 9};
     },
     u"ID 1-Z4R-FX-16MicIn has different settings for ports 2 and 8\n"},
    {"card ports of the KW57R-FX", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57rFx, 0));
         // Indexes 3 and 4 straddle the point where this type's labels change from letters to
         // digits: D, then 5.
         s.records[0].ports[3] = {9, 9};
         s.records[0].ports[4] = {9, 9};
     },
     u"ID 1-KW57R-FX has different settings for ports D and 5\n"},
    {"unset card ports agree whatever their other byte", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         CSiltaDevice& d = Add(n, kKw57, 0);
         // 254 in either byte leaves a port unset. The configured {254, 2} and the found {7, 254}
         // differ in both bytes and still count as equal.
         d.modules[2] = {254, 2};
         Mirror(s, d);
         s.records[0].ports[2] = {7, 254};
     },
     u""},
    {"MADI streams", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         CSiltaDevice& d = Add(n, kKw8me, 2);
         // Entry 0 differs in both bytes and is named. Entry 5 has 255 in its first byte on both
         // sides, so its channel counts, 64 and 32, are not compared.
         d.madiStreams.entries[0] = {1, 64};
         d.madiStreams.entries[5] = {255, 64};
         Mirror(s, d);
         s.records[2].madiStreams.entries[0] = {0, 56};
         s.records[2].madiStreams.entries[5] = {255, 32};  // both off: the same
     },
     u"ID 3-KW8ME has different settings for port MADI 1 IN\n"},
    {"MADI CAT streams", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kFxCard, 0));
         // Entries come in IN and OUT pairs, the pair number being index / 2 + 1: entries 2 and 3
         // are MADI 2 IN and MADI 2 OUT.
         s.records[0].madiCatStreams.entries[2] = {1, 64};
         s.records[0].madiCatStreams.entries[3] = {1, 64};
     },
     u"ID 1-Z4R-FX-16MicIn has different settings for MADI CAT ports MADI 2 IN and MADI 2 OUT\n"},
    {"console card", 2,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kUb5, 0));
         // A console card difference is reported for the card as a whole, without naming a port.
         s.records[0].consoleCard.number = 3;
     },
     u"ID 1-UB5 has different card settings\n"},
    // 34 names what refused the request: a forced Send compares the sent devices' whole
    // setups; a Send All the types alone, and unless forced, also devices found but not sent.
    {"a forced Send names each device sent that differs, and what", 34,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 0));
         // Slot 0 differs in a port and slot 1 in its type. The whole-setup comparison must name
         // both, each with its own kind of line.
         s.records[0].ports[0] = {3, 1};
         Mirror(s, Add(n, kKw57, 1));
         s.records[1].typeCode = kFxCard;
     },
     u"ID 1-KW57 has different settings for port A\nDevice ID 2 has different type.\n", kSendForced},
    {"a forced Send names the devices sent, not one found but not sent", 34,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 0));
         s.records[0].ports[2] = {3, 1};
         // Configured at slot 2 but missing from the scan, so ID 3 is absent. The record at slot 3
         // has no configured device and must stay out of the text, because the check is forced.
         Add(n, kKw57, 2);
         s.records[3].present = 1;
         s.records[3].typeCode = kKw57;
     },
     u"ID 1-KW57 has different settings for port C\nDevice ID 3 is absent.\n", kSendForced},
    {"a Send All names a device found but not sent", 34,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 0));
         // Nothing is configured at slot 3, and an unforced check still counts such a device as a
         // difference.
         s.records[3].present = 1;
         s.records[3].typeCode = kKw57;
     },
     u"Device ID 4 is present.\n", kSendAll},
    {"a forced Send refused for ports alone names them", 34,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 0));
         s.records[0].ports[0] = {3, 1};
         Mirror(s, Add(n, kUb5, 1));
         // A console card belongs to the whole setup just as ports do, so a forced Send names it
         // beside the port difference.
         s.records[1].consoleCard.number = 3;
     },
     u"ID 1-KW57 has different settings for port A\nID 2-UB5 has different card settings\n", kSendForced},
    // A port difference beside a device found but not sent: ports never refuse a Send All.
    {"a Send All with a port difference names the device found but not sent", 34,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 0));
         // This difference would read "port C", but typesOnly drops it. Only the device at slot 3
         // is left to explain the refusal.
         s.records[0].ports[2] = {3, 1};
         s.records[3].present = 1;
         s.records[3].typeCode = kKw57;
     },
     u"Device ID 4 is present.\n", kSendAll},
    {"a Send All names types and a device found but not sent, not ports", 34,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 0));
         // Three kinds of difference at once: a port at slot 0, a type at slot 1 and an
         // unconfigured device at slot 3. The types-only check keeps the last two.
         s.records[0].ports[2] = {3, 1};
         Mirror(s, Add(n, kKw57, 1));
         s.records[1].typeCode = kFxCard;
         s.records[3].present = 1;
         s.records[3].typeCode = kKw57;
     },
     u"Device ID 2 has different type.\nDevice ID 4 is present.\n", kSendAll},
    {"a forced Send All names the device sent that is absent, not ports or one not sent", 34,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 0));
         // Each flag removes one line here: typesOnly drops the port difference at slot 0, and
         // forced drops the device found at slot 3. What remains is slot 2, configured but not
         // found.
         s.records[0].ports[2] = {3, 1};
         Add(n, kKw57, 2);
         s.records[3].present = 1;
         s.records[3].typeCode = kKw57;
     },
     u"Device ID 3 is absent.\n", kSendAllForced},
    {"a forced Send with a port difference names it, not the device not sent", 34,
     [](CSiltaNetwork& n, CSiltaNetworkScanState& s) {
         Mirror(s, Add(n, kKw57, 0));
         // The same arrangement as the Send All case with a port difference above. Only the check
         // differs, and it turns the answer round: the port is named and the device at slot 3 is
         // not.
         s.records[0].ports[2] = {3, 1};
         s.records[3].present = 1;
         s.records[3].typeCode = kKw57;
     },
     u"ID 1-KW57 has different settings for port C\n", kSendForced},
};

// Runs each row with a new network and scan, so no row sees devices left by another.
TEST(DiscrepancyReport, ComparesTheRingWithTheConfiguration) {
    for (const DiscrepancyCase& c : kDiscrepancies) {
        SCOPED_TRACE(c.name);
        CSiltaNetwork network;
        CSiltaNetworkScanState scan = EmptyScan();
        c.arrange(network, scan);
        uint8_t shown = 0;
        RequestReportData data;
        // Must be set before the report runs, since the report takes the comparison to make from
        // data.
        data.ringCheck = c.check;
        const RequestStatusReport r = Report(c.status, scan, &network, data, &shown);
        // Status 2 asks whether to go on and status 34 states a refusal, hence the question style
        // for one and the error style for the other. The leading line break leaves a blank line
        // after the listed differences.
        const std::u16string end = c.status == 2 ? u"\nProceed anyway?" : u"\nNothing has been changed.";
        // A scan that could not be read back would show kStatusBadReply here instead.
        EXPECT_EQ(shown, c.status);
        EXPECT_EQ(r.text, u"Network discrepancy.\n" + std::u16string(c.lines) + end) << Narrow(r.text);
        EXPECT_EQ(r.style, c.status == 2 ? kStyleQuestion : kStyleError);
    }
}

TEST(DiscrepancyReport, WithoutADocumentEveryFoundDeviceIsPresent) {
    CSiltaNetworkScanState scan = EmptyScan();
    // With no configuration to compare against, both found devices are differences. Slot 23 reads
    // as ID 24.
    for (int slot : {0, 23}) {
        scan.records[size_t(slot)].present = 1;
        scan.records[size_t(slot)].typeCode = kKw57;
    }
    RequestReportData data;
    const RequestStatusReport r = Report(2, scan, nullptr, data);
    EXPECT_EQ(r.text, u"Network discrepancy.\nDevice ID 1 is present.\nDevice ID 24 is present.\n\nProceed anyway?")
        << Narrow(r.text);
    EXPECT_EQ(data.scanState.records[23].present, 1);  // kept for the runner
}

// Calls ReportRequestFailure directly, because the Report helper writes its bytes from a scan
// state and could not produce this malformed input.
TEST(DiscrepancyReport, AnUnreadableScanStateIsABadReply) {
    const auto bytes = test::Hex("FF 01 1E");  // one record, for ID 30
    CSiltaNetwork network;
    RequestReportData data;
    RequestStatusReport report;
    // The status that arrived, 2, is replaced: an unreadable scan must not lead to the question
    // whether to proceed.
    EXPECT_EQ(ReportRequestFailure(2, bytes, &network, data, report), kStatusBadReply);
    EXPECT_EQ(report.text, u"Invalid buffer content.");
}

// ---- Status 4.

struct InvalidCase {
    // One scan judged by status 4 without any configuration.
    const char* name;
    std::function<void(CSiltaNetworkScanState&)> arrange;
    const char16_t* text;
    // These stay 0 when the scan also has an unknown type, an unsupported revision or an invalid
    // port, even though the text still names the conflict.
    uint8_t systemSetup, inputMap, emulation;  // conflicts offered to the dialogs
};

// Makes a record that status 4 has nothing to say about: present, with a supported revision and
// valid ports. It returns the scan's own record, so that a case can break one field at a time.
CSiltaDeviceScanRecord& Found(CSiltaNetworkScanState& s, int slot, DeviceTypeCode type) {
    CSiltaDeviceScanRecord& r = s.records[size_t(slot)];
    r.present = 1;
    r.typeCode = type;
    r.firmwareRevision = 221;
    for (auto& port : r.ports) port = {0, 2};
    return r;
}

// Problems of single devices come first in the text, in slot order, followed by the conflicts in a
// fixed order: system setup, input map, multiemulation.
const InvalidCase kInvalid[] = {
    {"all three conflicts",
     [](CSiltaNetworkScanState& s) {
         // Each flag is cleared on a different device, which shows that one disagreeing record is
         // enough to raise its conflict.
         Found(s, 0, kKw57).systemSetupAgrees = 0;
         Found(s, 1, kKw57).inputMapAgrees = 0;
         Found(s, 2, kKw57).channelGroupAgrees = 0;
     },
     u"There is system setup conflict in the network.\nUse Local Settings or Send All to fix.\n"
     u"There is audio input map conflict in the network.\nUse Local Settings or Send to fix.\n"
     u"There is multiemulation mode conflict in the network.\nUse Local Settings or Send to fix.\n",
     1, 1, 1},
    {"unknown type beside a conflict",
     [](CSiltaNetworkScanState& s) {
         Found(s, 0, kKw57).systemSetupAgrees = 0;
         // The unknown type is at slot 3 and the conflict at slot 0, yet the type line comes
         // first. It also keeps the conflict from being offered to the dialogs.
         Found(s, 3, kNoDeviceType);
     },
     u"ID 4 has unknown type.\nUse newer version of Siltavox application.\n"
     u"There is system setup conflict in the network.\nUse Local Settings or Send All to fix.\n",
     0, 0, 0},
    {"old and new firmware, not looked at for conflicts",
     [](CSiltaNetworkScanState& s) {
         CSiltaDeviceScanRecord& old = Found(s, 0, kKw57);
         // One below the supported 221 asks for a firmware upgrade, one above for a newer
         // application. The cleared flag on the old device must leave no trace in the text.
         old.firmwareRevision = 220;
         old.systemSetupAgrees = 0;
         Found(s, 1, kKw57).firmwareRevision = 222;
     },
     u"ID 1-KW57 has unsupported Firmware Revision 2.20.\nUpgrade firmware.\n"
     u"ID 2-KW57 has unsupported Firmware Revision 2.22.\nUse newer version of Siltavox application.\n",
     0, 0, 0},
    {"invalid ports, still looked at for conflicts",
     [](CSiltaNetworkScanState& s) {
         CSiltaDeviceScanRecord& r = Found(s, 1, kKw57);
         // 255 in either byte makes a port invalid: {255, 2} at index 1 is port B and {3, 255} at
         // index 3 is port D. Unlike unsupported firmware, this does not stop the same record's
         // input map flag from being reported.
         r.ports[1] = {255, 2};
         r.ports[3] = {3, 255};
         r.inputMapAgrees = 0;
     },
     u"ID 2-KW57 has invalid settings for ports B and D.\nUse Local Settings to fix.\n"
     u"There is audio input map conflict in the network.\nUse Local Settings or Send to fix.\n",
     0, 0, 0},
    {"one invalid port beyond the type's slots is not looked at",
     [](CSiltaNetworkScanState& s) {
         CSiltaDeviceScanRecord& r = Found(s, 0, kKw57);
         r.ports[0] = {255, 255};
         // This type has four card ports, so index 4 is outside them and only index 0, port A, is
         // named.
         r.ports[4] = {255, 255};
     },
     u"ID 1-KW57 has invalid settings for port A.\nUse Local Settings to fix.\n", 0, 0, 0},
};

// Compares the whole text, so the order of the lines counts as well as their wording, and then the
// three conflicts left in data for the dialogs.
TEST(InvalidDevicesReport, HardProblemsAndConflicts) {
    for (const InvalidCase& c : kInvalid) {
        SCOPED_TRACE(c.name);
        CSiltaNetworkScanState scan = EmptyScan();
        c.arrange(scan);
        RequestReportData data;
        uint8_t shown = 0;
        const RequestStatusReport r = Report(4, scan, nullptr, data, &shown);
        EXPECT_EQ(shown, 4);
        EXPECT_EQ(r.text, c.text) << Narrow(r.text);
        EXPECT_EQ(r.style, kStyleWarning);
        EXPECT_EQ(data.systemSetupConflict, c.systemSetup);
        EXPECT_EQ(data.inputMapConflict, c.inputMap);
        EXPECT_EQ(data.multiEmulationConflict, c.emulation);
    }
}

TEST(InvalidDevicesReport, GroupsWhatTheDialogsOffer) {
    CSiltaNetworkScanState scan = EmptyScan();
    // The two flags sit on different devices, so that a system setup conflict and an input map
    // conflict are both raised by one scan.
    Found(scan, 0, kKw57).systemSetupAgrees = 0;
    Found(scan, 2, kKw57).inputMapAgrees = 0;
    // Slot 2 departs from slot 0 in its system setup and in its input map, so it must open a
    // second group in each of the two groupings.
    scan.records[2].globalSetup.system.sampleRate = 2;
    scan.records[2].globalSetup.inputMap.entries[5] = 1;
    RequestReportData data;
    data.scanState.records[7].report.inputChannelCount = 99;  // left from an earlier attempt
    (void)Report(4, scan, nullptr, data);
    const auto& records = data.scanState.records;
    EXPECT_EQ(records[0].report.systemSetupGroup, 0);
    EXPECT_EQ(records[2].report.systemSetupGroup, 1);
    EXPECT_EQ(records[0].report.inputMapGroup, 0);
    EXPECT_EQ(records[2].report.inputMapGroup, 1);
    EXPECT_EQ(records[0].report.inputChannelCount, 64u);  // four generic 16-channel cards
    // Slot 7 is absent from this scan, so the 99 planted above must be gone. Otherwise a second
    // attempt would show counts from the first.
    EXPECT_EQ(records[7].report.inputChannelCount, 0u);
}

// ---- The computations behind the conflict dialogs.

TEST(ScanGroups, SystemSetupsGroupOnTheBytesThatMatter) {
    CSiltaNetworkScanState scan = EmptyScan();
    // Five devices with identical setups, which the lines below change one at a time.
    for (int slot : {0, 1, 2, 3, 4}) Found(scan, slot, kKw57);
    scan.records[1].globalSetup.system.flags[0] = 1;      // bytes 3..14 are not compared
    scan.records[1].globalSetup.system.freeChannels = 9;  // nor is byte 19
    scan.records[2].globalSetup.system.sampleRate = 3;
    scan.records[3].globalSetup.system.serialChannels = 0;
    scan.records[4].globalSetup.system.sampleRate = 3;
    GroupSystemSetups(scan);
    // Groups are numbered as they first appear in slot order. Slots 0 and 1 share group 0, slot 2
    // opens group 1 with its sample rate, slot 3 opens group 2 with its serial channels, and slot
    // 4 matches slot 2 and joins group 1.
    const int expected[] = {0, 0, 1, 2, 1};
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(scan.records[size_t(slot)].report.systemSetupGroup, expected[slot]);
    EXPECT_EQ(scan.records[5].report.systemSetupGroup, -1);  // absent
}

TEST(ScanGroups, SystemSetupConsistency) {
    const struct {
        // The channels must add up to 64 at speed 0 and to 128 at speed 1. Ethernet takes 16 of
        // them, or 14 when digico is set, which takes 1 itself. The sum is taken modulo 256, which
        // is why the last row counts as consistent.
        uint8_t ethernet, speed, digico, audio, video, serial, free;
        uint8_t consistent;
    } cases[] = {
        {1, 0, 0, 32, 8, 8, 0, 1},      // 16 + 48 = 64
        {1, 0, 1, 33, 8, 8, 0, 1},      // 14 + 49 + 1 = 64
        {0, 0, 0, 48, 8, 8, 0, 1},      // 64
        {0, 1, 0, 96, 16, 16, 0, 1},    // 128 at 2 Gb
        {0, 1, 0, 48, 8, 8, 0, 0},      // 64 at 2 Gb
        {1, 0, 0, 32, 8, 8, 1, 0},      // 65
        {0, 0, 0, 200, 100, 20, 0, 1},  // 320 mod 256 = 64
    };
    for (const auto& c : cases) {
        CSiltaNetworkScanState scan = EmptyScan();
        CSiltaSystemSetup& s = Found(scan, 0, kKw57).globalSetup.system;
        s.systemEthernet = c.ethernet;
        s.fibreSpeed = c.speed;
        s.digicoControl = c.digico;
        s.audioChannels = c.audio;
        s.videoChannels = c.video;
        s.serialChannels = c.serial;
        s.freeChannels = c.free;
        // Consistency is a property of each setup by itself, so a single record is enough to test
        // it.
        GroupSystemSetups(scan);
        EXPECT_EQ(scan.records[0].report.systemSetupConsistent, c.consistent)
            << int(c.ethernet) << ' ' << int(c.speed) << ' ' << int(c.digico) << ' ' << int(c.audio);
    }
}

TEST(ScanGroups, InputCountsByType) {
    const struct {
        const char* name;
        DeviceTypeCode type;
        std::function<void(CSiltaDeviceScanRecord&)> set;
        // The two counts differ only for the console card rows, which have no inputs but may still
        // require channels, depending on the card's mode.
        uint32_t inputs, required;
    } cases[] = {
        {"TN6A", 0, [](CSiltaDeviceScanRecord&) {}, 48, 48},
        {"TN6B", 3, [](CSiltaDeviceScanRecord&) {}, 16, 16},
        {"card ports", kKw57,
         [](CSiltaDeviceScanRecord& r) {
             // {0, 2} is worth 16 inputs, as four of them gave 64 above. The other three ports
             // within the four slots add 12, making 28; counting index 4 too would give 44.
             r.ports[0] = {0, 2};
             r.ports[1] = {5, 2};
             r.ports[2] = {8, 2};
             r.ports[3] = {9, 2};
             r.ports[4] = {0, 2};  // only four slots count
         },
         28, 28},
        {"KW57R-FX with MADI CAT 2", kKw57rFx,
         [](CSiltaDeviceScanRecord& r) {
             // Unsets the four lettered ports, so the 64 comes from stream entry 2 alone. Entry 3
             // is off and its 32 is not added.
             for (int p = 0; p < 4; ++p) r.ports[size_t(p)] = {254, 2};
             r.madiCatStreams.entries[2] = {1, 64};
             r.madiCatStreams.entries[3] = {255, 32};
         },
         64, 64},
        {"two streams", kKw8me,
         [](CSiltaDeviceScanRecord& r) {
             // Entry 0 gives 56, entry 1 is off, and entry 2 is not counted for this type, so the
             // total stays 56 rather than 120.
             r.madiStreams.entries[0] = {0, 56};
             r.madiStreams.entries[1] = {255, 64};
             r.madiStreams.entries[2] = {1, 64};  // beyond the first two
         },
         56, 56},
        {"eight streams", 119,
         [](CSiltaDeviceScanRecord& r) {
             // Eight streams of 8 channels make the 64.
             for (auto& e : r.madiStreams.entries) e = {1, 8};
         },
         64, 64},
        {"UB5 mode 0", kUb5,
         [](CSiltaDeviceScanRecord& r) {
             // The first value is the mode named in the row: mode 0 requires 32 channels, mode 4
             // requires 24 and mode 7 none.
             r.consoleCard = {0, 1};
         },
         0, 32},
        {"UB5 mode 4", kUb5,
         [](CSiltaDeviceScanRecord& r) {
             r.consoleCard = {4, 2};
         },
         0, 24},
        {"UB5 mode 7", kUb5,
         [](CSiltaDeviceScanRecord& r) {
             r.consoleCard = {7, 2};
         },
         0, 0},
        {"satellite", 10,
         [](CSiltaDeviceScanRecord& r) {
             // A filled card port on this type still counts for nothing.
             r.ports[0] = {0, 2};
         },
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaNetworkScanState scan = EmptyScan();
        // The setter runs after Found, which fills the ports with {0, 2}. A setter that leaves the
        // ports alone therefore keeps those values.
        c.set(Found(scan, 0, c.type));
        ComputeInputCounts(scan);
        EXPECT_EQ(scan.records[0].report.inputChannelCount, c.inputs);
        EXPECT_EQ(scan.records[0].report.requiredChannelCount, c.required);
    }
}

TEST(ScanGroups, InputMapConsistency) {
    // The blocks given to a device must cover its inputs. A block holds 8 inputs at sample rate 1,
    // 4 at 3 and 2 at 5, so 16 inputs need 2, 4 or 8 blocks. Three blocks of 4 cover only 12 and
    // fail. The last row has enough blocks but fewer audio channels than blocks.
    const struct {
        const char* name;
        uint8_t sampleRate;
        uint8_t entryFor1;  // blocks the map gives ID 2 (a TN6B, 16 inputs)
        uint8_t audioChannels;
        uint8_t consistent;
    } cases[] = {
        {"two blocks of 8", 1, 2, 32, 1},
        {"one block of 8", 1, 1, 32, 0},
        {"four blocks of 4 at 96 kHz", 3, 4, 32, 1},
        {"three blocks of 4", 3, 3, 32, 0},
        {"eight blocks of 2 at 192 kHz", 5, 8, 32, 1},
        {"more blocks than audio channels", 1, 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaNetworkScanState scan = EmptyScan();
        Found(scan, 1, 3);
        // Both records get the same map and system settings, so that they fall into one group.
        // Entry 1 belongs to slot 1, the device that has the inputs.
        for (int slot : {0, 1}) {
            CSiltaGlobalSetup& g = scan.records[size_t(slot)].globalSetup;
            g.system.sampleRate = c.sampleRate;
            g.system.audioChannels = c.audioChannels;
            g.inputMap.entries[1] = c.entryFor1;
        }
        scan.records[0].present = 1;  // an empty record beside it: no inputs of its own
        // ComputeInputCounts is not called first: the result must not depend on the caller having
        // done so.
        GroupAudioInputMaps(scan);
        EXPECT_EQ(scan.records[1].report.inputMapConsistent, c.consistent);
        // The record without inputs must get the same verdict as the device it shares a map with,
        // not one based on its own zero inputs.
        EXPECT_EQ(scan.records[0].report.inputMapConsistent, c.consistent);
        EXPECT_EQ(scan.records[0].report.inputMapGroup, scan.records[1].report.inputMapGroup);
    }
}

}  // namespace
}  // namespace silta
