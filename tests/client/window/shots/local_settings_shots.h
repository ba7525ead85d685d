#pragma once
// Every registered local settings editor in device, network and offline form, and the device
// writing dialog, each handed to `grab`.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace silta::test {

void GrabLocalSettingsDialogs(QWidget* parent, const std::function<void(const QString&, QDialog&)>& grab);

}  // namespace silta::test
