#pragma once
// The status page: the health items of the selected device, up to 20 rows of parameter,
// value and a status box (a lamp, or a power bar for the link powers). It shows what the
// device's health record holds; offline or with the device gone from the ring every
// value is empty and every box has no colour.
//
// GUI thread only; the page reads the device under the network lock.

#include <QWidget>

#include <array>
#include <cstdint>

#include "client/core/pages/status_box_rules.h"
#include "client/window/pages/page.h"

class QGroupBox;
class QLabel;

namespace silta {

class CSiltaPageKeys;
class ISiltaViewHost;

class CSiltaStatusBox : public QWidget {
    Q_OBJECT
public:
    explicit CSiltaStatusBox(QWidget* parent = nullptr);

    void SetMode(StatusBoxMode mode);
    // Repaints when the state changed.
    void SetState(int state);
    // Kept within -30..+5 dBm; repaints in power-bar mode.
    void SetValue(float value);
    void Apply(const StatusBoxUpdate& update);
    const StatusBoxState& State() const { return state_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusBoxState state_;
};

class CSiltaStatusForm : public QWidget, public ISiltaPage {
    Q_OBJECT
public:
    static constexpr int kMargin = 8;
    static constexpr int kRowPitch = 22;
    static constexpr int kRowHeight = 18;
    static constexpr int kBoxX = 378;
    static constexpr int kBoxWidth = 120;
    static constexpr int kBoxHeight = 16;

    explicit CSiltaStatusForm(ISiltaViewHost& host, QWidget* parent = nullptr);
    ~CSiltaStatusForm() override;

    void SetPageView(ISiltaPageView* view) override { view_ = view; }
    void ShowDevice() override;
    void RefreshValues() override;
    int ContentWidth() const override;
    int ContentHeight() const override;
    uint8_t ShownDeviceSlot() const override { return shownId_; }

    // ---- State, for tests.
    int ShownRowCount() const { return shownRows_; }
    uint8_t ShownTypeCode() const { return shownType_; }
    QString ParameterText(int row) const;
    QString ValueText(int row) const;
    const CSiltaStatusBox& Box(int row) const { return *rows_.at(size_t(row)).box; }
    bool RowVisible(int row) const;
    float CachedValue(int row) const { return cache_.at(size_t(row)); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        QLabel* number = nullptr;
        QLabel* parameter = nullptr;
        QLabel* value = nullptr;
        CSiltaStatusBox* box = nullptr;
    };

    void SetRowVisible(int row, bool visible);
    void OnKey(uint16_t command);

    ISiltaViewHost& host_;
    ISiltaPageView* view_ = nullptr;
    QGroupBox* group_;
    std::array<Row, kStatusPageRows> rows_{};
    int shownRows_ = kStatusPageRows;
    uint8_t shownId_ = kNoSlot;
    uint8_t shownType_ = 255;
    std::array<float, kStatusPageRows> cache_{};
    CSiltaPageKeys* keys_;
};

}  // namespace silta
