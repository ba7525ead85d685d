// The client pool's notification thread: removes the members that ended or failed and
// announces those a broadcast lost (notification 54) to the remaining online members.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/protocol/command_codes.h"
#include "server/core/client_pool.h"
#include "server/core/notification_frames.h"

namespace silta {
namespace {

struct LostConnection {
    std::u16string userName;
    std::array<uint8_t, 4> address{};
};

}  // namespace

void CSiltaClientPool::NotificationThread() {
    for (;;) {
        wake_.Wait();
        {
            std::lock_guard lock(mutex_);
            if (!running_) break;
        }
        RemoveLostMembers();
    }
    notificationEnded_.Set();
}

void CSiltaClientPool::RemoveLostMembers() {
    struct Removed {
        std::unique_ptr<CSiltaPoolMember> member;
        bool notify = false;
    };
    std::vector<Removed> removed;
    {
        std::lock_guard lock(mutex_);
        auto keep = members_.begin();
        for (auto it = members_.begin(); it != members_.end(); ++it) {
            if (!(*it)->lost_) {
                if (keep != it) *keep = std::move(*it);
                ++keep;
                continue;
            }
            const bool notify = (*it)->notify_;
            removed.push_back({std::move(*it), notify});
        }
        members_.erase(keep, members_.end());
    }
    // Shut down and joined with no lock held: a receive thread of one of them may be
    // waiting for the pool lock inside a broadcast. Their accounts are read once their
    // threads have ended.
    std::vector<LostConnection> announced;
    for (auto& r : removed) {
        r.member->Close();
        if (r.notify) announced.push_back({r.member->user.name, r.member->PeerAddress()});
    }
    removed.clear();

    for (const auto& lost : announced) {
        CSiltaBufferCommand frame(ToByte(CommandCode::LostConnectionEvent));
        if (!BuildLostConnectionFrame(lost.userName, lost.address, frame)) continue;
        // A failing send marks further members lost; the next pass handles them.
        (void)Broadcast(frame.Bytes());
    }
}

}  // namespace silta
