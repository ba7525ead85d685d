/*
 * A test scripts replies on the peer, queues answers on the UI, calls Run, and then reads back
 * what reached the peer. Sent splits each body into code, credentials and remainder, and
 * ParseSessionStart takes the remainder of a session start apart further. The parsers report a
 * malformed body as nullopt, which the fixture's readers turn into a test failure. One runner
 * serves a whole test: its environment points at the fixture's members, so a test changes the
 * conditions by assigning to those members between runs.
 */
#pragma once
// The request runner against a scripted peer and a scripted UI, with an active document
// whose network the mode rules and the device chooser use, and helpers to build replies
// and take the sent request bodies apart.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/connection/commands_device.h"
#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"
#include "client/core/runner/runner.h"
#include "model/scan/scan_wire.h"
#include "model/settings/settings_wire.h"
#include "tests/client/core/connection/scripted_peer.h"
#include "tests/client/core/runner/scripted_ui.h"
#include "tests/support/bytes.h"

namespace silta::test {

// The two points differ in every value, so the bytes sent show which one was used.
inline const CSiltaConnectionPoint kDocumentPoint{'D', 4, 1, 2};
inline const CSiltaConnectionPoint kOwnPoint{'R', 9, 3, 4};

// A reply frame: echoed code, status, then the data.
inline ScriptedPeer::Answer Reply(uint8_t code, uint8_t status, std::vector<uint8_t> data = {}) {
    // Built by index: GCC 12 warns falsely on inserting into a 4-byte vector here.
    const uint32_t length = uint32_t(data.size() + 2);
    // The length prefix is four bytes, low byte first, and counts the code and status but not
    // itself: three data bytes give a length of 5 and a frame of 9 bytes, with the data from index
    // 6.
    std::vector<uint8_t> frame(length + 4);
    for (int i = 0; i < 4; ++i) frame[size_t(i)] = uint8_t(length >> (8 * i));
    frame[4] = code;
    frame[5] = status;
    for (size_t i = 0; i < data.size(); ++i) frame[i + 6] = data[i];
    return {frame};
}

inline std::vector<uint8_t> ScanBytes(const CSiltaNetworkScanState& scan) {
    CSiltaDataBuffer b;
    // EXPECT, because gtest's ASSERT returns without a value and does not compile in a function
    // that has a result.
    EXPECT_TRUE(WriteNetworkScanState(b, scan));
    return test::BytesOf(b);
}

inline CSiltaNetworkScanState EmptyScan() {
    CSiltaNetworkScanState scan;
    InitNetworkScanState(scan);
    return scan;
}

// A request body taken apart: code, authorization block, and what follows it.
struct SentRequest {
    uint8_t code = 0;
    CSiltaUser user;
    std::vector<uint8_t> rest;  // after the authorization block
};

// Reads in wire order: the code, a tag that must be 9, then name and password. Running out of
// bytes at any point gives nullopt.
inline std::optional<SentRequest> ParseRequest(const std::vector<uint8_t>& body) {
    SentRequest out;
    size_t at = 0;
    // Past the end this yields false and leaves both the target and the position alone.
    auto byte = [&](uint8_t& b) { return at < body.size() ? (b = body[at++], true) : false; };
    auto text = [&](std::u16string& s) {
        uint8_t lo = 0, hi = 0;
        if (!byte(lo) || !byte(hi)) return false;
        // The count is low byte first and includes a closing unit: "al" is sent as count 3 and six
        // bytes. A count of zero is therefore malformed.
        const size_t units = size_t(lo | hi << 8);
        if (units == 0 || at + units * 2 > body.size()) return false;
        s.clear();
        // Stops one short of the count, so the closing unit is skipped and not appended; its value
        // is not checked.
        for (size_t i = 0; i + 1 < units; ++i) s += char16_t(body[at + 2 * i] | body[at + 2 * i + 1] << 8);
        at += units * 2;
        return true;
    };
    uint8_t tag = 0;
    // The order of the operands is the order on the wire, since each read moves the position on.
    if (!byte(out.code) || !byte(tag) || tag != 9 || !text(out.user.name) || !text(out.user.password)) {
        return std::nullopt;
    }
    out.rest.assign(body.begin() + ptrdiff_t(at), body.end());
    return out;
}

// The body of SetServerOnline (34) after the authorization block.
struct SentSessionStart {
    uint8_t flags = 0;
    uint8_t absentMode = 0;
    uint8_t remember = 0;
    // nullopt means that the block's presence byte was 0.
    std::optional<std::vector<uint8_t>> systemSetup, inputMap, multiEmulation, connectionPoint;
};

// Three fixed bytes, then four blocks, each a presence byte followed by its data if that byte is
// not 0. The shortest valid body is 7 bytes, the longest 3 + 4 + 20 + 24 + 4 + 5 = 60.
inline std::optional<SentSessionStart> ParseSessionStart(const std::vector<uint8_t>& rest) {
    SentSessionStart out;
    size_t at = 0;
    if (rest.size() < 3) return std::nullopt;
    out.flags = rest[at++];
    out.absentMode = rest[at++];
    out.remember = rest[at++];
    // The list is in wire order, with each block's fixed size. The pairs are copied, but they hold
    // pointers, so the writes still land in `out`.
    for (auto [field, size] : {std::pair{&out.systemSetup, size_t(20)}, std::pair{&out.inputMap, size_t(24)},
                               std::pair{&out.multiEmulation, size_t(4)}, std::pair{&out.connectionPoint, size_t(5)}}) {
        if (at >= rest.size()) return std::nullopt;
        if (rest[at++] == 0) continue;
        if (at + size > rest.size()) return std::nullopt;
        *field = std::vector<uint8_t>(rest.begin() + ptrdiff_t(at), rest.begin() + ptrdiff_t(at + size));
        at += size;
    }
    // Leftover bytes make the body invalid, so a block of the wrong size does not go unnoticed.
    if (at != rest.size()) return std::nullopt;
    return out;
}

inline std::vector<uint8_t> PointBytes(const CSiltaConnectionPoint& p) { return {2, p.letter, p.number, p.serialHigh, p.serialLow}; }

class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() : runner_(Environment()) {
        server.SetAddress(u"127.0.0.1", peer.Port());
        options.name = u"al";
        options.password = u"pw";
        // Tests start without a log-in prompt unless they clear this.
        options.CredentialsKnown = true;
        CSiltaNetworkLock lock(document);
        document.connectionPoint = kDocumentPoint;
        document.connectionPointPresent = 1;
    }

