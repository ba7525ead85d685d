/*
 * Completes the shared KW8 layout with the System Ethernet box in the video group and a port group
 * below it in the transport column. It relies on the base constructor having already created the
 * video grid and that column.
 */
#include "client/localsettings/forms/kw8me/kw8me_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "client/localsettings/logic/kw8me/kw8me_model.h"

namespace silta {

CSiltaLsKw8meForm::CSiltaLsKw8meForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent)
    : CSiltaLsKw8Form(model, parent) {
    QCheckBox* system = MakeCheck(kLsIdSystemEthernet, QStringLiteral("System Ethernet"));
    system->setParent(video_);
    videoGrid_->addWidget(system, videoGrid_->rowCount(), 0, 1, 2);

    auto* ports = new QGroupBox(QStringLiteral("Port setup"), this);
    auto* grid = new QGridLayout(ports);
    // Index 0 to 3 runs In, Out, In, Out over the two MADI ports; standard and channels of a row
    // must use the same index.
    const Kw8MadiRowLayout rows[] = {{QStringLiteral("MADI 1 In"), kLsIdMadiStandards[0], kLsIdMadiChannels[0]},
                                     {QStringLiteral("MADI 1 Out"), kLsIdMadiStandards[1], kLsIdMadiChannels[1]},
                                     {QStringLiteral("MADI 2 In"), kLsIdMadiStandards[2], kLsIdMadiChannels[2]},
                                     {QStringLiteral("MADI 2 Out"), kLsIdMadiStandards[3], kLsIdMadiChannels[3]}};
    AddMadiRows(*grid, rows);
    QLabel* budget = MakeText(kLsIdInputsInfo);
    budget->setParent(ports);
    // The row count is read after the MADI rows are in, which puts the inputs line beneath them,
    // across the label, standard and channels columns.
    grid->addWidget(budget, grid->rowCount(), 0, 1, 3);
    transport_->addWidget(ports);
    transport_->addStretch(1);
}

std::unique_ptr<CSiltaLsForm> MakeLsKw8meForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    return std::make_unique<CSiltaLsKw8meForm>(model, parent);
}

}  // namespace silta
