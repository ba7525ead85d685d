#pragma once
// The info pane: the second view of a document, below the device tree. It shows the
// selected device's ID and name in the device's colours and a large ONLINE / OFFLINE
// banner, and offers the device's colour commands on a right click in the info box.
// Screen readers get the ID and name as the pane's name, the banner as its description.

#include <QWidget>

#include <cstdint>
#include <vector>

#include "client/core/pages/device_tree_info_pane.h"
#include "client/window/view.h"

namespace silta {

class CSiltaInfoForm : public QWidget, public ISiltaView {
    Q_OBJECT

public:
    static constexpr int kFontCellHeight = 26;
    static constexpr int kFrameHeight = 6;  // the push-button frames
    static constexpr QRgb kBannerOnline = 0xFF00FF00;

    CSiltaInfoForm(ISiltaViewHost& host, QWidget* parent = nullptr);

    void OnUpdate(ISiltaView* sender, uint32_t hint, const CSiltaViewHintInfo* info) override;

    // The layout of the current size: the info box, and the banner box below it.
    QRect InfoBoxRect() const;
    QRect BannerRect() const;

    // The "ColorCommands" popup as data; empty (no menu) without a selected device.
    std::vector<CSiltaContextMenuEntry> PrepareColorMenu() const;
    // A colour command for the selected device (nothing without one).
    void OnCommand(uint16_t id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What the pane shows, read under the network lock.
    struct Shown {
        QString idText;
        QString name;
        QColor back;
        QColor fore;
        bool session = false;
        bool networkOnline = false;
    };
    Shown ReadShown() const;
    // The accessible texts follow what the pane shows.
    void UpdateAccessibleTexts();

    // The selected device's slot, or 255 when none is selected or its slot is empty.
    uint8_t SelectedSlot() const;
    int BoxHeight() const;

    ISiltaViewHost& host_;
    uint8_t lastOnline_ = 0;  // the network's online flag as last drawn
};

}  // namespace silta
