// The runner's modes, read off the bytes sent: which connection point a request carries
// and which flags byte, by mode, the record's own connection point, the active document's
// connection point, request 8, and the flags the previous request used.

#include <gtest/gtest.h>

#include "tests/client/core/runner/runner_fixture.h"

namespace silta::test {
namespace {

// kNone is no active document, while kWithoutPoint is an active one whose point is marked absent.
// Mode 0 treats them differently: the first keeps the record's own point, the second drops it.
enum class Doc { kNone, kWithPoint, kWithoutPoint };
enum class Point { kNone, kOwn, kDocument };

struct ModeCase {
    const char* name;
    int mode;
    uint8_t code;  // 21 (emulation setup write) or 8 (local settings read)
    bool ownPoint;
    Doc doc;
    // Must be a value Prime can produce: 0, 1 or 3.
    uint8_t previous;  // the flags value before the request
    uint8_t flags;     // sent
    Point point;       // sent
};

// Mode 1 changes bit 0 and keeps the rest: from 3 with an own point it sends 2, from 0 without a
// point it sends 1. Modes 0, 2 and 5 send 1 whatever came before, mode 4 sends 0, and mode 3
// repeats the previous value.
const ModeCase kModeCases[] = {
    {"0 takes the document's device", 0, 21, false, Doc::kWithPoint, 0, 1, Point::kDocument},
    {"0 drops its own when the document has none", 0, 21, true, Doc::kWithoutPoint, 3, 1, Point::kNone},
    {"0 without a document keeps its own, flags still 1", 0, 21, true, Doc::kNone, 0, 1, Point::kOwn},
    {"0 without a document or point", 0, 21, false, Doc::kNone, 3, 1, Point::kNone},
    {"0 leaves request 8 alone", 0, 8, false, Doc::kWithPoint, 0, 1, Point::kNone},
    {"0 leaves request 8's own point", 0, 8, true, Doc::kWithPoint, 3, 1, Point::kOwn},
    {"2 as 0", 2, 21, true, Doc::kWithPoint, 0, 1, Point::kDocument},
    {"5 as 0", 5, 21, false, Doc::kWithPoint, 3, 1, Point::kDocument},
    {"5 without a document", 5, 8, false, Doc::kNone, 0, 1, Point::kNone},
    {"1 with its own point clears bit 0", 1, 21, true, Doc::kWithPoint, 3, 2, Point::kOwn},
    {"1 without a point sets bit 0", 1, 21, false, Doc::kWithPoint, 0, 1, Point::kNone},
    // The other bits are kept, the force bit of an earlier Yes included.
    {"1 keeps the other bits", 1, 21, false, Doc::kNone, 3, 3, Point::kNone},
    {"3 reuses 3", 3, 21, true, Doc::kWithPoint, 3, 3, Point::kOwn},
    {"3 reuses 0", 3, 21, false, Doc::kWithPoint, 0, 0, Point::kNone},
    {"4 clears", 4, 21, true, Doc::kWithPoint, 3, 0, Point::kOwn},
};

class RunnerModes : public RunnerTest {
protected:
    // Brings the flags value to `value` (0, 1 or 3) with real requests.
    void Prime(uint8_t value) {
        CSiltaEmulationModeSetup setup;
        CSiltaSCommandEmulationModeSetupWrite::CIn in;
        in.setup = &setup;
        // Keeps the document out of the priming request. The setting stays off afterwards, so
        // SetDocument has to come after Prime.
        documentActive = false;
        if (value == 3) {
            // Mode 0 sends 1 first. Status 2 with a scan state makes the runner ask, and Yes sends
            // the request again with bit 1 added, giving 3. That takes two replies and counts as
            // two requests.
            peer.Script({Reply(21, 2, ScanBytes(EmptyScan())), Reply(21, 0)});
            ui.answers = {RunnerAnswer::kYes};
        } else {
            peer.Script({Reply(21, 0)});
        }
        // Mode 4 leaves 0 and mode 0 leaves 1. A failed ASSERT here returns from Prime, not from
        // the calling test.
        ASSERT_TRUE(Run(in, value == 0 ? 4 : 0));
        answered_ += value == 3 ? 2 : 1;
        ASSERT_EQ(Runner().FlagsValue(), value);
    }

