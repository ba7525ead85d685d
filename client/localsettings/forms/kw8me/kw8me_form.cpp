#include "client/localsettings/forms/kw8me/kw8me_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "client/localsettings/forms/kw8me/kw8_form_groups.h"
#include "client/localsettings/logic/kw8me/kw8me_model.h"

namespace silta {

CSiltaLocalSettingsKW8MEForm::CSiltaLocalSettingsKW8MEForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent)
    : CSiltaLsForm(model, parent) {
    using M = CSiltaLocalSettingsKW8MEModel;
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    left->addWidget(Kw8DeviceGroup(*this, M::kMasterPriorityId, M::kSampleRateId, M::kClockSourceId,
                                   M::kTerminationId));
    left->addWidget(Kw8InfoGroup(*this, onlineCaptions_));
    left->addStretch(1);

    const int channels[4] = {1394, 1395, 1396, 1397};
    const int modes[4] = {1404, 1405, 1406, 1407};
    right->addWidget(MakeRs485Group(M::kRs485InputId, channels, modes, QStringLiteral("RS485/GPIO setup")));
    QGroupBox* video = MakeVideoGroup(M::kVideoInId, M::kVideoOutId, QStringLiteral("Video/Ethernet transport setup"));
    auto* videoGrid = static_cast<QGridLayout*>(video->layout());
    QCheckBox* system = MakeCheck(M::kSystemEthernetId, QStringLiteral("System Ethernet"));
    system->setParent(video);
    videoGrid->addWidget(system, videoGrid->rowCount(), 0, 1, 2);
    right->addWidget(video);

    const Kw8MadiRowSpec rows[] = {{QStringLiteral("MADI 1 In"), 1797, 1801},
                                   {QStringLiteral("MADI 1 Out"), 1798, 1802},
                                   {QStringLiteral("MADI 2 In"), 1799, 1803},
                                   {QStringLiteral("MADI 2 Out"), 1800, 1804}};
    QGroupBox* ports = new QGroupBox(QStringLiteral("Port setup"), this);
    auto* grid = new QGridLayout(ports);
    Kw8AddMadiRows(*this, *grid, rows);
    QLabel* budget = MakeText(M::kBudgetId);
    budget->setParent(ports);
    grid->addWidget(budget, grid->rowCount(), 0, 1, 3);
    right->addWidget(ports);
    right->addStretch(1);
}

void CSiltaLocalSettingsKW8MEForm::showEvent(QShowEvent* event) {
    for (QWidget* caption : onlineCaptions_) caption->setVisible(Model().mode() != LsMode::kOffline);
    CSiltaLsForm::showEvent(event);
}

std::unique_ptr<CSiltaLsForm> MakeKw8meEditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    return std::make_unique<CSiltaLocalSettingsKW8MEForm>(model, parent);
}

}  // namespace silta
