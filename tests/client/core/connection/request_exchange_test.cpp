// Requests against a scripted peer: what status each kind of reply (or its absence)
// gives, and that a target changes only when its whole reply read.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/connection/commands_device.h"
#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"
#include "client/core/connection/execute_request.h"
#include "model/protocol/replies.h"
#include "tests/client/core/connection/scripted_peer.h"

namespace silta::test {
namespace {

const CSiltaUser kExchangeUser{u"al", u"pw"};

// Records the statuses reported; fails, as the reports do, for a status it does not
// know.
struct RecordingReporter {
    std::vector<uint8_t> statuses;
    std::vector<uint32_t> dataLeft;  // bytes after the status byte, per report
    // The returned function holds a pointer to this object, so the reporter has to stay alive and
    // in place while the request runs.
    RequestReporter Get() {
        return [this](RequestContext& c) {
            statuses.push_back(c.status);
            dataLeft.push_back(c.reply.Remaining());
            // Only the last digit of the status goes into the text, so 33 reads "status 3".
            c.messageText = u"status " + std::u16string(1, char16_t(u'0' + c.status % 10));
            return c.status != 0 && c.status < 39;
        };
    }
};

std::vector<uint8_t> OptionsReplyBody(uint8_t online, const CSiltaOptionsServer& options) {
    CSiltaDataBuffer b;
    OptionsReadReply reply{online, options};
    // A reply body starts with the echoed request code and a status byte, 0 for success; the data
    // follows. The length word is not part of it and is added by FrameOf.
    EXPECT_TRUE(b.WriteByte(25) && b.WriteByte(0) && reply.Write(b));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// The port differs from the default COM1, which lets the rows tell a filled target from an
// untouched one.
CSiltaOptionsServer SampleOptions() {
    CSiltaOptionsServer o;
    EXPECT_TRUE(o.SetInterfacePort(u"USB"));
    o.UpdatePeriod = 40;
    o.AbsentDevices = 1;
    return o;
}

struct Row {
    const char* what;
    uint32_t code;                      // the record's code
    std::vector<ScriptedPeer::Answer> answers;
    bool listening = true;
    uint8_t status;                     // in the context afterwards
    bool targetFilled = false;
};

TEST(RequestExchange, EachReplyShapeGivesItsStatus) {
    const CSiltaOptionsServer options = SampleOptions();
    const std::vector<uint8_t> good = OptionsReplyBody(1, options);
    // The shortened body is framed afresh, so it arrives whole and fails only when the options are
    // read. That is why it counts as a bad reply and not as a failed transport.
    std::vector<uint8_t> truncated = good;
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> wrongEcho = good;
    wrongEcho[0] = 27;

    // The two failure statuses mark two stages. A frame that arrives whole but cannot be read,
    // even one of length 0, gives kStatusBadReply. A length over the cap of 1,649,760, a
    // connection closed early or no listener gives kStatusTransportFailed. In "closed inside the
    // body" the length promises 9 bytes and only 2 follow.
    const Row rows[] = {
        {"whole reply", 25, {{FrameOf(good)}}, true, 0, true},
        {"whole reply, one byte per send", 25, {{FrameOf(good), true}}, true, 0, true},
        {"echo only", 25, {{FrameOf({25})}}, true, kStatusBadReply},
        {"wrong echo", 25, {{FrameOf(wrongEcho)}}, true, kStatusBadReply},
        {"echo only, one byte per send", 25, {{FrameOf({25}), true}}, true, kStatusBadReply},
        {"truncated options", 25, {{FrameOf(truncated)}}, true, kStatusBadReply},
        {"length 0", 25, {{LengthBytes(0)}}, true, kStatusBadReply},
        {"length one over the cap", 25, {{LengthBytes(1'649'761)}}, true, kStatusTransportFailed},
        {"largest length", 25, {{LengthBytes(0xFFFFFFFF)}}, true, kStatusTransportFailed},
        {"closed before the length", 25, {{{0x02, 0x00}}}, true, kStatusTransportFailed},
        {"closed inside the body", 25, {{{0x09, 0x00, 0x00, 0x00, 25, 0}}}, true, kStatusTransportFailed},
        {"nothing listening", 25, {}, false, kStatusTransportFailed},
        {"a server status with its data", 25, {{FrameOf({25, 1, 0xAB})}}, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedPeer peer;
        peer.Script(row.answers);
        CSiltaServer server;
        server.SetAddress(u"127.0.0.1", row.listening ? peer.Port() : UnusedPort());
        CSiltaSCommandOptionsRead::CIn in;
        in.user = &kExchangeUser;
        OptionsReadReply target;
        RecordingReporter reporter;
        RequestContext context;
        context.request = &in;
        context.server = &server;
        context.target = &target;

        // The reporter here returns true for a status such as 1, yet the request must still count
        // as failed.
        EXPECT_EQ(ExecuteRequest(context, reporter.Get()), row.status == 0);
        EXPECT_EQ(context.status, row.status);
        // Success is not reported at all, and a failure is reported exactly once.
        if (row.status == 0) {
            EXPECT_TRUE(reporter.statuses.empty());
        } else {
            EXPECT_EQ(reporter.statuses, std::vector<uint8_t>{row.status});
        }
        if (row.targetFilled) {
            EXPECT_EQ(target.online, 1);
            EXPECT_EQ(target.options.InterfacePort, u"USB");
            EXPECT_EQ(target.options.UpdatePeriod, 40u);
            EXPECT_EQ(target.options.AbsentDevices, 1u);
        } else {
            // The target must still hold its default values, including after the truncated reply,
            // whose first fields could be read.
            EXPECT_EQ(target.online, 0);
            EXPECT_EQ(target.options.InterfacePort, u"COM1");
        }
        // The body is 25, 1, 0xAB. The echo and the status have been consumed, which leaves one
        // byte for the report.
        if (row.status == 1) {
            ASSERT_EQ(reporter.dataLeft.size(), 1u);
            EXPECT_EQ(reporter.dataLeft[0], 1u);  // the report reads from after the status
        }
        if (row.listening) {
            // The wait comes before the request list is examined, so the check does not run ahead
            // of the peer. A count of 1 also shows that a failed exchange is not repeated.
            ASSERT_TRUE(peer.WaitForAnswered(1));
            ASSERT_EQ(peer.Requests().size(), 1u);
            EXPECT_EQ(peer.Requests()[0].at(0), 25);
        }
    }
}

// ExchangeRequest is called directly so that the reply buffer can be inspected. The peer announces
// almost 4 GB; the capacity staying at 64 or less shows that the length is checked before room is
// made for it.
TEST(RequestExchange, OverTheCapFailsBeforeTheBufferGrows) {
    ScriptedPeer peer;
    peer.Script({{LengthBytes(0xFFFFFFF0)}});
    CSiltaServer server;
    server.SetAddress(u"127.0.0.1", peer.Port());
    CSiltaBufferCommand request(25);
    ASSERT_TRUE(request.WriteByte(9));
    // The length can be filled in only once the body is complete, so this follows the last write.
    request.SetFrameLength();
    CSiltaDataBuffer reply;
    EXPECT_FALSE(ExchangeRequest(server, request, reply));
    EXPECT_LE(reply.Capacity(), 64u);
}

TEST(RequestExchange, RequestsThatCannotBeBuiltAreNeverSent) {
    struct BuildRow {
        const char* what;
        std::unique_ptr<CSiltaSCommand::CIn> in;
    };
    std::vector<BuildRow> rows;
    rows.push_back({"a code without a class", std::make_unique<CSiltaSCommandLocalSettingsRead::CIn>()});
    // Code 10 has no command class, so the factory returns nothing whatever the type of the
    // record.
    rows.back().in->code = 10;
    rows.push_back({"no user", std::make_unique<CSiltaSCommandOptionsRead::CIn>()});
    auto noMap = std::make_unique<CSiltaSCommandNetworkRead::CIn>();
    noMap->user = &kExchangeUser;
    rows.push_back({"network read without its input map", std::move(noMap)});
    auto wrongRecord = std::make_unique<CSiltaSCommandOptionsRead::CIn>();
    wrongRecord->user = &kExchangeUser;
    // The factory picks the command by code, so it builds the one for 8 and hands it a record made
    // for 25. The command has to notice the mismatch and refuse to write.
    wrongRecord->code = 8;
    rows.push_back({"record of another command", std::move(wrongRecord)});

    for (const BuildRow& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedPeer peer;
        // An answer is ready, so a request sent by mistake would be recorded by the peer and fail
        // the last check.
        peer.Script({{FrameOf({25, 0})}});
        CSiltaServer server;
        server.SetAddress(u"127.0.0.1", peer.Port());
        RecordingReporter reporter;
        RequestContext context;
        context.request = row.in.get();
        context.server = &server;
        LocalSettingsReply settings;
        CSiltaNetwork network;
        // The records with codes 8 and 6 get a target of the matching kind, so their refusal comes
        // from the request and not from the target.
        if (row.in->code == 8) context.target = &settings;
        if (row.in->code == 6) context.target = &network;
        EXPECT_FALSE(ExecuteRequest(context, reporter.Get()));
        EXPECT_EQ(context.status, kStatusRequestNotBuilt);
        EXPECT_EQ(reporter.statuses, std::vector<uint8_t>{kStatusRequestNotBuilt});
        EXPECT_TRUE(peer.Requests().empty());
    }
}

// The record itself is complete and has a user; only the target is wrong, a network where a health
// reply is expected. The empty reporter shows that a failure sets the status even when nobody is
// told.
TEST(RequestExchange, AReplyTargetOfTheWrongKindIsRefusedBeforeSending) {
    ScriptedPeer peer;
    CSiltaServer server;
    server.SetAddress(u"127.0.0.1", peer.Port());
    CSiltaSCommandHealthRead::CIn in;
    in.user = &kExchangeUser;
    CSiltaNetwork wrong;
    RequestContext context;
    context.request = &in;
    context.server = &server;
    context.target = &wrong;
    EXPECT_FALSE(ExecuteRequest(context, {}));
    EXPECT_EQ(context.status, kStatusRequestNotBuilt);
}

TEST(ResolveAddress, NamesAreLookedUpAndDigitsParsed) {
    struct AddressRow {
        std::u16string host;
        bool resolves;
        uint32_t address;  // host order
    };
    const AddressRow rows[] = {
        {u"localhost", true, 0x7F000001},
        {u"127.0.0.1", true, 0x7F000001},
        {u"127.0.0.2", true, 0x7F000002},
        {u"127.1", false, 0},  // only the full dotted form
        {u"1host", false, 0},
        {u"no-such-host.invalid", false, 0},
        {u"", false, 0},
        {u"h\u00f6st", false, 0},
    };
    for (const AddressRow& row : rows) {
        SCOPED_TRACE(std::string(row.host.begin(), row.host.end()));
        const auto address = ResolveAddress(row.host, 27030);
        ASSERT_EQ(address.has_value(), row.resolves);
        if (!address) continue;
        // The socket structure holds address and port in network byte order, so both are converted
        // before the comparison.
        EXPECT_EQ(ntohl(address->sin_addr.s_addr), row.address);
        EXPECT_EQ(ntohs(address->sin_port), 27030);
    }
}

// A name that cannot be resolved ends in the same status as a refused connection, so callers need
// no separate case for it.
TEST(ResolveAddress, AFailedLookupConnectsNowhere) {
    CSiltaServer server;
    server.SetAddress(u"no-such-host.invalid", 27030);
    CSiltaSCommandOptionsRead::CIn in;
    in.user = &kExchangeUser;
    OptionsReadReply target;
    RequestContext context;
    context.request = &in;
    context.server = &server;
    context.target = &target;
    EXPECT_FALSE(ExecuteRequest(context, {}));
    EXPECT_EQ(context.status, kStatusTransportFailed);
}

}  // namespace
}  // namespace silta::test
