/*
 * Shows the options as controls and reads them back when OK is pressed. The constructor fills the
 * controls and stores readBack_, a function that keeps the pointers to them; accept() runs it,
 * validates the result and closes only if there is nothing to report. flagBoxes_ pairs each flag
 * bit with its box, so the flags are shown and rebuilt from the same pairs. readBack_ overwrites
 * fields_ even if validation then refuses the input, so fields_ counts as a result only after an
 * accepted OK.
 */
#include "client/dialogs/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "client/dialogs/dialog_parts.h"
#include "client/widgets/prompt.h"
#include "client/widgets/read_only_look.h"

namespace silta {
namespace {

// The object name is what a control can be looked up by later, as Edit() does for the line edits.
QCheckBox* NewOptionBox(QWidget* parent, const char* id, const QString& text, bool checked) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(id));
    box->setChecked(checked);
    return box;
}

// A typed number; one that does not read as a number is out of every range.
int64_t TypedNumber(const QLineEdit& edit) {
    // Blanks around the number are dropped, and a number too large for 64 bits fails like any
    // other text: " 8080 " gives 8080, while "80a" and an empty text give -1.
    bool ok = false;
    const qlonglong value = edit.text().trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

}  // namespace

CSiltaOptionsDlg::CSiltaOptionsDlg(const CSiltaOptionsDialogFields& fields, const CSiltaOptionsLocks& locks,
                                   std::optional<std::u16string> rememberedDevice, ISiltaPrompt& prompt,
                                   QWidget* parent)
    : QDialog(parent), fields_(fields), prompt_(prompt) {
    setWindowTitle(QStringLiteral("Options"));
    // The edits start as children of the dialog and move under a group box when they are added to
    // its layout. Edit() still finds them, because findChild also searches the children of
    // children.
    const auto edit = [this](const char* id, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(id));
        return e;
    };
    QLineEdit* server = edit("c1695", DialogText(fields.server));
    QLineEdit* port = edit("c1699", QString::number(fields.socketPort));
    QLineEdit* device = edit("c1679", rememberedDevice ? DialogText(*rememberedDevice) : QString());
    // This field only displays the remembered device; it can be cleared with the button but not
    // typed.
    SetReadOnlyLook(*device, true);
    QLineEdit* user = edit("c1696", DialogText(fields.userName));
    QLineEdit* password = edit("c1697", DialogText(fields.password));
    password->setEchoMode(QLineEdit::Password);
    password->setAccessibleName(QStringLiteral("Password"));
    QCheckBox* remember = NewOptionBox(this, "c1698", QStringLiteral("Remember password"), fields.rememberPassword);
    SetReadOnlyLook(*server, locks.serverReadOnly);
    // One lock covers both the server and its port, so they are fixed or free together.
    SetReadOnlyLook(*port, locks.serverReadOnly);
    SetReadOnlyLook(*user, locks.login.userNameReadOnly);
    SetReadOnlyLook(*password, locks.login.passwordReadOnly);
    remember->setEnabled(locks.login.rememberEnabled);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("c1682"));
    connect(clear, &QPushButton::clicked, this, [this, device] {
        device->setText(QStringLiteral("None"));
        // readBack_ does not read the device text, so this flag is the only record of the click.
        forgetDevice_ = true;
    });

    auto* connection = new QGroupBox(QStringLiteral("Server Connection"), this);
    auto* connectionForm = new QFormLayout(connection);
    connectionForm->addRow(QStringLiteral("Server"), server);
    connectionForm->addRow(QStringLiteral("Port"), port);
    auto* deviceRow = new QHBoxLayout;
    deviceRow->addWidget(device, 1);
    deviceRow->addWidget(clear);
    connectionForm->addRow(QStringLiteral("Device"), deviceRow);
    connectionForm->addRow(QStringLiteral("User name"), user);
    connectionForm->addRow(QStringLiteral("Password"), password);
    connectionForm->addRow(QString(), remember);

    // A box made here is entered in flagBoxes_ and is read back by the loop in readBack_; one made
    // with NewOptionBox directly needs a line of its own there. `fields` can be captured by
    // reference because this lambda is used only inside the constructor.
    const auto flagBox = [this, &fields](QWidget* parent, const char* id, const QString& text, uint32_t bit) {
        QCheckBox* box = NewOptionBox(parent, id, text, (fields.guiFlags & bit) != 0);
        flagBoxes_[bit] = box;
        return box;
    };
    auto* online = new QGroupBox(QStringLiteral("Online Mode"), this);
    auto* onlineLayout = new QVBoxLayout(online);
    onlineLayout->addWidget(flagBox(online, "c1366", QStringLiteral("Enable change gain"), kEnableGain));
    onlineLayout->addWidget(flagBox(online, "c1459", QStringLiteral("Enable change PAD"), kEnablePad));
    onlineLayout->addWidget(flagBox(online, "c1367", QStringLiteral("Enable change phantom"), kEnablePhantom));
    onlineLayout->addWidget(flagBox(online, "c1368", QStringLiteral("Enable change matrix"), kEnableMatrix));
    onlineLayout->addWidget(flagBox(online, "c1369", QStringLiteral("Enable level meters"), kEnableMeters));
    QCheckBox* logOverrange = NewOptionBox(online, "c1458", QStringLiteral("Log overrange"), fields.logOverrange);
    onlineLayout->addWidget(logOverrange);

    auto* meters = new QGroupBox(QStringLiteral("Audio level meter"), this);
    auto* metersForm = new QFormLayout(meters);
    auto* level = new QComboBox(meters);
    level->setObjectName(QStringLiteral("c1370"));
    // The items are added in table order, so the index in the combo box is also the index into
    // kWarningLevels, and warningLevel needs no conversion.
    for (const CSiltaLevelEntry& entry : kWarningLevels) level->addItem(DialogText(entry.text));
    level->setCurrentIndex(int(fields.warningLevel));
    const auto spin = [meters](const char* id, int64_t value) {
        auto* s = new QSpinBox(meters);
        s->setObjectName(QLatin1String(id));
        // The range must be set before the value: a new spin box ends at 99 and would cut 100 down
        // to 99. Values outside the range are moved to its nearest end, so 0 is shown as 1, and OK
        // then stores 1.
        s->setRange(1, 100);
        s->setValue(int(value));
        return s;
    };
    QSpinBox* sampling = spin("c1551", fields.levelSampling);
    QSpinBox* readouts = spin("c1371", fields.overrangeReadouts);
    metersForm->addRow(QStringLiteral("Warning level"), level);
    metersForm->addRow(QStringLiteral("Average samples"), sampling);
    metersForm->addRow(QStringLiteral("Overrange readouts"), readouts);

    auto* log = new QGroupBox(QStringLiteral("Log"), this);
    auto* logLayout = new QVBoxLayout(log);
    QCheckBox* clearLog = NewOptionBox(log, "c1427", QStringLiteral("Clear when going online"), fields.autoClearLog);
    QCheckBox* popUp = NewOptionBox(log, "c1426", QStringLiteral("Pop up on event"), fields.autoPopUpLog);
    logLayout->addWidget(clearLog);
    logLayout->addWidget(popUp);
    auto* startup = new QGroupBox(QStringLiteral("Startup"), this);
    auto* startupLayout = new QVBoxLayout(startup);
    QCheckBox* check = NewOptionBox(startup, "c1331", QStringLiteral("Check control mode"), fields.checkAtStartup);
    startupLayout->addWidget(check);

    auto* gui = new QGroupBox(QStringLiteral("GUI"), this);
    auto* guiLayout = new QVBoxLayout(gui);
    guiLayout->addWidget(flagBox(gui, "c1332", QStringLiteral("Matrix change protection (Alt+Click)"), kMatrixProtection));
    guiLayout->addWidget(flagBox(gui, "c1334", QStringLiteral("Macro execution protection (Alt+Click)"), kMacroProtection));
    QCheckBox* padFunction = flagBox(gui, "c1333", QStringLiteral("Enable PAD function"), kPadFunction);
    guiLayout->addWidget(padFunction);
    QCheckBox* topFloaters = NewOptionBox(gui, "c3095", QStringLiteral("Floating level meters always on top"),
                                          (fields.topmostFlags & kTopmostFloaters) != 0);
    QCheckBox* topMacros = NewOptionBox(gui, "c3096", QStringLiteral("Macro buttons always on top"),
                                        (fields.topmostFlags & kTopmostMacroButtons) != 0);
    QCheckBox* night = NewOptionBox(gui, "c3097", QStringLiteral("Night mode"), fields.nightMode);
    QCheckBox* flip = NewOptionBox(gui, "c3098", QStringLiteral("Flip matrix"), fields.verticalMatrix);
    for (QCheckBox* box : {topFloaters, topMacros, night, flip}) guiLayout->addWidget(box);
    // Changing the PAD makes sense here only with the PAD function on: this line sets the starting
    // state and the connection below follows later clicks. Both boxes must already be in
    // flagBoxes_. Disabling does not uncheck the box, so its bit is still read back as checked.
    flagBoxes_[kEnablePad]->setEnabled(padFunction->isChecked());
    connect(padFunction, &QCheckBox::toggled, this, [this](bool on) { flagBoxes_[kEnablePad]->setEnabled(on); });

    auto* grid = new QGridLayout;
    grid->addWidget(connection, 0, 0);
    grid->addWidget(online, 0, 1);
    grid->addWidget(meters, 1, 0);
    auto* logAndStartup = new QVBoxLayout;
    logAndStartup->addWidget(log);
    logAndStartup->addWidget(startup);
    grid->addLayout(logAndStartup, 1, 1);
    grid->addWidget(gui, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(NewButtonRow(*this));

    // What OK reads back; kept here so the controls stay local to the constructor.
    readBack_ = [=, this] {
        // The control pointers are captured by value, because the constructor's locals are gone
        // when this runs. The controls themselves live as long as the dialog that owns them.
        fields_.server = server->text().toStdU16String();
        fields_.socketPort = TypedNumber(*port);
        fields_.userName = user->text().toStdU16String();
        fields_.password = password->text().toStdU16String();
        fields_.rememberPassword = remember->isChecked();
        // The flags are rebuilt from zero, so a bit without a box in flagBoxes_ does not survive
        // OK. If only the boxes of bits 1 and 4 are checked, the result is 5.
        fields_.guiFlags = 0;
        for (const auto& [bit, box] : flagBoxes_)
            if (box->isChecked()) fields_.guiFlags |= bit;
        fields_.topmostFlags = (topFloaters->isChecked() ? kTopmostFloaters : 0) |
                               (topMacros->isChecked() ? kTopmostMacroButtons : 0);
        // With no level selected the index is -1, which would turn into a huge number as size_t;
        // the first level is stored instead.
        fields_.warningLevel = size_t(std::max(0, level->currentIndex()));
        fields_.levelSampling = sampling->value();
        fields_.overrangeReadouts = readouts->value();
        fields_.logOverrange = logOverrange->isChecked();
        fields_.autoClearLog = clearLog->isChecked();
        fields_.autoPopUpLog = popUp->isChecked();
        fields_.checkAtStartup = check->isChecked();
        fields_.nightMode = night->isChecked();
        fields_.verticalMatrix = flip->isChecked();
    };
}

// The name must be that of a line edit in this dialog, such as "c1699" for the port, since
// findChild returns null for an unknown name.
QLineEdit& CSiltaOptionsDlg::Edit(const char* objectName) {
    return *findChild<QLineEdit*>(QLatin1String(objectName));
}

void CSiltaOptionsDlg::accept() {
    // Validation looks at fields_ and not at the controls, so they have to be read back first.
    // This happens on each OK, so corrected input is taken anew.
    readBack_();
    if (const auto message = ValidateOptionsDialogFields(fields_)) {
        (void)prompt_.Message(this, DialogText(*message), kPromptOk | kPromptIconWarning);
        // The base call is skipped, so the dialog stays open and the controls keep what was typed
        // for the operator to correct.
        return;
    }
    QDialog::accept();
}

}  // namespace silta
