/*
 * Asks for the button, the name and the force option of a macro, and lists its commands. slots_ is
 * a copy of the slots passed in; ShowSlot puts one of them into the controls at the start, and
 * again when another button is chosen, as long as NewMacroFollowsButton allows it. nameEdited_
 * records that the operator changed the name, and updating_ keeps the dialog's own writes from
 * counting as such. The results are read straight from the controls. accept() may first ask a
 * question, and done() saves the placement however the dialog ends.
 */
#include "client/dialogs/new_macro_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <array>

#include "client/dialogs/dialog_parts.h"
#include "client/dialogs/dialog_placement.h"
#include "client/widgets/list_control.h"
#include "client/widgets/name_validator.h"
#include "client/widgets/prompt.h"
#include "script/framework/cmd.h"

namespace silta {
namespace {

constexpr std::string_view kMacroPropertiesSection = "MacroPropertiesDialog";

// The static local is built at the first call, so its QStrings are not created during the
// program's static initialization. The constructor and done() share the table, which keeps the
// keys for reading and saving the same.
const std::array<DialogColumnLayout, 5>& SummaryColumns() {
    static const std::array<DialogColumnLayout, 5> columns{{
        {"NColumnWidth", QStringLiteral("8800")},
        {"CommandColumnWidth", QStringLiteral("Set channel audio output map00")},
        {"DeviceColumnWidth", QStringLiteral("ID 24 - DevcName - TN6A-96k00")},
        {"ChannelColumnWidth", QStringLiteral("Output 88 - ChanName00")},
        {"ValueColumnWidth", QStringLiteral("Patch: ID 24 - DevcName - TN6A-96k, Input 88 - ChanName00")},
    }};
    return columns;
}

}  // namespace

// An initial index past the slots falls back to the first button. `commands` and `context` are
// used only while the summary is filled and are not kept, so they need not outlive the
// constructor.
CSiltaNewMacroDlg::CSiltaNewMacroDlg(const NewMacroSlots& macroSlots, uint32_t initial, bool propertiesMode,
                                     const std::vector<std::shared_ptr<CCmd>>* commands,
                                     const CSiltaNetwork* context, ISiltaPrompt& prompt, SettingsStore* profile,
                                     QWidget* parent)
    : QDialog(parent),
      slots_(macroSlots),
      initial_(initial < macroSlots.size() ? initial : 0),
      propertiesMode_(propertiesMode),
      prompt_(prompt),
      profile_(profile),
      button_(new QComboBox(this)),
      name_(new QLineEdit(this)),
      force_(new QCheckBox(QStringLiteral("Affect items disabled in Options"), this)),
      summary_(new CSiltaListCtrl(this)) {
    setWindowTitle(propertiesMode ? QStringLiteral("Macro properties") : QStringLiteral("New Macro"));
    setSizeGripEnabled(true);
    // The texts count from 1, the indexes and item data from 0: the item "3" has index 2.
    for (int b = 1; b <= int(macroSlots.size()); ++b) button_->addItem(QString::number(b), b - 1);
    summary_->setObjectName(QStringLiteral("summary"));

    auto* properties = new QGroupBox(QStringLiteral("Properties"), this);
    auto* grid = new QGridLayout(properties);
    grid->addWidget(new QLabel(QStringLiteral("Macro button"), properties), 0, 0);
    grid->addWidget(button_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Macro name"), properties), 1, 0);
    grid->addWidget(name_, 1, 1);
    grid->addWidget(force_, 2, 0, 1, 2);
    auto* summary = new QGroupBox(QStringLiteral("Summary"), this);
    auto* summaryLayout = new QVBoxLayout(summary);
    summaryLayout->addWidget(summary_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(properties);
    layout->addWidget(summary, 1);
    layout->addLayout(NewButtonRow(*this));

    const CSiltaDialogPlacement placement(profile_, kMacroPropertiesSection);
    summary_->SetColumns({QStringLiteral("N"), QStringLiteral("Command"), QStringLiteral("Device"),
                          QStringLiteral("Channel"), QStringLiteral("Value")},
                         placement.ColumnWidths(*summary_, SummaryColumns()));
    if (commands) {
        int n = 1;
        for (const std::shared_ptr<CCmd>& cmd : *commands) {
            // An empty entry uses up no number, so the rows count without gaps: if the second of
            // three commands is empty, the third is shown as 2.
            if (!cmd) continue;
            summary_->AppendRow({QString::number(n++), DialogText(cmd->GetTitle()), DialogText(cmd->GetDeviceText(context)),
                                 DialogText(cmd->GetChannelText(context)), DialogText(cmd->GetValueText(context))});
        }
    }

    // The index is set before the signal is connected. The direct call of ShowSlot then fills the
    // controls exactly once, whatever NewMacroFollowsButton would say.
    button_->setCurrentIndex(int(initial_));
    ShowSlot(initial_);
    connect(button_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A combo box reports -1 when nothing is selected; the test keeps that from becoming a
        // huge slot number in the cast.
        if (index >= 0 && NewMacroFollowsButton(propertiesMode_, nameEdited_)) ShowSlot(uint32_t(index));
    });
    KeepTypedNameSaveable(*name_);
    // Any change the dialog does not make itself: typed, pasted or set by a screen reader.
    connect(name_, &QLineEdit::textChanged, this, [this] {
        LimitTypedLength(*name_, kMacroNameMaxLength);
        if (!updating_) nameEdited_ = true;
    });
    resize(560, 420);
    placement.RestoreRect(*this);
}

void CSiltaNewMacroDlg::ShowSlot(uint32_t button) {
    // A number past the slots leaves the name and the force option as they are.
    if (button >= slots_.size()) return;
    // Setting the text emits textChanged before the call returns, so the flag is set first. The
    // rollback puts the old value back when the function ends.
    const QScopedValueRollback updating(updating_, true);
    ShowLimitedText(*name_, DialogText(slots_[button].name), kMacroNameMaxLength);
    force_->setChecked(slots_[button].force);
}

// Without a selection currentIndex() is -1, which is reported as button 0.
uint32_t CSiltaNewMacroDlg::SelectedButton() const { return uint32_t(std::max(0, button_->currentIndex())); }
std::u16string CSiltaNewMacroDlg::Name() const { return name_->text().toStdU16String(); }
bool CSiltaNewMacroDlg::Force() const { return force_->isChecked(); }

void CSiltaNewMacroDlg::accept() {
    // Without a question the dialog closes at once. With one, any answer but OK returns before the
    // base call, so the dialog stays open and the entries are kept.
    if (const std::optional<std::u16string> question =
            NewMacroOverwriteQuestion(slots_, SelectedButton(), initial_, propertiesMode_)) {
        if (prompt_.Message(this, DialogText(*question), kPromptOkCancel | kPromptIconQuestion) != PromptAnswer::kOk) {
            return;
        }
    }
    QDialog::accept();
}

void CSiltaNewMacroDlg::done(int result) {
    // accept() and reject() both lead here, so the placement is saved after Cancel as well; a
    // declined question does not get this far.
    CSiltaDialogPlacement(profile_, kMacroPropertiesSection).Save(*this, *summary_, SummaryColumns());
    QDialog::done(result);
}

}  // namespace silta
