#pragma once
// The two ball strips of the current size, mode and screen density: five balls of
// Ball x Ball pixels side by side, strip A on the panel's background, strip B on the
// stripe shade. On a scaled screen a ball is drawn at its size in device pixels, so its
// edge stays as sharp as at scale 1.

#include <QImage>

namespace silta::patchpanel {

enum PatchBall { kBallTarget = 0, kBallHover = 1, kBallPlain = 2, kBallConnect = 3, kBallDisconnect = 4 };

class PatchBallStrips {
public:
    // Draws both strips for a size index (0 to 12), mode and device pixel ratio.
    void Load(int sizeIndex, bool night, qreal ratio = 1.0);

    [[nodiscard]] const QImage& A() const { return a_; }
    [[nodiscard]] const QImage& B() const { return b_; }
    // A ball's width and height in the strips' (device) pixels.
    [[nodiscard]] int Ball() const { return ball_; }
    [[nodiscard]] qreal Ratio() const { return ratio_; }

private:
    QImage a_;
    QImage b_;
    int ball_ = 0;
    qreal ratio_ = 1.0;
};

}  // namespace silta::patchpanel
