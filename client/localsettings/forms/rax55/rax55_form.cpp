/*
 * Lays out the Rax55 editors in two columns, with one class for both kinds: the `madi` flag picks
 * captions, the place of the Ethernet group and the order of the port rows. Most controls go
 * through the base form's helpers, but the phase box is a class of its own with its own path. Each
 * typed key reaches the model through the binder, whose Acted signal then puts the cursor back,
 * while leaving the box or opening its list has the model parse the text and the form show the
 * result.
 */
#include "client/localsettings/forms/rax55/rax55_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

#include "client/localsettings/forms/ls_binder.h"
#include "client/localsettings/forms/rax55/rax55_phase_box.h"
#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/rax55/rax55_model.h"

namespace silta {

CSiltaLsRax55Form::CSiltaLsRax55Form(CSiltaLsRax55Model& model, bool madi, QWidget* parent)
    : CSiltaLsForm(model, parent) {
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    left->addWidget(MakeInfoGroup());
    auto* general = new QGroupBox(QStringLiteral("General"), this);
    auto* generalGrid = new QGridLayout(general);
    MakeIdRow(*generalGrid, 0);
    MakeListRow(*generalGrid, 1, kLsIdSampleRate, QStringLiteral("Sample rate"));
    generalGrid->addWidget(MakeCheck(kLsIdMasterPriority, QStringLiteral("Master priority")), 2, 0, 1, 2);
    left->addWidget(general);
    // Also sets phase_, which the end of this constructor uses, so the clock group must be made
    // before the reader and the signal are connected.
    left->addWidget(MakeClockGroup());
    left->addWidget(MakeRs485Group(kLsIdRs485Input, kLsIdRs485Channels.data(), kLsIdRs485Modes.data(),
                                   QStringLiteral("RS485/GPIO setup")));

    auto* transport = new QGroupBox(madi ? QStringLiteral("Ethernet") : QStringLiteral("Ethernet transport setup"), this);
    auto* transportRow = new QHBoxLayout(transport);
    transportRow->addWidget(
        MakeCheck(kLsIdSystemEthernet, madi ? QStringLiteral("System") : QStringLiteral("System Ethernet")));
    transportRow->addWidget(
        MakeCheck(kLsIdLocalEthernet, madi ? QStringLiteral("Local") : QStringLiteral("Local Ethernet")));
    left->addWidget(transport);
    left->addStretch(1);

    QGroupBox* ethernet =
        MakeEthernetGroup(kLsIdEthernetMode, kLsIdEthernetBytes.data(), QStringLiteral("Ethernet setup"));
    // The left column now has six items: info, general, clock, RS485, transport and the stretch. 6
    // - 2 = 4 is the index of the transport group, so the Ethernet group goes in just above it;
    // one more item added to the column before this line would shift the place.
    if (madi)
        left->insertWidget(left->count() - 2, ethernet);  // under the RS485/GPIO group
    else
        right->addWidget(ethernet);
    right->addWidget(MakeRowsGroup(madi));
    right->addStretch(1);

    // A typed phase is read when the box is left or its list opens; the cursor stays put
    // while the form re-shows the box after each key.
    phase_->SetReader([this, &model] {
        // Parse first: Refresh shows the box from the model, which has to have read the typed text
        // by then.
        model.ParsePhaseText();
        Refresh();
    });
    connect(&Binder(), &CSiltaLsBinder::Acted, this, [this](int id) {
        // Acted comes for other controls as well, and they must not move this cursor. KeepCursor
        // itself does so only if the box still shows the typed text; if showing it again changed
        // the text, the cursor is left alone.
        if (id == rax55::kPhase) phase_->KeepCursor();
    });
}


QWidget* CSiltaLsRax55Form::MakeClockGroup() {
    auto* clock = new QGroupBox(QStringLiteral("Clock setup"), this);
    auto* grid = new QGridLayout(clock);
    MakeListRow(*grid, 0, kLsIdClockSource, QStringLiteral("Clock source"));
    grid->addWidget(MakeCheck(kLsIdTermination, QStringLiteral("75 Ohm termination")), 1, 0, 1, 2);
    MakeListRow(*grid, 2, rax55::kClockOutput, QStringLiteral("Clock output"));
    // MakeList would give a colour list without the phase box's reader and cursor handling, so the
    // box is made and named here; the name must keep the "id<n>" pattern for the binder to find
    // it.
    phase_ = new CRax55PhaseBox(clock);
    phase_->setObjectName(QStringLiteral("id%1").arg(rax55::kPhase));
    phase_->setMinimumContentsLength(16);
    auto* caption = new QLabel(QStringLiteral("Phase shift"), clock);
    caption->setBuddy(phase_);
    grid->addWidget(caption, 3, 0);
    grid->addWidget(phase_, 3, 1);
    return clock;
}

QWidget* CSiltaLsRax55Form::MakeRowsGroup(bool madi) {
    auto* group = new QGroupBox(madi ? QStringLiteral("Port setup") : QStringLiteral("Tova setup"), this);
    auto* grid = new QGridLayout(group);
    // The next free grid row, shared by the lambdas below: each header or row moves it on, so the
    // order of the calls is the order on screen.
    int row = 0;
    auto header = [&](const QString& first, const QString& second) {
        grid->addWidget(new QLabel(first, group), row, 1);
        grid->addWidget(new QLabel(second, group), row, 2);
        ++row;
    };
    auto cardRows = [&] {
        header(QStringLiteral("Device"), QStringLiteral("I/O configuration"));
        if (madi) {
            for (std::size_t i = 0; i < rax55::kTpRowKinds.size(); ++i)
                MakePortRow(*grid, row++, QStringLiteral("TP - ID %1").arg(i + 2), rax55::kTpRowKinds[i],
                            rax55::kTpRowLayouts[i]);
            return;
        }
        // The first entry is the FX port, and the others are numbered from 2: i = 1 gives "TP - ID
        // 2". The MADI rows above have no FX entry, so there i = 0 already gives "TP - ID 2".
        for (std::size_t i = 0; i < kLsIdPortKinds.size(); ++i)
            MakePortRow(*grid, row++, i == 0 ? QStringLiteral("FX") : QStringLiteral("TP - ID %1").arg(i + 1),
                        kLsIdPortKinds[i], kLsIdPortLayouts[i]);
    };
    if (!madi) cardRows();
    header(QStringLiteral("Standard"), QStringLiteral("Channels"));
    if (madi) {
        static const char* const kStreams[] = {"MADI 1 In", "MADI 1 Out", "MADI 2 In", "MADI 2 Out",
                                               "MADI 3 In", "MADI 3 Out", "MADI 4 In", "MADI 4 Out"};
        // The bound comes from the id table, not from kStreams, so a ninth standard id would need
        // a ninth name here and a ninth channel id.
        for (std::size_t i = 0; i < kLsIdMadiStandards.size(); ++i)
            MakeMadiRow(*grid, row++, QString::fromLatin1(kStreams[i]), kLsIdMadiStandards[i], kLsIdMadiChannels[i]);
    }
    MakeMadiRow(*grid, row++, QStringLiteral("MADI Cat 2 In"), kLsIdCatStandards[0], kLsIdCatChannels[0]);
    MakeMadiRow(*grid, row++, QStringLiteral("MADI Cat 2 Out"), kLsIdCatStandards[1], kLsIdCatChannels[1]);
    // The MADI models list their streams first and the cards after them; the others had the cards
    // at the top.
    if (madi) cardRows();
    QLabel* label = MakeText(kLsIdInputsInfo);
    label->setWordWrap(true);
    grid->addWidget(label, row, 0, 1, 3);
    return group;
}

// The cast is not checked at run time: `model` must be a CSiltaLsRax55Model, which the caller
// ensures by choosing this maker for that model alone.
std::unique_ptr<CSiltaLsForm> MakeLsRax55FxForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    return std::make_unique<CSiltaLsRax55Form>(static_cast<CSiltaLsRax55Model&>(model), false, parent);
}

std::unique_ptr<CSiltaLsForm> MakeLsRax55MadiForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    return std::make_unique<CSiltaLsRax55Form>(static_cast<CSiltaLsRax55Model&>(model), true, parent);
}

}  // namespace silta
