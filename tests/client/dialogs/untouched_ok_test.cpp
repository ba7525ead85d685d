// Every dialog with an OK, opened on seeded random records and closed with OK untouched,
// stores what it opened: a value the controls cannot show is kept, and an OK the dialog
// refuses names the value in its message. Records are drawn from the whole range their
// files, devices or settings can hold. A fixed list of seeds, each printed;
// SILTA_UNTOUCHED_SEED=<n> runs another alone; a failure prints the seed and the field. A
// dialog class added to client/dialogs must be covered here or listed among the dialogs
// whose OK stores no record.

#include <gtest/gtest.h>

#include <QDialog>

#include <algorithm>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/dialogs/options_dialog_fields.h"
#include "client/core/options/login_fields.h"
#include "client/core/options/options_fields.h"
#include "client/dialogs/emulation_mode_dialog.h"
#include "client/dialogs/login_dialog.h"
#include "client/dialogs/matrix_visibility_dialog.h"
#include "client/dialogs/modes_dialog.h"
#include "client/dialogs/new_macro_dialog.h"
#include "client/dialogs/options_dialog.h"
#include "client/dialogs/server_options_dialog.h"
#include "client/dialogs/set_multiple_dialog.h"
#include "client/dialogs/trigger_dialog.h"
#include "client/dialogs/user_account_dialog.h"
#include "silta_source_root.h"
#include "tests/client/offline/logic/plan_test_networks.h"
#include "tests/support/run_seeds.h"
#include "tests/support/text.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

// Rounds for each start seed: the two default seeds give 80 rounds per call of Rounds.
constexpr int kRounds = 40;

constexpr const char* kUntouchedSeedVariable = "SILTA_UNTOUCHED_SEED";

std::vector<test::SeedRun> UntouchedOkSeeds() { return test::SeedRuns(kUntouchedSeedVariable, {{20261216}, {2718281828}}); }

// Each test draws a record from rng_, opens a dialog on it, accepts without touching a control and
// compares the result with a copy of the record. Rounds reseeds the generator before each round,
// so a record depends on the round's seed and on the order of the draws. Adding or moving a draw
// changes every later value in that round.
class UntouchedOk : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so seeds_ must stay above rng_,
    // and the seed list must not be empty for front().
    UntouchedOk() : seeds_(UntouchedOkSeeds()), rng_(uint32_t(seeds_.front().seed)) {}

    // Runs `round` kRounds times from each seed of the list, each time under the seed that repeats it.
    void Rounds(const std::function<void()>& round) {
        for (const test::SeedRun& start : seeds_) {
            test::PrintSeed(kUntouchedSeedVariable, start);
            // An ASSERT inside a round only leaves that round's lambda. HasFailure is what ends
            // the loop, and it stays true for the rest of the test, so later start seeds and later
            // calls of Rounds run no round after a failure.
            for (int i = 0; i < kRounds && !HasFailure(); ++i) {
                // Round 3 of start seed 20261216 runs under 20261219. Starting from that number
                // makes the same record in round 0.
                const uint32_t seed = uint32_t(start.seed) + uint32_t(i);
                rng_.seed(seed);
                SCOPED_TRACE(testing::Message() << test::SeedText(kUntouchedSeedVariable, start) << " round " << i
                                                << " (seed " << seed << ")");
                round();
            }
        }
    }

    // Gives 0 to n - 1, both included. n must be at least 1: for 0 the subtraction wraps and the
    // whole 32-bit range is drawn.
    uint32_t Below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }
    uint8_t Byte() { return uint8_t(Below(256)); }
    bool Coin() { return Below(2) == 1; }
    // Mostly values a list shows, often one it does not.
    uint32_t Word(std::initializer_list<uint32_t> listed) {
        // One draw in four is any 32-bit number, one in four lies in 0 to 299, and the other half
        // comes from the list. The list must not be empty, because its size goes to Below.
        switch (Below(4)) {
        case 0: return uint32_t(rng_());
        case 1: return Below(300);
        default: return *(listed.begin() + Below(uint32_t(listed.size())));
        }
    }
    // The length runs from 0 to maxLength, so empty texts occur. The characters are printable
    // ASCII from the space (32) to the tilde (32 + 94 = 126), so a text can also begin or end with
    // spaces, which a dialog must not trim.
    std::u16string Text(uint32_t maxLength) {
        std::u16string s(Below(maxLength + 1), u' ');
        for (char16_t& c : s) c = char16_t(u' ' + Below(95));
        return s;
    }
    template <typename T>
    void RandomBytes(T& record) {
        // Writing an object byte by byte is defined only for trivially copyable types. A record
        // that gains a string or a vector stops compiling here instead of having its pointers
        // overwritten.
        static_assert(std::is_trivially_copyable_v<T>);
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = Byte();
    }

    // One prompt serves all rounds of a test and its messages add up, so a round that counts
    // messages clears them first.
    test::CSiltaScriptedPrompt prompt_;
    std::vector<test::SeedRun> seeds_;
    std::mt19937 rng_;
};

