#pragma once
// Where silta-shots writes its pictures: each screen as <name>.png, checked first. A
// screen fails when its grab is null, or it is blank (one colour, or fewer than a few), or,
// for a dialog, when Enter presses one of its buttons disabled (enter_walk.h).

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <set>
#include <string>

class QWidget;

namespace silta::shots {

// The colours a rendered screen has at least: background, frame and some text.
inline constexpr int kMinimumColours = 3;

// The number of distinct colours in `image`, counted up to `limit`.
int DistinctColours(const QImage& image, int limit);

class ShotFolder {
public:
    ShotFolder(const QString& folder, QTextStream& out);

    bool Valid() const { return valid_; }
    // Lets pending events run, grabs `widget` and writes it; false (and the screen
    // named as failed) when the grab is null or blank or cannot be written.
    bool Grab(const QString& name, QWidget& widget);
    bool Save(const QString& name, const QImage& image);
    // A screen that could not even be set up.
    void Fail(const QString& name, const QString& why);

    const QStringList& Failed() const { return failed_; }
    // The classes of the dialogs grabbed, each of which had Enter walked.
    const std::set<std::string>& WalkedDialogs() const { return walked_; }
    int Written() const { return written_; }

private:
    QDir dir_;
    QTextStream& out_;
    bool valid_ = false;
    QStringList failed_;
    std::set<std::string> walked_;
    int written_ = 0;
};

// Runs the event loop until `done` holds (true) or `ms` milliseconds have passed (false).
bool ProcessEventsUntil(int ms, const std::function<bool()>& done);
inline void ProcessEventsFor(int ms) { (void)ProcessEventsUntil(ms, [] { return false; }); }

}  // namespace silta::shots