    // Requests the peer has answered so far in the test. The rows share one peer, so the count
    // runs on from row to row.
    size_t answered_ = 0;

    void SetDocument(Doc doc) {
        documentActive = doc != Doc::kNone;
        CSiltaNetworkLock lock(document);
        // Changes the mark but leaves the point's value in place, so a runner that ignored the
        // mark would send kDocumentPoint and fail the row.
        document.connectionPointPresent = doc == Doc::kWithPoint;
    }
};

TEST_F(RunnerModes, ConnectionPointAndFlagsSent) {
    // Serialized here for its length, which tells where the connection point starts in a request
    // 21 body.
    CSiltaDataBuffer setupBytes;
    ASSERT_TRUE(WriteEmulationModeSetup(setupBytes, CSiltaEmulationModeSetup{}));
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.name);
        Prime(c.previous);
        SetDocument(c.doc);

        CSiltaEmulationModeSetup setup;
        CSiltaSCommandEmulationModeSetupWrite::CIn write;
        write.setup = &setup;
        CSiltaSCommandLocalSettingsRead::CIn read;
        // The cast gives both branches the common base type, so the reference binds to the record
        // itself.
        CSiltaSCommand::CInConnectionPoint& record =
            c.code == 21 ? static_cast<CSiltaSCommand::CInConnectionPoint&>(write) : read;
        record.connectionPoint = c.ownPoint ? &kOwnPoint : nullptr;
        // Request 8 is refused, so its reply needs no data; the flags are what count.
        peer.Script({Reply(c.code, c.code == 21 ? 0 : 6)});
        LocalSettingsReply settings;
        (void)Run(record, c.mode, c.code == 21 ? ReplyTarget{} : ReplyTarget{&settings});

        // Waits for the running total, including Prime's requests, so that the last body is the
        // one this row sent.
        const std::vector<SentRequest> sent = Sent(++answered_);
        ASSERT_FALSE(sent.empty());
        const std::vector<uint8_t>& rest = sent.back().rest;
        ASSERT_EQ(sent.back().code, c.code);
        // The flags byte, plus the setup for request 21. Whatever follows is the connection point,
        // or nothing.
        const size_t fixed = 1 + (c.code == 21 ? setupBytes.Length() : 0);
        // ASSERT, because the iterator arithmetic below needs at least this many bytes.
        ASSERT_GE(rest.size(), fixed);
        EXPECT_EQ(rest[0], c.flags);
        const std::vector<uint8_t> point(rest.begin() + ptrdiff_t(fixed), rest.end());
        switch (c.point) {
            case Point::kNone: EXPECT_TRUE(point.empty()); break;
            case Point::kOwn: EXPECT_EQ(point, PointBytes(kOwnPoint)); break;
            case Point::kDocument: EXPECT_EQ(point, PointBytes(kDocumentPoint)); break;
        }
        // The value sent is also the one kept, which is what mode 3 reuses next time.
        EXPECT_EQ(Runner().FlagsValue(), c.flags);
        EXPECT_EQ(record.connectionPoint, c.ownPoint ? &kOwnPoint : nullptr)
            << "the caller's pointer is as it was";
    }
}

// Mode 4 would clear the flags for a record that carries a connection point. This record has none,
// so the 3 must survive.
TEST_F(RunnerModes, RecordsWithoutAConnectionPointLeaveTheFlags) {
    Prime(3);
    peer.Script({Reply(35, 0)});
    CSiltaSCommandSetServerOffline::CIn in;
    ASSERT_TRUE(Run(in, 4));
    EXPECT_EQ(Runner().FlagsValue(), 3);
}

TEST_F(RunnerModes, AModeOutsideTheTableSendsNothing) {
    // The values just outside either end of the valid range, 0 to 5.
    for (int mode : {-1, 6}) {
        CSiltaSCommandSetServerOffline::CIn in;
        EXPECT_FALSE(Run(in, mode));
    }
    EXPECT_TRUE(peer.Requests().empty());
    // One message per refused mode. ASSERT guards the indexing that follows.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, u"Invalid parameter.");
    EXPECT_EQ(ui.messages[0].style, kStyleError);
}

}  // namespace
}  // namespace silta::test
