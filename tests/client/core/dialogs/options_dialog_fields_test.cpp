/*
 * Checks how stored options become dialog fields and return to storage, for the client options and
 * for the server options. Load turns raw values into check states, list indexes and clamped
 * numbers, and Store writes them back over the options as they were read. The recurring rule is
 * that a value the dialog cannot show exactly survives an untouched OK, with the interface port as
 * the exception. Validation failures come back as a message naming the field.
 */
#include "client/core/dialogs/options_dialog_fields.h"

#include <gtest/gtest.h>

namespace silta {
namespace {

TEST(OptionsDialogFields, FlagsRoundTripAndPadFollowsPadFunction) {
    CSiltaOptions options;
    // 0x6F has six bits set, one for each flag in the loop below; both protection bits stay clear.
    options.GUIEnableFlags = 0x6F;
    const CSiltaOptionsDialogFields fields = LoadOptionsDialogFields(options);
    for (uint32_t bit : {kEnableGain, kEnablePhantom, kEnableMatrix, kEnableMeters, kPadFunction, kEnablePad})
        EXPECT_NE(fields.guiFlags & bit, 0u) << bit;
    EXPECT_EQ(fields.guiFlags & (kMatrixProtection | kMacroProtection), 0u);
    EXPECT_TRUE(IsPadChangeEnabled(fields.guiFlags));
    // 0x4F is 0x6F without 0x20. The PAD enable bit alone is not enough when the PAD function is
    // off.
    EXPECT_FALSE(IsPadChangeEnabled(0x4F));
    // Zeroed first, so that the final comparison proves Store wrote all the bits itself.
    options.GUIEnableFlags = 0;
    StoreOptionsDialogFields(fields, options);
    EXPECT_EQ(options.GUIEnableFlags, 0x6Fu);
}

TEST(OptionsDialogFields, BooleansCheckedWhenOneOrWhenNotZero) {
    CSiltaOptions options;
    // The value 2 tells the two readings apart: these four are checked only when exactly 1, the
    // three on the next line whenever not zero.
    options.CheckOnlineModeAtStartup = options.AutoPopUpLog = options.AutoClearLog = options.LogOverrange = 2;
    options.RememberPassword = options.NightMode = options.VerticalMatrix = 2;
    CSiltaOptionsDialogFields f = LoadOptionsDialogFields(options);
    EXPECT_FALSE(f.checkAtStartup || f.autoPopUpLog || f.autoClearLog || f.logOverrange);
    EXPECT_TRUE(f.rememberPassword && f.nightMode && f.verticalMatrix);
    options.CredentialsKnown = false;
    StoreOptionsDialogFields(f, options);
    // Store writes plain 0 or 1, so a 2 that loaded as checked becomes 1, and a 2 that loaded as
    // unchecked becomes 0.
    EXPECT_EQ(options.NightMode, 1u);
    EXPECT_EQ(options.AutoPopUpLog, 0u);
    EXPECT_TRUE(options.CredentialsKnown);  // "Remember password" makes them known
}

TEST(OptionsDialogFields, WarningLevelIndexAndStoredValue) {
    struct Case {
        uint32_t level;
        size_t index;
        bool exact;
    };
    // A level between entries takes the next one up, so 45 gives index 3, which holds 50. Level 0
    // lands on the first entry, and 1000 stays at index 4 instead of running off the list.
    for (const Case& c : {Case{45, 3, false}, Case{50, 3, true}, Case{20, 0, true}, Case{0, 0, false},
                          Case{61, 4, false}, Case{1000, 4, false}}) {
        // Starts as the opposite of the expected result, so the test fails if the function leaves
        // it unwritten.
        bool exact = !c.exact;
        EXPECT_EQ(GetWarningLevelIndex(c.level, &exact), c.index) << c.level;
        EXPECT_EQ(exact, c.exact) << c.level;
    }
}

TEST(OptionsDialogFields, CountsClampedAndOutOfRangeNamed) {
    CSiltaOptions options;
    // Load pulls stored values into range, 0 up to 1 and 500 down to 100. The loaded fields
    // therefore validate, and an error can only come from a later edit.
    options.LevelSampling = 0;
    options.OverrangeReadouts = 500;
    CSiltaOptionsDialogFields f = LoadOptionsDialogFields(options);
    EXPECT_EQ(f.levelSampling, 1);
    EXPECT_EQ(f.overrangeReadouts, 100);
    EXPECT_FALSE(ValidateOptionsDialogFields(f).has_value());
    f.socketPort = 65536;
    EXPECT_EQ(ValidateOptionsDialogFields(f).value_or(u""), u"\"Port\" must be a number from 0 to 65535.");
    // Port 0 is allowed. Restoring it leaves the readouts as the only bad field, so the next
    // message must name them.
    f.socketPort = 0;
    f.overrangeReadouts = 101;
    EXPECT_EQ(ValidateOptionsDialogFields(f).value_or(u""),
              u"\"Overrange readouts\" must be a number from 1 to 100.");
}

TEST(OptionsDialogFields, WorkstationLocksConnectionAndCredentialsByWhatIsKnown) {
    CSiltaOptions options;
    options.WorkstationMode = 0;
    EXPECT_EQ(GetOptionsLocks(options), (CSiltaOptionsLocks{false, {false, false, true}}));
    options.WorkstationMode = 1;
    const CSiltaOptionsLocks locks = GetOptionsLocks(options);
    EXPECT_TRUE(locks.serverReadOnly);
    EXPECT_TRUE(locks.login.userNameReadOnly);
    // The log-in part has to equal GetModesLocks for the same options, so the two must be changed
    // together.
    EXPECT_EQ(locks.login, GetModesLocks(options));
    // No password known on this workstation: the log-in asks for it, not the options.
    EXPECT_TRUE(locks.login.passwordReadOnly);
    EXPECT_FALSE(locks.login.rememberEnabled);
}

TEST(ServerOptionsFields, InterfaceKindByExactString) {
    struct Case {
        std::u16string port;
        InterfaceKind kind;
        std::u16string comName;
    };
    // The match is case-sensitive: "ethernet" is not the Ethernet entry and becomes a COM port of
    // that name. The kinds with a fixed string load "COM1" as comName, so the COM name is filled
    // for them as well.
    for (const Case& c : std::vector<Case>{{u"COM5", InterfaceKind::kCom, u"COM5"},
                                           {u"Ethernet direct", InterfaceKind::kEthernetDirect, u"COM1"},
                                           {u"Ethernet", InterfaceKind::kEthernet, u"COM1"},
                                           {u"USB", InterfaceKind::kUsb, u"COM1"},
                                           {u"ethernet", InterfaceKind::kCom, u"ethernet"},
                                           {u"/dev/ttyS0", InterfaceKind::kCom, u"/dev/ttyS0"}}) {
        CSiltaOptionsServer options;
        options.InterfacePort = c.port;
        const CSiltaServerOptionsFields f = LoadServerOptionsFields(options);
        EXPECT_EQ(f.interfaceKind, c.kind);
        EXPECT_EQ(f.comName, c.comName);
    }
    // An unknown string goes back as "COM1".
    CSiltaOptionsServer options;
    options.InterfacePort = u"/dev/ttyS0";
    std::u16string message;
    // Unlike the periods and radios in the next test, an unrecognised port does not return as
    // read.
    const auto out = StoreServerOptionsFields(LoadServerOptionsFields(options), options, message);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->InterfacePort, u"COM1");
}

TEST(ServerOptionsFields, PeriodsRadiosAndClamps) {
    CSiltaOptionsServer options;
    // The values here are picked to miss what the dialog offers: 150 and 100000 are no list
    // entries, and 2 is no radio choice for InternalCommunication.
    options.UpdatePeriod = 150;
    options.ReconnectionPeriod = 100000;
    options.InternalCommunication = 2;
    options.AbsentDevices = 1;
    // 5 loads as runAs 1. While runAs stays 1 the stored 5 goes back, and choosing 0 below
    // replaces it.
    options.RemoteServer = 5;
    CSiltaServerOptionsFields f = LoadServerOptionsFields(options);
    // A value no entry names shows as itself.
    EXPECT_EQ(GetPeriodItems(kUpdatePeriods, options.UpdatePeriod).at(f.updatePeriod).text, u"150 msec");
    EXPECT_EQ(GetPeriodItems(kReconnectionPeriods, options.ReconnectionPeriod).at(f.reconnectionPeriod).text, u"100 sec");
    EXPECT_EQ(f.runAs, 1u);
    std::u16string message;
    auto out = StoreServerOptionsFields(f, options, message);
    ASSERT_TRUE(out.has_value());
    // Untouched, what no entry or radio shows is sent back as read.
    EXPECT_EQ(out->UpdatePeriod, 150u);
    EXPECT_EQ(out->ReconnectionPeriod, 100000u);
    EXPECT_EQ(out->InternalCommunication, 2u);
    EXPECT_EQ(out->AbsentDevices, 1u);
    EXPECT_EQ(out->RemoteServer, 5u);
    // Picking a real entry replaces the odd value: entry 4 of the update list is 500, as checked
    // further down.
    f.updatePeriod = 4;
    f.reconnectionPeriod = 0;
    f.internalCommunication = 1;
    f.runAs = 0;
    out = StoreServerOptionsFields(f, options, message);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->UpdatePeriod, kUpdatePeriods[4].value);
    EXPECT_EQ(out->ReconnectionPeriod, kReconnectionPeriods[0].value);
    EXPECT_EQ(out->InternalCommunication, 1u);
    EXPECT_EQ(out->RemoteServer, 0u);
    // Index 5 is the last of the six entries, so a large period does not run past the list.
    EXPECT_EQ(GetPeriodIndex(kUpdatePeriods, 5000), 5u);

