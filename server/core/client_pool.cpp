/*
 * Keeps the accepted connections and sends them frames in one order. Frames get a number as they
 * are queued; SendQueued drains them one at a time through SendOne, which serves either one
 * joining connection or the online members. A failed send or an ended receive loop only marks the
 * member lost and sets wake_, leaving removal to the notification thread. Stop ends that thread
 * first, then closes the members still listed.
 */
#include "server/core/client_pool.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "platform/log.h"

namespace silta {
namespace {

constexpr std::chrono::milliseconds kNotificationStopWarning{2000};

}  // namespace

CSiltaPoolMember::CSiltaPoolMember(CSiltaSocket&& connection, const sockaddr_in& peer,
                                   CSiltaSCommandProcessor& processor, CSiltaClientPool& pool)
    : CSiltaClient(std::move(connection), peer, processor), pool_(pool) {}

// Closed here rather than left to the base: the receive thread runs this class's Step, which needs
// pool_ until the thread has ended.
CSiltaPoolMember::~CSiltaPoolMember() { Close(); }

bool CSiltaPoolMember::Step() {
    if (CSiltaClient::Step()) return true;
    // This runs on the member's own receive thread, which cannot join itself, so the member is
    // only marked here.
    pool_.MemberEnded(*this);
    return false;
}

CSiltaClientPool::CSiltaClientPool(CSiltaSCommandProcessor& processor) : processor_(processor) {}

CSiltaClientPool::~CSiltaClientPool() { Stop(); }

bool CSiltaClientPool::Start() {
    std::lock_guard lock(mutex_);
    // Only Stop clears running_, so a stopped pool cannot be started again.
    if (!running_ || notificationThread_.joinable()) return false;
    wake_.Reset();
    // Reset before the thread exists, so the end signal Stop waits for cannot be wiped.
    notificationEnded_.Reset();
    try {
        notificationThread_ = std::thread(&CSiltaClientPool::NotificationThread, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool CSiltaClientPool::Add(CSiltaSocket&& connection, const sockaddr_in& peer) {
    std::unique_ptr<CSiltaPoolMember> member;
    {
        std::lock_guard lock(mutex_);
        if (!running_) return false;
        member = std::make_unique<CSiltaPoolMember>(std::move(connection), peer, processor_, *this);
        // Started under the pool lock: a thread that ends at once waits in MemberEnded until its
        // member is listed.
        if (member->Start()) {
            members_.push_back(std::move(member));
            return true;
        }
    }
    // A member without a thread would never be read nor removed: drop it.
    LogWarning("No thread could be started for a new client connection; it is closed");
    member.reset();
    return false;
}

bool CSiltaClientPool::Stop() {
    std::vector<std::unique_ptr<CSiltaPoolMember>> members;
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        members.swap(members_);
    }
    wake_.Set();
    // After a first Stop the thread is no longer joinable and the list is empty, so the destructor
    // may call Stop again.
    if (notificationThread_.joinable()) {
        // It may be closing members it removed; it is waited for, never abandoned.
        if (!notificationEnded_.Wait(kNotificationStopWarning)) {
            LogWarning("The client pool's notification thread did not stop within 2000 ms; still waiting for it");
            notificationEnded_.Wait();
        }
        notificationThread_.join();
    }
    // Closed outside the lock: a receive thread inside a broadcast must be able to finish.
    members.clear();
    return true;
}

void CSiltaClientPool::Queue(std::span<const uint8_t> frame) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({++queuedCount_, {frame.begin(), frame.end()}, nullptr});
}

void CSiltaClientPool::QueueJoin(CSiltaClient& connection, std::span<const uint8_t> reply) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({++queuedCount_, {reply.begin(), reply.end()}, &connection});
}

bool CSiltaClientPool::SendQueued() {
    uint64_t last = 0;
    {
        std::lock_guard lock(queueMutex_);
        // Bounds this call's work: with frames 1 to 3 queued, last is 3, and a frame 4 added
        // meanwhile is left to its own sender.
        last = queuedCount_;
    }
    bool result = true;
    std::lock_guard sending(sendMutex_);
    for (;;) {
        Queued next;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty() || queue_.front().number > last) break;
            // Taken out under the queue lock but sent after its release, so commands can go on
            // queuing while a client is slow.
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        // SendOne stands first so that an earlier failure does not skip the remaining frames.
        result = SendOne(next.frame, next.joining) && result;
    }
    return result;
}

bool CSiltaClientPool::Broadcast(std::span<const uint8_t> frame) {
    Queue(frame);
    return SendQueued();
}

bool CSiltaClientPool::SendOne(std::span<const uint8_t> frame, CSiltaClient* joining) {
    bool result = true;
    std::lock_guard lock(mutex_);
    if (joining) {
        // Online from the next frame on: the reply holds everything queued before it.
        if (joining->SendFrame(frame)) joining->SetOnlineSession();
        return true;
    }
    for (const auto& member : members_) {
        if (!member->IsOnlineSession()) continue;
        if (member->SendFrame(frame)) continue;
        // Only a member's first failure sets the marks and turns the result false; later ones
        // change nothing.
        if (!member->lost_) {
            member->lost_ = true;
            // A client that closed its end disconnected; it did not fail to take the frame.
            member->notify_ = !member->PeerClosed();
            wake_.Set();
            result = false;
        }
    }
    return result;
}

size_t CSiltaClientPool::MemberCount() const {
    std::lock_guard lock(mutex_);
    return members_.size();
}

size_t CSiltaClientPool::OnlineMemberCount() const {
    std::lock_guard lock(mutex_);
    return size_t(std::count_if(members_.begin(), members_.end(),
                                [](const auto& m) { return m->IsOnlineSession(); }));
}

void CSiltaClientPool::MemberEnded(CSiltaPoolMember& member) {
    {
        std::lock_guard lock(mutex_);
        // A mark a failed broadcast made first keeps its notification.
        if (!member.lost_) {
            member.lost_ = true;
            member.notify_ = false;
        }
    }
    // Set after the lock is released, so the woken thread need not wait for this one to leave it.
    wake_.Set();
}

}  // namespace silta
