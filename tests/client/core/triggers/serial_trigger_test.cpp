// The RS232 trigger over a pseudo-terminal: the test writes bursts to the master side;
// the trigger reads the slave, found through the client's COM1Path setting.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "client/core/triggers/macro_triggers.h"
#include "tests/client/core/triggers/trigger_test_support.h"

namespace silta {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

constexpr auto kSilence = 60ms;

class SerialTriggerPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/silta-trigger-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root_ = folder;
        int slave = -1;
        char name[256] = {};
        ASSERT_EQ(::openpty(&master_, &slave, name, nullptr, nullptr), 0);
        ::close(slave);  // the trigger opens its own
        slavePath_ = name;
        SettingsStore user(root_ / "user");
        ASSERT_TRUE(user.WriteString(kTriggerComPathKey, "COM2Path", std::u16string(slavePath_.begin(), slavePath_.end())));
        triggers_ = Make(kSilence);
    }
    void TearDown() override {
        triggers_.reset();
        if (master_ >= 0) ::close(master_);
        std::filesystem::remove_all(root_);
    }

    std::unique_ptr<CSiltaMacroTriggers> Make(std::chrono::milliseconds silence,
                                              std::chrono::milliseconds errorBackOff = 200ms) {
        CSiltaMacroTriggersEnvironment env;
        env.post = &posts;
        env.log = &log;
        env.settings = [this](SettingsScope scope) {
            return SettingsStore(root_ / (scope == SettingsScope::User ? "user" : "machine"));
        };
        env.serialTiming.silence = silence;
        env.serialTiming.errorBackOff = errorBackOff;
        return std::make_unique<CSiltaMacroTriggers>(std::move(env));
    }

    static CSiltaTriggerEntry Sequence(const Bytes& bytes) {
        CSiltaTriggerEntry entry;
        std::copy(bytes.begin(), bytes.end(), entry.sequence.begin());
        entry.count = uint32_t(bytes.size());
        return entry;
    }

    // RS232 on COM2 with these sequences by macro index, and 0x7E as macro 39's.
    CSiltaTriggerSetup Setup(std::vector<std::pair<uint32_t, Bytes>> sequences) {
        CSiltaTriggerSetup setup;
        setup.rs232Enabled = 1;
        setup.rs232Port = u"COM2";
        setup.baudRate = 19200;
        for (const auto& [macro, bytes] : sequences) setup.entries[macro] = Sequence(bytes);
        setup.entries[39] = Sequence({0x7E});
        return setup;
    }

    void Write(const Bytes& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Ends what was written with a silence and the marker burst; the macros fired
    // before the marker's. Every burst fires before the marker's, so the wait is for the
    // marker: a count taken before it may miss a macro still on its way.
    std::vector<uint32_t> FiredBeforeMarker() {
        std::this_thread::sleep_for(kSilence * 3);
        Write({0x7E});
        const std::vector<uint32_t> fired = posts.WaitForMacro(39, consumed_);
        const auto marker = std::find(fired.begin() + ptrdiff_t(consumed_), fired.end(), 39u);
        EXPECT_NE(marker, fired.end()) << "the marker's macro did not fire";
        if (marker == fired.end()) return {};
        const std::vector<uint32_t> since(fired.begin() + ptrdiff_t(consumed_), marker);
        consumed_ = size_t(marker - fired.begin()) + 1;
        return since;
    }
    std::u16string LogText() {
        std::u16string text;
        for (const CSiltaLogMessage& line : log.Lines()) text += line.text + u"\n";
        return text;
    }

    std::filesystem::path root_;
    int master_ = -1;
    std::string slavePath_;
    test::TriggerPostRecorder posts;
    test::TriggerLogRecorder log;
    std::unique_ptr<CSiltaMacroTriggers> triggers_;
    size_t consumed_ = 0;
};

TEST_F(SerialTriggerPtyTest, BurstsFireTheMacrosWhoseSequenceTheyAre) {
    const Bytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
    const CSiltaTriggerSetup setup = Setup({{0, eight}, {5, {0x1B, 0x41}}, {2, {0x1B, 0x41}}, {7, {0x01}}, {8, {0x02}}});
    ASSERT_TRUE(triggers_->OpenTriggerPort(setup));
    EXPECT_TRUE(triggers_->OpenTriggerPort(setup));  // running: nothing more

    Write(eight);
    EXPECT_EQ(FiredBeforeMarker(), (std::vector<uint32_t>{0}));

    // A ninth byte within the silence makes a burst no sequence can be.
    Write(eight);
    Write({9});
    EXPECT_EQ(FiredBeforeMarker(), (std::vector<uint32_t>{}));

    // Equal sequences fire in index order.
    Write({0x1B, 0x41});
    EXPECT_EQ(FiredBeforeMarker(), (std::vector<uint32_t>{2, 5}));

    // A silence between two bytes makes two bursts.
    Write({0x01});
    std::this_thread::sleep_for(kSilence * 3);
    Write({0x02});
    EXPECT_EQ(FiredBeforeMarker(), (std::vector<uint32_t>{7, 8}));
    EXPECT_TRUE(log.Lines().empty()) << Narrow(LogText());
}

