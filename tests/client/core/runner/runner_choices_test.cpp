// The runner's answers to the statuses that offer a choice: a discrepancy asked about,
// a device chosen among several, absent devices discarded or kept, setup conflicts
// resolved; each answer read off the request sent again, and every resend behind the
// progress run, online too.

#include <gtest/gtest.h>

#include "tests/client/core/runner/runner_fixture.h"

namespace silta::test {
namespace {

constexpr DeviceTypeCode kKw57 = 5;
// The two points differ in every field, so the bytes of a request tell which one was sent.
const CSiltaConnectionPoint kFirst{'A', 1, 0, 7};
const CSiltaConnectionPoint kSecond{'B', 2, 1, 9};

// An empty scan names no device, so the text of the question depends only on what the document
// holds.
std::vector<uint8_t> DiscrepancyData() { return ScanBytes(EmptyScan()); }

// The leading 2 is the number of devices. For each one come four bytes, with the slot second and
// the type third, followed by the bytes of its connection point.
std::vector<uint8_t> FoundDevicesData() {
    std::vector<uint8_t> d{2};
    for (auto [slot, point] : {std::pair{uint8_t(3), kFirst}, std::pair{uint8_t(5), kSecond}}) {
        for (uint8_t b : {uint8_t(8), slot, uint8_t(kKw57), uint8_t(0)}) d.push_back(b);
        for (uint8_t b : PointBytes(point)) d.push_back(b);
    }
    return d;
}

class RunnerChoices : public RunnerTest {
protected:
    // One record per test, shared by the cases inside it, so a case that needs another field value
    // has to set it each time.
    CSiltaSCommandSetServerOnline::CIn start;
};

// ---- Status 2.

TEST_F(RunnerChoices, DiscrepancyYesResendsWithTheForceBitAndNoEnds) {
    // Reply(34, 2) answers command 34 with status 2. On Yes the request goes out again with bit 2
    // added to its flags, 1 | 2 = 3; on No the second scripted reply is never fetched.
    for (RunnerAnswer answer : {RunnerAnswer::kYes, RunnerAnswer::kNo}) {
        const bool yes = answer == RunnerAnswer::kYes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        // A new peer for each pass, so its list of requests starts empty; the address has to
        // follow, as the port changes with the peer.
        ScriptedPeer fresh;
        server.SetAddress(u"127.0.0.1", fresh.Port());
        ui = ScriptedUi{};
        ui.answers = {answer};
        fresh.Script({Reply(34, 2, DiscrepancyData()), Reply(34, 0)});

        EXPECT_EQ(Run(start, 0), yes);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, u"Network discrepancy.\n\nProceed anyway?");
        EXPECT_EQ(ui.messages[0].style, kStyleQuestion);

        std::vector<uint8_t> flagsSent;
        for (const auto& sent : SentSessionStarts(yes ? 2 : 1, &fresh)) flagsSent.push_back(sent.flags);
        EXPECT_EQ(flagsSent, (yes ? std::vector<uint8_t>{1, 3} : std::vector<uint8_t>{1}));
        // The runner keeps the flags of the last request, so the force bit is still there after
        // the run.
        EXPECT_EQ(Runner().FlagsValue(), yes ? 3 : 1);
    }
}

TEST_F(RunnerChoices, TheDiscrepancyIsTakenAgainstTheActiveDocument) {
    {
        // The lock lives in its own block and is released before Run starts.
        CSiltaNetworkLock lock(document);
        ASSERT_TRUE(document.SetDevice(kKw57, 7));
    }
    // Slot 7 is in the document but not in the empty scan, hence "Device ID 8 is absent". Without
    // an active document there is nothing to compare, and only the bare question is left.
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active document" : "no document");
        ui = ScriptedUi{};
        documentActive = active;
        peer.Script({Reply(34, 2, DiscrepancyData())});
        EXPECT_FALSE(Run(start, 0));
        EXPECT_EQ(ui.messages.at(0).text, active ? u"Network discrepancy.\nDevice ID 8 is absent.\n\nProceed anyway?"
                                                 : u"Network discrepancy.\n\nProceed anyway?");
    }
}

// A request made offline opens the progress first. Online the first event is the question, and
// only the resend goes behind the progress.
TEST_F(RunnerChoices, OnlineTheFirstAttemptRunsHereAndTheResendBehindTheProgress) {
    online = true;
    ui.answers = {RunnerAnswer::kYes};
    peer.Script({Reply(34, 2, DiscrepancyData()), Reply(34, 0)});
    ASSERT_TRUE(Run(start, 0));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"message", "progress"}));

    peer.Script({Reply(34, 0)});
    ASSERT_TRUE(Run(start, 0));
    // The events of the first run were not cleared, so a count still at 1 means the second run
    // added none.
    EXPECT_EQ(ui.Count("progress"), 1) << "a plain online request shows no progress";
}

