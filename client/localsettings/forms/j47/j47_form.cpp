// The J47 and J3 form: general, clock, RS485/GPIO and Ethernet groups on the left; the MADI
// streams (In beside Out), the MADI Cat 2 streams, the Tova rows and the input budget on
// the right.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/j47/j47_model.h"

namespace silta {
namespace {

// One class serves both kinds; they differ in the number of MADI entries passed to the
// constructor.
class CSiltaLsJ47Form final : public CSiltaLsForm {
public:
    // The entries count In and Out separately, so 8 means four streams. The number must be even
    // for the rows to pair up, and must not exceed the length of the id arrays, which are indexed
    // without a check.
    CSiltaLsJ47Form(CSiltaLocalSettingsEditorModel& model, QWidget* parent, int entries)
        : CSiltaLsForm(model, parent) {
        auto* general = new QGroupBox(QStringLiteral("General"), this);
        auto* generalGrid = new QGridLayout(general);
        MakeIdRow(*generalGrid, 0);
        generalGrid->addWidget(MakeCheck(kLsIdMasterPriority, QStringLiteral("Master priority")), 1, 0, 1, 2);

        auto* clock = new QGroupBox(QStringLiteral("Clock setup"), this);
        auto* clockGrid = new QGridLayout(clock);
        MakeListRow(*clockGrid, 0, kLsIdSampleRate, QStringLiteral("Sample rate"));
        MakeListRow(*clockGrid, 1, kLsIdClockSource, QStringLiteral("Clock source"));
        clockGrid->addWidget(MakeCheck(kLsIdTermination, QStringLiteral("75 Ohm termination")), 2, 0, 1, 2);

        // The helper gets pointers to the first channel and mode id, so the arrays must hold as
        // many ids as it reads, in port order.
        QGroupBox* rs485 = MakeRs485Group(kLsIdRs485Input, kLsIdRs485Channels.data(), kLsIdRs485Modes.data(),
                                          QStringLiteral("RS485/GPIO setup"));

        auto* transport = new QGroupBox(QStringLiteral("Ethernet transport setup"), this);
        auto* transportRow = new QHBoxLayout(transport);
        transportRow->addWidget(MakeCheck(kLsIdSystemEthernet, QStringLiteral("System")));
        transportRow->addWidget(MakeCheck(kLsIdLocalEthernet, QStringLiteral("Local")));
        transportRow->addStretch();

        QGroupBox* ethernet = MakeEthernetGroup(kLsIdEthernetMode, kLsIdEthernetBytes.data(),
                                                QStringLiteral("Ethernet setup"));

        auto* ports = new QGroupBox(QStringLiteral("Port setup"), this);
        auto* portsBox = new QVBoxLayout(ports);
        auto* madi = new QHBoxLayout;
        // Separate grids let the In and Out halves size their columns independently. The same row
        // number is used in both for the same stream, so that In and Out stand side by side.
        auto* inGrid = new QGridLayout;
        auto* outGrid = new QGridLayout;
        for (int grid = 0; grid < 2; ++grid) {
            QGridLayout* g = grid == 0 ? inGrid : outGrid;
            g->addWidget(new QLabel(QStringLiteral("Standard"), ports), 0, 1);
            g->addWidget(new QLabel(QStringLiteral("Channels"), ports), 0, 2);
        }
        // Even entries are inputs and odd ones outputs. Entry 5 gives 5 / 2 + 1 = 3, so "MADI 3
        // Out" goes to row 3 of the output grid, with the ids at index 5.
        for (int k = 0; k < entries; ++k) {
            const QString label = QStringLiteral("MADI %1 %2").arg(k / 2 + 1).arg(k % 2 ? QStringLiteral("Out")
                                                                                        : QStringLiteral("In"));
            MakeMadiRow(k % 2 ? *outGrid : *inGrid, k / 2 + 1, label, j47::kIdStandard[size_t(k)],
                        j47::kIdChannels[size_t(k)]);
        }
        // The first row after the numbered streams: 8 entries fill rows 1 to 4 and give row 5, 16
        // fill rows 1 to 8 and give row 9.
        const int catRow = entries / 2 + 1;
        // In the Cat 2 id arrays index 0 is the input and index 1 the output.
        MakeMadiRow(*inGrid, catRow, QStringLiteral("MADI Cat 2 In"), kLsIdCatStandards[0], kLsIdCatChannels[0]);
        MakeMadiRow(*outGrid, catRow, QStringLiteral("MADI Cat 2 Out"), kLsIdCatStandards[1], kLsIdCatChannels[1]);
        // Both grids were filled while unattached. Their widgets come under the port group when
        // this row is added to its layout below.
        madi->addLayout(inGrid);
        madi->addSpacing(12);
        madi->addLayout(outGrid);
        portsBox->addLayout(madi);

        auto* rows = new QGridLayout;
        rows->addWidget(new QLabel(QStringLiteral("Device"), ports), 0, 1);
        rows->addWidget(new QLabel(QStringLiteral("I/O configuration"), ports), 0, 2);
        // Device numbering starts at 2, so index 0 is "TP - ID 2" in row 1 and index 6 is "TP - ID
        // 8" in row 7; row 0 holds the headers.
        for (int r = 0; r < 7; ++r)
            MakePortRow(*rows, r + 1, QStringLiteral("TP - ID %1").arg(r + 2), j47::kIdRowDevice[size_t(r)],
                        j47::kIdRowLayout[size_t(r)]);
        // The stretch goes to the column right of the two headed ones, so extra width does not
        // pull the lists apart.
        rows->setColumnStretch(3, 1);
        portsBox->addLayout(rows);
        QLabel* budget = MakeText(kLsIdInputsInfo);
        portsBox->addWidget(budget);
        portsBox->addStretch();

        auto* left = new QVBoxLayout;
        left->addWidget(general);
        left->addWidget(clock);
        left->addWidget(rs485);
        left->addWidget(transport);
        left->addWidget(ethernet);
        left->addStretch();
        auto* right = new QVBoxLayout;
        right->addWidget(ports);
        right->addWidget(MakeInfoGroup());
        auto* top = new QHBoxLayout(this);
        top->addLayout(left);
        // Just the right column has a stretch factor, so a wider window gives its extra width to
        // the port group.
        top->addLayout(right, 1);
    }
};

}  // namespace

std::unique_ptr<CSiltaLsForm> MakeLsJ47Form(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    // Any kind other than J3 gets 16 entries; the registry sends J3 and J47 here.
    const int entries = model.kind() == LsEditorKind::kJ3 ? 8 : 16;
    return std::make_unique<CSiltaLsJ47Form>(model, parent, entries);
}

}  // namespace silta