// The triggers keep running when a macro file loads while online; its entries count
// from the next burst.
TEST_F(SerialTriggerPtyTest, EntriesReplacedWhileRunningMatchFromTheNextBurst) {
    CSiltaTriggerSetup setup = Setup({{3, {0x10}}});
    ASSERT_TRUE(triggers_->OpenTriggerPort(setup));
    setup.entries[3] = {};
    setup.entries[4] = Sequence({0x10});
    triggers_->UpdateEntries(setup);
    Write({0x10});
    EXPECT_EQ(FiredBeforeMarker(), (std::vector<uint32_t>{4}));
}

TEST_F(SerialTriggerPtyTest, OpeningRules) {
    SettingsStore machine(root_ / "machine");
    ASSERT_TRUE(machine.WriteString(kTriggerComPathKey, "COM3Path", (root_ / "missing").u16string()));
    ASSERT_TRUE(machine.WriteString(kTriggerComPathKey, "COM2Path", (root_ / "missing").u16string()));
    struct Case {
        const char* what;
        const char16_t* port;
        bool enabled;
        bool sequence;
        bool result;
    } cases[] = {
        {"disabled", u"COM2", false, true, true},
        {"no sequence", u"COM2", true, false, true},
        {"no such device", u"COM3", true, true, false},
        {"not a COM name", u"LPT1", true, true, false},
        {"the user's path wins over the machine's", u"COM2", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSiltaTriggerSetup setup = Setup({});
        if (!c.sequence) setup.entries[39] = {};
        setup.rs232Enabled = c.enabled ? 1 : 0;
        setup.rs232Port = c.port;
        EXPECT_EQ(triggers_->OpenTriggerPort(setup), c.result);
        EXPECT_EQ(triggers_->PortRunning(), c.result && c.enabled && c.sequence);
        EXPECT_EQ(log.Holds(u"RS232 macro triggers on "), !c.result);
        triggers_->CloseTriggerPort();
        log.Clear();
    }
}

// The line is held alone while the trigger runs; a failed open leaves nothing held.
TEST_F(SerialTriggerPtyTest, TheLineIsHeldAloneAndFreedOnFailure) {
    const CSiltaTriggerSetup setup = Setup({});
    ASSERT_TRUE(triggers_->OpenTriggerPort(setup));
    auto second = Make(kSilence);
    EXPECT_FALSE(second->OpenTriggerPort(setup));
    EXPECT_TRUE(log.Holds(u"in use"));
    triggers_->CloseTriggerPort();

    // A file that is no tty opens but refuses the line settings: it is closed again at
    // once, so nothing holds it.
    const std::filesystem::path plain = root_ / "plain";
    std::ofstream(plain) << "x";
    SettingsStore user(root_ / "user");
    ASSERT_TRUE(user.WriteString(kTriggerComPathKey, "COM4Path", plain.u16string()));
    CSiltaTriggerSetup refused = setup;
    refused.rs232Port = u"COM4";
    EXPECT_FALSE(second->OpenTriggerPort(refused));
    const int fd = ::open(plain.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    EXPECT_TRUE(triggers_->OpenTriggerPort(setup));
}

double ProcessCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Stopping wakes the waiting reader at once; a line that went away (the master closed,
// as an adapter pulled out) is logged once and not spun on. The reader waits for a first
// byte without end and backs off a lost line for an hour here, so only the wake can end
// either wait: a stop that did not wake it would hang the test.
TEST_F(SerialTriggerPtyTest, StopsAtOnceAndALostLineCostsNoCpu) {
    triggers_ = Make(kSilence, std::chrono::hours(1));
    const CSiltaTriggerSetup setup = Setup({});
    ASSERT_TRUE(triggers_->OpenTriggerPort(setup));
    std::this_thread::sleep_for(20ms);  // the reader waits in poll
    triggers_->CloseTriggerPort();
    EXPECT_FALSE(triggers_->PortRunning());

    ASSERT_TRUE(triggers_->OpenTriggerPort(setup));
    ::close(master_);
    master_ = -1;
    const double cpuBefore = ProcessCpuSeconds();
    std::this_thread::sleep_for(1s);
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.1);
    size_t errors = 0;
    for (const CSiltaLogMessage& line : log.Lines()) errors += line.text.find(u"reports an error") != std::u16string::npos;
    EXPECT_EQ(errors, 1u);
    triggers_->CloseTriggerPort();
    EXPECT_FALSE(triggers_->PortRunning());
}

// At the real silence of 200 ms a burst still ends and fires.
TEST_F(SerialTriggerPtyTest, TheDefaultSilenceEndsABurst) {
    triggers_ = Make(200ms);
    ASSERT_TRUE(triggers_->OpenTriggerPort(Setup({{6, {0x55, 0xAA}}})));
    Write({0x55});
    std::this_thread::sleep_for(50ms);
    Write({0xAA});
    EXPECT_EQ(posts.WaitFor(1), (std::vector<uint32_t>{6}));
}

}  // namespace
}  // namespace silta
