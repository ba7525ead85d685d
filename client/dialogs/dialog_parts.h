#pragma once
// Small pieces the choice and settings dialogs share: the question icon, the OK and
// Cancel row, and UTF-16 texts for widgets.

#include <QString>

#include <string_view>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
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

// Typing takes a text up to `limit` characters; a longer text (files may hold any length) is
// shown whole and can only get shorter: Qt's own limit would cut the text it holds. Call
// again after every change of the text.
void LimitTypedLength(QLineEdit& edit, int limit);
// Shows `text` whole, then limits typing as above.
void ShowLimitedText(QLineEdit& edit, const QString& text, int limit);

}  // namespace silta