    f.interfaceKind = InterfaceKind::kEthernet;
    // No radio has the number 9, so Store falls back to the 1 in the options.
    f.absentDevices = 9;
    f.updatePeriod = 4;
    out = StoreServerOptionsFields(f, options, message);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->InterfacePort, u"Ethernet");
    EXPECT_EQ(out->AbsentDevices, 1u);  // no radio checked: as read
    EXPECT_EQ(out->UpdatePeriod, 500u);

    // A field out of range makes Store return nothing and fill message instead.
    f.socketPort = -1;
    EXPECT_FALSE(StoreServerOptionsFields(f, options, message).has_value());
    EXPECT_EQ(message, u"\"Port\" must be a number from 0 to 65535.");
}

// The list shows the period the server holds: its entry, else an item of its own after
// the entries, which an untouched OK sends back.
TEST(ServerOptionsFields, ThePeriodShownIsThePeriodHeld) {
    struct Row {
        uint32_t update, reconnection;
        const char16_t* updateText;
        const char16_t* reconnectionText;
        // Both lists have six entries. A count of 7 means the held period matched none and got an
        // item of its own.
        size_t updateItems, reconnectionItems;
    };
    // The text uses the largest unit that divides evenly: 180000 shows as 3 min and 15000 as 15
    // sec, while 7777 stays in msec.
    const Row rows[] = {
        {37, 7777, u"37 msec", u"7777 msec", 7, 7},
        {50, 15000, u"50 msec", u"15 sec", 6, 6},
        {2000, 180000, u"2 sec", u"3 min", 7, 7},
        {1000, 300000, u"1 sec", u"5 min", 6, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.update);
        CSiltaOptionsServer options;
        options.UpdatePeriod = r.update;
        options.ReconnectionPeriod = r.reconnection;
        const CSiltaServerOptionsFields f = LoadServerOptionsFields(options);
        const auto update = GetPeriodItems(kUpdatePeriods, r.update);
        const auto reconnection = GetPeriodItems(kReconnectionPeriods, r.reconnection);
        ASSERT_EQ(update.size(), r.updateItems);
        ASSERT_EQ(reconnection.size(), r.reconnectionItems);
        // at() throws on a bad index, so an index that misses the added item fails the test
        // instead of reading past the list.
        EXPECT_EQ(update.at(f.updatePeriod).text, r.updateText);
        EXPECT_EQ(reconnection.at(f.reconnectionPeriod).text, r.reconnectionText);
        std::u16string message;
        const auto out = StoreServerOptionsFields(f, options, message);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->UpdatePeriod, r.update);
        EXPECT_EQ(out->ReconnectionPeriod, r.reconnection);
    }
}

