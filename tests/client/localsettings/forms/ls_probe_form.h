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

inline constexpr int kProbeLocalCheck = 1690;
inline constexpr int kProbeEthernetMode = 2829;

inline std::array<int, 14> ProbeEthernetIds() {
    return {2830, 2831, 2832, 2834, 2842, 2840, 2838, 2836, 2854, 2852, 2850, 2848, 2846, 2844};
}

class ProbeFormModel : public ProbeLsModel {
public:
    ProbeFormModel() {
        Register(local);
        Register(ethernet.Controls());
        typeText.text = u"Probe";
    }
    CLsCheck local{kProbeLocalCheck, LsField::kLocalEthernet};
    CLsEthernetGroup ethernet{kProbeEthernetMode, ProbeEthernetIds()};

protected:
    void FillControls() override {
        ProbeLsModel::FillControls();
        local.checked = s().ethernet != 0;
        ethernet.Fill(s().ethernetSetup);
    }
    void OnSelect(int id) override {
        if (id == kProbeEthernetMode || id == kLsIdList) {
            ethernet.ApplyMode(ids.SelectedData(0), s().typeCode);
            ethernet.UpdateLocks();
        }
    }
    bool CheckBeforeWrite() override { return CheckEthernetBytes(ethernet) && ProbeLsModel::CheckBeforeWrite(); }
    std::optional<std::u16string> ValidateOffline() override {
        if (auto bad = ethernet.FirstInvalidByte()) {
            RequestFocus(*bad);
            return std::u16string(kLsByteRangeMessage);
        }
        return ProbeLsModel::ValidateOffline();
    }
    void GatherControls() override {
        ProbeLsModel::GatherControls();
        s().ethernet = local.checked ? 1 : 0;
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
        grid->addWidget(MakeCheck(kProbeLocalCheck, QStringLiteral("Local Ethernet")), 4, 0, 1, 2);
        layout->addWidget(general);
        const std::array<int, 14> ids = ProbeEthernetIds();
        layout->addWidget(MakeEthernetGroup(kProbeEthernetMode, ids.data()));
        layout->addWidget(MakeInfoGroup());
    }
};

}  // namespace silta::test
