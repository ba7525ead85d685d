/*
 * Creates the gain panel widget and its property page, which has no settings and takes its caption
 * from this module; the parent passed in owns the widget, as usual in Qt.
 */
#include "controls/gainpanel/module/gain_panel_app.h"

#include "controls/common/module_exports.h"
#include "controls/gainpanel/ui/gain_panel_ctrl.h"

SILTA_CONTROL_MODULE_EXPORTS()

QWidget* CSiltaGainPanelApp::CreateControl(QWidget* parent) {
    return new CSiltaGainPanelCtrl(parent);
}

QWidget* CSiltaGainPanelApp::CreatePropertyPage(QWidget* parent) {
    return new CSiltaGainPanelPropPage(parent);
}

CSiltaGainPanelPropPage::CSiltaGainPanelPropPage(QWidget* parent)
    : EmptyPropertyPage(silta::controls::PropertyPageCaption(SiltaModuleAddress()), parent) {}
