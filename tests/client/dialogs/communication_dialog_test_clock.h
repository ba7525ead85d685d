#pragma once
// A display clock that moves only when the test says so. Calls asked for run when
// Advance passes their time; with `advanceOnCall` each call instead moves the clock to
// its own time from the event loop, for runs inside a modal loop.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

#include "client/dialogs/communication_dialog.h"
#include "client/dialogs/communication_dialog_clock.h"

namespace silta::test {

class ManualDisplayClock final : public ISiltaDisplayClock {
public:
    using ms = std::chrono::milliseconds;

    bool advanceOnCall = false;
    std::vector<ms> delaysAsked;

    TimePoint Now() const override { return now_; }

    void CallAfter(ms delay, QObject* context, std::function<void()> due) override {
        delaysAsked.push_back(delay);
        pending_.push_back({now_ + delay, QPointer<QObject>(context), std::move(due)});
        if (advanceOnCall) QTimer::singleShot(0, context, [this, delay] { Advance(delay); });
    }

    void Advance(ms step) {
        now_ += step;
        std::vector<Pending> due;
        std::erase_if(pending_, [&](Pending& p) {
            if (p.at > now_) return false;
            due.push_back(std::move(p));
            return true;
        });
        for (Pending& p : due)
            if (p.context) p.due();
    }

    size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        TimePoint at;
        QPointer<QObject> context;
        std::function<void()> due;
    };
    TimePoint now_{std::chrono::hours(1)};
    std::vector<Pending> pending_;
};

// The status bar's pane 0.
class FakeStatusBar final : public ISiltaStatusBarText {
public:
    QString text = QStringLiteral("Ready");
    QStringList shown;
    QString StatusBarText() const override { return text; }
    void SetStatusBarText(const QString& value) override {
        text = value;
        shown.push_back(value);
    }
};

}  // namespace silta::test
