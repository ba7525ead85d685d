// The NK3 editor's form.

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/editor_model.h"

namespace silta {

std::unique_ptr<CSiltaLsForm> MakeNk3EditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    auto form = std::make_unique<CSiltaLsForm>(model, parent);
    auto* columns = new QHBoxLayout(form.get());
    auto* left = new QVBoxLayout;
    auto* device = new QGroupBox(QStringLiteral("Device"), form.get());
    auto* grid = new QGridLayout(device);
    form->MakeIdRow(*grid, 0);
    form->MakeListRow(*grid, 1, kCardIdSampleRate, QStringLiteral("Sample rate"));
    form->MakeListRow(*grid, 2, kCardIdClockSource, QStringLiteral("Clock source"));
    grid->addWidget(form->MakeCheck(kCardIdSystemEthernet, QStringLiteral("System")), 3, 1);
    left->addWidget(device);
    left->addWidget(form->MakeInfoGroup());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(form->MakeEthernetGroup(kCardIdSetupMode, kCardEthernetByteIds));
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);
    return form;
}

}  // namespace silta
