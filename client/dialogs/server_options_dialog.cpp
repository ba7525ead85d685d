/*
 * Shows a server's options in radio groups, combos and a port edit, and hands an edited copy to a
 * writer the caller supplies. The constructor turns the options into field values and fills the
 * controls from them; OK reads the controls back into the same kind of field record, has it
 * checked and stored against the options held in the dialog, and passes the result to the writer.
 * The dialog closes only if both steps succeed. The held options also supply what the controls
 * can't show, such as a COM name missing from the list.
 */
#include "client/dialogs/server_options_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/dialogs/dialog_parts.h"
#include "client/widgets/prompt.h"

namespace silta {
namespace {

// Radios in a group box, one exclusive set; the checked one is `value` (none above the set).
template <size_t N>
QGroupBox* RadioGroup(QWidget* parent, const QString& title, const std::array<const char*, N>& ids,
                      const std::array<QString, N>& texts, std::array<QRadioButton*, N>& radios, uint32_t value) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    // Owned by the box, so the exclusive set lasts as long as its radios.
    auto* group = new QButtonGroup(box);
    for (size_t i = 0; i < N; ++i) {
        radios[i] = new QRadioButton(texts[i], box);
        radios[i]->setObjectName(QLatin1String(ids[i]));
        group->addButton(radios[i]);
        layout->addWidget(radios[i]);
    }
    // With two radios a value of 5 checks nothing, and CheckedIndex later returns 2 for the set.
    if (value < N) radios[value]->setChecked(true);
    return box;
}

// Returns N when no radio is checked. That is one past the last valid index, so callers must clamp
// it or pass it on knowingly.
template <size_t N>
uint32_t CheckedIndex(const std::array<QRadioButton*, N>& radios) {
    for (size_t i = 0; i < N; ++i)
        if (radios[i]->isChecked()) return uint32_t(i);
    return uint32_t(N);
}

// Both calls get the same entries and held value because the index counts within the list built
// for that value. ReadControls returns the index, not the text, so the items must stay in this
// order.
QComboBox* PeriodCombo(QWidget* parent, const char* id, const std::array<CSiltaLevelEntry, 6>& entries, uint32_t held) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(id));
    for (const CSiltaPeriodItem& item : GetPeriodItems(entries, held)) combo->addItem(DialogText(item.text));
    combo->setCurrentIndex(int(GetHeldPeriodItem(entries, held)));
    return combo;
}

}  // namespace

