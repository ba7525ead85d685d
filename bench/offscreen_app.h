#pragma once
// The one QApplication of a widget benchmark, offscreen unless the environment says otherwise.

#include <QApplication>

#include <cstdlib>

namespace silta::bench {

inline QApplication& OffscreenApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    (void)offscreen;
    static QApplication app(argc, argv);
    return app;
}

}  // namespace silta::bench
