/*
 * Takes the local settings editor model through opening, user edits, writing and cancelling
 * without a real window or device. Most tests open a ProbeLsModel on prepared settings, with a
 * ScriptedLsHost that supplies the answers and records the boxes shown and the settings written.
 * The later write tests also give the host a device record, which Write reads before sending and
 * again afterwards, so changes made elsewhere can be placed before or after the write. The last
 * test uses the real editor models for the device types that can be planned. The order matters:
 * the script and the device record must be in place before the call that uses them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/device/device.h"
#include "model/settings/device_value_coding.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

// Leaves returnedPoint at its default, so a test that needs one sets it on the result. A null net
// opens the editor without a configuration.
CSiltaLocalSettingsEditorModel::Inputs ProbeInputs(CSiltaLocalSettings s, LsMode mode, CSiltaNetwork* net = nullptr) {
    CSiltaLocalSettingsEditorModel::Inputs in;
    in.settings = std::move(s);
    in.mode = mode;
    in.configuration = net;
    return in;
}

TEST(LsEditorOpen, RepairsGoIntoOneOrderedBoxAndMarkChanged) {
    // The first four values go into the probe record before Open. 255 is the undefined value for
    // the ID and for the two port standards, and rate 5 is outside the list of sample rates.
    struct Case {
        const char* name;
        uint8_t id;
        uint8_t madi0, madi1;
        uint8_t rate;
        LsMode mode;
        std::u16string box;  // empty: no box
        bool changed;
    };
    const Case cases[] = {
        {"clean", 2, 1, 1, 1, LsMode::kDevice, u"", false},
        {"undefined ID and two ports", 255, 255, 255, 1, LsMode::kDevice,
         u"Undefined ID found - using default values.\n"
         u"Undefined setup for ports MADI 1 IN, MADI 2 OUT found - using default values.",
         true},
        {"one port", 2, 1, 255, 1, LsMode::kDevice,
         u"Undefined setup for port MADI 2 OUT found - using default values.", true},
        {"rate outside the list", 2, 1, 1, 5, LsMode::kDevice,
         u"Unsupportable sample rate value found. Using default value.", true},
        // Network mode repairs only what its write takes from the editor: not the ID or the rate.
        {"network skips the repairs", 255, 255, 255, 5, LsMode::kNetwork, u"", false},
    };
    // Model and host are new for each case, so neither a box nor the changed flag carries over to
    // the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaLocalSettings s = ProbeSettings();
        s.id = c.id;
        s.madiStreams.entries[0].standard = c.madi0;
        s.madiStreams.entries[1].standard = c.madi1;
        s.globalSetup.system.sampleRate = c.rate;
        ProbeLsModel model;
        ScriptedLsHost host;
        model.Open(host, ProbeInputs(s, c.mode));
        // All repairs found in one Open must share a single box: the second case has a bad ID and
        // two bad ports, and gives two lines of text but one entry in shown.
        if (c.box.empty()) {
            EXPECT_TRUE(host.shown.empty());
        } else {
            ASSERT_EQ(host.shown.size(), 1u);
            EXPECT_EQ(host.shown[0].text, c.box);
            EXPECT_EQ(host.shown[0].style, kLsOk | kLsIconInformation);
        }
        EXPECT_EQ(model.changed(), c.changed);
        // Filling the controls has to be over when Open returns, or later user actions could be
        // taken for part of the filling.
        EXPECT_FALSE(model.initialising());
        // The rate check selects 48 kHz but leaves the record until Write.
        EXPECT_EQ(model.settings().globalSetup.system.sampleRate, c.rate);
    }
}

TEST(LsEditorOpen, UndefinedIdOpensOnTheFirstIdAndCloseAsks) {
    CSiltaLocalSettings s = ProbeSettings();
    s.id = 255;
    ProbeLsModel model;
    ScriptedLsHost host;
    model.Open(host, ProbeInputs(s, LsMode::kDevice));
    // The list falls back to its first item, whose value is 0, instead of showing nothing for 255.
    EXPECT_EQ(model.ids.SelectedData(), 0);
    // The repair of the ID already counts as a change, so Cancel asks although the user has
    // touched nothing. No keeps the editor open, which is the false result.
    host.answers = {RunnerAnswer::kNo};
    EXPECT_FALSE(model.Cancel());
    EXPECT_EQ(host.shown.back().text, u"Local settings were changed.\nExit without writing?");
    host.answers = {RunnerAnswer::kYes};
    EXPECT_TRUE(model.Cancel());
}

// The configuration and the record are given different values on purpose. Ethernet and sample rate
// are 0 in net and 1 in the result, so they can't have come from net, while speed 1, 16 video
// channels and input 7 are the values set on net.
TEST(LsEditorOpen, GlobalSetupComesFromTheConfigurationButSystemEthernetAndRateStay) {
    CSiltaNetwork net;
    net.globalSetup.system.systemEthernet = 0;
    net.globalSetup.system.sampleRate = 0;
    net.globalSetup.system.fibreSpeed = 1;
    net.globalSetup.system.videoChannels = 16;
    net.globalSetup.inputMap.entries[3] = 7;
    // A type that carries the configuration's 2 Gb.
    CSiltaLocalSettings s = ProbeSettings(46);
    s.globalSetup.system.systemEthernet = 1;
    ProbeLsModel model;
    ScriptedLsHost host;
    model.Open(host, ProbeInputs(s, LsMode::kNetwork, &net));
    const CSiltaSystemSetup& got = model.settings().globalSetup.system;
    EXPECT_EQ(got.systemEthernet, 1);
    EXPECT_EQ(got.sampleRate, 1);
    EXPECT_EQ(got.fibreSpeed, 1);
    EXPECT_EQ(got.videoChannels, 16);
    EXPECT_EQ(model.settings().globalSetup.inputMap.entries[3], 7);
}

// A field that the network write doesn't send must not look editable, or the user would make a
// change that is silently lost. RS485 is sent, so its list stays enabled.
TEST(LsEditorOpen, NetworkModeLocksEveryFieldTheNetworkWriteDropsAndRetitles) {
    ProbeLsModel model;
    ScriptedLsHost host;
    model.Open(host, ProbeInputs(ProbeSettings(), LsMode::kNetwork));
    EXPECT_EQ(model.title(), u"Network local settings");
    EXPECT_FALSE(model.ids.enabled);
    EXPECT_FALSE(model.rates.enabled);
    EXPECT_FALSE(model.madi.enabled);
    EXPECT_TRUE(model.rs485.enabled);
    // A locked control ignores user actions.
    model.UserSelect(kProbeMadiList, 0);
    EXPECT_FALSE(model.changed());

    // The same settings in device mode show that the lock comes from the mode and not from the
    // record.
    ProbeLsModel device;
    device.Open(host, ProbeInputs(ProbeSettings(), LsMode::kDevice));
    EXPECT_EQ(device.title(), u"Local settings");
    EXPECT_TRUE(device.madi.enabled);
}

TEST(LsEditorOpen, FillingMarksNothingAndEveryUserActionMarksChanged) {
    ProbeLsModel model;
    ScriptedLsHost host;
    model.Open(host, ProbeInputs(ProbeSettings(), LsMode::kDevice));
    EXPECT_FALSE(model.changed());
    // UserSelect takes a position in the list and not a value: position 0 of this list holds 255.
    model.UserSelect(kProbeRs485List, 0);
    EXPECT_TRUE(model.changed());
    EXPECT_EQ(model.rs485.SelectedData(), 255);
}

// Revisions are split before their last two digits, so 221 reads 2.21 and 1005 reads 10.05, with
// the zero kept. In the serial number, 7 is padded to 07, and the bytes 2 and 13 appear as 0413
// and not as 0213.
TEST(LsEditorOpen, InfoTexts) {
    CSiltaLocalSettings s = ProbeSettings();
    s.hardwareRevision = 221;
    s.firmwareRevision = 1005;
    s.serialNumber = {'K', 7, 2, 13};
    ProbeLsModel model;
    ScriptedLsHost host;
    model.Open(host, ProbeInputs(s, LsMode::kDevice));
    EXPECT_EQ(model.hardwareText.text, u"2.21");
    EXPECT_EQ(model.firmwareText.text, u"10.05");
    EXPECT_EQ(model.serialText.text, u"K07-0413");
}

// returned is what the editor is opened with and sentPoint is what the write must carry. An empty
// sentPoint means that the write has to go out without a point.
struct WriteCase {
    const char* name;
    LsMode mode;
    std::optional<CSiltaConnectionPoint> returned;
    std::optional<CSiltaConnectionPoint> sentPoint;
};

// In device mode nothing is returned, yet the write carries a point, which therefore comes from
// the settings record itself. In network mode the returned point is passed on as it is, and its
// absence must not be filled in with the device's own.
TEST(LsEditorWrite, DeviceModeSendsTheOwnPointNetworkModeTheReturnedOneOrNone) {
    const CSiltaConnectionPoint own{'R', 9, 3, 4};
    const CSiltaConnectionPoint entry{'E', 1, 0, 7};
    const WriteCase cases[] = {
        {"device", LsMode::kDevice, std::nullopt, own},
        {"network through USB", LsMode::kNetwork, entry, entry},
        {"network through COM", LsMode::kNetwork, std::nullopt, std::nullopt},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeLsModel model;
        ScriptedLsHost host;
        auto in = ProbeInputs(ProbeSettings(), c.mode);
        in.returnedPoint = c.returned;
        in.settings.globalSetup.system.audioChannels = 250;  // the split brings it within the ring
        model.Open(host, in);
        // The value is turned into a list position first, because UserSelect expects a position.
        // The write must then carry 3.
        model.UserSelect(kProbeRs485List, model.rs485.IndexOfData(3));
        ASSERT_TRUE(model.Write());
        ASSERT_EQ(host.written.size(), 1u);
        EXPECT_EQ(host.written[0].mode, c.mode);
        EXPECT_EQ(host.written[0].point, c.sentPoint);
        EXPECT_EQ(host.written[0].settings.rs485.input, 3);
        EXPECT_LE(host.written[0].settings.globalSetup.system.audioChannels, 128);
        EXPECT_EQ(host.shown.back().text, u"Overwrite existing settings?");
        // A successful write makes the current values the new starting point, which is why Cancel
        // below can close without a question.
        EXPECT_FALSE(model.changed());
        EXPECT_TRUE(model.Cancel());  // nothing left to ask about
    }
}

// Each case fails at one gate, in the order Write meets them: the ID, the family check, the
// overwrite question, the sending. The family check shows no box of its own here, so its expected
// text is empty. Just the refused case reaches the host, with one write. In all four the change
// has to stay marked, or closing the editor would drop it without asking.
TEST(LsEditorWrite, StopsBeforeSendingAndKeepsChanged) {
    struct Case {
        const char* name;
        bool noId, checkPasses;
        RunnerAnswer overwrite;
        bool writeSucceeds;
        std::u16string lastBox;
        size_t writes;
    };
    const Case cases[] = {
        {"no ID", true, true, RunnerAnswer::kYes, true, u"Set device ID", 0},
        {"family check", false, false, RunnerAnswer::kYes, true, u"", 0},
        {"answered No", false, true, RunnerAnswer::kNo, true, u"Overwrite existing settings?", 0},
        {"server refused", false, true, RunnerAnswer::kYes, false, u"Overwrite existing settings?", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeLsModel model;
        ScriptedLsHost host;
        model.Open(host, ProbeInputs(ProbeSettings(), LsMode::kDevice));
        model.UserSelect(kProbeRs485List, 0);
        // Clears the selection directly, since a user action can pick an item but the case needs a
        // list with none selected.
        if (c.noId) model.ids.selected = -1;
        model.checkPasses = c.checkPasses;
        host.answers = {c.overwrite};
        host.writeSucceeds = c.writeSucceeds;
        EXPECT_FALSE(model.Write());
        EXPECT_EQ(host.written.size(), c.writes);
        // shown is tested first because back() on an empty vector is undefined, and the family
        // check leaves it empty.
        EXPECT_EQ(host.shown.empty() ? u"" : host.shown.back().text, c.lastBox);
        EXPECT_TRUE(model.changed());
    }
}

TEST(LsEditorWrite, NetworkWriteKeepsTheSlotThatWasRead) {
    // An ID the list lacks falls back to the first item; the write must still go to slot 30's
    // record ID and not retarget ring slot 0.
    CSiltaLocalSettings s = ProbeSettings();
    s.id = 30;
    ProbeLsModel model;
    ScriptedLsHost host;
    model.Open(host, ProbeInputs(s, LsMode::kNetwork));
    ASSERT_TRUE(model.Write());
    // at() throws if nothing was written, where an index would read past the end.
    EXPECT_EQ(host.written.at(0).settings.id, 30);
}


// Another writer changes the device while the editor is open. Write reads it again and puts
// the person's own changes onto what it holds: every other value goes out as the device holds
// it, and only a value both changed is asked about, by name.
TEST(LsEditorWrite, ThePersonsChangesGoOntoWhatTheDeviceHoldsNow) {
    // Takes the second place in the answers. It is none of Yes, No and Cancel, the three choices
    // the conflict question offers.
    constexpr RunnerAnswer kNone = RunnerAnswer::kOk;  // no question expected
    using Change = std::function<void(CSiltaLocalSettings&)>;
    using Edit = std::function<void(ProbeLsModel&)>;
    // expected does two jobs: whether it is set says if a write goes out, and calling it gives the
    // record that must be sent. reloads is true just for the answer No, which drops the write and
    // asks for the device's values.
    struct Case {
        const char* name;
        LsMode mode;
        Change elsewhere;  // what another writer did to the device
        Edit here;         // what the person did in the editor
        std::u16string asked;  // the values named; empty: no question
        RunnerAnswer answer;
        Change expected;   // applied to what the device held before the write; none: nothing written
        bool reloads = false;
    };
    // Ports count from 0 here and from 1 in the texts, so port(1, 7) is named as RS485 port 2.
    const auto port = [](size_t p, uint8_t channel) { return [=](CSiltaLocalSettings& d) { d.rs485.ports[p].channel = channel; }; };
    // The inner lambdas capture by value, because they are called after the helper's own arguments
    // are gone.
    const auto both = [](Change a, Change b) { return [=](CSiltaLocalSettings& d) { a(d); b(d); }; };
    const auto pickPort = [](size_t p, uint8_t channel) { return [=](ProbeLsModel& m) { m.Pick(m.ports[p], channel); }; };
    const auto clock = [](uint8_t source) { return [=](CSiltaLocalSettings& d) { d.clockSource = source; }; };
    // A function that changes nothing still counts as set, so it expects a write of the record as
    // the device holds it. An empty {} expects no write at all.
    const Change nothing = [](CSiltaLocalSettings&) {};
    const Case cases[] = {
        {"nobody else wrote", LsMode::kNetwork, nothing, pickPort(1, 3), u"", kNone, port(1, 3)},
        {"another port of the block", LsMode::kNetwork, port(0, 5), pickPort(1, 3), u"", kNone, port(1, 3)},
        {"another port, device mode", LsMode::kDevice, port(0, 5), pickPort(1, 3), u"", kNone, port(1, 3)},
        {"the same port, overwrite", LsMode::kNetwork, port(1, 7), pickPort(1, 3), u"RS485 port 2", RunnerAnswer::kYes,
         port(1, 3)},
        {"the same port, the same value", LsMode::kNetwork, port(1, 3), pickPort(1, 3), u"", kNone, nothing},
        {"the same port, reload", LsMode::kNetwork, port(1, 7), pickPort(1, 3), u"RS485 port 2", RunnerAnswer::kNo,
         {}, true},
        {"the same port, cancel", LsMode::kNetwork, port(1, 7), pickPort(1, 3), u"RS485 port 2",
         RunnerAnswer::kCancel, {}},
        {"their clock, our port", LsMode::kNetwork, both(clock(2), port(3, 6)), pickPort(1, 3), u"", kNone,
         port(1, 3)},
        {"the clock both, their port", LsMode::kNetwork, both(clock(2), port(3, 6)),
         [](ProbeLsModel& m) { m.Pick(m.clock, 1); }, u"clock source", RunnerAnswer::kYes, clock(1)},
        {"two values both", LsMode::kDevice, both(clock(2), port(0, 9)),
         [](ProbeLsModel& m) { m.Pick(m.clock, 1); m.Pick(m.ports[0], 4); }, u"clock source, RS485 port 1",
         RunnerAnswer::kYes, both(clock(1), port(0, 4))},
        // A network write leaves the MADI rows: the person's choice there is not compared.
        {"a field the network write leaves", LsMode::kNetwork,
         [](CSiltaLocalSettings& d) { d.madiStreams.entries[0].standard = 0; }, pickPort(1, 3), u"", kNone,
         port(1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeLsModel model;
        ScriptedLsHost host;
        const CSiltaLocalSettings read = ProbeSettings();
        // Must be set before elsewhere runs, which changes this record through the optional.
        host.device = read;
        model.Open(host, ProbeInputs(read, c.mode));
        // Comes after Open, so the editor still works from the values it read and can learn of
        // this change just by reading again.
        c.elsewhere(*host.device);
        // Copied before Write, so that the expected record is built from what the device held then
        // and not from what the write leaves on it.
        const CSiltaLocalSettings theirs = *host.device;
        c.here(model);
        // The first answer is for the overwrite question, the second for the question about values
        // changed on both sides, if it comes.
        host.answers = {RunnerAnswer::kYes, c.answer};
        EXPECT_EQ(model.Write(), bool(c.expected));
        if (c.asked.empty()) {
            EXPECT_EQ(host.Texts().at(0), u"Overwrite existing settings?");
            EXPECT_EQ(host.shown.size(), 1u) << "only the overwrite question";
        } else {
            ASSERT_EQ(host.shown.size(), 2u);
            // Network mode names the device by ID and type, device mode by type and serial number.
            const std::u16string device = c.mode == LsMode::kNetwork ? u"ID 3 (KW8ME)" : u"KW8ME R09-0604";
            EXPECT_EQ(host.shown[1].text, u"The local settings of " + device +
                                              u" were changed elsewhere after this editor read them: " + c.asked +
                                              u".\nThis editor changed them too; writing now would undo that "
                                              u"change.\n\nYes: write this editor's values for them.\n"
                                              u"No: reload the device's current settings into the editor.\n"
                                              u"Cancel: write nothing.");
            EXPECT_EQ(host.shown[1].style, kLsYesNoCancel | kLsIconWarning);
        }
        ASSERT_EQ(host.written.size(), c.expected ? 1u : 0u);
        if (c.expected) {
            // Starts from the other writer's record and adds the person's change. For "their
            // clock, our port" that gives clock 2, channel 6 on port index 3 and channel 3 on port
            // index 1, so all three must be in the one write.
            CSiltaLocalSettings expected = theirs;
            c.expected(expected);
            const CSiltaLocalSettings& sent = host.written[0].settings;
            EXPECT_EQ(sent.rs485, expected.rs485);
            EXPECT_EQ(sent.clockSource, expected.clockSource);
            // A network write doesn't take the MADI rows from the device's new record: they go out
            // as first read, even where the other writer has set entry 0 to 0.
            EXPECT_EQ(sent.madiStreams, c.mode == LsMode::kNetwork ? read.madiStreams : expected.madiStreams);
        }
        EXPECT_EQ(model.ReloadPending(), c.reloads);
        // The reload carries the other writer's values, for example channel 7 on port index 1, so
        // the editor can open on them again without the person's 3.
        std::optional<LocalSettingsReply> reload = model.TakeReload();
        if (c.reloads) {
            ASSERT_TRUE(reload);
            EXPECT_EQ(reload->settings.rs485, theirs.rs485);
        }
    }
}

// The device record is present, so the failure comes from the read alone. Without a current record
// Write can't tell what it would undo, so it sends nothing and keeps the change marked for another
// try.
TEST(LsEditorWrite, AFailedReadBeforeTheWriteSendsNothing) {
    ProbeLsModel model;
    ScriptedLsHost host;
    host.device = ProbeSettings();
    host.readSucceeds = false;
    model.Open(host, ProbeInputs(ProbeSettings(), LsMode::kNetwork));
    model.Pick(model.ports[1], 3);
    EXPECT_FALSE(model.Write());
    EXPECT_TRUE(host.written.empty());
    EXPECT_TRUE(model.changed());
}

// After the write the device is read back once: a value neither written nor held before, or
// the person's own change the device does not hold, crossed the write and is named; a value
// the device does not keep is not.
TEST(LsEditorWrite, AChangeThatCrossedTheWriteIsNamed) {
    using Change = std::function<void(CSiltaLocalSettings&)>;
    // landing and keepsOnly both alter what the read after the write finds, but with opposite
    // results: a value changed by another writer must be named, a value the device drops by itself
    // must not.
    struct Case {
        const char* name;
        Change landing;    // lands on the device just after this editor's write
        Change keepsOnly;  // what the device reports of its values
        std::u16string named;
    };
    const Case cases[] = {
        {"nothing crossed", {}, {}, u""},
        {"another port", [](CSiltaLocalSettings& d) { d.rs485.ports[0].channel = 5; }, {}, u"RS485 port 1"},
        {"our own port put back", [](CSiltaLocalSettings& d) { d.rs485.ports[1].channel = 255; }, {},
         u"RS485 port 2"},
        {"the clock and a port", [](CSiltaLocalSettings& d) { d.clockSource = 2; d.rs485.ports[3].channel = 1; }, {},
         u"clock source, RS485 port 4"},
        {"a value the device does not keep", {},
         [](CSiltaLocalSettings& d) { d.globalSetup.inputMap = ProbeSettings().globalSetup.inputMap; }, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaNetwork net;
        // Makes the input map that is sent differ from the one in the probe settings. Without this
        // the last case would have no difference to overlook.
        net.globalSetup.inputMap.entries[3] = 7;
        ProbeLsModel model;
        ScriptedLsHost host;
        host.device = ProbeSettings();
        host.onWritten = c.landing;
        host.keepsOnly = c.keepsOnly;
        model.Open(host, ProbeInputs(ProbeSettings(), LsMode::kDevice, &net));
        // The person's change is the same in each case, channel 3 on port index 1. When it is put
        // back to 255 after the write, the read finds 255 where 3 was sent, and RS485 port 2 is
        // named.
        model.Pick(model.ports[1], 3);
        EXPECT_TRUE(model.Write());
        // Exactly one read on each side of the write, in this order. The first finds changes made
        // before it, the second those that crossed it.
        EXPECT_EQ(host.reads, (std::vector{ISiltaLsHost::ReadWhy::kBeforeWrite, ISiltaLsHost::ReadWhy::kAfterWrite}));
        // Also holds when a crossing is named: the write itself succeeded, and the box is a notice
        // with OK as its one button.
        EXPECT_FALSE(model.changed());
        if (c.named.empty()) {
            EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{u"Overwrite existing settings?"}));
            continue;
        }
        ASSERT_EQ(host.shown.size(), 2u);
        EXPECT_EQ(host.shown[1].text, u"The local settings of KW8ME R09-0604 were changed elsewhere while this "
                                      u"editor wrote them: " + c.named +
                                          u".\nThe device does not hold what was written for them.");
        EXPECT_EQ(host.shown[1].style, kLsOk | kLsIconWarning);
    }
}

// A device holds a disabled MADI row and a disabled RS485 port in its own coding: a row it
// first held as (255, 255) reads back as (255, 64) once written, a port (255, RS422) as
// (255, RS485). Written untouched, they are held; another console's change to them after the
// write is still named.
TEST(LsEditorWrite, ValuesTheDeviceCodesAreComparedAsItKeepsThem) {
    using Change = std::function<void(CSiltaLocalSettings&)>;
    // landing is what another console does after the device has stored the write in its own
    // coding. The first case has none, so the recoding alone must not be named.
    struct Case {
        const char* name;
        Change landing;
        std::u16string named;
    };
    const Case cases[] = {
        {"written as read", {}, u""},
        {"the row enabled elsewhere", [](CSiltaLocalSettings& d) { d.madiStreams.entries[7] = {0, 64}; },
         u"MADI 4 OUT"},
        {"the port given a channel elsewhere", [](CSiltaLocalSettings& d) { d.rs485.ports[2] = {9, 1}; },
         u"RS485 port 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaLocalSettings read = ProbeSettings();
        // These two values are ones the device stores differently from how they are sent. A plain
        // comparison of sent and read back would report both as changed elsewhere.
        read.madiStreams.entries[7] = {255, 255};
        read.rs485.ports[2] = {255, 1};
        ProbeLsModel model;
        ScriptedLsHost host;
        host.device = read;
        // The recoding runs first and the other console's change last, so that the change is left
        // on the device just as the case gives it. The StreamEntryAsKept call needs the sample
        // rate as well as the entry.
        host.onWritten = [&c](CSiltaLocalSettings& d) {
            for (CSiltaStreamEntry& e : d.madiStreams.entries) e = StreamEntryAsKept(d.globalSetup.system.sampleRate, e);
            for (CSiltaRs485Port& p : d.rs485.ports) p = Rs485PortAsKept(p);
            if (c.landing) c.landing(d);
        };
        model.Open(host, ProbeInputs(read, LsMode::kDevice));
        model.Pick(model.ports[1], 3);
        EXPECT_TRUE(model.Write());
        if (c.named.empty()) {
            EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{u"Overwrite existing settings?"}));
            continue;
        }
        ASSERT_EQ(host.shown.size(), 2u);
        // Looks for the name between the fixed words and the full stop, so a second name in the
        // list would fail the check too.
        EXPECT_NE(host.shown[1].text.find(u"editor wrote them: " + c.named + u".\n"), std::u16string::npos);
    }
}

// After its own write the editor measures the person's changes from what it shows and the
// device's from what it read back (here without the configuration's input map, which the
// device does not keep): a later Write asks only about a value changed on both sides.
TEST(LsEditorWrite, AfterItsOwnWriteOnlyAValueChangedOnBothSidesAsks) {
    // Opening takes this map from the configuration, while the device goes on reporting its own.
    // That leaves a lasting difference between what the editor shows and what it reads back.
    CSiltaNetwork net;
    net.globalSetup.inputMap.entries[3] = 7;
    ProbeLsModel model;
    ScriptedLsHost host;
    const CSiltaLocalSettings read = ProbeSettings(5);
    host.device = read;
    host.keepsOnly = [&](CSiltaLocalSettings& d) { d.globalSetup.inputMap = read.globalSetup.inputMap; };
    model.Open(host, ProbeInputs(read, LsMode::kDevice, &net));
    // No value was picked, and the write still goes out. It sets the new starting points for both
    // sides, which the next two writes depend on.
    ASSERT_TRUE(model.Write());
    model.Pick(model.rs485, 2);
    ASSERT_TRUE(model.Write());
    // Two writes and two overwrite questions. A third box here would mean that the lasting map
    // difference was taken for someone else's change.
    EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{u"Overwrite existing settings?", u"Overwrite existing settings?"}));
    EXPECT_EQ(host.written.back().settings.rs485.input, 2);

    // The clock is now 2 on the device and 1 in the editor, and neither is what the last write
    // left, so this value has changed on both sides.
    host.device->clockSource = 2;
    model.Pick(model.clock, 1);
    host.answers = {RunnerAnswer::kYes, RunnerAnswer::kCancel};
    EXPECT_FALSE(model.Write());
    // Two boxes from the earlier writes, then the overwrite question and the conflict question of
    // this one. The last has index 3, and Cancel there leaves the count of writes at 2.
    ASSERT_EQ(host.shown.size(), 4u);
    EXPECT_NE(host.shown[3].text.find(u"read them: clock source.\n"), std::u16string::npos);
    EXPECT_EQ(host.written.size(), 2u);
}

// A configuration at 2 Gb: a type that cannot carry that speed takes none of its ring
// settings, in either mode; it says so as the editor opens (the cause and where to change
// it) and an untouched Write sends the ring settings as read. A type that carries it takes
// the configuration's. Every type an editor opens on, in both modes.
TEST(LsEditorWrite, ATypeThatCannotCarryTheConfigurationsFibreSpeedKeepsItsOwnRingSettings) {
    // The configuration and the device record differ in speed, channel count and first input (1,
    // 96 and 4 against 0, 40 and 7), so the record that is sent shows which side its ring settings
    // came from.
    CSiltaNetwork net;
    net.globalSetup.system.fibreSpeed = 1;
    net.globalSetup.system.audioChannels = 96;
    AllocateSystemSetupChannels(net.globalSetup.system);
    net.globalSetup.inputMap.entries[0] = 4;
    const std::u16string why =
        u" do not support 2 Gb fibre speed. The configuration's ring settings are at 2 Gb, so the device keeps its "
        u"own and a Write leaves them as they are. To plan the ring at 1 Gb, change the fibre speed in Set > "
        u"Configuration...";
    // Count the writes that were really checked. The loop skips types whose Write sends nothing,
    // so without these totals the test could pass with hardly any comparison made.
    int kept = 0;
    int taken = 0;
    for (int t = 0; t < 255; ++t) {
        CSiltaNetwork probe;
        // Codes that can't be planned in a configuration are passed over. The probe network is new
        // for each code, so slot 0 is free.
        if (!probe.SetDevice(DeviceTypeCode(t), 0)) continue;
        for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork}) {
            // The UF5 editor is never given a configuration.
            if (t == 16 && mode == LsMode::kDevice) continue;
            SCOPED_TRACE(testing::Message() << "type " << t << (mode == LsMode::kDevice ? " device" : " network"));
            CSiltaLocalSettings read{DeviceTypeCode(t)};
            read.id = 3;
            read.globalSetup.system.fibreSpeed = 0;
            read.globalSetup.system.audioChannels = 40;
            AllocateSystemSetupChannels(read.globalSetup.system);
            read.globalSetup.inputMap.entries[0] = 7;
            ScriptedLsHost host;
            host.device = read;
            auto model = MakeEditorModel(OnlineEditorKind(DeviceTypeCode(t), mode));
            // The braces fill the inputs in order: settings, mode, configuration, returned point.
            model->Open(host, {read, mode, &net, std::nullopt});
            const bool carries = IsSecondGenerationType(DeviceTypeCode(t));
            const std::u16string line = std::u16string(GetDeviceTypeName(DeviceTypeCode(t))) + why;
            // Both sides are bool, so the check works in both directions: the line must be there
            // for a type that can't carry the speed and must be missing for one that can.
            EXPECT_EQ(model->repairText().find(u"Devices " + line) != std::u16string::npos, !carries)
                << Narrow(model->repairText());
            const size_t before = host.written.size();
            // Some families may refuse the untouched record in their own check. Those are skipped
            // here, and the counters at the end limit how many can be.
            if (!model->Write() || host.written.size() == before) continue;
            const CSiltaGlobalSetup& sent = host.written.back().settings.globalSetup;
            if (carries) {
                ++taken;
                EXPECT_EQ(sent.system.fibreSpeed, 1);
                EXPECT_EQ(sent.inputMap, net.globalSetup.inputMap);
            } else {
                ++kept;
                // The whole global setup is compared, so the 40 channels, the channel allocation
                // and input 7 must all come through unchanged, and not just the speed.
                EXPECT_EQ(sent, read.globalSetup);
            }
        }
    }
    EXPECT_GT(kept, 20);
    EXPECT_GT(taken, 20);
}

}  // namespace
}  // namespace silta::test
