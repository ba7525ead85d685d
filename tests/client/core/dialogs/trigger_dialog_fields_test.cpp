/*
 * Checks the round trip between a CSiltaTriggerSetup and the fields of its dialog.
 * LoadTriggerDialogFields turns a setup into fields, the tests edit those, and
 * StoreTriggerDialogFields parses them back into the same setup or returns the number of the macro
 * it refused. A refused store has to leave the setup exactly as it was.
 */
#include "client/core/dialogs/trigger_dialog_fields.h"

#include <gtest/gtest.h>

namespace silta {
namespace {

// Fills only index 2, which is macro number 3, so the other entries show how an unset macro loads.
CSiltaTriggerSetup TriggerSetupWithMacro3() {
    CSiltaTriggerSetup setup;
    setup.entries[2].sequence = {0x01, 0x7e};
    setup.entries[2].count = 2;
    setup.entries[2].program = 5;
    setup.baudRate = 57600;
    setup.midiDevice = u"Keys";
    return setup;
}

TEST(TriggerDialogFields, LoadShowsSequencesAndPrograms) {
    const TriggerDialogFields fields = LoadTriggerDialogFields(TriggerSetupWithMacro3());
    EXPECT_EQ(fields.sequences[2], u"0x01 0x7e");
    EXPECT_EQ(fields.sequences[0], u"");
    EXPECT_EQ(fields.programs[2], 5);
    EXPECT_EQ(fields.programs[0], -1);
    EXPECT_EQ(fields.baudRate, 57600u);
}

struct TriggerOkCase {
    std::u16string text;
    std::optional<int> error;  // the macro number refused
    uint32_t count;
};

TEST(TriggerDialogFields, OkParsesEverySequence) {
    const TriggerOkCase cases[] = {
        {u"  0X01 0X7E ", std::nullopt, 2},  // upper case accepted
        {u"", std::nullopt, 0},              // cleared: no RS232 trigger
        {u"01 7e", 3, 2},                    // no 0x prefix
        {u"0x1 0x2 0x3 0x4 0x5 0x6 0x7 0x8 0x9", 3, 2},  // nine tokens
    };
    for (const TriggerOkCase& c : cases) {
        CSiltaTriggerSetup setup = TriggerSetupWithMacro3();
        const CSiltaTriggerSetup before = setup;
        TriggerDialogFields fields = LoadTriggerDialogFields(setup);
        fields.sequences[2] = c.text;
        fields.programs[0] = -1;
        fields.programs[1] = 127;
        // The macro number returned counts from 1, so bad text at index 2 gives 3. The count of a
        // refused case is not read.
        EXPECT_EQ(StoreTriggerDialogFields(fields, setup), c.error);
        if (c.error) {
            EXPECT_EQ(setup, before);  // nothing stored
            continue;
        }
        EXPECT_EQ(setup.entries[2].count, c.count);
        EXPECT_EQ(setup.entries[1].program, 127);
        EXPECT_EQ(setup.changed, 1);
        if (c.count) {
            // Loading formats the stored bytes afresh, so text typed in upper case with extra
            // spaces comes back in lower case with single spaces.
            EXPECT_EQ(LoadTriggerDialogFields(setup).sequences[2], u"0x01 0x7e");
        }
    }
}

TEST(TriggerDialogFields, UnmatchedBaudAndMissingMidiKeepTheirValues) {
    CSiltaTriggerSetup setup = TriggerSetupWithMacro3();
    TriggerDialogFields fields = LoadTriggerDialogFields(setup);
    // An empty optional carries no choice, and the store then keeps the value already in the
    // setup.
    fields.baudRate.reset();
    fields.midiDevice.reset();
    ASSERT_EQ(StoreTriggerDialogFields(fields, setup), std::nullopt);
    EXPECT_EQ(setup.baudRate, 57600u);
    EXPECT_EQ(setup.midiDevice, u"Keys");
    EXPECT_EQ(SortedMidiInputs({u"b", u"A", u"a"}), (std::vector<std::u16string>{u"A", u"a", u"b"}));
}

}  // namespace
}  // namespace silta
