// The frame every message travels in: the body-length cap on receive and on build, the
// reply and notification heads, and reading frames off a real stream socket.

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/protocol/command_codes.h"
#include "model/protocol/notifications.h"
#include "model/protocol/server_frame.h"
#include "model/protocol/session_messages.h"
#include "model/wire/buffer_report.h"
#include "platform/silta_socket.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::BufferOf;
using test::Hex;
using test::ToHex;

// A byte stream in memory that counts what the reader took.
class MemoryStream {
public:
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // The returned callable holds a pointer to this object, so the stream must stay alive and in
    // place while it is used. A request for more bytes than are left fails without taking any, as
    // a peer that closed early would make it fail.
    ReceiveExactly Source() {
        return [this](std::span<uint8_t> out) {
            // `taken_` never passes the size, so the subtraction cannot wrap.
            if (out.size() > bytes_.size() - taken_) return false;
            std::memcpy(out.data(), bytes_.data() + taken_, out.size());
            taken_ += out.size();
            return true;
        };
    }
    size_t Taken() const { return taken_; }

private:
    std::vector<uint8_t> bytes_;
    size_t taken_ = 0;
};

// Writes the length little-endian and then a body of an independent size, so a test can announce
// more or less than it delivers. The 0x5A filler lets a test recognise the end of a body.
std::vector<uint8_t> Frame(uint32_t announced, size_t bodyBytes) {
    std::vector<uint8_t> f{uint8_t(announced), uint8_t(announced >> 8), uint8_t(announced >> 16),
                           uint8_t(announced >> 24)};
    f.resize(4 + bodyBytes, 0x5A);
    return f;
}

// The limit is written out as a number here. A changed cap fails this test even where the tests
// built on kMaxFrameBody would still pass. The last two cases are the largest signed value and the
// one that would be -1 if the length were treated as signed.
TEST(ServerFrameReceive, BodyLengthCap) {
    const struct {
        uint32_t announced;
        bool read;
    } cases[] = {
        {0, false},  // no code byte
        {1, true},
        {1'649'760, true},
        {1'649'761, false},
        {0x7FFFFFFF, false},
        {0xFFFFFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        // A refused length is never followed by a read of its body.
        const size_t present = c.read ? c.announced : 16;
        MemoryStream stream(Frame(c.announced, present));
        CSiltaDataBuffer body;
        EXPECT_EQ(ReceiveServerFrame(stream.Source(), body), c.read);
        if (c.read) {
            EXPECT_EQ(body.Length(), c.announced);
            EXPECT_EQ(body.ReadPosition(), 0u);
            EXPECT_EQ(body.Bytes().back(), 0x5A);
        } else {
            // Four bytes taken means the length field was consumed and nothing after it.
            EXPECT_EQ(stream.Taken(), 4u);
            EXPECT_EQ(body.Length(), 0u);
        }
    }
}

TEST(ServerFrameReceive, PeerGoneBeforeTheWholeFrame) {
    // The cuts fall before the length, inside it, right after it, and one byte short of the
    // complete frame (4 + 5 of 6 body bytes).
    for (size_t cut : {size_t(0), size_t(3), size_t(4), size_t(9)}) {
        SCOPED_TRACE(cut);
        auto bytes = Frame(6, 6);
        bytes.resize(cut);
        MemoryStream stream(bytes);
        CSiltaDataBuffer body;
        ASSERT_TRUE(body.WriteByte(0x11));  // a previous frame is not left readable
        EXPECT_FALSE(ReceiveServerFrame(stream.Source(), body));
        EXPECT_EQ(body.Length(), 0u);
    }
}

TEST(ServerFrameReceive, ConsecutiveFramesOffOneStream) {
    MemoryStream stream(Hex("02 00 00 00 03 00   01 00 00 00 19"));
    CSiltaDataBuffer body;
    ASSERT_TRUE(ReceiveServerFrame(stream.Source(), body));
    EXPECT_EQ(ToHex(body.Bytes()), "03 00");
    // The second read must start exactly where the first ended, and must replace the buffer's
    // content instead of appending to it.
    ASSERT_TRUE(ReceiveServerFrame(stream.Source(), body));
    EXPECT_EQ(ToHex(body.Bytes()), "19");
}

// The cap over a real stream socket: the largest body arrives whole; one byte more and
// nothing past the length field is taken.
TEST(ServerFrameReceive, OverAStreamSocket) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    CSiltaSocket reader(fds[0]);
    CSiltaSocket writer(fds[1]);

    std::vector<uint8_t> largest = Frame(kMaxFrameBody, kMaxFrameBody);
    // Index 4 is the first byte after the length field, which is the code byte.
    largest[4] = ToByte(CommandCode::OptionsRead);
    // Announces one byte too many but carries 8, which is enough because the body is not going to
    // be read.
    const std::vector<uint8_t> tooLarge = Frame(kMaxFrameBody + 1, 8);
    // Sending needs its own thread: a frame of this size normally exceeds what the socket buffers,
    // so SendAll would block until someone reads. The checks up to the join are EXPECT, because a
    // fatal assertion would leave the function with the thread still joinable, and destroying it
    // then terminates the process.
    std::thread send([&] {
        EXPECT_TRUE(writer.SendAll(largest));
        EXPECT_TRUE(writer.SendAll(tooLarge));
    });
    CSiltaDataBuffer body;
    EXPECT_TRUE(ReceiveServerFrame(reader, body));
    EXPECT_EQ(body.Length(), kMaxFrameBody);
    EXPECT_EQ(body.Data()[0], ToByte(CommandCode::OptionsRead));
    EXPECT_FALSE(ReceiveServerFrame(reader, body));
    send.join();
    // The refused frame's body is still unread on the socket.
    uint8_t rest[8];
    // All 8 bytes must still be there; had the refused read taken any, this one would come up
    // short.
    EXPECT_TRUE(reader.ReceiveAll(rest));

    CSiltaSocket closed;
    EXPECT_FALSE(ReceiveServerFrame(closed, body));
}

