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

#include <cstdint>

#include "client/core/pages/matrix_rules.h"
#include "client/window/pages/patch_panel_page.h"

namespace silta {

class CSiltaMatrixForm : public CSiltaPatchPanelPage {
    Q_OBJECT
public:
    // `loader` null: the machine's registered controls.
    explicit CSiltaMatrixForm(ISiltaViewHost& host, QWidget* parent = nullptr,
                              const controls::ControlLoader* loader = nullptr);
    ~CSiltaMatrixForm() override;

    // ---- The page view's calls.
    void BuildMatrix() override;
    void UpdatePanelEnable() override;
    void UpdateRowTarget(int channel) override;
    void RefreshColumnLabels() override;
    void RefreshRowLabels() override;
    void RefreshTargets() override;
    uint8_t ShownDeviceSlot() const override { return rules_.Layout().slot; }

    // The panel's vConnectionSelected: the row's new source (field and column -1: none).
    void OnConnectionSelected(int row, int field, int column);

    // ---- State, for the view and tests.
    const CSiltaMatrixLayout& Layout() const { return rules_.Layout(); }

private:
    ChannelGroup SelectedGroup() const;

    CSiltaMatrixRules rules_;
};

}  // namespace silta
