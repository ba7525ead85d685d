#pragma once
// The online editor's dialog: the title, the family's form, and the buttons Write (1403,
// default), Paste (1558) and Close (2). Close and Escape go through the model's Cancel.

#include <QDialog>

#include <memory>

class QPushButton;

namespace silta {

class CSiltaLocalSettingsEditorModel;
class CSiltaLsForm;

class CSiltaLocalSettingsBaseDlg : public QDialog {
    Q_OBJECT
public:
    // `form` is the family's form of `model` (made by MakeEditorForm); the dialog owns it
    // and destroys it before it returns. The model must be opened already.
    CSiltaLocalSettingsBaseDlg(CSiltaLocalSettingsEditorModel& model, std::unique_ptr<CSiltaLsForm> form,
                               QWidget* parent = nullptr);
    ~CSiltaLocalSettingsBaseDlg() override;
    CSiltaLsForm& Form() { return *form_; }
    QPushButton& WriteButton() { return *write_; }
    QPushButton& PasteButton() { return *paste_; }
    QPushButton& CloseButton() { return *close_; }
    void reject() override;  // Escape and Close: the model's changed question

private:
    void OnWrite();
    void OnPaste();

    CSiltaLocalSettingsEditorModel& model_;
    std::unique_ptr<CSiltaLsForm> form_;
    QPushButton* write_;
    QPushButton* paste_;
    QPushButton* close_;
};

}  // namespace silta
