/*
 * Puts networks and refusal replies in front of a CSiltaChangeTracker and compares what it logs
 * with what is expected. The tracker keeps a snapshot of the devices from Attach on, and Compare
 * logs the differences from it, so a step's result depends on the steps before it. Ring holds
 * network, log and tracker for this; its Update makes a change and compares, and ExpectLog then
 * empties the log. The refusal tests need no network: they give ReportRefusal a status and the
 * bytes of a scan state.
 */
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/core/session/change_tracker.h"
#include "client/core/session/log_receiver.h"
#include "model/scan/scan_wire.h"
#include "tests/support/bytes.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Narrow;

constexpr DeviceTypeCode kFx = 32;   // "Z4R-FX-16MicIn", with health items
constexpr DeviceTypeCode kKw57 = 5;  // no health, inputs only for overrange
constexpr DeviceTypeCode kSat = 12;  // an analog satellite: every channel for overrange

struct Entry {
    std::u16string text;
    std::u16string_view caption;
    int popUp;
};

// Has to stand above kSequences: both are initialised at run time in the order they are defined,
// and kSequences builds its texts from this string. The ID is the slot plus one, so slot 1 is ID
// 2.
const std::u16string kFx2 = u"ID 2-Z4R-FX-16MicIn";

std::string Describe(const std::vector<CSiltaLogMessage>& log) {
    std::string out;
    for (const auto& m : log)
        out += "\n  [" + Narrow(m.caption) + " " + std::to_string(m.popUp) + "] " + Narrow(m.text);
    return out;
}

// TakeAll empties the queue, so each call sees only what was logged since the last one. A
// differing count ends this helper before the loop can index past the shorter list, but the
// calling test goes on.
void ExpectLog(CSiltaLogQueue& queue, const std::vector<Entry>& expected) {
    const std::vector<CSiltaLogMessage> log = queue.TakeAll();
    ASSERT_EQ(log.size(), expected.size()) << Describe(log);
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].text, expected[i].text) << Narrow(log[i].text);
        EXPECT_EQ(log[i].caption, expected[i].caption) << Narrow(log[i].text);
        EXPECT_EQ(log[i].popUp, expected[i].popUp) << Narrow(log[i].text);
    }
}

void MakeHealthy(CSiltaDevice& d) {
    for (auto& link : d.links) link = {-5.0f, -6.0f, 1, 3};
    d.readings = {92, 200, 113, 127, 190, 200, 25};
}

// Puts an online, healthy device into the slot; a caller that wants it absent or faulty changes
// the returned device afterwards. Link state 2 means both fibre connections, 1 one of them and 0
// none.
CSiltaDevice& Place(CSiltaNetwork& network, DeviceTypeCode type, uint8_t slot, uint8_t linkState = 2) {
    EXPECT_TRUE(network.SetDevice(type, slot));
    CSiltaDevice& d = *network.GetDevice(slot);
    d.onlineFlag = 1;
    d.linkState = linkState;
    MakeHealthy(d);
    return d;
}

// A ring of three live devices on USB, slot 0 cabled to the PC; attached, log emptied.
struct Ring {
    // The receiver is set before Attach so that the messages of attaching land in the queue and
    // can be thrown away there; tests then see only what their own updates log.
    Ring() {
        tracker.SetLogReceiver(&log);
        network.pcDeviceId = 0;
        network.interfaceKind = 1;
        Place(network, kFx, 0);
        Place(network, kFx, 1);
        Place(network, kKw57, 2);
        CSiltaNetworkLock lock(network);
        tracker.Attach(network);
        (void)log.TakeAll();
    }

    CSiltaDevice& Device(int slot) { return *network.GetDevice(slot); }

    // One network update: the change, then the comparison under the lock.
    void Update(const std::function<void()>& change) {
        CSiltaNetworkLock lock(network);
        change();
        tracker.Compare();
    }

    // The tracker is declared last so that it is destroyed first, while the network and the log it
    // was given still exist.
    CSiltaNetwork network;
    CSiltaLogQueue log;
    CSiltaChangeTracker tracker;
};