TEST(ServerFrameBuild, ReplyHeadIsLengthCodeStatus) {
    CSiltaBufferReport reply(ToByte(CommandCode::OptionsWrite));
    EXPECT_EQ(reply.GetStatus(), 0);
    reply.SetStatus(ServerStatus::InvalidParameter);
    ASSERT_TRUE(FinishFrame(reply));
    // The length counts code and status but not its own four bytes, hence 2. 1A is code 26 and 08
    // the status.
    EXPECT_EQ(ToHex(reply.Bytes()), "02 00 00 00 1A 08");

    // Drops the length field, which leaves the body as ReceiveServerFrame would deliver it.
    CSiltaDataBuffer body = BufferOf(reply.Bytes().subspan(4));
    uint8_t code = 0;
    uint8_t status = 0;
    ASSERT_TRUE(ReadReplyHeader(body, code, status));
    EXPECT_EQ(code, 26);
    EXPECT_EQ(status, 8);
    CSiltaDataBuffer shortBody = BufferOf(Hex("1A"));
    EXPECT_FALSE(ReadReplyHeader(shortBody, code, status));
}

// Notification 3 is the reply of request 3 copied: the same bytes either way it is built.
TEST(ServerFrameBuild, NotificationThreeIsTheReplyOfRequestThree) {
    CSiltaBufferReport reply(ToByte(CommandCode::SetModeOffline));
    reply.SetStatus(ServerStatus::InternalError);
    ASSERT_TRUE(FinishFrame(reply));
    CSiltaBufferCommand notification(ToByte(CommandCode::SetModeOffline));
    // In the reply the status belongs to the head, while here it is the message's single field.
    // Both put 20 (hex 14) right after the code.
    ASSERT_TRUE(BuildFrame(notification, StatusNotification{20}));
    EXPECT_EQ(ToHex(reply.Bytes()), "02 00 00 00 03 14");
    EXPECT_EQ(ToHex(notification.Bytes()), ToHex(reply.Bytes()));
}

// The length pins the width of each field. GainWrite is code 1 + 1 + 4 + 1 + 1 = 8 bytes: 5 takes
// one byte, 10 takes four, 30 and 1 take one each. In the audio map the pair after the channel
// takes one byte and two bytes, giving 9.
TEST(ServerFrameBuild, SessionEchoSizesOnTheWire) {
    const struct {
        CommandCode code;
        std::function<bool(CSiltaBufferCommand&)> build;
        std::string hex;
    } cases[] = {
        {CommandCode::GainWrite, [](auto& f) { return BuildFrame(f, GainWriteMessage{5, 10, 30, 1}); },
         "08 00 00 00 0A 05 0A 00 00 00 1E 01"},
        {CommandCode::AudioOutputMapWrite,
         [](auto& f) { return BuildFrame(f, AudioOutputMapWriteMessage{5, 3, {255, 0xFFFF}}); },
         "09 00 00 00 0B 05 03 00 00 00 FF FF FF"},
        {CommandCode::PhantomWrite, [](auto& f) { return BuildFrame(f, PhantomWriteMessage{5, 3, 1}); },
         "07 00 00 00 1F 05 03 00 00 00 01"},
        {CommandCode::VideoOutputMapWrite,
         [](auto& f) { return BuildFrame(f, VideoOutputMapWriteMessage{5, 1, 2}); },
         "0A 00 00 00 38 05 01 00 00 00 02 00 00 00"},
    };
    for (const auto& c : cases) {
        CSiltaBufferCommand frame(ToByte(c.code));
        ASSERT_TRUE(c.build(frame));
        // The expected text is parsed and printed again, so its spacing does not matter.
        EXPECT_EQ(ToHex(frame.Bytes()), ToHex(Hex(c.hex)));
    }
}

// A frame the peer would refuse is not built.
TEST(ServerFrameBuild, BodyOverTheCapIsNotFinished) {
    // The code byte written by the constructor is part of the body, so the filler is one byte
    // short of the cap. The finished buffer is four bytes longer than the cap because it includes
    // the length field.
    std::vector<uint8_t> fill(kMaxFrameBody - 1, 0);
    CSiltaBufferCommand largest(ToByte(CommandCode::NetworkUpdate));
    ASSERT_TRUE(largest.WriteBytes(fill));
    EXPECT_TRUE(FinishFrame(largest));
    EXPECT_EQ(largest.Length(), 4 + kMaxFrameBody);

    CSiltaBufferCommand over(ToByte(CommandCode::NetworkUpdate));
    ASSERT_TRUE(over.WriteBytes(fill));
    ASSERT_TRUE(over.WriteByte(0));
    // Writing past the cap succeeds; the refusal comes when the frame is finished, so callers must
    // check this result before sending.
    EXPECT_FALSE(FinishFrame(over));
}

}  // namespace
}  // namespace silta
