/*
 * Carries the Local Ethernet switch and the Ethernet setup from the settings record into controls
 * and back, around what the base model does for its own values. Filling loads them, a pick in the
 * mode or ID list reapplies the mode and then the locks, and gathering stores them. The form
 * builds its widgets under the control ids the model registers, so the ids on both sides must
 * change together.
 */
#pragma once
// A sample family for the forms' tests, and the shape a family's form takes: the model (the
// logic tests' probe plus an Ethernet group and a check box) and a form laid out with the
// shared group builders, registered for no kind (tests make it directly).

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <memory>

#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/rules/ethernet_group.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {

inline constexpr int kProbeLocalCheck = kLsIdLocalEthernet;
inline constexpr int kProbeEthernetMode = kLsIdEthernetMode;

class ProbeFormModel : public ProbeLsModel {
public:
    ProbeFormModel() {
        Register(local);
        Register(ethernet.Controls());
        typeText.text = u"Probe";
    }
    CLsCheck local{kProbeLocalCheck, LsField::kLocalEthernet};
    CLsEthernetGroup ethernet;

protected:
    void FillControls() override {
        ProbeLsModel::FillControls();
        local.Show(s().ethernet);
        ethernet.Fill(s().ethernetSetup);
    }
    void OnSelect(int id) override {
        // The mode is applied with the selected ID and the type code, so a new ID needs it again
        // just as a new mode does.
        if (id == kProbeEthernetMode || id == kLsIdList) {
            ethernet.ApplyMode(ids.SelectedData(0), s().typeCode);
            ethernet.UpdateLocks();
        }
    }
    // Ethernet bytes come first: if they fail, && skips the base model's check.
    bool CheckBeforeWrite() override { return CheckEthernetBytes(ethernet) && ProbeLsModel::CheckBeforeWrite(); }
    std::optional<std::u16string> ValidateOffline() override {
        // A bad byte takes the focus and ends the validation with the range message; the base's
        // rules run only when there is none.
        if (auto bad = ethernet.FirstInvalidByte()) {
            RequestFocus(*bad);
            return std::u16string(kLsByteRangeMessage);
        }
        return ProbeLsModel::ValidateOffline();
    }
    void GatherControls() override {
        ProbeLsModel::GatherControls();
        s().ethernet = local.Byte();
        ethernet.Gather(s().ethernetSetup);
    }
};

class ProbeForm : public CSiltaLsForm {
public:
    explicit ProbeForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr) : CSiltaLsForm(model, parent) {
        auto* layout = new QVBoxLayout(this);
        auto* general = new QGroupBox(QStringLiteral("General"), this);
        auto* grid = new QGridLayout(general);
        MakeIdRow(*grid, 0);
        MakeListRow(*grid, 1, kProbeRateList, QStringLiteral("Sample rate"));
        MakeListRow(*grid, 2, kProbeRs485List, QStringLiteral("RS485 In"));
        MakeListRow(*grid, 3, kProbeMadiList, QStringLiteral("MADI"));
        // Spans both grid columns in row 4, below the ID row and the three lists.
        grid->addWidget(MakeCheck(kProbeLocalCheck, QStringLiteral("Local Ethernet")), 4, 0, 1, 2);
        layout->addWidget(general);
        layout->addWidget(MakeEthernetGroup(kProbeEthernetMode, kLsIdEthernetBytes.data()));
        layout->addWidget(MakeInfoGroup());
    }
};

}  // namespace silta::test