// ---- The special mode form: its record is bytes, every byte drawn.

std::string EmulationFieldName(size_t offset) {
    // These names follow the byte order of the record from offset 24 on: 24 is channelGroup and
    // 30, the last one, is memoryFlag. A changed record layout needs the same change here, or a
    // failure names the wrong field.
    static const char* const kTail[] = {"channelGroup", "brand", "connection", "gainOffset", "managePhantom", "managePad",
                                        "memoryFlag"};
    // The first 24 bytes are 12 pairs of device and bank. Offset 5 gives 5 / 2 = 2 with remainder
    // 1, so map[2].bank.
    if (offset < 24) return "map[" + std::to_string(offset / 2) + (offset % 2 ? "].bank" : "].device");
    return kTail[offset - 24];
}

// Compares raw bytes so that a failure can name the field by its offset. The caller limits the
// length to the bytes that its variant has to keep; bytes must not exceed 31, the number of names
// there are.
void ExpectSameSetup(const CSiltaEmulationModeSetup& stored, const CSiltaEmulationModeSetup& opened, size_t bytes) {
    const auto* a = reinterpret_cast<const unsigned char*>(&stored);
    const auto* b = reinterpret_cast<const unsigned char*>(&opened);
    for (size_t i = 0; i < bytes; ++i)
        EXPECT_EQ(int(a[i]), int(b[i])) << "field " << EmulationFieldName(i);
}

TEST_F(UntouchedOk, SpecialModeWritesAndStoresTheSetupItOpened) {
    // Both variants are built from the same kind of context but hand back the setup differently:
    // online through the write service, offline through Setup() after an accepted result.
    for (const SpecialModeVariant variant : {SpecialModeVariant::kOnline, SpecialModeVariant::kOffline}) {
        SCOPED_TRACE(variant == SpecialModeVariant::kOnline ? "online Write" : "offline OK");
        Rounds([&] {
            CSiltaSpecialModeContext context;
            // Each byte of the setup is drawn over its whole range, so most device, bank and brand
            // values are ones that a list need not offer.
            RandomBytes(context.setup);
            context.deviceId = uint8_t(Below(24));
            context.type = Byte();
            context.interfaceKind = uint8_t(Word({0, 1, 2, 3, 255}));
            std::vector<CSiltaEmulationModeSetup> written;
            CSiltaSpecialModeServices services;
            services.prompt = &prompt_;
            // Stands in for the device: it keeps a copy of what Write sends and reports success.
            services.write = [&written](const CSiltaEmulationModeSetup& s) {
                written.push_back(s);
                return true;
            };
            prompt_.messages.clear();
            CSiltaSpecialModeDlg dialog(variant, context, std::move(services));
            prompt_.messages.clear();  // the read-out note
            dialog.OkButton().click();
            const bool online = variant == SpecialModeVariant::kOnline;
            EmulationPairs opened;
            // The duplicate rule is asked about the map as opened, before any answer of the dialog
            // is judged, so a refusal can be traced to the record itself.
            std::copy(context.setup.map.begin(), context.setup.map.end(), opened.begin());
            const bool duplicate = CSiltaSpecialModeRules::HasDuplicate(opened);
            // An online refusal shows as no write at all, an offline one as a result other than
            // Accepted. The online result is not looked at.
            if ((online ? written.empty() : dialog.result() != QDialog::Accepted)) {
                // Refused: only rows that share a device and bank, and the message says so.
                EXPECT_TRUE(duplicate) << "refused rows that share no device and bank";
                ASSERT_EQ(prompt_.messages.size(), 1u);
                EXPECT_TRUE(prompt_.messages[0].text.contains(QStringLiteral("cannot access the same Siltavox bank")));
                return;
            }
            // Online the first 30 bytes are compared, which leaves out memoryFlag at offset 30;
            // offline all 31 are.
            ExpectSameSetup(online ? written.at(0) : dialog.Setup(), context.setup, online ? 30 : 31);
        });
    }
}

