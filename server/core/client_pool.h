#pragma once
// The server's connections: every accepted connection is a pool member with a receive
// thread of its own; online members receive the broadcasts; the notification thread
// removes members that ended and tells the online members about those that were lost
// while a broadcast was being sent to them (notification 54).
//
//   CSiltaPoolMember   a connection owned by the pool
//   CSiltaClientPool   Add, the broadcast queue, the notification thread, Stop
//
// One order for everything the online connections are sent: every echo, update, whole
// network, lost-connection and end-of-session frame, and the reply that makes a
// connection an online one, is queued, and the queue goes out in the order it was
// filled, to every online connection alike. A frame that tells a change of the
// configuration is queued under the network lock that made the change (the change and
// its place in the queue are one step), so every client is sent the changes in the order
// the server made them, and its last frame about an item carries what the server holds.
//
// Locks, in order: the send lock (one sender at a time; held while a slow client takes
// its frames), then the pool lock (the member list and each member's lost and notify
// marks). The queue lock is a leaf, taken under the network lock to queue. Nothing is
// sent under the network lock. Members are unlinked under the pool lock but closed
// (their socket shut down, their thread joined) outside it, so a receive thread that is
// sending can always finish.

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "server/core/connection.h"

namespace silta {

class CSiltaClientPool;

class CSiltaPoolMember final : public CSiltaClient {
public:
    CSiltaPoolMember(CSiltaSocket&& connection, const sockaddr_in& peer,
                     CSiltaSCommandProcessor& processor, CSiltaClientPool& pool);
    ~CSiltaPoolMember() override;

protected:
    // As the connection's Step; when the loop ends the member is marked lost (silently,
    // unless a failed broadcast marked it first) and the notification thread is woken.
    bool Step() override;

private:
    friend class CSiltaClientPool;

    CSiltaClientPool& pool_;
    bool lost_ = false;    // to be removed; under the pool lock
    bool notify_ = false;  // its removal is announced with notification 54; under the pool lock
};

class CSiltaClientPool {
public:
    explicit CSiltaClientPool(CSiltaSCommandProcessor& processor);
    ~CSiltaClientPool();
    CSiltaClientPool(const CSiltaClientPool&) = delete;
    CSiltaClientPool& operator=(const CSiltaClientPool&) = delete;

    // Starts the notification thread; false when it runs already or cannot start.
    [[nodiscard]] bool Start();
    // Makes a member of an accepted connection and starts its receive thread. A member
    // whose thread cannot start is closed and dropped at once (false).
    [[nodiscard]] bool Add(CSiltaSocket&& connection, const sockaddr_in& peer);
    // Ends the notification thread, then closes and deletes every member. True when
    // the thread ended (it is always waited for; a warning is logged after 2000 ms).
    bool Stop();

    // Queues a frame for every online member.
    void Queue(std::span<const uint8_t> frame);
    // Queues the reply that makes `connection` an online member: it alone is sent the
    // reply, and it takes part in every frame queued after it (none queued before it).
    // Queued again for the same connection, a frame goes to it alone in that place.
    void QueueJoin(CSiltaClient& connection, std::span<const uint8_t> reply);
    // Sends the queue in order and returns once everything queued before the call is out
    // (whoever sent it). Each frame goes to every online member in the order the members
    // were accepted. A member whose send fails is marked lost, with notify unless its
    // peer had closed (a disconnect produces no notification), and the notification
    // thread is woken; the result is then false. Members already lost are still offered
    // frames until they are deleted. Never called with the network lock held.
    bool SendQueued();
    // Queue and SendQueued, for a frame that tells no change of the configuration.
    bool Broadcast(std::span<const uint8_t> frame);

    // The number of members, lost ones included (tests and diagnostics).
    size_t MemberCount() const;
    size_t OnlineMemberCount() const;

private:
    friend class CSiltaPoolMember;

    // The member's loop ended: mark it lost unless it is already, and wake the thread.
    void MemberEnded(CSiltaPoolMember& member);
    // The notification thread's body (notification_thread.cpp).
    void NotificationThread();
    // One pass: unlink the lost members, close them outside the lock, announce those
    // marked for notification (notification_thread.cpp).
    void RemoveLostMembers();
    // Sends one queued frame to every online member, or a joining connection its reply.
    bool SendOne(std::span<const uint8_t> frame, CSiltaClient* joining);

    struct Queued {
        uint64_t number = 0;
        std::vector<uint8_t> frame;
        CSiltaClient* joining = nullptr;  // waits in SendQueued until its reply is out
    };

    CSiltaSCommandProcessor& processor_;
    std::mutex sendMutex_;
    std::mutex queueMutex_;
    std::deque<Queued> queue_;  // under queueMutex_
    uint64_t queuedCount_ = 0;  // under queueMutex_: the number of the last frame queued
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<CSiltaPoolMember>> members_;
    bool running_ = true;  // under mutex_
    Event wake_{EventReset::Auto};
    Event notificationEnded_{EventReset::Manual};
    std::thread notificationThread_;
};

}  // namespace silta
