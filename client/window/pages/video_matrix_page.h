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

#include <cstdint>

#include "client/core/pages/video_matrix_rules.h"
#include "client/window/pages/patch_panel_page.h"

namespace silta {

class CSiltaVideoMatrixForm : public CSiltaPatchPanelPage {
    Q_OBJECT
public:
    // `loader` null: the machine's registered controls.
    explicit CSiltaVideoMatrixForm(ISiltaViewHost& host, QWidget* parent = nullptr,
                                   const controls::ControlLoader* loader = nullptr);
    ~CSiltaVideoMatrixForm() override;

    void BuildMatrix() override;
    void UpdatePanelEnable() override;
    void UpdateRowTarget(int channel) override;
    void RefreshColumnLabels() override;
    void RefreshRowLabels() override;
    void RefreshTargets() override;
    uint8_t ShownDeviceSlot() const override { return rules_.Slot(); }

    // The panel's vConnectionSelected (the field is always 0).
    void OnConnectionSelected(int row, int field, int column);

    const CSiltaVideoMatrixRules& Rules() const { return rules_; }

private:
    CSiltaVideoMatrixRules rules_;
};

}  // namespace silta
