/*
 * Sends a length-prefixed frame over a local socket pair and reads it back as a receiver would,
 * the four length bytes first and then exactly that many of body, and checks that a peer closing
 * early fails the receive.
 */
#include "model/wire/buffer_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <thread>

namespace silta {
namespace {

struct SocketPair {
    CSiltaSocket a, b;
    SocketPair() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
            a = CSiltaSocket(fds[0]);
            b = CSiltaSocket(fds[1]);
        }
    }
};

TEST(BufferSocket, FrameCrossesWholeAndReadsBack) {
    SocketPair pair;
    ASSERT_TRUE(pair.a.IsOpen());
    CSiltaBufferCommand frame(7);
    std::u16string big(40000, u'n');
    ASSERT_TRUE(frame.WriteString(big) && frame.WriteDword(99));
    frame.SetFrameLength();

    // The frame is 80013 bytes, which may be more than the socket holds, so a send on this thread
    // could block for good with nobody reading.
    std::thread sender([&] { EXPECT_TRUE(SendAll(frame, pair.a)); });
    CSiltaDataBuffer header, body;
    ASSERT_TRUE(ReceiveAll(pair.b, header, 4));
    uint32_t length = 0;
    ASSERT_TRUE(header.ReadDword(length));
    EXPECT_EQ(length, frame.Length() - 4);
    ASSERT_TRUE(ReceiveAll(pair.b, body, length));
    sender.join();

    uint8_t code = 0;
    std::u16string text;
    uint32_t tail = 0;
    ASSERT_TRUE(body.ReadByte(code) && body.ReadString(text) && body.ReadDword(tail));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(text, big);
    EXPECT_EQ(tail, 99u);
}

TEST(BufferSocket, PeerClosingMidBodyFails) {
    SocketPair pair;
    const uint8_t part[] = {1, 2, 3};
    ASSERT_TRUE(pair.a.SendAll(part));
    ASSERT_TRUE(pair.a.Close());
    CSiltaDataBuffer body;
    EXPECT_FALSE(ReceiveAll(pair.b, body, 10));
    EXPECT_EQ(body.Length(), 0u);
    // Zero bytes need nothing from the peer, so this succeeds even after the close.
    EXPECT_TRUE(ReceiveAll(pair.b, body, 0));
}

}  // namespace
}  // namespace silta
