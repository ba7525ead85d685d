#pragma once
// A plain page that shows its name and the device it was built for: it stands in for a
// page of the view until the real one is plugged in.

#include <QWidget>

#include <cstdint>
#include <string>

#include "client/window/pages/page.h"

class QLabel;

namespace silta {

class CSiltaDocTqs;

class CSiltaNamedPage : public QWidget, public ISiltaPage {
    Q_OBJECT

public:
    static constexpr int kContentWidth = 400;
    static constexpr int kContentHeight = 300;

    CSiltaNamedPage(std::u16string name, CSiltaDocTqs& document, QWidget* parent = nullptr);

    void ShowDevice() override { ShowSelected(); }
    void ShowSelection() override { ShowSelected(); }
    void RebuildOutputs() override { ShowSelected(); }
    void BuildMatrix() override { ShowSelected(); }
    int ContentWidth() const override { return kContentWidth; }
    int ContentHeight() const override { return kContentHeight; }
    uint8_t ShownDeviceSlot() const override { return slot_; }

    const std::u16string& Name() const { return name_; }
    // The text the page shows.
    QString Text() const;

private:
    // Takes the document's selected device.
    void ShowSelected();

    std::u16string name_;
    CSiltaDocTqs& document_;
    uint8_t slot_ = kNoSlot;
    QLabel* label_;
};

}  // namespace silta
