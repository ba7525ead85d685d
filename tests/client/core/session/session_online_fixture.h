#pragma once
// A running online session against a SessionPeer, on a small network: a Q2R-8LineIn in
// slot 1, a Q2R-8MicIn (dual-mic inputs, connector kind 5) in slot 3, a video device in
// slot 4 (channels 10 and 11 video outputs) and a Q2R-8LineOut in slot 5. Posts and log
// messages are recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/session/log_receiver.h"
#include "client/core/connection/server_connection.h"
#include "client/core/session/session_online.h"
#include "model/network/network.h"
#include "platform/post_queue.h"
#include "script/commands/write_emulation_mode_command.h"
#include "tests/client/core/session/session_online_peer.h"

namespace silta::test {

inline constexpr uint8_t kLineInSlot = 1;
inline constexpr uint8_t kMicSlot = 3;
inline constexpr uint8_t kVideoSlot = 4;
inline constexpr uint8_t kLineOutSlot = 5;
inline constexpr uint8_t kEmptySlot = 9;
inline constexpr int kVideoOutputs[] = {10, 11};

inline void FillSessionNetwork(CSiltaNetwork& n, bool online) {
    CSiltaNetworkLock lock(n);
    ASSERT_TRUE(n.SetDevice(30, kLineInSlot) && n.SetDevice(29, kMicSlot) && n.SetDevice(69, kVideoSlot) &&
                n.SetDevice(31, kLineOutSlot));
    for (int ch : kVideoOutputs) ASSERT_TRUE(n.GetDevice(kVideoSlot)->Video().SetKind(ch, 1));
    n.online = online ? 1 : 0;
}

inline std::shared_ptr<CCmdWriteDeviceEmulationMode> EmulationWrite(uint8_t slot) {
    auto command = std::make_shared<CCmdWriteDeviceEmulationMode>();
    command->SetDevice(slot);
    return command;
}

// A frame body: the code, then the message's wire form.
template <class Message>
std::vector<uint8_t> Body(uint8_t code, const Message& message) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteByte(code) && message.Write(b));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// A NetworkUpdateBlock of `source`.
inline std::vector<uint8_t> UpdateBody(const CSiltaNetwork& source) {
    CSiltaDataBuffer b;
    CSiltaNetworkLock lock(source);
    EXPECT_TRUE(b.WriteByte(4) && source.WriteUpdateBlock(b));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// A NetworkBlock of `source` under the code the client takes a whole network with (41).
inline std::vector<uint8_t> FullNetworkBody(const CSiltaNetwork& source) {
    CSiltaDataBuffer b;
    CSiltaNetworkLock lock(source);
    EXPECT_TRUE(b.WriteByte(41) && source.WriteNetworkBlock(b));
    return {b.Bytes().begin(), b.Bytes().end()};
}

class OnlineSession {
public:
    explicit OnlineSession(bool online = true) {
        FillSessionNetwork(network, online);
        EXPECT_TRUE(peer.Connect(server));
        EXPECT_TRUE(session.Start(network, nullptr, CSiltaUser{u"al", u"pw"}, 0, server));
    }

    CSiltaDevice& Device(uint8_t slot) { return *network.GetDevice(slot); }

    // Changes the model under the lock, as an edit does, then wakes the push thread.
    template <class Change>
    void Edit(Change change) {
        {
            CSiltaNetworkLock lock(network);
            change(network);
        }
        session.WakeUp();
    }

    // The next message posted, waiting at most the hang guard.
    std::optional<PostedMessage> NextPost() { return posts.Take(std::chrono::milliseconds(kPeerHangGuard)); }

    // Pushes a notification and takes the next post.
    std::optional<PostedMessage> Deliver(const std::vector<uint8_t>& body) {
        if (!peer.Push(body)) return std::nullopt;
        return NextPost();
    }

    std::vector<std::u16string> LogTexts() {
        std::vector<std::u16string> texts;
        for (const CSiltaLogMessage& m : log.TakeAll()) texts.push_back(m.text);
        return texts;
    }

    // Declared so that the session goes first: it stops before what it uses.
    PostQueue posts;
    CSiltaLogQueue log;
    CSiltaNetwork network;
    CSiltaServer server{&posts};
    SessionPeer peer;
    CSiltaSSessionOnline session{&posts, &log};
};

}  // namespace silta::test
