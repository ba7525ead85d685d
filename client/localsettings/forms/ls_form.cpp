/*
 * Builds the widgets of an editor form and arranges them in shared rows and groups. The helpers
 * for single controls name each widget after its control id, and BindAndShow later hands the whole
 * form to the binder, which links those names to the model. So a family makes and places its
 * widgets first, the form is bound once, and Refresh then shows what changed in the model.
 * LayOutEditorDialog puts the form in its dialog with the buttons and the hidden label that
 * CSiltaLsBusy looks up by name.
 */
#include "client/localsettings/forms/ls_form.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "client/localsettings/forms/ls_binder.h"
#include "client/localsettings/forms/ls_busy.h"
#include "client/localsettings/logic/editor_model.h"
#include "client/widgets/color_combo.h"
#include "client/widgets/qt_text.h"

namespace silta {
namespace {

// 1393 gives "id1393". The Rax55 form writes the same pattern by hand for its phase box, so a
// change here must be made there too.
QString LsObjectName(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace

CSiltaLsForm::CSiltaLsForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model), binder_(new CSiltaLsBinder(model, this)) {}

CSiltaLsForm::~CSiltaLsForm() = default;

// BindAll starts from the form itself, so the controls must be made, named and placed under it by
// now; Show then fills them from the model.
void CSiltaLsForm::BindAndShow() {
    binder_->BindAll(this);
    binder_->Show();
}

void CSiltaLsForm::Refresh() { binder_->Show(); }

QComboBox* CSiltaLsForm::MakeList(int id) {
    auto* combo = new CColorComboBox(this);
    combo->setObjectName(LsObjectName(id));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Whether text can be typed is settled here, once, from the model; an id the model has no list
    // for gives a plain list.
    if (const CLsList* list = model_.List(id); list && list->editable) combo->setEditable(true);
    return combo;
}

QCheckBox* CSiltaLsForm::MakeCheck(int id, const QString& text) {
    auto* check = new QCheckBox(text, this);
    check->setObjectName(LsObjectName(id));
    return check;
}

QLabel* CSiltaLsForm::MakeText(int id) {
    auto* label = new QLabel(this);
    label->setObjectName(LsObjectName(id));
    return label;
}

QLineEdit* CSiltaLsForm::MakeByteEdit(int id) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(LsObjectName(id));
    // An empty box passes as unfinished input while it is typed in, so its text is not always a
    // number.
    edit->setValidator(new QIntValidator(0, 255, edit));
    edit->setMaxLength(3);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    return edit;
}

QPushButton* CSiltaLsForm::MakeButton(int id, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(LsObjectName(id));
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then press
    // this one in place of the dialog's own default button.
    button->setAutoDefault(false);
    return button;
}

QComboBox* CSiltaLsForm::MakeIdRow(QGridLayout& grid, int row, int id, const QString& label) {
    return MakeListRow(grid, row, id, label);
}

QComboBox* CSiltaLsForm::MakeListRow(QGridLayout& grid, int row, int id, const QString& label) {
    QComboBox* combo = MakeList(id);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(combo);
    // List and caption still have the form as parent; when `grid` belongs to a group box, adding
    // them moves them into that box.
    grid.addWidget(caption, row, 0);
    grid.addWidget(combo, row, 1);
    return combo;
}

QGroupBox* CSiltaLsForm::MakeInfoGroup(const QString& title) {
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, int> rows[] = {
        {"Type:", kLsIdTypeText}, {"Hardware revision:", kLsIdHardwareText},
        {"Firmware revision:", kLsIdFirmwareText}, {"Serial number:", kLsIdSerialText}};
    int r = 0;
    for (const auto& [caption, id] : rows) {
        auto* label = new QLabel(QString::fromLatin1(caption), group);
        grid->addWidget(label, r, 0);
        QLabel* text = MakeText(id);
        text->setParent(group);
        SetCaption(*text, *label);
        grid->addWidget(text, r++, 1);
    }
    return group;
}

// Both arrays must hold four ids: the compiler sees just pointers here and does not check the
// length.
QGroupBox* CSiltaLsForm::MakeRs485Group(int inputId, const int channelIds[4], const int modeIds[4],
                                        const QString& title) {
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Input"), group), 0, 0);
    QComboBox* input = MakeList(inputId);
    input->setParent(group);
    grid->addWidget(input, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Channel"), group), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Port"), group), 1, 2);
    // Rows 0 and 1 hold the input list and the column heads, so port 1 (i = 0) goes in row 2 and
    // port 4 in row 5.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("Port %1").arg(i + 1), group), i + 2, 0);
        QComboBox* channel = MakeList(channelIds[i]);
        channel->setParent(group);
        QComboBox* mode = MakeList(modeIds[i]);
        mode->setParent(group);
        grid->addWidget(channel, i + 2, 1);
        grid->addWidget(mode, i + 2, 2);
    }
    return group;
}

