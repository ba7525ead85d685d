// What Stop says of the changes that still wait for a device off the ring: every mark
// that makes a change wait, and the ring's setup a Send All left waiting, names the
// device and what waits, and says that a stop of the server program forgets it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/network/network.h"
#include "platform/log.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/pending_changes.h"
#include "server/devicelink/session/online_session.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"

namespace silta {
namespace {

// The PC device KW57 at ID 1 and a KW57E at ID 2 with inputs and outputs, which the
// tests take off the ring.
constexpr const char* kStopRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 6  auto 0011 00DD A01-0007 ports=02500150FFFFFFFFFFFFFFFFFFFFFFFF\n";
constexpr uint8_t kOffId = 1;

struct Mark {
    std::string what;
    uint16_t dirty = 0;
    uint8_t channelFlags = 0;
    bool output = false;
    bool setup = false;
};

// Every bit of the dirty word, every channel mark on an input and on an output, and the
// ring's setup waiting alone.
std::vector<Mark> EveryMark() {
    std::vector<Mark> marks;
    for (int bit = 0; bit < 16; ++bit) marks.push_back({"dirty bit " + std::to_string(bit), uint16_t(1u << bit)});
    for (int bit = 0; bit < 8; ++bit)
        for (const bool output : {false, true})
            marks.push_back({std::string(output ? "output" : "input") + " mark " + std::to_string(bit), 0,
                             uint8_t(1u << bit), output});
    marks.push_back({"the ring's setup", 0, 0, false, true});
    return marks;
}

TEST(SessionStop, SaysWhatWaitsForADeviceOffTheRingAndThatAProgramStopForgetsIt) {
    sim::SimRingDescription description;
    std::string error;
    ASSERT_TRUE(sim::ParseRing(kStopRing, description, error)) << error;
    sim::SimRing ring(std::move(description));
    InterfacePortHolder holder;
    holder.InstallPort(test::MakeSimPort(ring, PortKind::Com));
    CSiltaPSessionOnline session(holder, SessionTimerLimits{.minReconnectionPeriod = 1});
    session.SetUpdatePeriod(3600000);  // no tick: the device stays as the test leaves it
    CSiltaNetwork network;
    int listed = 0;
    for (const Mark& mark : EveryMark()) {
        for (const bool programEnds : {false, true}) {
            SCOPED_TRACE(mark.what + (programEnds ? ", the program stops" : ", Server Offline"));
            CSiltaBufferReport reply(34);
            SessionStartParameters start;
            start.configuration = &network;
            start.reply = &reply;
            ASSERT_TRUE(session.Start(start)) << int(reply.GetStatus());
            bool waits = false;
            {
                CSiltaNetworkLock lock(network);
                CSiltaDevice& d = *network.GetDevice(kOffId);
                d.onlineFlag = 0;
                const int ch = mark.output ? d.OutputToChannel(0) : d.InputToChannel(0);
                ASSERT_GE(ch, 0);
                d.dirtyWord = mark.dirty;
                d.SetFlags(ch, mark.channelFlags);
                d.globalSetupWaiting = mark.setup ? 1 : 0;
                waits = HasPendingChanges(d) || mark.setup;
            }
            std::string log;
            StartLog([&](LogLevel, std::string_view text) { log += std::string(text) + "\n"; });
            ASSERT_TRUE(session.Stop(nullptr, programEnds));
            StartLog(LogWriter{});
            {
                CSiltaNetworkLock lock(network);
                CSiltaDevice& d = *network.GetDevice(kOffId);
                DropPendingChanges(d);
                d.ClearFlags(mark.output ? d.OutputToChannel(0) : d.InputToChannel(0), 0xFF);
                d.dirtyWord = 0;
                d.globalSetupWaiting = 0;
            }
            if (!waits) {
                EXPECT_EQ(log.find("not yet written"), std::string::npos) << log;
                continue;
            }
            ++listed;
            if (programEnds) {
                EXPECT_NE(log.find("The server program stops with changes not yet written to ID 2. They are forgotten "
                                   "as the program stops"),
                          std::string::npos)
                    << log;
                EXPECT_EQ(log.find("are written when"), std::string::npos) << log;
            } else {
                EXPECT_NE(log.find("The server went offline with changes not yet written to ID 2."), std::string::npos)
                    << log;
                EXPECT_NE(log.find("If the server program stops first, they are forgotten"), std::string::npos) << log;
            }
            const size_t named = log.find("Not yet written: ID 2: ");
            ASSERT_NE(named, std::string::npos) << log;
            const char next = log[named + std::string("Not yet written: ID 2: ").size()];
            EXPECT_TRUE(next != '.' && next != ';') << log;
            if (mark.setup) {
                EXPECT_NE(log.find("ID 2: the ring's system setup and input map."), std::string::npos) << log;
            }
            // What each mark the server sets is said as.
            const struct {
                bool applies;
                const char* said;
            } sayings[] = {
                {(mark.dirty & (kDirtyAnalog | kDirtyAnalog2)) != 0, "every channel's gain, PAD and phantom power"},
                {(mark.dirty & kDirtyOutputMaps) != 0, "every route"},
                {(mark.dirty & kDirtyVideoMap) != 0, "every video route"},
                {(mark.channelFlags & (kChannelFlagGainPad | kChannelAnalogWrite)) != 0,
                 mark.output ? "port 1 output 1 (gain)" : "port 1 input 1 (gain)"},
                {!mark.output && (mark.channelFlags & kChannelFlagPhantom), "port 1 input 1 (phantom power)"},
                {mark.output && (mark.channelFlags & kChannelFlagSource), "port 1 output 1 (route)"},
            };
            for (const auto& saying : sayings) {
                if (!saying.applies) continue;
                EXPECT_NE(log.find(saying.said), std::string::npos) << saying.said << "\n" << log;
            }
        }
    }
    EXPECT_GE(listed, 10);  // gain, phantom and route marks, whole blocks, the ring's setup; both stops
}

// One device is "the device", "it"; more are "the devices", "them"; a program stop says
// the changes are forgotten, never that they are written.
TEST(SessionStop, TheWarningSpeaksOfOneDeviceOrOfMore) {
    const struct {
        int devices;
        bool programEnds;
        std::vector<const char*> said;
        bool setupWaits = false;
        const char* unsaid = "Send All";  // what brings the ring back, said only where it is needed
    } cases[] = {
        {1, false, {"The server went offline with changes not yet written to ID 2.",
                    "They wait for the device and are written when the server is online again and finds it on the "
                    "ring. If the server program stops first, they are forgotten: the device keeps its own values, "
                    "which replace them when it is read. Not yet written: ID 2: x."}},
        {2, false, {"They wait for the devices and are written when the server is online again and finds them on "
                    "the ring. If the server program stops first, they are forgotten: the devices keep their own "
                    "values, which replace them when they are read."}},
        {1, true, {"The server program stops with changes not yet written to ID 2. They are forgotten as the "
                   "program stops: the saved configuration shows them as set until the device is read, and its own "
                   "values replace them then. Not yet written: ID 2: x."}},
        {2, true, {"They are forgotten as the program stops: the saved configuration shows them as set until the "
                   "devices are read, and their own values replace them then."}},
        // The ring's setup is no value a device replaces: the stop says what brings the ring back.
        {1, true, {"Not yet written: ID 2: x. A device that holds another system setup or input map than the "
                   "ring's keeps it: while it is on the ring, Server Online answers that the devices' setups differ "
                   "until one system setup and input map is chosen there for every device, or a console in "
                   "workstation mode sends the plan with Send All."}, true, nullptr},
        {1, false, {"Not yet written: ID 2: x."}, true},
        // Nor does a device's own setup replace the ring's, which the saved configuration keeps.
        {1, true, {"the saved configuration shows them as set until the device is read, and its own values replace "
                   "them then, all but the ring's system setup and input map, which the saved configuration keeps. "
                   "Not yet written: ID 2: x."}, true, nullptr},
        {2, false, {"they are forgotten: the devices keep their own values, which replace them when they are read, "
                    "all but the ring's system setup and input map, which the saved configuration keeps."}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.devices) + (c.programEnds ? " devices, the program stops" : " devices"));
        const std::string text =
            c.devices == 1 ? WaitingAtStopText(1, "ID 2", "ID 2: x", c.programEnds, c.setupWaits)
                           : WaitingAtStopText(2, "ID 2, ID 5", "ID 2: x; ID 5: y", c.programEnds, c.setupWaits);
        for (const char* said : c.said) EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
        if (c.unsaid) {
            EXPECT_EQ(text.find(c.unsaid), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace silta