    bool Run(CSiltaSCommand::CIn& record, int mode, const ReplyTarget& target = {}) {
        return runner_.Run(record, target, mode);
    }
    CSiltaRequestRunner& Runner() { return runner_; }

    // The bodies sent so far (to `from`, else to `peer`), taken apart, once `expected`
    // have arrived: the peer keeps a body just after it answered.
    std::vector<SentRequest> Sent(size_t expected, ScriptedPeer* from = nullptr) {
        ScriptedPeer& to = from ? *from : peer;
        EXPECT_TRUE(to.WaitForAnswered(expected));
        std::vector<SentRequest> out;
        for (const auto& body : to.Requests()) {
            auto parsed = ParseRequest(body);
            EXPECT_TRUE(parsed.has_value()) << "unreadable request body";
            // An unreadable body fails the test and is left out, so the result can be shorter than
            // the number of requests. It is not cut to `expected` either, which lets a size check
            // catch extra requests.
            if (parsed) out.push_back(std::move(*parsed));
        }
        return out;
    }
    // The request code is not checked here, so use this where all the peer received was
    // SetServerOnline.
    std::vector<SentSessionStart> SentSessionStarts(size_t expected, ScriptedPeer* from = nullptr) {
        std::vector<SentSessionStart> out;
        for (const auto& r : Sent(expected, from)) {
            auto parsed = ParseSessionStart(r.rest);
            EXPECT_TRUE(parsed.has_value()) << "unreadable SetServerOnline body";
            if (parsed) out.push_back(*parsed);
        }
        return out;
    }

    ScriptedPeer peer;
    CSiltaServer server;
    CSiltaOptions options;
    ScriptedUi ui;
    CSiltaNetwork document;
    bool documentActive = true;
    bool online = false;
    int modifiedMarks = 0;

private:
    CSiltaRunnerEnvironment Environment() {
        CSiltaRunnerEnvironment env;
        env.options = &options;
        env.server = &server;
        env.ui = &ui;
        // The callbacks read the members when called, so a change to `online` or `documentActive`
        // takes effect without a new runner.
        env.sessionRunning = [this] { return online; };
        env.activeNetwork = [this] { return documentActive ? &document : nullptr; };
        env.markDocumentModified = [this] { ++modifiedMarks; };
        return env;
    }

    // Declared last, so that the members its environment points to are constructed before it and
    // destroyed after it.
    CSiltaRequestRunner runner_;
};

}  // namespace silta::test
