#pragma once
// The two ball strips of the current size and mode: five balls of Ball x Ball pixels side
// by side, strip A on the panel's background, strip B on the stripe shade.

#include <QImage>

namespace silta::patchpanel {

enum PatchBall { kBallTarget = 0, kBallHover = 1, kBallPlain = 2, kBallConnect = 3, kBallDisconnect = 4 };

class PatchBallStrips {
public:
    // Draws both strips for a size index (0 to 12) and mode.
    void Load(int sizeIndex, bool night);

    [[nodiscard]] const QImage& A() const { return a_; }
    [[nodiscard]] const QImage& B() const { return b_; }
    [[nodiscard]] int Ball() const { return ball_; }

private:
    QImage a_;
    QImage b_;
    int ball_ = 0;
};

}  // namespace silta::patchpanel
