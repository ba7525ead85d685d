/*
 * Runs a callable on a thread of its own and blocks the caller until it has finished.
 */
#include "client/core/runner/runner_ui.h"

#include <system_error>
#include <thread>

namespace silta {

bool RunOnWorkerThread(const std::function<void()>& work) {
    std::thread worker;
    try {
        worker = std::thread(work);
    } catch (const std::system_error&) {
        return false;
    }
    worker.join();
    return true;
}

}  // namespace silta