TEST(ServerOptionsFields, PortControls) {
    // A true first argument switches both controls off. Otherwise the first one is on, and the
    // second is on for a COM port but not for Ethernet direct.
    EXPECT_EQ(GetPortControls(true, InterfaceKind::kCom), (CSiltaPortControls{false, false}));
    EXPECT_EQ(GetPortControls(false, InterfaceKind::kCom), (CSiltaPortControls{true, true}));
    EXPECT_EQ(GetPortControls(false, InterfaceKind::kEthernetDirect), (CSiltaPortControls{true, false}));
}

}  // namespace
}  // namespace silta

namespace silta {
namespace {

// A stored level between two entries shows the next entry up; OK keeps it until another
// entry is picked.
TEST(OptionsDialogFields, AWarningLevelBetweenEntriesIsKeptUntilAnotherIsPicked) {
    CSiltaOptions options;
    options.WarningLevel = 45;
    CSiltaOptionsDialogFields f = LoadOptionsDialogFields(options);
    EXPECT_EQ(f.warningLevel, 3u);  // shown as 50
    // The field still holds index 3, the one 45 loads as, so Store sees no new pick and does not
    // write 50.
    StoreOptionsDialogFields(f, options);
    EXPECT_EQ(options.WarningLevel, 45u);
    f.warningLevel = 0;
    StoreOptionsDialogFields(f, options);
    EXPECT_EQ(options.WarningLevel, kWarningLevels[0].value);
}

}  // namespace
}  // namespace silta