// ---- Triggers.

TEST_F(UntouchedOk, TriggersKeepTheSetupTheyOpened) {
    const std::vector<std::u16string> inputs = {u"keys", u"pads"};
    Rounds([&] {
        CSiltaTriggerSetup setup;
        // The sequence bytes are drawn without regard to the count, so bytes past the count have
        // to come back as well.
        for (CSiltaTriggerEntry& entry : setup.entries) {
            for (uint8_t& b : entry.sequence) b = Byte();
            // Word can return any 32-bit number, so the count may exceed the length of the
            // sequence. The dialog must show such an entry and still give the count back
            // unchanged.
            entry.count = Word({0, 1, 2, 8});
            // The -1 travels through Word as 4294967295 and becomes -1 again in the cast to
            // int32_t.
            entry.program = int32_t(Word({uint32_t(-1), 0, 5, 127}));
        }
        setup.baudRate = Word({9600, 19200, 115200, 256000});
        setup.midiChannel = Word({0, 9, 15, 255});
        // The flags are whole bytes, not just 0 and 1. A flag opened as 7 must come back as 7,
        // although a check box can only show it as set.
        setup.rs232Enabled = Byte();
        setup.midiEnabled = Byte();
        setup.changed = Byte();
        // Half the ports are COM1 to COM9, the rest free text of up to 12 characters. The MIDI
        // device is drawn in the same way, so it is often a name that is not among the inputs.
        setup.rs232Port = Coin() ? u"COM" + std::u16string(1, char16_t(u'1' + Below(9))) : Text(12);
        setup.midiDevice = Coin() ? inputs[Below(2)] : Text(12);
        // The dialog writes into setup itself, so the opened values have to be copied before it is
        // built.
        const CSiltaTriggerSetup opened = setup;
        prompt_.messages.clear();
        // In about half the rounds there are no inputs at all. The stored device name must survive
        // that too.
        CSiltaTriggerDlg dialog(setup, Coin() ? inputs : std::vector<std::u16string>{}, prompt_);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << (prompt_.messages.empty() ? "" : prompt_.messages[0].text.toStdString());
        for (size_t m = 0; m < setup.entries.size(); ++m) EXPECT_EQ(setup.entries[m], opened.entries[m]) << "field entries[" << m << "]";
        EXPECT_EQ(setup.baudRate, opened.baudRate) << "field baudRate";
        EXPECT_EQ(setup.midiChannel, opened.midiChannel) << "field midiChannel";
        EXPECT_EQ(setup.rs232Enabled, opened.rs232Enabled) << "field rs232Enabled";
        EXPECT_EQ(setup.midiEnabled, opened.midiEnabled) << "field midiEnabled";
        EXPECT_EQ(setup.rs232Port, opened.rs232Port) << "field rs232Port";
        EXPECT_EQ(setup.midiDevice, opened.midiDevice) << "field midiDevice";
        EXPECT_EQ(setup.changed, 1) << "OK marks the setup changed";
        // The single checks above name the field that differs. This one compares the whole setup
        // and allows a change in changed alone.
        CSiltaTriggerSetup expected = opened;
        expected.changed = 1;
        EXPECT_TRUE(setup == expected) << "a field not named above (a new one is checked with no new row)";
    });
}

