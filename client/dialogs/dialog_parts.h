#pragma once
// Small pieces the choice and settings dialogs share: the question icon, the OK and
// Cancel row, and UTF-16 texts for widgets.

#include <QString>

#include <string_view>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace silta {

inline QString DialogText(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

// The system's question icon in a label owned by `parent`.
QLabel* NewQuestionIcon(QWidget* parent);

// A right-aligned row of `ok` (the default button, accepting) and `cancel` (rejecting);
// either text may be empty for no button.
QHBoxLayout* NewButtonRow(QDialog& dialog, const QString& ok = QStringLiteral("OK"),
                          const QString& cancel = QStringLiteral("Cancel"));

}  // namespace silta
