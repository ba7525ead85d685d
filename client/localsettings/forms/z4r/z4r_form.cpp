/*
 * Lays out the Z4r editor in two columns, with the general, clock and port groups on the left and
 * Ethernet and info on the right. Most control ids are read from the model's own members, not from
 * shared constants, so the form needs the concrete CSiltaLsZ4rModel. MakeLsZ4rForm therefore
 * checks the type before it builds anything.
 */
#include "client/localsettings/forms/z4r/z4r_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

#include "client/localsettings/logic/z4r/z4r_model.h"

namespace silta {
namespace {

// All the work is in the constructor; the class adds no signals or slots, so it does without
// Q_OBJECT.
class CSiltaLsZ4rForm : public CSiltaLsForm {
public:
    CSiltaLsZ4rForm(CSiltaLsZ4rModel& model, QWidget* parent) : CSiltaLsForm(model, parent) {
        auto* columns = new QHBoxLayout(this);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        columns->addLayout(left);
        columns->addLayout(right);

        auto* general = new QGroupBox(QStringLiteral("General"), this);
        auto* generalGrid = new QGridLayout(general);
        MakeIdRow(*generalGrid, 0);
        MakeListRow(*generalGrid, 1, model.parent.id, QStringLiteral("Parent ID"));
        generalGrid->addWidget(MakeCheck(model.masterPriority.id, QStringLiteral("Master priority")), 2, 0, 1, 2);
        left->addWidget(general);

        auto* clock = new QGroupBox(QStringLiteral("Clock setup"), this);
        auto* clockGrid = new QGridLayout(clock);
        MakeListRow(*clockGrid, 0, model.sampleRate.id, QStringLiteral("Sample rate"));
        MakeListRow(*clockGrid, 1, model.clock.id, QStringLiteral("Clock source"));
        left->addWidget(clock);

        auto* ports = new QGroupBox(QStringLiteral("Port setup"), this);
        auto* portGrid = new QGridLayout(ports);
        portGrid->addWidget(new QLabel(QStringLiteral("Device"), ports), 0, 1);
        portGrid->addWidget(new QLabel(QStringLiteral("I/O configuration"), ports), 0, 2);
        static constexpr const char* kRows[3] = {"Device", "AES port A", "AES port B"};
        // Row 0 holds the column heads, so entry i goes in row i + 1: "AES port A" is i = 1, in
        // row 2, with the lists of portKinds[1] and portLayouts[1].
        for (int i = 0; i < 3; ++i)
            MakePortRow(*portGrid, i + 1, QString::fromLatin1(kRows[i]), model.portKinds[size_t(i)].id,
                        model.portLayouts[size_t(i)].id);
        left->addWidget(ports);
        left->addStretch();

        // MakeEthernetGroup wants the ids in one plain array and reads 14 of them, so kBytes must
        // not be less. It uses them just to make and name the boxes, so this local array can go
        // once the call returns.
        std::array<int, CLsEthernetGroup::kBytes> bytes{};
        for (int i = 0; i < CLsEthernetGroup::kBytes; ++i) bytes[size_t(i)] = model.ethernet.bytes[size_t(i)].id;
        right->addWidget(MakeEthernetGroup(model.ethernet.mode.id, bytes.data(), QStringLiteral("Ethernet setup")));
        right->addWidget(MakeInfoGroup());
        right->addStretch();
    }
};

}  // namespace

std::unique_ptr<CSiltaLsForm> MakeLsZ4rForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    auto* z4r = dynamic_cast<CSiltaLsZ4rModel*>(&model);
    // Any other kind of model gets no form, and the caller has to test for null.
    if (!z4r) return nullptr;
    return std::make_unique<CSiltaLsZ4rForm>(*z4r, parent);
}

}  // namespace silta