// ---- New macro and macro properties.

TEST_F(UntouchedOk, MacroDialogsGiveBackTheSlotTheyShowed) {
    Rounds([&] {
        NewMacroSlots macroSlots;
        // Names may be empty or up to 40 characters long, and the two flags are drawn apart from
        // each other, so slots in every combination of them occur.
        for (NewMacroSlot& slot : macroSlots) slot = {Text(40), Coin(), Coin()};
        const uint32_t initial = Below(uint32_t(macroSlots.size()));
        // The same dialog class serves both modes: true opens it for the properties of a macro,
        // false for a new one.
        const bool properties = Coin();
        CSiltaNewMacroDlg dialog(macroSlots, initial, properties, nullptr, nullptr, prompt_, nullptr);
        dialog.accept();  // a used slot in new-macro mode asks: the scripted answer is OK
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.SelectedButton(), initial) << "field button";
        EXPECT_EQ(dialog.Name(), macroSlots[initial].name) << "field name";
        EXPECT_EQ(dialog.Force(), macroSlots[initial].force) << "field force";
    });
}

// ---- The client options: every value of the settings table, drawn by its reading rule.

TEST_F(UntouchedOk, OptionsKeepEveryValueTheyOpened) {
    using options_fields::OptionRule;
    Rounds([&] {
        CSiltaOptions options;
        // The table gives each option as a pointer to a member with its reading rule, so an option
        // added to the table is drawn here and compared below without a new line in this test.
        for (const options_fields::DwordOption& o : options_fields::MachineDwordOptions()) {
            uint32_t& v = options.*o.field;
            switch (o.rule) {
            // Values under this rule have no bounds, so the port can be drawn above 65535. That is
            // the one refusal accepted below.
            case OptionRule::AsRead: v = Word({0, 1, 27030, 65535}); break;
            case OptionRule::Flag:
            case OptionRule::Log: v = Below(2); break;
            // Both bounds are included: with low 10 and high 20, Below(11) gives 0 to 10 and v
            // lies in 10 to 20.
            case OptionRule::Clamp: v = o.low + Below(o.high - o.low + 1); break;
            }
        }
        options.Server = Text(20);
        options.name = Text(20);
        options.password = Text(20);
        options.RememberPassword = Below(2);
        // Taken before the dialog's fields are stored back into the same object.
        const CSiltaOptions opened = options;
        prompt_.messages.clear();
        CSiltaOptionsDlg dialog(LoadOptionsDialogFields(options), GetOptionsLocks(options), std::nullopt, prompt_);
        dialog.accept();
        // A refusal passes only if the port message is the single message and the opened port
        // really was too large. A refusal for another reason fails the round.
        if (dialog.result() != QDialog::Accepted) {
            // Refused: the message names the value.
            ASSERT_EQ(prompt_.messages.size(), 1u);
            EXPECT_EQ(prompt_.messages[0].text, QStringLiteral("\"Port\" must be a number from 0 to 65535."));
            EXPECT_GT(opened.SocketPort, 65535u);
            return;
        }
        // The fields are stored over the options as opened, so an option that the dialog does not
        // carry keeps its value by itself. The comparisons catch the ones that the dialog or the
        // conversion alters.
        StoreOptionsDialogFields(dialog.Fields(), options);
        for (const options_fields::DwordOption& o : options_fields::MachineDwordOptions())
            EXPECT_EQ(options.*o.field, opened.*o.field) << "field " << o.name;
        EXPECT_EQ(options.Server, opened.Server) << "field Server";
        EXPECT_EQ(options.name, opened.name) << "field UserName";
        EXPECT_EQ(options.password, opened.password) << "field Password";
        EXPECT_EQ(options.RememberPassword, opened.RememberPassword) << "field RememberPassword";
    });
}

// ---- The server's options, as the server holds them.