CSiltaServerOptionsDlg::CSiltaServerOptionsDlg(const CSiltaOptionsServer& options, bool serverOnline, bool workstation,
                                               Writer write, ISiltaPrompt& prompt, QWidget* parent)
    : QDialog(parent), read_(options), online_(serverOnline), write_(std::move(write)), prompt_(prompt) {
    setWindowTitle(QStringLiteral("Server options"));
    const CSiltaServerOptionsFields f = LoadServerOptionsFields(options);

    auto* server = new QGroupBox(QStringLiteral("Server"), this);
    auto* serverLayout = new QHBoxLayout(server);
    serverLayout->addWidget(RadioGroup<2>(server, QStringLiteral("Run as"), {"c1717", "c1718"},
                                          {QStringLiteral("Local server"), QStringLiteral("Remote server")}, runAs_,
                                          f.runAs));
    port_ = new QLineEdit(QString::number(f.socketPort), server);
    port_->setObjectName(QStringLiteral("c1706"));
    auto* portForm = new QFormLayout;
    portForm->addRow(QStringLiteral("Port"), port_);
    serverLayout->addLayout(portForm);
    if (workstation) {
        // A disabled radio keeps its checked state, so ReadControls still returns the run mode
        // that was loaded.
        for (QRadioButton* r : runAs_) r->setEnabled(false);
        // Fixed by workstation mode: shown as no edit can be typed into.
        port_->setReadOnly(true);
        port_->setEnabled(false);
    }

    auto* link = new QGroupBox(QStringLiteral("Siltavox connection"), this);
    auto* linkLayout = new QHBoxLayout(link);
    QGroupBox* ports = RadioGroup<4>(link, QStringLiteral("Port"), {"c1677", "c1678", "c2822", "c3162"},
                                     {QStringLiteral("COM"), QStringLiteral("USB"),
                                      QStringLiteral("Ethernet to one device"), QStringLiteral("Ethernet to all devices")},
                                     interfaces_, uint32_t(f.interfaceKind));
    comNames_ = new QComboBox(ports);
    comNames_->setObjectName(QStringLiteral("c1330"));
    for (size_t n = 1; n <= kComPortCount; ++n) comNames_->addItem(QStringLiteral("COM%1").arg(n));
    // "COM1" is also the start of "COM10", but the search runs from the top and meets COM1 first.
    // A name that isn't listed gives -1, which leaves the combo without a selection.
    const int com = comNames_->findText(DialogText(f.comName), Qt::MatchStartsWith);
    comNames_->setCurrentIndex(com);
    comLabel_ = new QLabel(QStringLiteral("Name"), ports);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(comLabel_);
    nameRow->addWidget(comNames_, 1);
    // The cast relies on RadioGroup giving its box a QVBoxLayout; change both together.
    static_cast<QVBoxLayout*>(ports->layout())->addLayout(nameRow);
    linkLayout->addWidget(ports);
    update_ = PeriodCombo(link, "c1364", kUpdatePeriods, options.UpdatePeriod);
    reconnection_ = PeriodCombo(link, "c1365", kReconnectionPeriods, options.ReconnectionPeriod);
    auto* periods = new QFormLayout;
    periods->addRow(QStringLiteral("Update period"), update_);
    periods->addRow(QStringLiteral("Reconnection period"), reconnection_);
    linkLayout->addLayout(periods, 1);
    // The port controls follow the port however it was chosen: a click, a key or a screen reader.
    for (QRadioButton* r : interfaces_) connect(r, &QRadioButton::toggled, this, [this] { UpdatePortControls(); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(RadioGroup<2>(this, QStringLiteral("Internal communication"), {"c2823", "c2825"},
                                    {QStringLiteral("Audio embedded"), QStringLiteral("Ethernet")}, internal_,
                                    f.internalCommunication));
    bottom->addWidget(RadioGroup<3>(this, QStringLiteral("Absent devices for online mode"), {"c2695", "c2696", "c2697"},
                                    {QStringLiteral("Discard"), QStringLiteral("Keep"), QStringLiteral("Ask")}, absent_,
                                    f.absentDevices));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(server);
    layout->addWidget(link);
    layout->addLayout(bottom);
    layout->addLayout(NewButtonRow(*this));
    // The radios were checked before their signals were connected, so the first enabled state has
    // to be set by a direct call.
    UpdatePortControls();
}

// Derives the enabled states afresh from the checked radio and the online flag. Changing the port
// toggles two radios and runs this twice, with the same end state.
void CSiltaServerOptionsDlg::UpdatePortControls() {
    // With no radio checked the index is 4; the clamp makes it 3, the last kind that has a radio.
    const CSiltaPortControls state = GetPortControls(online_, InterfaceKind(std::min<uint32_t>(CheckedIndex(interfaces_), 3)));
    for (QRadioButton* r : interfaces_) r->setEnabled(state.radiosEnabled);
    comNames_->setEnabled(state.comNameEnabled);
    comLabel_->setEnabled(state.comNameEnabled);
}

CSiltaServerOptionsFields CSiltaServerOptionsDlg::ReadControls() const {
    CSiltaServerOptionsFields f;
    f.interfaceKind = InterfaceKind(std::min<uint32_t>(CheckedIndex(interfaces_), 3));
    // A COM name the list lacks (none selected) keeps the one the server reported.
    f.comName = comNames_->currentIndex() >= 0 ? comNames_->currentText().toStdU16String() : read_.InterfacePort;
    // Radio 0 and "none checked" (index 2) both give 0.
    f.runAs = CheckedIndex(runAs_) == 1 ? 1 : 0;
    bool ok = false;
    const qlonglong port = port_->text().trimmed().toLongLong(&ok);
    // " 5000 " is trimmed and gives 5000; empty text or "50x0" gives -1, which no port number can
    // be.
    f.socketPort = ok ? port : -1;
    // A combo without a selection reports -1, which would turn into a huge size_t; the clamp makes
    // it item 0.
    f.updatePeriod = size_t(std::max(0, update_->currentIndex()));
    f.reconnectionPeriod = size_t(std::max(0, reconnection_->currentIndex()));
    // Not clamped: with nothing checked these give 2 and 3, one past their last choice.
    f.internalCommunication = CheckedIndex(internal_);
    f.absentDevices = CheckedIndex(absent_);
    return f;
}

void CSiltaServerOptionsDlg::accept() {
    std::u16string message;
    // An empty result means the fields were not accepted; the text to show is then in `message`,
    // and the dialog stays open with the input untouched.
    const std::optional<CSiltaOptionsServer> out = StoreServerOptionsFields(ReadControls(), read_, message);
    if (!out) {
        (void)prompt_.Message(this, DialogText(message), kPromptOk | kPromptIconWarning);
        return;
    }
    if (!write_(*out)) return;  // refused: the operator's values stay
    read_ = *out;
    QDialog::accept();
}

}  // namespace silta