QGroupBox* CSiltaLsForm::MakeVideoGroup(int inId, int outId, const QString& title) {
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, int> rows[] = {{"In", inId}, {"Out", outId}};
    int r = 0;
    for (const auto& [caption, id] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), group), r, 0);
        QComboBox* combo = MakeList(id);
        combo->setParent(group);
        grid->addWidget(combo, r++, 1);
    }
    return group;
}

void CSiltaLsForm::MakeMadiRow(QGridLayout& grid, int row, const QString& label, int standardId, int channelsId) {
    grid.addWidget(new QLabel(label, this), row, 0);
    grid.addWidget(MakeList(standardId), row, 1);
    grid.addWidget(MakeList(channelsId), row, 2);
}

void CSiltaLsForm::MakePortRow(QGridLayout& grid, int row, const QString& label, int moduleId, int layoutId) {
    grid.addWidget(new QLabel(label, this), row, 0);
    grid.addWidget(MakeList(moduleId), row, 1);
    grid.addWidget(MakeList(layoutId), row, 2);
}

QGroupBox* CSiltaLsForm::MakeEthernetGroup(int modeId, const int byteIds[14], const QString& title) {
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Setup"), group), 0, 0);
    QComboBox* mode = MakeList(modeId);
    mode->setParent(group);
    // Six columns wide, to span the longest row below: the six MAC bytes in columns 1 to 6.
    grid->addWidget(mode, 0, 1, 1, 6);
    const std::pair<const char*, int> rows[] = {{"IP address", 4}, {"Subnet mask", 4}, {"MAC address", 6}};
    // Runs on across the rows and is not reset: the IP address takes byteIds 0-3, the mask 4-7,
    // the MAC address 8-13.
    int next = 0;
    int r = 1;
    for (const auto& [caption, count] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), group), r, 0);
        for (int i = 0; i < count; ++i) {
            QLineEdit* edit = MakeByteEdit(byteIds[next++]);
            edit->setParent(group);
            grid->addWidget(edit, r, 1 + i);
        }
        ++r;
    }
    return group;
}

// The property holds a bare pointer, stored as QObject*, so the caption must live as long as the
// widget and a reader must ask for that same type.
void SetCaption(QWidget& widget, QWidget& caption) {
    widget.setProperty(kLsCaptionProperty, QVariant::fromValue(static_cast<QObject*>(&caption)));
}

std::vector<QPushButton*> LayOutEditorDialog(QDialog& dialog, CSiltaLocalSettingsEditorModel& model, CSiltaLsForm& form,
                                             const std::vector<std::pair<QString, int>>& buttons) {
    dialog.setWindowTitle(ToQString(model.title()));
    auto* layout = new QVBoxLayout(&dialog);
    // From here the dialog deletes the form as its child, so another owner, such as a unique_ptr,
    // must delete it or let go of it before the dialog's own cleanup.
    form.setParent(&dialog);
    layout->addWidget(&form);
    auto* row = new QHBoxLayout;
    // Shown while the editor waits for the server (ls_busy.h).
    auto* busy = new QLabel(&dialog);
    busy->setObjectName(QString::fromLatin1(kLsBusyTextName));
    // It shows while the dialog is disabled: in the ordinary text colour, not greyed.
    QPalette palette = busy->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, palette.color(QPalette::Active, QPalette::WindowText));
    busy->setPalette(palette);
    busy->hide();
    row->addWidget(busy);
    row->addStretch(1);
    std::vector<QPushButton*> made;
    for (const auto& [caption, id] : buttons) {
        auto* button = new QPushButton(caption, &dialog);
        button->setObjectName(LsObjectName(id));
        // `made` is empty for the first button alone, so that one answers Enter and the rest do
        // not.
        button->setAutoDefault(made.empty());
        button->setDefault(made.empty());
        row->addWidget(button);
        made.push_back(button);
    }
    layout->addLayout(row);
    return made;
}

}  // namespace silta
