// The HJ6-TP form: "General", "Clock setup", "Port setup" with the Tova operation and its
// two channel windows, "Ethernet setup" and "Info".

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QSignalBlocker>

#include <memory>
#include <utility>
#include <vector>

#include "client/localsettings/forms/ls_binder.h"
#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/hj6tp/hj6tp_model.h"

namespace silta {
namespace {

// Two radio buttons are wired by this class itself. A toggle goes to the model through UserCheck,
// Refresh then updates the bound controls, and ShowRadios reads both buttons back. The model thus
// decides what is shown, and the buttons hold no state of their own that counts.
class CSiltaLsHj6tpForm final : public CSiltaLsForm {
public:
    CSiltaLsHj6tpForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) : CSiltaLsForm(model, parent) {
        auto* general = new QGroupBox(QStringLiteral("General"), this);
        auto* generalGrid = new QGridLayout(general);
        MakeIdRow(*generalGrid, 0);
        generalGrid->addWidget(MakeCheck(kLsIdMasterPriority, QStringLiteral("Master priority")), 1, 0, 1, 2);
        MakeListRow(*generalGrid, 2, kLsIdParent, QStringLiteral("Parent ID"));

        auto* clock = new QGroupBox(QStringLiteral("Clock setup"), this);
        auto* clockGrid = new QGridLayout(clock);
        MakeListRow(*clockGrid, 0, kLsIdSampleRate, QStringLiteral("Sample rate"));
        MakeListRow(*clockGrid, 1, kLsIdClockSource, QStringLiteral("Clock source"));

        auto* ports = new QGroupBox(QStringLiteral("Port setup"), this);
        auto* portsBox = new QVBoxLayout(ports);
        portsBox->addWidget(new QLabel(QStringLiteral("Tova operation"), ports));
        portsBox->addWidget(MakeRadio(hj6::kIdRedundant, QStringLiteral("Primary/secondary redundant MADI"), ports));
        portsBox->addWidget(MakeRadio(hj6::kIdDaisyChain, QStringLiteral("Daisy chain MADI"), ports));
        // An action on another control may change the two checks as well. Without this connection
        // the buttons would be read back just on their own toggles and when the form is shown.
        connect(&Binder(), &CSiltaLsBinder::Acted, this, [this] { ShowRadios(); });
        // Header in row 0, "Tova in" in row 1 and "Tova out" in row 2; the count lists share
        // column 1 and the start lists column 2.
        auto* windows = new QGridLayout;
        windows->addWidget(new QLabel(QStringLiteral("Channels"), ports), 0, 1);
        windows->addWidget(new QLabel(QStringLiteral("Start channel"), ports), 0, 2);
        windows->addWidget(new QLabel(QStringLiteral("Tova in"), ports), 1, 0);
        windows->addWidget(MakeList(hj6::kIdInCount), 1, 1);
        windows->addWidget(MakeList(hj6::kIdInStart), 1, 2);
        windows->addWidget(new QLabel(QStringLiteral("Tova out"), ports), 2, 0);
        windows->addWidget(MakeList(hj6::kIdOutCount), 2, 1);
        windows->addWidget(MakeList(hj6::kIdOutStart), 2, 2);
        portsBox->addLayout(windows);
        portsBox->addStretch();

        QGroupBox* ethernet =
            MakeEthernetGroup(kLsIdEthernetMode, kLsIdEthernetBytes.data(), QStringLiteral("Ethernet setup"));

        auto* left = new QVBoxLayout;
        left->addWidget(general);
        left->addWidget(clock);
        left->addStretch();
        auto* right = new QVBoxLayout;
        right->addWidget(ports);
        right->addWidget(ethernet);
        right->addWidget(MakeInfoGroup());
        // The top layout may come last because the groups were created as children of the form or
        // are adopted when their column is added.
        auto* top = new QHBoxLayout(this);
        top->addLayout(left);
        top->addLayout(right);
    }

protected:
    // The constructor leaves the buttons unset, so they take the model's state here, before the
    // base class handles the event.
    void showEvent(QShowEvent* event) override {
        ShowRadios();
        CSiltaLsForm::showEvent(event);
    }

private:
    // The binder knows check boxes only: the two operation buttons are bound here, to the
    // model's two check controls, which keep the pair exclusive. Every change the form does
    // not make itself (ShowRadios blocks the buttons' signals) is the person's.
    QRadioButton* MakeRadio(int id, const QString& text, QWidget* parent) {
        auto* radio = new QRadioButton(text, parent);
        radio->setObjectName(QStringLiteral("id%1").arg(id));
        // Radio buttons with the same parent are exclusive by default. Qt would then clear the
        // partner by itself, sending a second toggle to the model, and would refuse to uncheck the
        // checked button, so ShowRadios could not clear it.
        radio->setAutoExclusive(false);
        // The order matters: the model takes the change first, and both displays are read from it
        // afterwards. A click on a button that is already on arrives as false, and ShowRadios then
        // shows whatever the model made of it.
        connect(radio, &QRadioButton::toggled, this, [this, id](bool on) {
            Model().UserCheck(id, on);
            Refresh();
            ShowRadios();
        });
        radios_.push_back({radio, id});
        return radio;
    }
    // Copies checked, enabled and visible from the model to each button.
    void ShowRadios() {
        for (const auto& [radio, id] : radios_) {
            const CLsCheck* check = Model().Check(id);
            // An id the model has no check for leaves its button as it is.
            if (!check) continue;
            // Without the blocker setChecked would emit toggled, and the form's own update would
            // reach UserCheck as if the person had clicked, and then call back into this method.
            // It lasts for one pass of the loop.
            const QSignalBlocker block(radio);
            radio->setChecked(check->checked);
            radio->setEnabled(check->enabled);
            radio->setVisible(check->visible);
        }
    }

    // Each button with its control id, in the order made. The buttons belong to their Qt parent.
    std::vector<std::pair<QRadioButton*, int>> radios_;
};

}  // namespace

// No cast is needed, as the form works through the base model's interface and the control ids.
std::unique_ptr<CSiltaLsForm> MakeLsHj6tpForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    return std::make_unique<CSiltaLsHj6tpForm>(model, parent);
}

}  // namespace silta
