#pragma once
// Autocalibration (idle and running), set multiple, triggers, health, matrix visibility,
// reset and set size on a network of their own, each handed to `grab`.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace silta::test {

void GrabDialogsOfTheSecondSet(QWidget* parent, const std::function<void(const QString&, QDialog&)>& grab);

}  // namespace silta::test