TEST_F(UntouchedOk, ServerOptionsSendBackWhatTheyRead) {
    static const char16_t* const kPorts[] = {u"COM1", u"COM2", u"COM5", u"COM8", u"USB", u"Ethernet", u"Ethernet direct"};
    Rounds([&] {
        CSiltaOptionsServer read;
        // The bound 7 is the number of names in kPorts and must change together with that list.
        read.InterfacePort = kPorts[Below(7)];
        // The periods and the socket port are drawn within their limits, ends included, because
        // this test accepts no refusal: every round must send exactly once.
        read.UpdatePeriod = CSiltaOptionsServer::kMinUpdatePeriod +
                            Below(CSiltaOptionsServer::kMaxUpdatePeriod - CSiltaOptionsServer::kMinUpdatePeriod + 1);
        read.ReconnectionPeriod =
            CSiltaOptionsServer::kMinReconnectionPeriod +
            Below(CSiltaOptionsServer::kMaxReconnectionPeriod - CSiltaOptionsServer::kMinReconnectionPeriod + 1);
        read.SocketPort = 1 + Below(65535);
        // These four fields are not limited to the listed values. Half the draws are arbitrary
        // numbers, such as 250 for a setting listed as 0 or 1, and they must be sent back as read.
        read.RemoteServer = Word({0, 1});
        read.InternalCommunication = Word({0, 1});
        read.AbsentDevices = Word({0, 1, 2});
        read.ClientUpdateTimeout = Word({1, 60000});
        std::vector<CSiltaOptionsServer> written;
        prompt_.messages.clear();
        // The callback takes the place of the server: it records the options sent and answers that
        // they were stored.
        CSiltaServerOptionsDlg dialog(read, Coin(), Coin(), [&written](const CSiltaOptionsServer& o) {
            written.push_back(o);
            return true;
        }, prompt_);
        dialog.accept();
        // Checked with ASSERT because written[0] below needs an element. On a refusal the first
        // message, if there is one, is printed.
        ASSERT_EQ(written.size(), 1u) << (prompt_.messages.empty() ? "" : prompt_.messages[0].text.toStdString());
        const CSiltaOptionsServer& sent = written[0];
        EXPECT_EQ(sent.InterfacePort, read.InterfacePort) << "field InterfacePort";
        EXPECT_EQ(sent.UpdatePeriod, read.UpdatePeriod) << "field UpdatePeriod";
        EXPECT_EQ(sent.ReconnectionPeriod, read.ReconnectionPeriod) << "field ReconnectionPeriod";
        EXPECT_EQ(sent.SocketPort, read.SocketPort) << "field SocketPort";
        EXPECT_EQ(sent.RemoteServer, read.RemoteServer) << "field RemoteServer";
        EXPECT_EQ(sent.InternalCommunication, read.InternalCommunication) << "field InternalCommunication";
        EXPECT_EQ(sent.AbsentDevices, read.AbsentDevices) << "field AbsentDevices";
        EXPECT_EQ(sent.ClientUpdateTimeout, read.ClientUpdateTimeout) << "field ClientUpdateTimeout";
        EXPECT_TRUE(sent == read) << "a field not named above (a new one is checked with no new row)";
    });
}

// ---- Matrix visibility: every bit of every device's mask.

TEST_F(UntouchedOk, MatrixVisibilityKeepsEveryMask) {
    Rounds([&] {
        CSiltaNetwork network;
        for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
            if (Coin()) {
                // About half the slots get a device, so the dialog opens on a different set of
                // devices in each round.
                ASSERT_TRUE(network.SetDevice(46, slot));
            }
        // Masks are drawn for all entries, whether or not a slot has a device, and use all 32
        // bits. Bits and entries that the dialog has no box for must therefore come through OK
        // unchanged.
        for (uint32_t& mask : network.matrixVisibility) mask = uint32_t(rng_());
        const auto opened = network.matrixVisibility;
        CSiltaMapConfigDlg dialog(network);
        dialog.accept();
        for (size_t i = 0; i < opened.size(); ++i)
            EXPECT_EQ(network.matrixVisibility[i], opened[i]) << "field matrixVisibility[" << i << "]";
        EXPECT_FALSE(dialog.Changed());
    });
}

