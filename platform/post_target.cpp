/*
 * Keeps the main target as one atomic pointer without owning it: the target must outlive the
 * posts, as PostToMain uses the pointer after loading it.
 */
#include "platform/post_target.h"

#include <atomic>

namespace silta {
namespace {
std::atomic<IPostTarget*> g_main{nullptr};
}

void SetMainPostTarget(IPostTarget* target) { g_main.store(target, std::memory_order_release); }
IPostTarget* GetMainPostTarget() { return g_main.load(std::memory_order_acquire); }

void PostToMain(PostMessageId id, intptr_t wparam, intptr_t lparam) {
    if (IPostTarget* t = GetMainPostTarget()) t->Post(id, wparam, lparam);
}

}  // namespace silta