TEST_F(RunnerChoices, AResendThatCannotStartEndsTheRequest) {
    // Lets the first progress run start and makes the second one fail. A second Yes is scripted so
    // that a repeated question would be answered and would show up in the events.
    ui.progressStarts = 1;
    ui.answers = {RunnerAnswer::kYes, RunnerAnswer::kYes};
    // One reply is enough, as the resend fails before anything reaches the peer.
    peer.Script({Reply(34, 2, DiscrepancyData())});
    EXPECT_FALSE(Run(start, 0));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"progress", "message", "progress"}))
        << "the question is not asked again";
}

// The same statuses that offer a choice elsewhere are final here: status 15 in mode 3, and status
// 2 in mode 1 with a connection point in the record. The user sees the text, but no answer leads
// to a resend.
TEST_F(RunnerChoices, OnlyTheMessageForReusedFlagsAndForWritesToAChosenDevice) {
    struct Case {
        const char* name;
        int mode;
        const CSiltaConnectionPoint* point;
        uint8_t status;
        std::vector<uint8_t> data;
        const char16_t* text;
    } cases[] = {
        {"mode 3, several devices", 3, nullptr, 15, FoundDevicesData(), u"Multiple devices found."},
        {"mode 1 with a device, discrepancy", 1, &kOwnPoint, 2, DiscrepancyData(),
         u"Network discrepancy.\n\nProceed anyway?"},
        {"a status without a choice", 0, nullptr, 6, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = ScriptedUi{};
        ui.answers = {RunnerAnswer::kYes};  // a Yes to a shown message changes nothing
        // Taking the address works because `c` is a reference into the array. The peer is shared
        // by all cases, so the third case expects 3 requests in total.
        const size_t before = size_t(&c - cases);  // one request per earlier case
        peer.Script({Reply(34, c.status, c.data)});
        // Assigned in every case, null included, or the point of the second case would carry over
        // into the third.
        start.connectionPoint = c.point;
        EXPECT_FALSE(Run(start, c.mode));
        EXPECT_EQ(ui.events, (std::vector<std::string>{"progress", "message"}));
        if (c.text) {
            EXPECT_EQ(ui.messages.at(0).text, c.text);
        }
        EXPECT_EQ(Sent(before + 1).size(), before + 1) << "nothing sent again";
    }
    // The recorder is emptied at the start of each case, so the message read here is the last
    // case's.
    EXPECT_EQ(ui.messages.at(0).style, kStyleWarning) << "status 6";
}

// ---- Status 15.

TEST_F(RunnerChoices, AChosenDeviceIsSentAgainAndRememberedWhenAsked) {
    // Row numbers count the two found devices from zero, so index 2 is out of range and is treated
    // like a cancel, even though it asks to be remembered.
    struct Case {
        const char* name;
        int mode;
        std::optional<CSiltaDeviceChoice> choice;
        bool result;
    } cases[] = {
        {"second device, remembered", 0, CSiltaDeviceChoice{1, true}, true},
        {"first device, not remembered", 5, CSiltaDeviceChoice{0, false}, true},
        {"cancelled", 2, std::nullopt, false},
        {"a row beyond the list", 0, CSiltaDeviceChoice{2, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer fresh;
        server.SetAddress(u"127.0.0.1", fresh.Port());
        ui = ScriptedUi{};
        ui.devices = {c.choice};
        modifiedMarks = 0;
        {
            CSiltaNetworkLock lock(document);
            // Put back before each case, because a remembered choice replaces the document's own
            // point.
            document.connectionPoint = kDocumentPoint;
        }
        fresh.Script({Reply(34, 15, FoundDevicesData()), Reply(34, 0)});

        EXPECT_EQ(Run(start, c.mode), c.result);
        EXPECT_TRUE(ui.messages.empty());
        ASSERT_EQ(ui.deviceModes, std::vector<int>{c.mode});
        ASSERT_EQ(ui.deviceLists.at(0).size(), 2u);
        // Row 1 is the second entry of the reply, with slot 5 and the second point, so the dialog
        // keeps the order in which devices were reported.
        EXPECT_EQ(ui.deviceLists[0][1], (CSiltaFoundDevice{0, kKw57, 5, kSecond}));

        const auto sent = SentSessionStarts(c.result ? 2 : 1, &fresh);
        // The fatal check guards sent[1] below, which exists only after a resend.
        ASSERT_EQ(sent.size(), c.result ? 2u : 1u);
        // The first request goes to the document's point, since the record names none.
        EXPECT_EQ(sent[0].connectionPoint, PointBytes(kDocumentPoint));
        const bool remembered = c.result && c.choice->remember;
        if (c.result) {
            const CSiltaConnectionPoint& chosen = c.choice->index == 0 ? kFirst : kSecond;
            EXPECT_EQ(sent[1].connectionPoint, PointBytes(chosen));
            EXPECT_EQ(sent[1].flags, 1);
        }
        CSiltaNetworkLock lock(document);
        // Comparing with the second point is enough, as the only remembered choice that succeeds
        // is row 1. The document is marked modified in that case alone.
        EXPECT_EQ(document.connectionPoint, remembered ? kSecond : kDocumentPoint);
        EXPECT_EQ(modifiedMarks, remembered ? 1 : 0);
    }
}

// ---- Status 33.

TEST_F(RunnerChoices, AbsentDevicesAnswerIsSentAgain) {
    for (const CSiltaAbsentDevicesAnswer answer : {CSiltaAbsentDevicesAnswer{true, true},
                                                   CSiltaAbsentDevicesAnswer{false, false}}) {
        SCOPED_TRACE(answer.discard ? "Discard" : "Keep");
        ScriptedPeer fresh;
        server.SetAddress(u"127.0.0.1", fresh.Port());
        ui = ScriptedUi{};
        ui.absent = {answer};
        // The data is a count and then the slots: one device, slot 2, which the dialog shows as ID
        // 3.
        fresh.Script({Reply(34, 33, {1, 2}), Reply(34, 0)});

        // A new record in each pass, so the first request carries 255, the value for "not answered
        // yet".
        CSiltaSCommandSetServerOnline::CIn in;
        EXPECT_TRUE(Run(in, 0));
        EXPECT_EQ(ui.absentTexts,
                  std::vector<std::u16string>{u"Device ID 3 is absent in the physical network.\n\nDiscard missed device?"});
        const auto sent = SentSessionStarts(2, &fresh);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].absentMode, 255);
        // Discard is sent as 0 and keep as 1, so an answer of "keep" differs from the unanswered
        // 255.
        EXPECT_EQ(sent[1].absentMode, answer.discard ? 0 : 1);
        EXPECT_EQ(sent[1].remember, answer.remember ? 1 : 0);
    }
}

// ---- Status 4.

CSiltaDeviceScanRecord& Found(CSiltaNetworkScanState& s, int slot) {
    CSiltaDeviceScanRecord& r = s.records[size_t(slot)];
    r.present = 1;
    r.typeCode = kKw57;
    r.firmwareRevision = 221;
    for (auto& port : r.ports) port = {0, 2};
    return r;
}

// Two system setups (ID 1 and ID 2, both consistent), two maps, and with `emulation`
// ID 3 claiming console channel group 0 that ID 1 claims too.
CSiltaNetworkScanState ConflictScan(bool emulation) {
    CSiltaNetworkScanState s = EmptyScan();
    s.pcDeviceId = 0;
    // The cleared "agrees" fields raise the conflicts: ID 1 brings up the system setup choice, ID
    // 2 the input map choice, and ID 3 the channel group choice.
    Found(s, 0).systemSetupAgrees = 0;
    CSiltaDeviceScanRecord& second = Found(s, 1);
    second.inputMapAgrees = 0;
    // The changed setup fields put ID 2 into a second setup group, and the changed entry below
    // gives it a map of its own. ID 3 keeps the defaults, so it joins ID 1 in both.
    second.globalSetup.system.audioChannels = 40;
    second.globalSetup.system.videoChannels = 0;
    second.globalSetup.inputMap.entries[0] = 8;
    if (emulation) {
        s.records[0].emulation.brand = 1;
        s.records[0].emulation.channelGroup = 0;
        CSiltaDeviceScanRecord& third = Found(s, 2);
        third.channelGroupAgrees = 0;
        third.emulation.brand = 1;
        third.emulation.channelGroup = 0;
    }
    return s;
}

// The dialogs come in a fixed order, system setup, input map, multi emulation, and all answers go
// out together in one resend behind a second progress run.
TEST_F(RunnerChoices, ConflictChoicesAreSentAgain) {
    const CSiltaNetworkScanState scan = ConflictScan(true);
    ui.systemSetups = {1};
    ui.inputMaps = {0};
    // Packs one answer into each byte, lowest first, so the request carries 1, 2, 3, 4.
    ui.multiEmulation = {0x04030201u};
    peer.Script({Reply(34, 4, ScanBytes(scan)), Reply(34, 0)});

    ASSERT_TRUE(Run(start, 0));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"progress", "system setup", "input map", "multi emulation",
                                                   "progress"}));
    // One entry per time the dialog was opened, so it was asked once and offered two rows.
    ASSERT_EQ(ui.systemSetupRows.size(), 1u);
    ASSERT_EQ(ui.systemSetupRows[0].size(), 2u);
    EXPECT_EQ(ui.systemSetupRows[0][1].text, u"ID 2 - KW57");
    EXPECT_EQ(ui.inputMapRows.at(0).at(0).text, u"ID 1 - KW57, ID 3 - KW57");
    const CSiltaMultiEmulationTable& table = ui.multiEmulationTables.at(0);
    EXPECT_EQ(table.entries.size(), 2u);
    // ID 1 and ID 3 both claim group 0; the lower slot is the owner.
    EXPECT_EQ(table.owners[0], 0);

    const auto sent = SentSessionStarts(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].systemSetup || sent[0].inputMap || sent[0].multiEmulation);
    // The expected bytes come from writing the scan's own records: setup row 1 belongs to ID 2,
    // map row 0 to the group led by ID 1.
    CSiltaDataBuffer setup, map;
    ASSERT_TRUE(WriteSystemSetup(setup, scan.records[1].globalSetup.system));
    ASSERT_TRUE(WriteAudioInputMap(map, scan.records[0].globalSetup.inputMap));
    EXPECT_EQ(sent[1].systemSetup, BytesOf(setup));
    EXPECT_EQ(sent[1].inputMap, BytesOf(map));
    EXPECT_EQ(sent[1].multiEmulation, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(start.systemSetup || start.inputMap || start.multiEmulation)
        << "the record does not keep pointers into the finished call";
}

