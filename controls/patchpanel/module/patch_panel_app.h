#pragma once
// The SiltaPatchPanel module: its one module object, the plugin that makes the routing matrix
// control and its property page. The identities live in patch_panel_module.json.

#include "controls/common/control_factory.h"
#include "controls/common/empty_property_page.h"
#include "controls/common/property_page_factory.h"

#include <QObject>

class CSiltaPatchPanelApp : public QObject,
                         public ISiltaControlFactory,
                         public ISiltaPropertyPageFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ISiltaControlFactory_iid FILE "patch_panel_module.json")
    Q_INTERFACES(ISiltaControlFactory ISiltaPropertyPageFactory)

public:
    QWidget* CreateControl(QWidget* parent) override;
    QWidget* CreatePropertyPage(QWidget* parent) override;
};

// The empty "General" page.
class CSiltaPatchPanelPropPage : public silta::controls::EmptyPropertyPage {
public:
    explicit CSiltaPatchPanelPropPage(QWidget* parent);
};
