/*
 * Creates a new control or property page on each call, under the parent passed in; the page takes
 * its caption from this module's own address.
 */
#include "controls/patchpanel/module/patch_panel_app.h"

#include "controls/common/module_exports.h"
#include "controls/patchpanel/ui/patch_panel_ctrl.h"

SILTA_CONTROL_MODULE_EXPORTS()

QWidget* CSiltaPatchPanelApp::CreateControl(QWidget* parent) {
    return new CSiltaPatchPanelCtrl(parent);
}

QWidget* CSiltaPatchPanelApp::CreatePropertyPage(QWidget* parent) {
    return new CSiltaPatchPanelPropPage(parent);
}

CSiltaPatchPanelPropPage::CSiltaPatchPanelPropPage(QWidget* parent)
    : EmptyPropertyPage(silta::controls::PropertyPageCaption(SiltaModuleAddress()), parent) {}
