#pragma once
// The video matrix page: the video routing of the selected device in a patch panel, one
// row per video output and one field holding the device's own video inputs. A click or
// drag stores the output's new source; while online the change flag is set and the
// session woken (the session sends it as command 56). The rules live in
// client/core/pages/video_matrix_rules.h.
//
// GUI thread only. The rules take the network lock while they read the model and call
// the panel; the page asks the host for the session, rights and the modified flag only
// after they released it.

#include <QWidget>

#include <cstdint>

#include "client/core/pages/video_matrix_rules.h"
#include "client/window/page.h"

namespace silta::controls {
class ControlLoader;
}  // namespace silta::controls

namespace silta {

class CSiltaPageKeys;
class CSiltaPatchPanel;
class ISiltaViewHost;

class CSiltaVideoMatrixForm : public QWidget, public ISiltaPage {
    Q_OBJECT
public:
    static constexpr int kMargin = 4;

    // `loader` null: the machine's registered controls.
    explicit CSiltaVideoMatrixForm(ISiltaViewHost& host, QWidget* parent = nullptr,
                                   const controls::ControlLoader* loader = nullptr);
    ~CSiltaVideoMatrixForm() override;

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
    uint8_t ShownDeviceSlot() const override { return rules_.Slot(); }

    // The panel's vConnectionSelected (the field is always 0).
    void OnConnectionSelected(int row, int field, int column);

    CSiltaPatchPanel& Panel() const { return *panel_; }
    const CSiltaVideoMatrixRules& Rules() const { return rules_; }
    bool IsPanelHidden() const { return hidden_; }

private:
    void ShowPanel(bool shown);

    ISiltaViewHost& host_;
    ISiltaPageView* view_ = nullptr;
    CSiltaPatchPanel* panel_;
    CSiltaVideoMatrixRules rules_;
    bool hidden_ = true;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    CSiltaPageKeys* keys_ = nullptr;
};

}  // namespace silta
