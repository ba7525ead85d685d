#pragma once
// The second interface of a control module: its property pages. A container that asks
// gets the module's one page.

#include <QtPlugin>

class QWidget;

class ISiltaPropertyPageFactory {
public:
    virtual ~ISiltaPropertyPageFactory() = default;
    // A new page, owned by `parent` (or by the caller when parent is null).
    virtual QWidget* CreatePropertyPage(QWidget* parent) = 0;
};

#define ISiltaPropertyPageFactory_iid "org.siltavox.PropertyPageFactory/1.0"
Q_DECLARE_INTERFACE(ISiltaPropertyPageFactory, ISiltaPropertyPageFactory_iid)
