#pragma once
// The video level bar: a small sunken bar of a video channel's power, -30 to +5 dBm,
// in the power colours, with six engraved ticks. The video pages put one in every row.

#include <QWidget>

#include "client/core/pages/video_page_rules.h"

namespace silta {

class CSiltaVideoLevel : public QWidget {
    Q_OBJECT
public:
    explicit CSiltaVideoLevel(QWidget* parent = nullptr);

    // Stores the level kept within -30..+5 and repaints; nothing when it is the same.
    void SetLevel(float dbm);
    float Level() const { return level_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float level_ = kVideoLevelMin;
};

}  // namespace silta
