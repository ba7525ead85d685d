// The forms of the console card editors: UB5, UF5 and U7R-TP.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

#include "client/localsettings/forms/cards/cards_form_parts.h"
#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/editor_model.h"

namespace silta {
namespace {

// Builds one titled group with a Transmit row above a Receive row, each with a caption, a device
// list and a port list. The four ids go straight to the form's MakeList. They are plain ints, so a
// swapped pair still compiles: keep the order transmit device, transmit port, receive device,
// receive port.
QGroupBox* CardsHaRow(CSiltaLsForm& form, const QString& title, int transmit, int transmitPort, int receive,
                      int receivePort) {
    auto* group = new QGroupBox(title, &form);
    auto* grid = new QGridLayout(group);
    // The table fixes both the row order and the pairing of ids: a device id ends up in column 1
    // and the port id beside it in column 2.
    const std::tuple<const char*, int, int> rows[] = {{"Transmit", transmit, transmitPort},
                                                      {"Receive", receive, receivePort}};
    int r = 0;
    for (const auto& [caption, device, port] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), group), r, 0);
        QComboBox* deviceList = form.MakeList(device);
        // From here the group owns the list, as it owns the caption, so hiding or deleting the
        // group takes the list with it.
        deviceList->setParent(group);
        QComboBox* portList = form.MakeList(port);
        portList->setParent(group);
        grid->addWidget(deviceList, r, 1);
        grid->addWidget(portList, r, 2);
        ++r;
    }
    // Spare width goes to the device lists in column 1; captions and port lists keep their natural
    // width.
    grid->setColumnStretch(1, 1);
    return group;
}

// Two columns: device and Ethernet groups on the left, HA remote and info on the right. The nested
// layouts start without a parent and are adopted by the addLayout calls, so a column that is never
// added would lose its place in the form and leak.
std::unique_ptr<CSiltaLsForm> MakeLsUb5Form(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    auto form = std::make_unique<CSiltaLsForm>(model, parent);
    auto* columns = new QHBoxLayout(form.get());

    auto* left = new QVBoxLayout;
    QGridLayout* grid = nullptr;
    // The last argument hands back the group's grid, which the budget text below needs in order to
    // join the same columns.
    QGroupBox* device = CardsDeviceGroup(*form,
                                         {{kCardIdCardList, QStringLiteral("Card ID")},
                                          {kLsIdList, QStringLiteral("ID")},
                                          {kLsIdMasterPriority, QStringLiteral("Master priority")},
                                          {kLsIdSampleRate, QStringLiteral("Sample rate")},
                                          {kLsIdClockSource, QStringLiteral("Clock source")},
                                          {kCardIdSubCards, QStringLiteral("SUB-cards")}},
                                         &grid);
    QLabel* budget = form->MakeText(kCardIdInputBudget);
    budget->setParent(device);
    budget->setWordWrap(true);
    // Row 6 follows from the six entries passed above, counted 0 to 5. When an entry is added
    // there, raise this number too, or the text may share a cell with the last row. It spans both
    // columns.
    grid->addWidget(budget, 6, 0, 1, 2);
    left->addWidget(device);

    auto* ethernet = new QGroupBox(QStringLiteral("Ethernet transport setup"), form.get());
    auto* ethernetLayout = new QVBoxLayout(ethernet);
    ethernetLayout->addWidget(form->MakeCheck(kLsIdSystemEthernet, QStringLiteral("System Ethernet")));
    ethernetLayout->addWidget(form->MakeCheck(kLsIdLocalEthernet, QStringLiteral("Local Ethernet")));
    auto* note = new QLabel(QStringLiteral("Ethernet uses Video Channels 2 and 3. Also enable \"System Ethernet\" in "
                                           "all other devices when using this feature."),
                            ethernet);
    // This label is made here and not through MakeText, so it gets its id name by hand; findChild
    // can then look it up by that name.
    note->setObjectName(QStringLiteral("id1691"));
    note->setWordWrap(true);
    ethernetLayout->addWidget(note);
    left->addWidget(ethernet);
    // The stretch takes the leftover height, which keeps the groups packed at the top instead of
    // spread over the column.
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    auto* remote = new QGroupBox(QStringLiteral("HA remote"), form.get());
    auto* remoteLayout = new QVBoxLayout(remote);
    auto* input = new QGridLayout;
    // The grid has no parent widget yet. What is placed in it now becomes part of the group once
    // addLayout attaches the grid to the group's layout.
    form->MakeListRow(*input, 0, kCardIdHaInput, QStringLiteral("In"));
    input->setColumnStretch(1, 1);
    remoteLayout->addLayout(input);
    // The slot and front-panel groups have the same shape and differ just in title and ids.
    remoteLayout->addWidget(CardsHaRow(*form, QStringLiteral("HA remote via slot"), kCardIdSlotTransmit,
                                       kCardIdSlotTransmitPort, kCardIdSlotReceive, kCardIdSlotReceivePort));
    remoteLayout->addWidget(CardsHaRow(*form, QStringLiteral("HA remote via front-panel RS422"),
                                       kCardIdPanelTransmit, kCardIdPanelTransmitPort, kCardIdPanelReceive,
                                       kCardIdPanelReceivePort));
    right->addWidget(remote);
    right->addWidget(form->MakeInfoGroup());
    right->addStretch(1);

    columns->addLayout(left);
    columns->addLayout(right);
    return form;
}

// One column is enough here, with a single row in the device group. No grid is asked back, so that
// argument keeps its null default.
std::unique_ptr<CSiltaLsForm> MakeLsUf5Form(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    auto form = std::make_unique<CSiltaLsForm>(model, parent);
    auto* layout = new QVBoxLayout(form.get());
    layout->addWidget(CardsDeviceGroup(*form, {{kCardIdCardList, QStringLiteral("Card ID")}}));
    layout->addWidget(form->MakeInfoGroup());
    return form;
}

// The device group is built first, as an argument, and CardsEthernetColumns then arranges it with
// the other groups; that is why no layout is made here. The rows are those of the UB5 with a
// parent ID added and without the SUB-cards.
std::unique_ptr<CSiltaLsForm> MakeLsU7rtpForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    auto form = std::make_unique<CSiltaLsForm>(model, parent);
    CardsEthernetColumns(*form, CardsDeviceGroup(*form, {{kCardIdCardList, QStringLiteral("Card ID")},
                                                         {kLsIdList, QStringLiteral("ID")},
                                                         {kLsIdParent, QStringLiteral("Parent ID")},
                                                         {kLsIdMasterPriority, QStringLiteral("Master priority")},
                                                         {kLsIdSampleRate, QStringLiteral("Sample rate")},
                                                         {kLsIdClockSource, QStringLiteral("Clock source")}}));
    return form;
}

}  // namespace

// Chooses the builder by the model's kind, since three rows of the form registry share this one
// factory. A further card kind needs a case here as well as its registry row; with the row alone
// it would fall to the default and get a null form.
std::unique_ptr<CSiltaLsForm> MakeLsCardsForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    switch (model.kind()) {
    case LsEditorKind::kUB5: return MakeLsUb5Form(model, parent);
    case LsEditorKind::kUF5: return MakeLsUf5Form(model, parent);
    case LsEditorKind::kU7RTP: return MakeLsU7rtpForm(model, parent);
    default: return nullptr;
    }
}

}  // namespace silta
