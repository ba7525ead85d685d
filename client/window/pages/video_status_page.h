#pragma once
// The video status page ("Video"): up to 16 video channels of the selected device, one
// row each: name (editable), direction, lock, format, cable and power with a level bar.
// The readings come with the network updates; a refresh rewrites only what changed.
//
// GUI thread only; the page reads the device under the network lock.

#include <array>

#include "client/core/pages/video_page_rules.h"
#include "client/window/pages/video_page.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace silta {

class CSiltaVideoForm : public CSiltaVideoPage {
    Q_OBJECT
public:
    explicit CSiltaVideoForm(ISiltaViewHost& host, QWidget* parent = nullptr);
    ~CSiltaVideoForm() override;

    void ShowDevice() override;
    void RefreshValues() override;

    // ---- State, for tests.
    QString DirectionText(int row) const;
    QString FormatText(int row) const;
    QString CableText(int row) const;
    QString PowerText(int row) const;
    bool Locked(int row) const;
    const CSiltaVideoLevel& Level(int row) const { return *rows_.at(size_t(row)).level; }
    bool RowVisible(int row) const;

private:
    struct Row {
        QLabel* number = nullptr;
        QLabel* direction = nullptr;
        QCheckBox* lock = nullptr;
        QLabel* format = nullptr;
        QLabel* cable = nullptr;
        QLabel* power = nullptr;
        CSiltaVideoLevel* level = nullptr;
    };

    void SetRowVisible(int row, bool visible);
    // Empties the readings of a row and forgets what it showed.
    void ClearRow(int row);

    QGroupBox* group_;
    std::array<Row, kVideoStatusRows> rows_{};
    std::array<CSiltaVideoRowCache, kVideoStatusRows> cache_{};
    int usedLimit_ = 0;
};

}  // namespace silta
