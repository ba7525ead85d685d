/*
 * Extends the shared KW8 layout with two Ethernet boxes, an Ethernet setup group and a third
 * column for the ports. The port grid holds the MADI streams, then one row per entry of the
 * model's port list, then the inputs line. The captions of the port list rows are created empty
 * and get their text from ShowMode, which the base class calls at each showing.
 */
#include "client/localsettings/forms/kw8mrfx/kw8mrfx_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/localsettings/logic/kw8mrfx/kw8mrfx_model.h"

namespace silta {

CSiltaLsKw8mrfxForm::CSiltaLsKw8mrfxForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent)
    : CSiltaLsKw8Form(model, parent) {
    using M = CSiltaLsKw8mrfxModel;
    // Unchecked cast: the constructor accepts the general editor model, but the object passed must
    // really be a CSiltaLsKw8mrfxModel, because its port list is read below.
    auto& m = static_cast<M&>(model);
    // Taken once before anything is added; asking again after the first box would give the next
    // row and split the pair over two lines.
    const int checksRow = videoGrid_->rowCount();
    QCheckBox* system = MakeCheck(kLsIdSystemEthernet, QStringLiteral("System"));
    QCheckBox* local = MakeCheck(kLsIdLocalEthernet, QStringLiteral("Local"));
    system->setParent(video_);
    local->setParent(video_);
    videoGrid_->addWidget(system, checksRow, 0);
    videoGrid_->addWidget(local, checksRow, 1);
    transport_->addWidget(
        MakeEthernetGroup(kLsIdEthernetMode, kLsIdEthernetBytes.data(), QStringLiteral("Ethernet setup")));
    transport_->addStretch(1);

    auto* right = new QVBoxLayout;
    columns_->addLayout(right);
    auto* ports = new QGroupBox(QStringLiteral("Port setup"), this);
    auto* grid = new QGridLayout(ports);
    const Kw8MadiRowLayout rows[] = {{QStringLiteral("MADI 1 In"), kLsIdMadiStandards[0], kLsIdMadiChannels[0]},
                                     {QStringLiteral("MADI 1 Out"), kLsIdMadiStandards[1], kLsIdMadiChannels[1]},
                                     {QStringLiteral("MADI 2 In"), kLsIdMadiStandards[2], kLsIdMadiChannels[2]},
                                     {QStringLiteral("MADI 2 Out"), kLsIdMadiStandards[3], kLsIdMadiChannels[3]},
                                     {QStringLiteral("MADI Cat 2 In"), kLsIdCatStandards[0], kLsIdCatChannels[0]},
                                     {QStringLiteral("MADI Cat 2 Out"), kLsIdCatStandards[1], kLsIdCatChannels[1]}};
    AddMadiRows(*grid, rows);
    // A second pair of captions, since columns 1 and 2 change meaning from here on: device and I/O
    // configuration instead of standard and channels.
    int r = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("Device"), ports), r, 1);
    grid->addWidget(new QLabel(QStringLiteral("I/O configuration"), ports), r, 2);
    for (const CLsPortRow& row : m.ports) {
        auto* caption = new QLabel(ports);
        // Kept in the order of the model's ports, as ShowMode derives the number from the
        // position.
        tovaCaptions_.push_back(caption);
        grid->addWidget(caption, ++r, 0);
        grid->addWidget(MakeList(row.module.id), r, 1);
        grid->addWidget(MakeList(row.layout.id), r, 2);
    }
    QLabel* budget = MakeText(kLsIdInputsInfo);
    budget->setParent(ports);
    // Continues from the last row used, so with an empty port list the line would directly follow
    // the captions.
    grid->addWidget(budget, ++r, 0, 1, 3);
    right->addWidget(ports);
    right->addStretch(1);
}

void CSiltaLsKw8mrfxForm::ShowMode(bool offline) {
    // Numbering starts at 2: position 0 gives 2 and position 1 gives 3, in either mode.
    for (size_t p = 0; p < tovaCaptions_.size(); ++p)
        tovaCaptions_[p]->setText(offline ? QStringLiteral("TP %1").arg(p + 2) : QStringLiteral("TP - ID %1").arg(p + 2));
}

// The returned pointer owns the form even when a parent is given; destroying the form first
// removes it from that parent.
std::unique_ptr<CSiltaLsForm> MakeLsKw8mrfxForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    return std::make_unique<CSiltaLsKw8mrfxForm>(model, parent);
}

}  // namespace silta
