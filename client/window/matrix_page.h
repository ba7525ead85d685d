#pragma once
// The matrix page: the routing of one device in the page view. A patch panel whose rows
// are the outputs of the selected device (or of the group the document's selection
// names) and whose fields are the ring's devices that device may take inputs from. A
// click or drag in the panel stores the output's new source; while online the change
// flag is set and the session woken. The rules live in client/core/pages/matrix_rules.h.
//
// GUI thread only. The rules take the network lock while they read the model and call
// the panel; the page asks the view host for the session, rights and the modified flag
// only after they released it.

#include <QWidget>

#include <cstdint>

#include "client/core/pages/matrix_rules.h"
#include "client/window/page.h"

namespace silta::controls {
class ControlLoader;
}  // namespace silta::controls

namespace silta {

class CSiltaPageKeys;
class CSiltaPatchPanel;
class ISiltaViewHost;

class CSiltaMatrixForm : public QWidget, public ISiltaPage {
    Q_OBJECT
public:
    // The panel's offset from the page's corner; the content adds it on both sides.
    static constexpr int kMargin = 4;

    // `loader` null: the machine's registered controls.
    explicit CSiltaMatrixForm(ISiltaViewHost& host, QWidget* parent = nullptr,
                              const controls::ControlLoader* loader = nullptr);
    ~CSiltaMatrixForm() override;

    // ---- The page view's calls.
    void SetPageView(ISiltaPageView* view) override { view_ = view; }
    void BuildMatrix() override;
    void UpdatePanelEnable() override;
    void UpdateRowTarget(int channel) override;
    void RefreshColumnLabels() override;
    void RefreshRowLabels() override;
    void RefreshTargets() override;
    void SetPanelSize(int index) override;
    void ResizePanel() override;
    int ContentWidth() const override { return contentWidth_; }
    int ContentHeight() const override { return contentHeight_; }
    void PushNightMode(bool on) override;
    void PushProtection(bool on) override;
    void PushVerticalMatrix(bool on) override;
    uint8_t ShownDeviceSlot() const override { return rules_.Layout().slot; }

    // The panel's vConnectionSelected: the row's new source (field and column -1: none).
    void OnConnectionSelected(int row, int field, int column);
    // A command of accelerator table 130.
    void OnKey(uint16_t command);

    // ---- State, for the view and tests.
    CSiltaPatchPanel& Panel() const { return *panel_; }
    const CSiltaMatrixLayout& Layout() const { return rules_.Layout(); }
    // True while the device shown has no output to route.
    bool IsPanelHidden() const { return hidden_; }

private:
    CSiltaPageRightsContext RightsContext() const;
    ChannelGroup SelectedGroup() const;
    void ShowPanel(bool shown);

    ISiltaViewHost& host_;
    ISiltaPageView* view_ = nullptr;
    CSiltaPatchPanel* panel_;
    CSiltaMatrixRules rules_;
    bool hidden_ = true;  // nothing is shown until a build
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    CSiltaPageKeys* keys_ = nullptr;
};

}  // namespace silta