// Slots 0 and 3 are online and are logged. Slot 5 is offline without an alert and stays silent,
// while slot 6 is offline with its alert flag set, which counts as present: Attach logs it as
// found, and the first Compare reports it lost. Revisions are in hundredths, so 102 is shown as
// 1.02.
TEST(ChangeTrackerAttach, LogsTheRingAndCountsLostDevicesAsPresent) {
    CSiltaNetwork network;
    network.pcDeviceId = 0;
    CSiltaDevice& pc = Place(network, kFx, 0);
    pc.links[1].partner = 255;  // health item 7, link 2's partner: a fault
    pc.hardwareRevision = 102;
    pc.firmwareRevision = 221;
    Place(network, kKw57, 3, 1);
    Place(network, kKw57, 5).onlineFlag = 0;
    CSiltaDevice& lost = Place(network, kKw57, 6, 0);
    lost.onlineFlag = 0;
    lost.alertFlag = 1;
    CSiltaLogQueue log;
    CSiltaChangeTracker tracker;
    tracker.SetLogReceiver(&log);
    CSiltaNetworkLock lock(network);
    tracker.Attach(network);
    ExpectLog(log,
              {
                  {u"Online mode enabled.", kLogInfo, 0},
                  {u"ID 1-Z4R-FX-16MicIn (Hardware Revision: 1.02, Firmware Revision: 2.21) attached to PC. "
                   u"Both fiber connections enabled.",
                   kLogInfo, 0},
                  {u"ID 4-KW57 (Hardware Revision: 0.00, Firmware Revision: 0.00) found. One fiber connection enabled.",
                   kLogInfo, 0},
                  {u"ID 7-KW57 (Hardware Revision: 0.00, Firmware Revision: 0.00) found. One fiber connection enabled.",
                   kLogInfo, 0},
              });
    // The fault on the PC's device is recorded at Attach as level 2 in item 7 without a message;
    // item 6 stays at 0. Being in the snapshot already, it is no change for the Compare below.
    EXPECT_EQ(tracker.GetSnapshot(0).readings[7], 2);
    EXPECT_EQ(tracker.GetSnapshot(0).readings[6], 0);
    tracker.Compare();
    ExpectLog(log, {{u"ID 7-KW57: lost device.", kLogError, 1}});
    EXPECT_EQ(lost.alertFlag, 1);
}

