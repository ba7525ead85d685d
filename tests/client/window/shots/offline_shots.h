#pragma once
// The offline configuration dialog on a demo plan with its marks, the three type
// choosers, and the special mode form online and offline, each handed to `grab`.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace silta::test {

void GrabOfflineDialogs(QWidget* parent, const std::function<void(const QString&, QDialog&)>& grab);

}  // namespace silta::test
