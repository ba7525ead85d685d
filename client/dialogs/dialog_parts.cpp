/*
 * Builds widgets that several dialogs share and keeps line edits from cutting long texts. The
 * widgets get a parent here, but the button row is a bare layout that the caller must add to its
 * own.
 */
#include "client/dialogs/dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace silta {

QLabel* NewQuestionIcon(QWidget* parent) {
    auto* icon = new QLabel(parent);
    // The size comes from the style, so the icon matches the system's message boxes.
    const int size = parent->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, parent);
    icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, parent).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    return icon;
}

QHBoxLayout* NewButtonRow(QDialog& dialog, const QString& ok, const QString& cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    if (!ok.isEmpty()) {
        auto* button = new QPushButton(ok, &dialog);
        button->setObjectName(QStringLiteral("ok"));
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
        row->addWidget(button);
    }
    if (!cancel.isEmpty()) {
        auto* button = new QPushButton(cancel, &dialog);
        button->setObjectName(QStringLiteral("cancel"));
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::reject);
        row->addWidget(button);
    }
    return row;
}

// With a limit of 10, a text of 14 sets the maximum to 14; once it is cut to 12, another call
// lowers it to 12.
void LimitTypedLength(QLineEdit& edit, int limit) { edit.setMaxLength(std::max(limit, int(edit.text().size()))); }

void ShowLimitedText(QLineEdit& edit, const QString& text, int limit) {
    // Must come before setText, which would cut the new text to the old maximum.
    edit.setMaxLength(std::max(limit, int(text.size())));
    edit.setText(text);
}

}  // namespace silta
