#pragma once
// The frame of one open document inside the main window's MDI area: the device tree at
// the top left, the info pane below it, the page view on the right, in splitters whose
// sizes the profile keeps (section "Splitter": PosX, the left column's width, and PosY,
// the tree's height).

#include <QWidget>

#include <array>
#include <optional>

#include "client/window/view.h"

class QSplitter;

namespace silta {

class CSiltaTreeView;
class CSiltaInfoForm;
class CSiltaView;

class CSiltaChildFrame final : public QWidget {
    Q_OBJECT
public:
    // Wide enough for "ID 24 - name - type (2 links)" at the platform's font.
    static constexpr int kDefaultPosX = 240;
    static constexpr int kDefaultPosY = 180;

    CSiltaChildFrame(ISiltaViewHost& host, QWidget* parent = nullptr);
    ~CSiltaChildFrame() override;

    // The views in the order hints reach them: tree, info pane, page view.
    const std::array<ISiltaView*, 3>& Views() const { return views_; }
    CSiltaTreeView& Tree() const { return *tree_; }
    CSiltaInfoForm& Info() const { return *info_; }
    CSiltaView& PageView() const { return *view_; }

    // The views' first look at the document, once it is loaded.
    void InitialUpdate();

    // Writes the splitter positions to the profile.
    void SaveSplitterPositions();

    // View > Split: the splitter between the tree and the pages takes the keyboard; the
    // arrow keys move it 16 pixels a press (1 with Ctrl), Enter leaves it there, Escape
    // puts it back; so does a click elsewhere (the focus leaving it).
    void StartKeyboardSplit();
    // The tree column's width.
    int SplitterPosition() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ISiltaViewHost& host_;
    QSplitter* outer_;
    QSplitter* inner_;
    CSiltaTreeView* tree_;
    CSiltaInfoForm* info_;
    CSiltaView* view_;
    std::array<ISiltaView*, 3> views_{};
    bool sized_ = false;
    // The tree column's width when the keyboard split began; none while not splitting.
    std::optional<int> splitStart_;
};

}  // namespace silta