TEST_F(RunnerChoices, CancelledMapAfterASetupOffersTheSetupAgain) {
    // The first setup dialog is answered and the map dialog cancelled. That shows the message and
    // steps back to the setup dialog, whose own cancel has nothing before it and ends the request
    // with a second message.
    ui.systemSetups = {1, std::nullopt};
    ui.inputMaps = {std::nullopt};
    peer.Script({Reply(34, 4, ScanBytes(ConflictScan(false)))});

    EXPECT_FALSE(Run(start, 0));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"progress", "system setup", "input map", "message",
                                                   "system setup", "message"}));
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.text, u"Action cancelled by user.");
        EXPECT_EQ(m.style, kStyleError);
    }
    // The device saw the first request only; a half-answered conflict is not sent.
    EXPECT_EQ(Sent(1).size(), 1u);
}

TEST_F(RunnerChoices, CancelledFirstChoiceEndsAtOnce) {
    CSiltaNetworkScanState scan = ConflictScan(true);
    // A cancel in the first dialog shown has no step to return to, so one message ends it,
    // whichever conflict comes first. The emulation conflict is still open and is not asked about.
    scan.records[0].systemSetupAgrees = 1;  // no system setup conflict: the map comes first
    ui.inputMaps = {std::nullopt};
    peer.Script({Reply(34, 4, ScanBytes(scan))});
    EXPECT_FALSE(Run(start, 0));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"progress", "input map", "message"}));
    EXPECT_EQ(ui.messages.at(0).text, u"Action cancelled by user.");
}

