#pragma once
// The online session: while the client is online it pushes every local edit (gain and
// PAD, phantom, channel name, audio routing, video routing, video name) and every queued
// script command to the server over the session socket, and applies what the server
// pushes (network updates, the echoes of every client's edits, lost clients, the end of
// online mode) to the network, telling the main window through its post target.
//
// Threads: Start and Stop run on the caller's thread (never the push or receive thread);
// PushChanges runs on the push thread; Process on the session socket's receive thread.
// Every model read or write holds the network lock; frames are sent, messages posted and
// threads joined outside it.
//
// Files: session_online.cpp (start, stop), session_push.cpp (the push thread),
// session_notifications.cpp (Process), edits_in_flight.h (the user's edits the server
// has not answered yet, which every incoming message passes through).

#include <atomic>
#include <optional>
#include <cstdint>
#include <thread>

#include "client/core/session/change_tracker.h"
#include "client/core/session/start_replaced.h"
#include "client/core/session/log_message.h"
#include "client/core/session/edits_in_flight.h"
#include "client/core/session/session_control.h"
#include "client/core/connection/session_socket.h"
#include "model/network/network.h"
#include "model/users/user.h"
#include "platform/event.h"
#include "platform/post_target.h"
#include "platform/silta_socket.h"
#include "script/commands/write_emulation_mode_command.h"

namespace silta {

class CSiltaServer;

class CSiltaSSessionOnline final : public CSiltaChangeTracker,
                                   public ISiltaSocketProcessor,
                                   public ISiltaSessionControl {
public:
    // Stop warns (and waits on) when the push thread takes longer than this.
    static constexpr int kPushStopWarningMs = 12000;

    // `post` receives the session's window messages; `log` its log messages. Either may
    // be none (dropped).
    CSiltaSSessionOnline(IPostTarget* post, ILogReceiver* log);
    ~CSiltaSSessionOnline() override;
    CSiltaSSessionOnline(const CSiltaSSessionOnline&) = delete;
    CSiltaSSessionOnline& operator=(const CSiltaSSessionOnline&) = delete;

    // ---- ISiltaSessionControl. The network and the server connection must outlive the
    // session. Stop waits for both threads: never call it with the network lock held.
    [[nodiscard]] bool Start(CSiltaNetwork& network, const CSiltaConnectionPoint* connectionPoint,
                             const CSiltaUser& user, uint8_t flags, CSiltaServer& server) override;
    bool Stop() override;
    void ReportRefusal(CSiltaDataBuffer& reply) override;

    // ---- ISiltaSocketProcessor: one notification frame, read position 0. False ends the
    // receive loop (which then posts ConnectionLost).
    bool Process(CSiltaDataBuffer& body) override;

    // The client-wide test whether the client is online.
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    // An edit made while online sets its change flag under the network lock, then this.
    void WakeUp() { wake_.Set(); }
    // The structure-changed byte of the last network update.
    uint8_t GetStructureChanged() const { return structureChanged_.load(std::memory_order_relaxed); }
    const CSiltaUser& GetUser() const { return user_; }
    // Whether the model holds the user's own value of `key`: changed by the user and not
    // yet answered by the server, sent or not; false while offline. Call with the network
    // lock held.
    bool HoldsEdit(const EditKey& key) const;
    // Before a Server Online while online: the plan's values, compared with the whole
    // network the server sends after its Start (every Start sends it); each value the
    // ring replaced is logged then. None forgets them (the request failed). Takes the
    // network lock.
    void ExpectStart(std::optional<CSiltaPlanValues> plan);

private:
    enum class SendResult { Sent, Skipped, SlotGone, Failed };

    void PushChanges();
    // One pass: false when a send failed (the pass ends there).
    [[nodiscard]] bool PushPass();
    [[nodiscard]] bool PushSlot(int slot);
    // `identity`: the device the item was taken from; `who`: the account's rights.
    SendResult PushItemOf(const CSiltaDevice* identity, const EditKey& item, const CSiltaPrivileges& who);
    [[nodiscard]] bool PushQueue();
    [[nodiscard]] bool Send(const CSiltaDataBuffer& frame);

    // The notifications.
    bool ProcessUpdate(CSiltaDataBuffer& body);
    bool ProcessFullNetwork(CSiltaDataBuffer& body);
    bool ProcessLostClient(CSiltaDataBuffer& body);
    bool ProcessEmulationMode(CSiltaDataBuffer& body);
    // A request's reply the server copies to the online consoles: a failure is logged
    // with the text its requester is shown.
    bool ProcessCopiedReply(CSiltaDataBuffer& body);
    template <class Message, class Apply>
    bool ProcessEcho(CSiltaDataBuffer& body, PostMessageId post, EditedValue what, Apply apply);
    // Runs `read` (a state form or a whole network) through the record of edits, under
    // the network lock; a rebuild of the devices (`wholeNetwork`, or an update that
    // replaced them) keeps each device's alarm. `marked`: an edit not yet sent was put
    // back onto a rebuilt device (the push thread must wake).
    template <class Read>
    bool ReadThroughEdits(Read read, bool wholeNetwork, bool& marked);

    void PostMessage(PostMessageId id, intptr_t wparam, intptr_t lparam) const {
        if (post_) post_->Post(id, wparam, lparam);
    }

    IPostTarget* const post_;
    std::atomic<bool> running_{false};
    std::atomic<bool> sendingAllowed_{false};
    std::atomic<uint8_t> structureChanged_{0};
    Event wake_{EventReset::Auto};
    Event pushFinished_{EventReset::Manual};

    // Set by Start before the threads start and left alone until Stop has joined them.
    CSiltaServer* server_ = nullptr;
    CSiltaNetwork* network_ = nullptr;
    CSiltaUser user_;
    // The push thread's own descriptor of the session socket: closing the session shuts
    // the socket down (waking a blocked send) while this descriptor stays valid until
    // the push thread has been joined.
    CSiltaSocket pushSocket_;
    std::thread pushThread_;

    // The user's edits in flight (under the network lock).
    CSiltaEditsInFlight edits_;

    // What ExpectStart noted, until the Start's network arrives (under the network lock).
    std::optional<CSiltaPlanValues> expectedStart_;

    // Reads the echo or refusal of message 55 (receive thread only).
    CCmdWriteDeviceEmulationMode emulationReader_;
};

}  // namespace silta
