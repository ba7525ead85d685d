#pragma once
// What the matrix and video matrix pages share: the patch panel at the page's corner,
// shown while the device has outputs to route (content size 0 x 0 otherwise) and sized
// to the control's wish, the option pushes, the keys of table 130, and the steps after
// a routing write.
//
// GUI thread only.

#include <QWidget>

#include "client/core/pages/matrix_rules.h"
#include "client/window/pages/page.h"

namespace silta::controls {
class ControlLoader;
}  // namespace silta::controls

namespace silta {

class CSiltaPageKeys;
class CSiltaPatchPanel;
class ISiltaViewHost;

class CSiltaPatchPanelPage : public QWidget, public ISiltaPage {
    Q_OBJECT
public:
    // The panel's offset from the page's corner; the content adds it on both sides.
    static constexpr int kMargin = 4;

    void SetPageView(ISiltaPageView* view) override { view_ = view; }
    void SetPanelSize(int index) override;
    void ResizePanel() override;
    int ContentWidth() const override { return contentWidth_; }
    int ContentHeight() const override { return contentHeight_; }
    void PushNightMode(bool on) override;
    void PushProtection(bool on) override;
    void PushVerticalMatrix(bool on) override;

    // A command of accelerator table 130.
    void OnKey(uint16_t command);

    CSiltaPatchPanel& Panel() const { return *panel_; }
    // True while the device shown has no output to route.
    bool IsPanelHidden() const { return hidden_; }

protected:
    // `loader` null: the machine's registered controls.
    CSiltaPatchPanelPage(ISiltaViewHost& host, QWidget* parent, const controls::ControlLoader* loader);
    ~CSiltaPatchPanelPage() override;

    // A build's outcome on the panel: hidden, or shown, enabled and sized.
    void ApplyBuild(MatrixBuildOutcome outcome);
    // After a routing write, with the lock released: the session woken, the other pages
    // marked, the document modified.
    void FinishWrite(const CSiltaRoutingWrite& write);
    CSiltaPageRightsContext RightsContext() const;

    // The page takes the keyboard focus when shown and gives it to its parent when hidden.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    ISiltaViewHost& host_;
    ISiltaPageView* view_ = nullptr;
    CSiltaPatchPanel* panel_;

private:
    void ShowPanel(bool shown);

    bool hidden_ = true;  // nothing is shown until a build
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    CSiltaPageKeys* keys_ = nullptr;
};

}  // namespace silta