// One change to the network and what must follow from it. Steps of a sequence run on the same
// Ring, so each starts from the network and the snapshot that the previous step left.
struct Step {
    const char* name;
    std::function<void(CSiltaNetwork&)> change;
    int slot;        // whose alarm to check after the step
    uint8_t lost;    // its alert flag
    int32_t level;   // its alert count
    std::vector<Entry> expected;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

void Link(CSiltaNetwork& n, int slot, uint8_t state) { n.GetDevice(slot)->linkState = state; }
void Tx(CSiltaNetwork& n, int slot, float power) { n.GetDevice(slot)->links[0].txPower = power; }
void Online(CSiltaNetwork& n, int slot, uint8_t on) { n.GetDevice(slot)->onlineFlag = on; }

// The alert flag goes to 1 when connections are lost and back to 0 when they return: 2 to 1 sets
// it, 0 to 1 clears it. The alert count keeps the worst health level met: TX power -16 gives 1,
// -20 gives 2, and it stays 2 at -16 and at -5. When the PC's device in slot 0 goes, one interface
// message stands for the whole ring. Devices that return are logged as found again, but one of
// another type, or one not seen before, as found.
const Sequence kSequences[] = {
    {"fibre connections",
     {
         {"2 to 0", [](auto& n) { Link(n, 1, 0); }, 1, 1, 0, {{kFx2 + u": both fiber connections lost.", kLogError, 1}}},
         {"0 to 1", [](auto& n) { Link(n, 1, 1); }, 1, 0, 0, {{kFx2 + u": one fiber connection enabled.", kLogInfo, 0}}},
         {"1 to 2", [](auto& n) { Link(n, 1, 2); }, 1, 0, 0, {{kFx2 + u": both fiber connections enabled.", kLogInfo, 0}}},
         {"2 to 1", [](auto& n) { Link(n, 1, 1); }, 1, 1, 0, {{kFx2 + u": one fiber connection lost.", kLogError, 1}}},
         {"1 to 0", [](auto& n) { Link(n, 1, 0); }, 1, 1, 0, {{kFx2 + u": both fiber connections lost.", kLogError, 1}}},
         {"0 to 2", [](auto& n) { Link(n, 1, 2); }, 1, 0, 0, {{kFx2 + u": both fiber connections enabled.", kLogInfo, 0}}},
         {"no change", [](auto&) {}, 1, 0, 0, {}},
     }},
    {"lost and found again",
     {
         {"gone", [](auto& n) { Online(n, 2, 0); }, 2, 1, 0, {{u"ID 3-KW57: lost device.", kLogError, 1}}},
         {"still gone", [](auto&) {}, 2, 1, 0, {}},
         {"back", [](auto& n) { Online(n, 2, 1); Link(n, 2, 1); }, 2, 0, 0,
          {{u"ID 3-KW57 found again. One fiber connection enabled.", kLogInfo, 0}}},
     }},
    {"found with another type",
     {
         {"gone", [](auto& n) { Online(n, 2, 0); }, 2, 1, 0, {{u"ID 3-KW57: lost device.", kLogError, 1}}},
         {"another type", [](auto& n) { Place(n, kFx, 2, 0); }, 2, 0, 0,
          {{u"ID 3-Z4R-FX-16MicIn found. Both loops are open.", kLogInfo, 0}}},
     }},
    {"health rises and falls",
     {
         {"warning", [](auto& n) { Tx(n, 1, -16.0f); }, 1, 0, 1, {{kFx2 + u": link 1 TX power is low.", kLogWarning, 1}}},
         {"fault", [](auto& n) { Tx(n, 1, -20.0f); }, 1, 0, 2, {{kFx2 + u": link 1 TX power is too low.", kLogError, 1}}},
         {"warning keeps the level", [](auto& n) { Tx(n, 1, -16.0f); }, 1, 0, 2,
          {{kFx2 + u": link 1 TX power is low.", kLogWarning, 1}}},
         {"ok", [](auto& n) { Tx(n, 1, -5.0f); }, 1, 0, 2, {{kFx2 + u": link 1 TX power is OK.", kLogInfo, 0}}},
     }},
    {"health items that cannot be rated",
     {
         // Transceiver byte 7: the transceiver item is a fault without a text, the powers
         // are not available; nothing is logged, the alarm is raised.
         {"unknown transceiver", [](auto& n) { n.GetDevice(1)->links[0].transceiver = 7; }, 1, 0, 2, {}},
         {"known again", [](auto& n) { n.GetDevice(1)->links[0].transceiver = 1; }, 1, 0, 2,
          {{kFx2 + u": link 1 1G/2G multimode transceiver installed.", kLogInfo, 0},
           {kFx2 + u": link 1 TX power is OK.", kLogInfo, 0},
           {kFx2 + u": link 1 RX power is OK.", kLogInfo, 0}}},
     }},
    {"a type without health",
     {
         {"reading changes", [](auto& n) { n.GetDevice(2)->readings[6] = 90; }, 2, 0, 0, {}},
     }},
    {"interface lost",
     {
         {"cable device gone", [](auto& n) { Online(n, 0, 0); Link(n, 1, 0); }, 2, 1, 0,
          {{u"USB connection is lost", kLogError, 1}}},
         {"back one by one", [](auto& n) { Online(n, 0, 1); Online(n, 2, 0); }, 1, 0, 0,
          {{u"ID 1-Z4R-FX-16MicIn found again. Both fiber connections enabled.", kLogInfo, 0},
           {kFx2 + u" found again. Both loops are open.", kLogInfo, 0}}},
         {"the last one", [](auto& n) { Online(n, 2, 1); }, 2, 0, 0,
          {{u"ID 3-KW57 found again. Both fiber connections enabled.", kLogInfo, 0}}},
     }},
    {"a device never seen",
     {
         {"placed absent", [](auto& n) { Place(n, kKw57, 7).onlineFlag = 0; }, 7, 0, 0, {}},
         {"answers", [](auto& n) { Online(n, 7, 1); }, 7, 0, 0,
          {{u"ID 8-KW57 found. Both fiber connections enabled.", kLogInfo, 0}}},
     }},
};

TEST(ChangeTracker, UpdateSequences) {
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        Ring ring;
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE(step.name);
            ring.Update([&] { step.change(ring.network); });
            ExpectLog(ring.log, step.expected);
            EXPECT_EQ(ring.Device(step.slot).alertFlag, step.lost);
            EXPECT_EQ(ring.Device(step.slot).alertCount, step.level);
        }
    }
}