TEST_F(RunnerChoices, ConflictsWithoutADialogShowTheReport) {
    CSiltaNetworkScanState hard = ConflictScan(false);
    // The same scan without this record does open the dialogs, so the present device without a
    // type is what turns them off.
    Found(hard, 5).typeCode = kNoDeviceType;  // a hard problem: no dialog can help
    // Declared before the record that points to it, and in scope until both runs are over.
    CSiltaEmulationModeSetup setup;
    CSiltaSCommandEmulationModeSetupWrite::CIn write;  // carries no conflict answers
    write.setup = &setup;
    struct Case {
        const char* name;
        CSiltaSCommand::CIn* record;
        CSiltaNetworkScanState scan;
    } cases[] = {{"hard problem", &start, hard}, {"a record without answers", &write, ConflictScan(false)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = ScriptedUi{};
        // The reply has to carry the code of the command that was sent, which differs between the
        // two records.
        peer.Script({Reply(uint8_t(c.record->code), 4, ScanBytes(c.scan))});
        EXPECT_FALSE(Run(*c.record, 0));
        EXPECT_EQ(ui.events, (std::vector<std::string>{"progress", "message"}));
        EXPECT_EQ(ui.messages.at(0).style, kStyleWarning);
        // Searches for one sentence, as the report has more text around it.
        EXPECT_NE(ui.messages[0].text.find(u"There is system setup conflict in the network."), std::u16string::npos);
    }
}

}  // namespace
}  // namespace silta::test
