/*
 * Puts a panel into each combination of night mode, orientation and size, grabs its widget into an
 * image and saves that as a PNG. The modes are set through dispatch calls found by name, and the
 * panel's own width and height, read back afterwards, decide the picture's size. A failed
 * combination is reported and the loop goes on to the next.
 */
#include "panel_shots.h"

#include <QDir>
#include <QImage>
#include <QWidget>

#include <set>

namespace silta::controls::tool {

namespace {

// Blank: nothing but one colour.
bool HasContent(const QImage& image) {
    // Too small an image counts as blank. Otherwise one pixel unlike the top-left one is enough,
    // so this proves that something was painted, not that it is right.
    if (image.isNull() || image.width() < 2 || image.height() < 2) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

}  // namespace

bool WritePanelShots(DispatchDriver& driver, const QString& stem, const QString& folder,
                     QTextStream& out) {
    const bool patch = &driver.Interface() == &PatchPanelInterface();
    const int sizeId = driver.Interface().MethodId("bSetSize");
    const int nightId = driver.Interface().MethodId("vSetNightMode");
    const int verticalId = driver.Interface().MethodId("vSetVertical");  // 0 on the gain panel
    const int widthId = driver.Interface().MethodId(patch ? "lGetWidth" : "iGetWidth");
    const int heightId = driver.Interface().MethodId(patch ? "lGetHeight" : "iGetHeight");
    // A folder that already exists counts as success. On failure the pictures are still grabbed.
    bool ok = QDir().mkpath(folder);
    for (const bool night : {false, true}) {
        for (const bool vertical : {false, true}) {
            // An id of 0 stands for a missing method, so the gain panel gets 2 x 3 = 6 pictures
            // and the patch panel 2 x 2 x 3 = 12.
            if (vertical && !verticalId) continue;
            for (const int size : {0, 4, 12}) {
                const QString name = QStringLiteral("%1-%2-%3-size%4.png")
                                         .arg(stem, night ? QStringLiteral("night") : QStringLiteral("day"),
                                              vertical ? QStringLiteral("vertical")
                                                       : QStringLiteral("horizontal"))
                                         .arg(size);
                // Setting the size must also answer true; for the night and vertical modes it is
                // enough that the call was accepted.
                bool set = driver.Invoke(nightId, {night}).has_value() &&
                           driver.Invoke(sizeId, {size}) == QVariant(true);
                if (verticalId) set = set && driver.Invoke(verticalId, {vertical}).has_value();
                const auto width = driver.Invoke(widthId);
                const auto height = driver.Invoke(heightId);
                QWidget* control = driver.Control();
                if (!set || !width || !height || !control) {
                    out << "  " << name << ": cannot set the mode  FAILED\n";
                    ok = false;
                    continue;
                }
                // Fits the widget to the extent reported for this mode, so the size of the
                // previous picture does not carry over.
                control->resize(width->toInt(), height->toInt());
                const QImage image = control->grab().toImage();
                const bool content = HasContent(image);
                const bool saved = image.save(QDir(folder).filePath(name));
                out << "  " << name << ' ' << image.width() << 'x' << image.height()
                    << (content ? "" : "  BLANK") << (saved ? "" : "  NOT WRITTEN") << '\n';
                ok = ok && content && saved;
            }
        }
    }
    out.flush();
    return ok;
}

}  // namespace silta::controls::tool
