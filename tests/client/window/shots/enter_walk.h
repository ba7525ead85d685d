#pragma once
// Enter on every dialog the shots open: with its buttons disabled, Enter (or Return, on the
// dialog or the control with the focus) presses none of them, and a dialog with a default
// button stays open. The dialogs walked are compared with every dialog class of the sources.

#include <QString>

#include <filesystem>
#include <set>
#include <string>

class QDialog;

namespace silta::shots {

// Empty when the dialog keeps the rule, else what broke it.
QString CheckEnterWithButtonsDisabled(QDialog& dialog);

// The class names of every dialog below client/ in the sources at `root`.
std::set<std::string> DialogClassesInSources(const std::filesystem::path& root);

}  // namespace silta::shots
