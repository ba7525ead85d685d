#pragma once
// ISiltaPrompt with QMessageBox and QFileDialog.

#include <QStringList>

#include "client/widgets/prompt.h"

namespace silta {

class CSiltaQtPrompt final : public ISiltaPrompt {
public:
    PromptAnswer Message(QWidget* parent, const QString& text, uint32_t style) override;
    std::optional<QString> SaveFileName(QWidget* parent, const CSiltaSaveFileRequest& request) override;
    std::optional<QString> OpenFileName(QWidget* parent, const CSiltaOpenFileRequest& request) override;
};

// "Name (*.a;*.b)|*.a;*.b|Other (*.c)|*.c||" as Qt name filters: the shown names, in order.
QStringList NameFiltersFromSystemFilter(const QString& filter);

}  // namespace silta
