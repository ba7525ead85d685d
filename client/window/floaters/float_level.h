#pragma once
// The meter widget inside a floating level meter: a dB bar with scale, readout and over
// box, the channel name, and for channels that have them a gain lever with 48V and PAD
// badges. It draws and takes mouse input; the floater list writes what it shows and
// carries out what the operator does (the rules are client/core/pages/float_level_rules.h).

#include <QWidget>

#include "client/core/pages/float_level_rules.h"

namespace silta {

class CSiltaFloatLevel : public QWidget {
    Q_OBJECT
public:
    explicit CSiltaFloatLevel(QWidget* parent = nullptr);

    // The lever of the channel's connector kind; a widget without lever or badges hides it.
    void SetScale(const FloatLeverScale& scale);
    const FloatLeverScale& Scale() const { return scale_; }
    bool HasLeverOrBadge() const { return scale_.lever || scale_.phantomBadge || scale_.padBadge; }

    // What the floater list writes; repaints when it changed.
    void SetValues(const FloatLevelValues& values);
    const FloatLevelValues& Values() const { return values_; }
    // A gain the pages report: false outside the lever's range.
    [[nodiscard]] bool SetFloatLevelGain(int gain);
    void SetFloatLevelName(const QString& name);
    QString Name() const { return name_; }

    // Size index 0..12 scales the knob; false above 12.
    [[nodiscard]] bool SetSizeIndex(int index);
    int SizeIndex() const { return sizeIndex_; }
    // Ignored while locked.
    void SetFloatLevelOrientation(bool horizontal);
    bool Horizontal() const { return horizontal_; }
    void LockOrientation(bool locked) { orientationLocked_ = locked; }

    bool LeverShown() const { return leverShown_; }
    // Flips the lever; the size the floater grows (or shrinks) by. Nothing without a lever.
    QSize ToggleLever();
    QSize HideLever() { return leverShown_ ? ToggleLever() : QSize(); }

    bool Selected() const { return selected_; }
    void SetSelected(bool selected);

    // The smallest size of the current orientation, and the preferred one for an area.
    QSize MinimumSizeFor(bool horizontal) const;
    QSize PreferredSize(const QSize& available) const;

    // The lever track in widget pixels (empty while hidden), for tests and the mouse.
    QRect TrackRect() const;
    QRect PhantomBadgeRect() const;
    QRect PadBadgeRect() const;
    // The value at a widget point of the track.
    int ValueAt(const QPoint& point) const;

signals:
    void gainEdited(int gain);
    void phantomEdited(bool on);
    void padEdited(bool on);
    // A click outside the lever and badges changed the selection; Ctrl keeps the others.
    void selectionClicked(bool keepOthers);
    void menuRequested(const QPoint& globalPos);
    // The lever was shown or hidden: the floater grows by `delta`.
    void leverToggled(const QSize& delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Geometry;
    Geometry Layout() const;
    void SetGainFromUser(int gain);
    // The mouse was lost mid-press: the drag ends, nothing pressed or hot is left.
    void EndPress();

    FloatLeverScale scale_;
    FloatLevelValues values_;
    QString name_;
    int sizeIndex_ = 4;
    bool horizontal_ = false;
    bool orientationLocked_ = false;
    bool leverShown_ = false;
    bool selected_ = false;
    bool dragging_ = false;
    bool pressedElsewhere_ = false;
    bool phantomPressed_ = false;
    bool padPressed_ = false;
    bool phantomHot_ = false;
    bool padHot_ = false;
    bool hovering_ = false;
    int hoverValue_ = 0;
};

}  // namespace silta
