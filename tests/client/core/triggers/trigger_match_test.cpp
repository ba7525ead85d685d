// Matching a burst or a MIDI message against the trigger entries, and the MIDI trigger
// through its fake input: what fires, in which order, and what is ignored.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "client/core/triggers/macro_triggers.h"
#include "client/core/triggers/midi_trigger_input_fake.h"
#include "client/core/triggers/trigger_match.h"
#include "tests/client/core/triggers/trigger_test_support.h"

namespace silta {
namespace {

using Bytes = std::vector<uint8_t>;

CSiltaTriggerEntry Sequence(const Bytes& bytes) {
    CSiltaTriggerEntry entry;
    std::copy(bytes.begin(), bytes.end(), entry.sequence.begin());
    entry.count = uint32_t(bytes.size());
    return entry;
}

TEST(TriggerBurstMatch, LengthAndEveryByteMustAgree) {
    CSiltaTriggerTable table;
    table.entries[0] = Sequence({1, 2, 3, 4, 5, 6, 7, 8});
    table.entries[3] = Sequence({0x1B, 0x41});
    table.entries[9] = Sequence({0x1B, 0x41});
    table.entries[12] = Sequence({0x1B});
    struct Case {
        Bytes kept;
        size_t count;
        std::vector<uint32_t> macros;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8}, 8, {0}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 9, {}},  // a ninth byte: more than a sequence holds
        {{0x1B, 0x41}, 2, {3, 9}},          // equal sequences fire in index order
        {{0x1B}, 1, {12}},                  // a prefix of a longer sequence is its own
        {{0x1B, 0x42}, 2, {}},
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(MatchTriggerBurst(table, c.kept, c.count), c.macros);
    }
}

