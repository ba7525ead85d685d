#pragma once
// The base of every family's form: the widgets of its model's controls, laid out by the
// family with the helpers below. Each widget's objectName is "id<control id>"; the binder
// connects them to the model.

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QDialog;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace silta {

class CSiltaLocalSettingsEditorModel;
class CSiltaLsBinder;

class CSiltaLsForm : public QWidget {
    Q_OBJECT
public:
    explicit CSiltaLsForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr);
    ~CSiltaLsForm() override;
    CSiltaLocalSettingsEditorModel& Model() { return model_; }
    CSiltaLsBinder& Binder() { return *binder_; }
    // Binds every "id<n>" widget and shows the model; the host calls it once after building.
    void BindAndShow();
    // Re-shows every widget from the model.
    void Refresh();

    // ---- Widgets for one control (parent: this form; placed by the caller).
    QComboBox* MakeList(int id);         // a colour list: items can be marked
    QCheckBox* MakeCheck(int id, const QString& text);
    QLabel* MakeText(int id);
    QLineEdit* MakeByteEdit(int id);     // 0-255 validator, narrow
    QPushButton* MakeButton(int id, const QString& text);

    // ---- Shared groups. Each returns its group box (or a row in `grid` at `row`).
    // "ID" label and list in a grid row.
    QComboBox* MakeIdRow(QGridLayout& grid, int row, int id = 1393, const QString& label = QStringLiteral("ID"));
    // A label and a list in a grid row.
    QComboBox* MakeListRow(QGridLayout& grid, int row, int id, const QString& label);
    // "Info": type, hardware and firmware revision, serial number texts.
    QGroupBox* MakeInfoGroup(const QString& title = QStringLiteral("Info"));
    // RS485: the input list, then ports 1-4 each with a channel list and a mode list.
    QGroupBox* MakeRs485Group(int inputId, const int channelIds[4], const int modeIds[4],
                              const QString& title = QStringLiteral("RS485"));
    // Video: "In" and "Out" lists.
    QGroupBox* MakeVideoGroup(int inId, int outId, const QString& title = QStringLiteral("Video"));
    // A MADI stream row: label, standard list, channel-count list.
    void MakeMadiRow(QGridLayout& grid, int row, const QString& label, int standardId, int channelsId);
    // A card port row: label, module list, layout list.
    void MakePortRow(QGridLayout& grid, int row, const QString& label, int moduleId, int layoutId);
    // Ethernet: setup mode list, then IP, mask (4 bytes each) and MAC (6 bytes) in rows;
    // `byteIds` the 14 edit ids in that order.
    QGroupBox* MakeEthernetGroup(int modeId, const int byteIds[14], const QString& title = QStringLiteral("Ethernet"));

private:
    CSiltaLocalSettingsEditorModel& model_;
    CSiltaLsBinder* binder_;
};

// Names `caption` as the label of `widget`: the binder shows and hides it with the widget.
void SetCaption(QWidget& widget, QWidget& caption);

// The body of an editor's dialog: its title from the model, the form, then a right-aligned
// row of buttons with the given captions and ids, the first one the default.
std::vector<QPushButton*> LayOutEditorDialog(QDialog& dialog, CSiltaLocalSettingsEditorModel& model, CSiltaLsForm& form,
                                             const std::vector<std::pair<QString, int>>& buttons);

}  // namespace silta