TEST(ChangeTracker, InterfaceLossOnEthernetMarksEveryDeviceLost) {
    Ring ring;
    // Changed after Attach, yet the message must name Ethernet: the kind that counts is the one at
    // the loss. With Ring's kind 1 the same loss is logged as USB.
    ring.network.interfaceKind = 3;
    ring.Update([&] { ring.Device(0).onlineFlag = 0; });
    ExpectLog(ring.log, {{u"Ethernet connection is lost", kLogError, 1}});
    // Only slot 0 went offline; slots 1 and 2 still have their online flag set but are marked lost
    // with it, as the PC is cabled to slot 0.
    for (int slot : {0, 1, 2}) {
        EXPECT_EQ(ring.Device(slot).alertFlag, 1) << slot;
        EXPECT_EQ(ring.tracker.GetSnapshot(slot).present, 0) << slot;
    }
}

TEST(ChangeTracker, OverrangeOnlyWhenAskedFor) {
    Ring ring;
    auto& log = ring.log;
    CSiltaDevice& sat = Place(ring.network, kSat, 4);
    ring.Update([] {});
    (void)log.TakeAll();
    CSiltaDevice& kw57 = ring.Device(2);
    // Channels are set by index from 0 and logged from 1: InputToChannel(3) is input 4.
    kw57.SetOverFlag(kw57.InputToChannel(3), 1);
    kw57.SetOverFlag(kw57.OutputToChannel(0), 1);  // outputs of such a type are not reported
    sat.SetOverFlag(sat.OutputToChannel(0), 1);
    sat.SetOverFlag(sat.InputToChannel(1), 1);
    ring.Update([] {});
    // The flags are set but nothing is logged while the option is off. They stay set, so the first
    // Compare after SetLogOverrange(true) reports them with no new reading.
    ExpectLog(log, {});
    ring.tracker.SetLogOverrange(true);
    ring.Update([] {});
    ExpectLog(log, {
                       {u"ID 3-KW57 input 4 - overranged", kLogWarning, 1},
                       {u"ID 5-Z4-8/8 output 1 - overranged", kLogWarning, 1},
                       {u"ID 5-Z4-8/8 input 2 - overranged", kLogWarning, 1},
                   });
    ring.Update([&] {
        sat.onlineFlag = 0;
        kw57.onlineFlag = 0;
    });
    const auto lostOnly = log.TakeAll();
    EXPECT_EQ(lostOnly.size(), 2u) << Describe(lostOnly);
}

// Levels that arrive in updates: quiet ones leave nothing to report, and a channel that
// goes over range after them is still reported, once, when its count reaches the
// threshold.
TEST(ChangeTracker, OverrangeFromLevelsReadAfterQuietUpdates) {
    Ring ring;
    ring.tracker.SetLogOverrange(true);
    CSiltaDevice& kw57 = ring.Device(2);
    const int metered = int(kw57.GetInputCount(kAllChannelsKind));
    ASSERT_GT(metered, 3);
    // A short state form of the device with these input levels, read as an update.
    const auto readLevels = [&](int8_t inputThree) {
        CSiltaDataBuffer b;
        // The head repeats the device's own link state and online flag, so that reading it does
        // not look like a lost connection or a lost device.
        const uint8_t head[] = {0, 0, 0, 0, kw57.linkState, kw57.onlineFlag, 0, 0, 0, 0, kLevelSectionTag};
        ASSERT_TRUE(b.WriteBytes(head));
        // Levels are signed and travel as one byte each: -30 is written as 226, -10 as 246.
        for (int n = 0; n < metered; ++n) ASSERT_TRUE(b.WriteByte(uint8_t(n == 3 ? inputThree : int8_t(-30))));
        ASSERT_TRUE(b.SetReadPosition(0));
        ASSERT_TRUE(kw57.ReadDevice(b));
    };
    for (int quiet = 0; quiet < 3; ++quiet) ring.Update([&] { readLevels(-10); });
    ExpectLog(ring.log, {});
    ring.Update([&] { readLevels(3); });
    ExpectLog(ring.log, {});  // one over-range reading: below the threshold of two
    ring.Update([&] { readLevels(3); });
    ExpectLog(ring.log, {{u"ID 3-KW57 input 4 - overranged", kLogWarning, 1}});
    ring.Update([&] { readLevels(3); });
    ExpectLog(ring.log, {});
}

