#pragma once
// The thread-safe path from worker threads to the client's main window: a worker posts a
// message and returns at once; the window handles it later on its own thread. The client
// installs its window as the main target; the server installs none, so posts are dropped.

#include <cstdint>

namespace silta {

// Offsets from the first private window message, in the order the client's main window
// expects them (6 belongs to a list control's double click).
enum class PostMessageId : uint32_t {
    NetworkChanged = 0,
    LogChanged = 1,
    ChannelSettingsChanged = 2,
    ChannelSourceChanged = 3,
    OnlineModeEnded = 4,
    ChannelNameChanged = 5,
    ListDoubleClick = 6,
    TriggerMacro = 7,
    ConnectionLost = 8,
    VideoSourceChanged = 9,
    VideoNameChanged = 10,
};

class IPostTarget {
public:
    virtual ~IPostTarget() = default;
    // Must not block and must be safe from any thread, with any lock held.
    virtual void Post(PostMessageId id, intptr_t wparam, intptr_t lparam) = 0;
};

// The process-wide main target (null when none). Set before worker threads start.
void SetMainPostTarget(IPostTarget* target);
IPostTarget* GetMainPostTarget();
// Posts to the main target when one is installed.
void PostToMain(PostMessageId id, intptr_t wparam, intptr_t lparam);

}  // namespace silta