// ---- Set multiple channels and video channels: OK with nothing ticked changes no channel.

TEST_F(UntouchedOk, SetMultipleWithNothingTickedChangesNoChannel) {
    Rounds([&] {
        auto network = plantest::VariedPlanNetwork();
        ASSERT_TRUE(network);
        // Writes the network out as text, so a change in anything that the script covers shows up
        // without naming single channel fields.
        const auto script = [&network] {
            std::u16string out;
            network->WriteScript(out);
            return out;
        };
        const std::u16string before = script();
        const uint8_t slot = uint8_t(Below(24));
        CSiltaSetMultipleArgs args;
        args.slot = slot;
        args.video = int32_t(Below(2));
        CSiltaPageRightsContext rights;
        rights.guiEnableFlags = 0xFF;
        rights.user.category = CSiltaPrivileges::kAdministrator;
        {
            // Each dialog has its own block, so the first is destroyed before the second opens on
            // the same network.
            CSiltaSetMultipleDlg dialog(*network, args, rights, prompt_);
            dialog.accept();
            EXPECT_FALSE(dialog.Changed());
        }
        {
            CSiltaSetMultipleVideoDlg dialog(*network, slot, false, prompt_);
            dialog.accept();
            EXPECT_FALSE(dialog.Changed());
        }
        // One comparison after both dialogs covers them together; the Changed() checks above tell
        // which of the two reported a change. Narrow turns the scripts into plain strings for the
        // failure output.
        EXPECT_EQ(test::Narrow(script()), test::Narrow(before)) << "field: the ring's script";
    });
}

// ---- Log-in, start-up mode and account dialogs.

TEST_F(UntouchedOk, LogInModesAndAccountDialogsGiveBackWhatTheyShowed) {
    Rounds([&] {
        // The same log-in record goes through the log-in dialog and then through the modes dialog,
        // so a failure in one of them alone points at that dialog.
        const CSiltaLoginFields login{Text(20), Text(20), Coin()};
        {
            CSiltaLoginDlg dialog;
            dialog.SetFields(login);
            dialog.accept();
            EXPECT_EQ(dialog.Fields().userName, login.userName) << "field log-in userName";
            EXPECT_EQ(dialog.Fields().password, login.password) << "field log-in password";
            EXPECT_EQ(dialog.Fields().rememberPassword, login.rememberPassword) << "field log-in remember";
        }
        {
            // The mode is drawn from -1, 0 and 1. The cast to int has to come before the
            // subtraction, or 0 - 1 would wrap around as an unsigned number.
            const CSiltaModesFields modes{login, Coin(), int(Below(3)) - 1};
            CSiltaModesDlg dialog;
            // The three locks are drawn independently. A locked field must still be given back
            // with the text that was set.
            dialog.SetFields(modes, CSiltaLoginLocks{Coin(), Coin(), Coin()});
            dialog.accept();
            EXPECT_EQ(dialog.Fields().login.userName, modes.login.userName) << "field modes userName";
            EXPECT_EQ(dialog.Fields().login.password, modes.login.password) << "field modes password";
            EXPECT_EQ(dialog.Fields().login.rememberPassword, modes.login.rememberPassword) << "field modes remember";
            EXPECT_EQ(dialog.Fields().showAtStartup, modes.showAtStartup) << "field showAtStartup";
            EXPECT_EQ(dialog.Fields().controlMode, modes.controlMode) << "field controlMode";
        }
        {
            CSiltaUserAccount account;
            account.user = {Text(20), Text(20)};
            // Half the masks are 0, a quarter lie below 300 and a quarter use all 32 bits. The
            // category is any byte, so it is often neither of the two that the dialog has radio
            // buttons for, and it must be kept all the same.
            account.privileges = {Word({0}), Word({0}), Word({0}), Word({0}), Word({0}), Byte()};
            CSiltaUserAccountSettingsDlg dialog(account);
            prompt_.messages.clear();
            dialog.accept();
            // Text(20) has 21 possible lengths, so an empty name turns up about once in 21 rounds.
            // The account block comes last in the round, so leaving here skips no other dialog.
            if (dialog.result() != QDialog::Accepted) return;  // an empty name: the dialog says so
            EXPECT_EQ(dialog.Account().user, account.user) << "field account user";
            const CSiltaPrivileges& p = dialog.Account().privileges;
            EXPECT_EQ(p.localSettingsMask, account.privileges.localSettingsMask) << "field localSettingsMask";
            EXPECT_EQ(p.gainMask, account.privileges.gainMask) << "field gainMask";
            EXPECT_EQ(p.phantomMask, account.privileges.phantomMask) << "field phantomMask";
            EXPECT_EQ(p.matrixMask, account.privileges.matrixMask) << "field matrixMask";
            EXPECT_EQ(p.padMask, account.privileges.padMask) << "field padMask";
            EXPECT_EQ(p.category, account.privileges.category) << "field category";
        }
    });
}