TEST(TriggerMidiMatch, ProgramChangeOnTheChannelOnly) {
    CSiltaTriggerTable table;
    table.midiChannel = 3;  // channel 4
    table.entries[2].program = 5;
    table.entries[7].program = 5;
    table.entries[8].program = 6;
    struct Case {
        Bytes message;
        std::vector<uint32_t> macros;
    } cases[] = {
        {{0xC3, 0x05}, {2, 7}},
        {{0xC3, 0x06}, {8}},
        {{0xC2, 0x05}, {}},        // another channel
        {{0xB3, 0x05, 0x7F}, {}},  // a control change
        {{0xC3}, {}},              // cut short
        {{0xC3, 0x00}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchMidiTrigger(table, c.message), c.macros);
}

TEST(MidiInputNames, StoredWithoutTheSequencerNumbers) {
    struct Case {
        const char* port;
        const char16_t* stored;
    } cases[] = {
        {"Midi Through:Midi Through Port-0 14:0", u"Midi Through:Midi Through Port-0"},
        {"USB Keys:USB Keys MIDI 1 20:0", u"USB Keys:USB Keys MIDI 1"},
        {"Trigger Test 128:12", u"Trigger Test"},
        {"Trigger Test", u"Trigger Test"},
        {"Trigger 14:", u"Trigger 14:"},
        {"Trigger:0", u"Trigger:0"},
        {"14:0", u"14:0"},
    };
    for (const Case& c : cases) EXPECT_EQ(MidiInputStoredName(c.port), c.stored) << c.port;
}

class MidiTriggerFakeTest : public ::testing::Test {
protected:
    // Runs with the fake as the MIDI input; `inputs` are the system's inputs.
    void Make(std::vector<std::u16string> inputs) {
        CSiltaMacroTriggersEnvironment env;
        env.post = &posts;
        env.log = &log;
        env.midiInput = [this, inputs] {
            auto input = std::make_unique<CSiltaMidiTriggerInputFake>(inputs);
            fake = input.get();
            return input;
        };
        triggers = std::make_unique<CSiltaMacroTriggers>(std::move(env));
    }

    CSiltaTriggerSetup MidiSetup() {
        CSiltaTriggerSetup setup;
        setup.midiEnabled = 1;
        setup.midiChannel = 3;
        setup.midiDevice = u"Keys";
        setup.entries[4].program = 5;
        setup.entries[11].program = 5;
        setup.entries[20].program = 9;
        return setup;
    }

    test::TriggerPostRecorder posts;
    test::TriggerLogRecorder log;
    CSiltaMidiTriggerInputFake* fake = nullptr;
    std::unique_ptr<CSiltaMacroTriggers> triggers;
};

TEST_F(MidiTriggerFakeTest, ProgramChangeRunsTheProgramsMacrosOfTheLastInputOfItsName) {
    Make({u"Keys", u"Pads", u"Keys"});
    CSiltaTriggerSetup setup = MidiSetup();
    ASSERT_TRUE(triggers->OpenTriggerMidiInput(setup));
    EXPECT_EQ(fake->OpenInput(), 2u);
    EXPECT_TRUE(triggers->OpenTriggerMidiInput(setup));  // already open: nothing more

    EXPECT_TRUE(fake->Deliver(Bytes{0xC2, 0x05}));  // channel 3
    EXPECT_TRUE(fake->Deliver(Bytes{0xC3, 0x05}));
    EXPECT_EQ(posts.Fired(), (std::vector<uint32_t>{4, 11}));

    // A macro file loaded while online: its entries count from the next message.
    setup.entries[4].program = -1;
    triggers->UpdateEntries(setup);
    CSiltaTriggerSetup other = setup;
    other.entries[11].program = -1;
    triggers->UpdateEntries(other);  // another document's: ignored
    EXPECT_TRUE(fake->Deliver(Bytes{0xC3, 0x05}));
    EXPECT_EQ(posts.Fired(), (std::vector<uint32_t>{4, 11, 11}));

    triggers->CloseTriggerMidiInput();
    EXPECT_FALSE(triggers->MidiOpen());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MidiTriggerFakeTest, OpeningRules) {
    struct Case {
        const char* what;
        std::vector<std::u16string> inputs;
        bool enabled;
        bool program;
        bool result;
        bool opened;
    } cases[] = {
        {"disabled", {u"Keys"}, false, true, true, false},
        {"no program", {u"Keys"}, true, false, true, false},
        {"no MIDI input", {}, true, true, false, false},
        {"name differs in case", {u"keys"}, true, true, false, false},
        {"name without its numbers", {u"Keys"}, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.inputs);
        CSiltaTriggerSetup setup = MidiSetup();
        setup.midiEnabled = c.enabled ? 1 : 0;
        if (!c.program)
            for (CSiltaTriggerEntry& entry : setup.entries) entry.program = -1;
        EXPECT_EQ(triggers->OpenTriggerMidiInput(setup), c.result);
        EXPECT_EQ(triggers->MidiOpen(), c.opened);
        // A failure says why in the log.
        EXPECT_EQ(log.Holds(u"MIDI macro triggers on \"Keys\""), !c.result);
        triggers->CloseTriggerMidiInput();
        log.Clear();
    }
}

// Without a sequencer (no /dev/snd/seq, as in CI) the real input fails and the log names
// the ALSA sequencer.
TEST(MidiTriggerAlsa, WithoutTheSequencerTheLogNamesIt) {
    if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has an ALSA sequencer";
    test::TriggerLogRecorder log;
    CSiltaMacroTriggersEnvironment env;
    env.log = &log;
    CSiltaMacroTriggers triggers(std::move(env));
    CSiltaTriggerSetup setup;
    setup.midiEnabled = 1;
    setup.midiDevice = u"Keys";
    setup.entries[0].program = 0;
    EXPECT_FALSE(triggers.OpenTriggerMidiInput(setup));
    EXPECT_FALSE(triggers.MidiOpen());
    EXPECT_TRUE(log.Holds(u"ALSA sequencer (/dev/snd/seq)"));
}

}  // namespace
}  // namespace silta
