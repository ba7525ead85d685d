#pragma once
// The runner's choice dialogs, the account dialogs, both options dialogs and the choose
// device dialog with demo data (demo passwords only), each handed to `grab`.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace silta::test {

void GrabSettingsDialogs(QWidget* parent, const std::function<void(const QString&, QDialog&)>& grab);

}  // namespace silta::test