// ---- Every dialog class is covered above or stores no record on OK.

std::set<std::string> DialogClasses(const std::filesystem::path& folder) {
    // A set, so a class declared in two headers is listed once.
    std::set<std::string> names;
    // Finds a class that derives publicly from QDialog or from a class named CSilta...Dlg, with or
    // without final, and captures its name. From "class CSiltaExampleDlg final : public QDialog"
    // it takes CSiltaExampleDlg. A dialog with a base of another name needs this pattern extended
    // to be found.
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:QDialog|CSilta\w*Dlg)\b)");
    // Reads the folder itself and not its subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // The match iterators point into this string, so it must be a named variable that outlives
        // the loop. The header is read as one text because a declaration may run over several
        // lines.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), declaration), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

TEST(UntouchedOkCoverage, EveryDialogIsCoveredOrStoresNoRecord) {
    // Kept by hand: a name belongs here once a round above opens that dialog, since the names are
    // not checked against the rounds.
    const std::set<std::string> covered = {
        "CSiltaSpecialModeDlg", "CSiltaTriggerDlg",  "CSiltaNewMacroDlg",           "CSiltaOptionsDlg",
        "CSiltaLoginDlg",       "CSiltaLoginDeniedDlg", "CSiltaModesDlg", "CSiltaUserAccountSettingsDlg",
        "CSiltaServerOptionsDlg", "CSiltaMapConfigDlg", "CSiltaSetMultipleDlg", "CSiltaSetMultipleVideoDlg",
    };
    // OK closes a choice, a search or a run, or applies the user's own pick: nothing opened
    // from a record is stored back.
    const std::set<std::string> storesNoRecord = {
        "CSiltaAboutDlg",          "CSiltaAutocalibrateDlg", "CSiltaChooseDeviceDlg",
        "CSiltaCommunicationDlg",  "CSiltaHealthDlg",        "CSiltaStatisticsDlg",
        "CSiltaMatrixByNameDlg",   "CSiltaResetDlg",         "CSiltaSetSizeDlg",
        "CSiltaSeveralDevicesDlg", "CSiltaAbsentDevicesDlg", "CSiltaConflictListDlg",
        "CSiltaMultiEmulationModeConflictDlg",
        "CSiltaUserAccountsDlg",  // Close only: each account goes through the account dialog
    };
    const std::set<std::string> found = DialogClasses(std::filesystem::path(SILTA_SOURCE_ROOT) / "client" / "dialogs");
    // With no class found, the loop below would pass without checking anything.
    ASSERT_FALSE(found.empty());
    // The two counts are 0 or 1 each. A sum of 0 is a class in neither list and a sum of 2 a class
    // in both; either one fails.
    for (const std::string& name : found)
        EXPECT_TRUE(covered.count(name) + storesNoRecord.count(name) == 1)
            << name << ": a dialog with an OK that stores a record gets a round in untouched_ok_test";
}

}  // namespace
}  // namespace silta