// Compare may still be called after Detach: a device that goes offline then leaves no entry.
TEST(ChangeTracker, DetachEndsTheComparisons) {
    Ring ring;
    {
        CSiltaNetworkLock lock(ring.network);
        ring.tracker.Detach();
    }
    ExpectLog(ring.log, {{u"Online mode disabled.", kLogInfo, 0}});
    ring.Update([&] { ring.Device(1).onlineFlag = 0; });
    ExpectLog(ring.log, {});
}

TEST(ChangeTrackerLostClient, AddressBytesInArrivalOrder) {
    CSiltaLogQueue log;
    CSiltaChangeTracker tracker;
    tracker.SetLogReceiver(&log);
    // The number is read from wire bytes rather than written as a literal, so the text has to show
    // the bytes as they arrived: C0 first, as 192, and 07 last.
    auto bytes = test::BufferOf(test::Hex("C0 A8 01 07"));
    uint32_t address = 0;
    ASSERT_TRUE(bytes.ReadDword(address));
    tracker.ReportLostClient(u"Operator 2", address);
    ExpectLog(log, {{u"Connection to Operator 2 at 192.168.1.7 was lost.", kLogError, 1}});
}

// With no receiver there is no log to compare; the test passes when Attach, Compare and Detach all
// return.
TEST(ChangeTrackerWithoutReceiver, DropsMessages) {
    CSiltaNetwork network;
    Place(network, kFx, 0);
    CSiltaChangeTracker tracker;
    CSiltaNetworkLock lock(network);
    tracker.Attach(network);
    tracker.Compare();
    tracker.Detach();
    SUCCEED();
}

// ---- A refused SetModeOnline.

CSiltaDeviceScanRecord& Found(CSiltaNetworkScanState& s, int slot, DeviceTypeCode type, uint8_t link = 2) {
    CSiltaDeviceScanRecord& r = s.records[size_t(slot)];
    r.present = 1;
    r.typeCode = type;
    r.linkState = link;
    r.firmwareRevision = 221;
    for (auto& port : r.ports) port = {0, 2};
    return r;
}

// Builds the reply of a refused request with problems spread over the devices: slot 1, the PC's
// device, has a bad port 2 and a differing system setup, slot 3 no known type, slot 4 firmware
// above the supported 221, slot 5 below it, and slot 6 a differing input map.
std::vector<uint8_t> RefusalBytes() {
    CSiltaNetworkScanState s;
    InitNetworkScanState(s);
    s.pcDeviceId = 1;
    CSiltaDeviceScanRecord& pc = Found(s, 1, kFx, 0);
    pc.hardwareRevision = 100;
    pc.ports[1] = {255, 2};
    pc.systemSetupAgrees = 0;
    Found(s, 3, kNoDeviceType);
    Found(s, 4, kKw57).firmwareRevision = 222;
    Found(s, 5, kKw57).firmwareRevision = 220;
    Found(s, 6, kKw57).inputMapAgrees = 0;
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteNetworkScanState(b, s));
    return {b.Bytes().begin(), b.Bytes().end()};
}

