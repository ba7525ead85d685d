/*
 * Renders widgets to images, turns down pictures that are null or close to one colour, and writes
 * the rest as PNG files. Grab hands its image to Save, and both report problems through Fail,
 * which records the name and logs the reason. The log stream is held by reference, so it must
 * outlive the folder. A dialog also gets its Enter check after the picture, so one name can count
 * as written and still be listed as failed.
 */
#include "tests/client/window/shots/shot_folder.h"

#include "tests/client/window/shots/enter_walk.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSet>
#include <QThread>
#include <QWidget>

namespace silta::shots {

int DistinctColours(const QImage& image, int limit) {
    // One 32-bit value per pixel lets each scan line be read as QRgb.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> seen;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            seen.insert(line[x]);
            if (seen.size() >= limit) return limit;
        }
    }
    return int(seen.size());
}

bool ProcessEventsUntil(int ms, const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents alone can leave deleteLater objects alive, so their deletion is forced
        // before done looks at the widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Tested before the clock, so even with ms at 0 done is asked once after a pass of events.
        if (done()) return true;
        if (timer.elapsed() >= ms) return false;
        QThread::msleep(5);
    }
}

ShotFolder::ShotFolder(const QString& folder, QTextStream& out) : dir_(folder), out_(out) {
    valid_ = dir_.mkpath(QStringLiteral("."));
    if (!valid_) out_ << "cannot create " << folder << '\n';
}

bool ShotFolder::Grab(const QString& name, QWidget& widget) {
    ProcessEventsFor(50);
    const bool saved = Save(name, widget.grab().toImage());
    // After the picture: Enter on each dialog with its buttons disabled.
    if (auto* dialog = qobject_cast<QDialog*>(&widget)) {
        // Recorded before the check, so a dialog that fails it still counts as walked.
        walked_.insert(dialog->metaObject()->className());
        const QString fault = CheckEnterWithButtonsDisabled(*dialog);
        if (!fault.isEmpty()) Fail(name + QStringLiteral(" (Enter)"), fault);
    }
    return saved;
}

bool ShotFolder::Save(const QString& name, const QImage& image) {
    if (image.isNull()) {
        Fail(name, QStringLiteral("nothing rendered"));
        return false;
    }
    if (DistinctColours(image, kMinimumColours) < kMinimumColours) {
        Fail(name, QStringLiteral("blank (%1x%2)").arg(image.width()).arg(image.height()));
        return false;
    }
    const QString path = dir_.filePath(name + QStringLiteral(".png"));
    if (!image.save(path, "PNG")) {
        Fail(name, QStringLiteral("cannot write ") + path);
        return false;
    }
    ++written_;
    out_ << name << ": " << image.width() << 'x' << image.height() << '\n';
    out_.flush();
    return true;
}

void ShotFolder::Fail(const QString& name, const QString& why) {
    failed_ << name;
    out_ << name << ": " << why << "  FAILED\n";
    out_.flush();
}

}  // namespace silta::shots
