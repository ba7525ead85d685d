#pragma once
// "Matrix by name": the operator finds a routing partner by typing the start of its name,
// moves through the list with Up and Down in the search text, and chooses with OK or a
// double click. Resizable; its placement and column widths are kept in the profile
// section "MatrixByNameDialog".

#include <QDialog>

#include "client/core/pages/matrix_by_name.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace silta {

class CEditSearch;
class CSiltaListCtrl;
class SettingsStore;

class CSiltaMatrixByNameDlg : public QDialog {
    Q_OBJECT

public:
    // The dialog keeps its own copy of the request. `profile` may be none.
    CSiltaMatrixByNameDlg(const CSiltaMatrixByNameRequest& request, SettingsStore* profile,
                          QWidget* parent = nullptr);

    // After OK: the index into the request's entries of the marked row; -1 when nothing
    // was marked or the dialog was cancelled.
    int Chosen() const { return chosen_; }
    // The row marked now, -1 none.
    int MarkedRow() const { return rows_.Marked(); }

    CEditSearch& SearchEdit() { return *search_; }
    CSiltaListCtrl& List() { return *list_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& CancelButton() { return *cancel_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSearchEdited(const QString& text);
    void OnMove(int delta);
    void OnListSelectionChanged();
    // Selects and focuses the marked row (none: no selection) and keeps two rows of
    // context in the direction of the move.
    void ShowMark(int direction);
    void WriteMarkedName();

    CSiltaMatrixByNameRequest request_;
    CSiltaMatrixByNameList rows_;
    SettingsStore* profile_;
    int chosen_ = -1;
    bool ignoreItemChange_ = false;
    bool ignoreEditChange_ = false;

    QGroupBox* channelGroup_;
    QLabel* deviceLine_;
    QLabel* channelLine_;
    QGroupBox* searchGroup_;
    CEditSearch* search_;
    CSiltaListCtrl* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace silta
