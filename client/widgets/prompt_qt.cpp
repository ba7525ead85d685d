/*
 * Translates between the prompt interface's style codes, answers and filter strings and those of
 * Qt's dialogs. Each question builds its dialog on the stack, blocks in exec until the user is
 * done, and returns a plain value, so no dialog outlives its call. Both file dialogs pass their
 * filter through NameFiltersFromSystemFilter first.
 */
#include "client/widgets/prompt_qt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace silta {
namespace {

QMessageBox::Icon IconFor(uint32_t style) {
    // The mask matters: the style also carries the button set, so 0x14 must be read as 0x10, the
    // error icon.
    switch (style & kPromptIconMask) {
    case kPromptIconError: return QMessageBox::Critical;
    case kPromptIconQuestion: return QMessageBox::Question;
    case kPromptIconWarning: return QMessageBox::Warning;
    case kPromptIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsFor(uint32_t style) {
    switch (style & kPromptButtonsMask) {
    case kPromptOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case kPromptYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case kPromptYesNo: return QMessageBox::Yes | QMessageBox::No;
    case kPromptRetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    // kPromptOk is 0 and lands here, as does a set with no case above, so a box has at least an OK
    // button.
    default: return QMessageBox::Ok;
    }
}

PromptAnswer AnswerFor(int button, uint32_t style) {
    // Qt's button values differ from those of PromptAnswer, so they are mapped one by one and not
    // cast.
    switch (button) {
    case QMessageBox::Ok: return PromptAnswer::kOk;
    case QMessageBox::Retry: return PromptAnswer::kRetry;
    case QMessageBox::Yes: return PromptAnswer::kYes;
    case QMessageBox::No: return PromptAnswer::kNo;
    case QMessageBox::Cancel: return PromptAnswer::kCancel;
    default:
        // Closed by Escape or the title bar.
        return (style & kPromptButtonsMask) == kPromptOk ? PromptAnswer::kOk : PromptAnswer::kCancel;
    }
}

}  // namespace

PromptAnswer CSiltaQtPrompt::Message(QWidget* parent, const QString& text, uint32_t style) {
    // The title is the application's display name; callers give only the text.
    QMessageBox box(IconFor(style), QApplication::applicationDisplayName(), text, ButtonsFor(style), parent);
    return AnswerFor(box.exec(), style);
}

std::optional<QString> CSiltaQtPrompt::SaveFileName(QWidget* parent, const CSiltaSaveFileRequest& request) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFiltersFromSystemFilter(request.filter));
    dialog.setDefaultSuffix(request.defaultExtension);
    // Qt's option is the negative one, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    // AnyFile allows one name, so the first entry is the whole choice. The empty check guards
    // front().
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> CSiltaQtPrompt::OpenFileName(QWidget* parent, const CSiltaOpenFileRequest& request) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that exists can be accepted, so the caller gets no new name from here.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFromSystemFilter(request.filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

QStringList NameFiltersFromSystemFilter(const QString& filter) {
    // Pairs of shown name and pattern list, ended by an empty name.
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // "Text (*.txt)|*.txt||" splits into "Text (*.txt)", "*.txt" and two empty parts; the loop
    // takes one pair and stops at the empty name. A last name without patterns is left out, and an
    // empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        // Qt separates the patterns with spaces, the system's form with semicolons. The
        // shown name's own pattern list is replaced; other brackets are part of the name.
        QString name = parts[i].trimmed();
        const qsizetype open = name.lastIndexOf(u'(');
        // "Text (*.txt)" is cut to "Text", since the patterns are added again below. "Files (old)"
        // has no star in its brackets and stays whole.
        if (name.endsWith(u')') && open >= 0 && name.indexOf(u'*', open) > open) name = name.left(open).trimmed();
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        out.push_back(name + QStringLiteral(" (") + patterns + u')');
    }
    return out;
}

}  // namespace silta
