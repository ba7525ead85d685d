#pragma once
// What each control module exports to its host: a factory of the control's widget. The host
// finds the module by class ID and then talks to the widget only through its dispatch
// methods (Q_INVOKABLE, tagged "DISPID <id>") and events (signals, tagged "EVENTID <id>").

#include <QtPlugin>

class QWidget;

class ISiltaControlFactory {
public:
    virtual ~ISiltaControlFactory() = default;
    // A new control, owned by `parent` (or by the caller when parent is null).
    virtual QWidget* CreateControl(QWidget* parent) = 0;
};

#define ISiltaControlFactory_iid "org.siltavox.ControlFactory/1.0"
Q_DECLARE_INTERFACE(ISiltaControlFactory, ISiltaControlFactory_iid)
