#pragma once
// The server's connections: every accepted connection is a pool member with a receive
// thread of its own; online members receive the broadcasts; the notification thread
// removes members that ended and tells the online members about those that were lost
// while a broadcast was being sent to them (notification 54).
//
//   CSiltaPoolMember   a connection owned by the pool
//   CSiltaClientPool   Add, Broadcast, the notification thread, Stop
//
// Locks: the pool lock guards the member list and each member's lost and notify marks.
// It is taken after the processor lock and after the configuration's network lock was
// released. Members are unlinked under the pool lock but closed (their socket shut down,
// their thread joined) outside it, so a receive thread that is broadcasting can always
// finish.

#include <netinet/in.h>

#include <cstddef>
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

    // Sends the frame to every online member, in the order the
    // members were accepted. A member whose send fails is marked lost, with notify unless
    // its peer had closed (a disconnect produces no notification), and the notification
    // thread is woken; the result is then false. Members already lost
    // are still offered the frame until they are deleted.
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

    CSiltaSCommandProcessor& processor_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<CSiltaPoolMember>> members_;
    bool running_ = true;  // under mutex_
    Event wake_{EventReset::Auto};
    Event notificationEnded_{EventReset::Manual};
    std::thread notificationThread_;
};

}  // namespace silta