TEST(ChangeTrackerRefusal, LogsTheScanAndLeavesTheReplyForTheReport) {
    CSiltaLogQueue log;
    CSiltaChangeTracker tracker;
    tracker.SetLogReceiver(&log);
    const auto bytes = RefusalBytes();
    const CSiltaDataBuffer reply = test::BufferOf(bytes);
    tracker.ReportRefusal(2, reply);
    EXPECT_EQ(reply.ReadPosition(), 0u);
    // Entries follow the slots. An unknown type or unsupported firmware takes the place of the
    // found message, as for IDs 4, 5 and 6, while ID 7 is found first and then named for its map.
    // These errors have pop-up 0, unlike those of Compare.
    ExpectLog(
        log,
        {
            {kFx2 +
                 u" (Hardware Revision: 1.00, Firmware Revision: 2.21) attached to PC. Both fiber connections opened.",
             kLogInfo, 0},
            {kFx2 + u" has invalid settings for port 2. Use Local Settings to fix.", kLogError, 0},
            {kFx2 + u" has incompatible system setup. Use Local Settings to fix.", kLogError, 0},
            {u"ID 4 has unknown type. Use newer version of Siltavox application.", kLogError, 0},
            {u"ID 5-KW57 has unsupported Firmware Revision 2.22. Use newer version of Siltavox application.", kLogError,
             0},
            {u"ID 6-KW57 has unsupported Firmware Revision 2.20. Upgrade firmware.", kLogError, 0},
            {u"ID 7-KW57 (Hardware Revision: 0.00, Firmware Revision: 2.21) found. Both fiber connections enabled.",
             kLogInfo, 0},
            {u"ID 7-KW57 has incompatible audio input map. Use Local Settings to fix.", kLogError, 0},
            {u"Online mode disabled.", kLogInfo, 0},
        });
}

TEST(ChangeTrackerRefusal, NothingWithoutAReadableScanState) {
    // The status decides before the bytes do: 01 00 is well formed, an attached ID and a count of
    // zero records, yet under status 5 or 33 it must not be read as a scan state.
    const struct {
        const char* name;
        uint8_t status;
        const char* data;
    } cases[] = {
        {"access denied", 1, ""},
        {"cut short", 2, "01 01 01"},
        {"record for ID 30", 34, "FF 01 1E"},
        // A firmware word that would read as an empty scan state.
        {"unsupported firmware", 5, "01 00"},
        {"absent devices", 33, "01 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaLogQueue log;
        CSiltaChangeTracker tracker;
        tracker.SetLogReceiver(&log);
        tracker.ReportRefusal(c.status, test::BufferOf(test::Hex(c.data)));
        ExpectLog(log, {});
    }
}

// 03 is the attached ID and 00 the number of records. The scan state is readable, so the closing
// entry is logged, but there is no record to take a device name from.
TEST(ChangeTrackerRefusal, AnAttachedIdWithoutARecordNamesNoDevice) {
    CSiltaLogQueue log;
    CSiltaChangeTracker tracker;
    tracker.SetLogReceiver(&log);
    tracker.ReportRefusal(34, test::BufferOf(test::Hex("03 00")));
    ExpectLog(log, {{u"Online mode disabled.", kLogInfo, 0}});
}

// The refusal reads outside input: any bytes end in some log, or none, and the last
// entry of a log is always "Online mode disabled.".
TEST(ChangeTrackerRefusal, AnyBytes) {
    std::mt19937 random(11);
    const auto valid = RefusalBytes();
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes = valid;
        for (int flips = 0; flips < 4; ++flips) bytes[random() % bytes.size()] = uint8_t(random());
        // Cuts to a length from 0 to the full size; the + 1 lets the uncut form occur too.
        bytes.resize(random() % (bytes.size() + 1));
        CSiltaLogQueue log;
        CSiltaChangeTracker tracker;
        tracker.SetLogReceiver(&log);
        tracker.ReportRefusal(4, test::BufferOf(bytes));
        const auto entries = log.TakeAll();
        // An empty log is allowed, for bytes that do not read as a scan state; once anything is
        // logged, the closing entry must follow.
        if (!entries.empty()) {
            EXPECT_EQ(entries.back().text, u"Online mode disabled.");
        }
    }
}

}  // namespace
}  // namespace silta
