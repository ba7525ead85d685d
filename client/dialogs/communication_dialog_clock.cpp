/*
 * Implements the display clock with the monotonic steady clock, which changes of the system time
 * do not disturb, and single-shot Qt timers, shared as one static instance.
 */
#include "client/dialogs/communication_dialog_clock.h"

#include <QTimer>

namespace silta {
namespace {

class SteadyClock final : public ISiltaDisplayClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    void CallAfter(std::chrono::milliseconds delay, QObject* context, std::function<void()> due) override {
        QTimer::singleShot(delay, context, std::move(due));
    }
};

}  // namespace

ISiltaDisplayClock& SteadyDisplayClock() {
    static SteadyClock clock;
    return clock;
}

}  // namespace silta
