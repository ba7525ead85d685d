#pragma once
// Waits on a client's posted messages for the end-to-end tests, bounded by the hang guard.

#include <chrono>
#include <functional>
#include <vector>

#include "model/network/network.h"
#include "platform/post_queue.h"
#include "tests/support/server_settings.h"

namespace silta::test {

// The first post `match` accepts; the posts before it go to `skipped`.
inline bool WaitForPost(PostQueue& posts, const std::function<bool(const PostedMessage&)>& match,
                        std::vector<PostedMessage>* skipped = nullptr) {
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < end) {
        const auto post = posts.Take(std::chrono::milliseconds(100));
        if (!post) continue;
        if (match(*post)) return true;
        if (skipped) skipped->push_back(*post);
    }
    return false;
}

inline bool WaitForPost(PostQueue& posts, PostedMessage wanted, std::vector<PostedMessage>* skipped = nullptr) {
    return WaitForPost(posts, [&](const PostedMessage& m) { return m == wanted; }, skipped);
}

// Waits through network updates until `holds` is true of `network`.
inline bool WaitForModel(PostQueue& posts, CSiltaNetwork& network, const std::function<bool(CSiltaNetwork&)>& holds) {
    return WaitForPost(posts, [&](const PostedMessage& m) {
        if (m.id != PostMessageId::NetworkChanged) return false;
        CSiltaNetworkLock lock(network);
        return holds(network);
    });
}

}  // namespace silta::test
