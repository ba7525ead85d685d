/*
 * Builds one form for a family of FX models and varies its groups by the model's concrete class.
 * The constructor probes that class with two casts: one selects the transport group, the port
 * captions and the port group's title, the other decides whether the sample rate converter group
 * appears. The remaining groups are common to the family and come from the base class helpers,
 * which take control ids. The factory at the end admits a model just when it belongs to the
 * family.
 */
#include "client/localsettings/forms/kw57rfx/fx_family_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/localsettings/logic/kw57rfx/kw57rfx_model.h"
#include "client/localsettings/logic/kw57rfx/z4rfx_model.h"

namespace silta {
namespace {

// Makes a bold column header. The label's font is copied, changed and set again, because font()
// gives read-only access.
QLabel* kw57Header(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

CSiltaLsFxFamilyForm::CSiltaLsFxFamilyForm(CSiltaLsFxFamilyModel& model, QWidget* parent)
    : CSiltaLsForm(model, parent) {
    // A failed cast gives null and acts as a plain no. Whatever is not a KW57RFX model takes the
    // other branch below, whether or not the second cast succeeds.
    auto* kw57 = dynamic_cast<CSiltaLsKw57rfxModel*>(&model);
    auto* z4r = dynamic_cast<CSiltaLsZ4rfxModel*>(&model);
    // The null test comes first, so withConverters is asked just of a model that has it.
    const bool converters = z4r && z4r->withConverters();

    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto* general = new QGroupBox(QStringLiteral("General"), this);
    auto* generalGrid = new QGridLayout(general);
    MakeIdRow(*generalGrid, 0);
    generalGrid->addWidget(MakeCheck(kLsIdMasterPriority, QStringLiteral("Master priority")), 1, 0, 1, 2);
    MakeListRow(*generalGrid, 2, kLsIdSampleRate, QStringLiteral("Sample rate"));
    left->addWidget(general);

    auto* clock = new QGroupBox(QStringLiteral("Clock setup"), this);
    auto* clockGrid = new QGridLayout(clock);
    MakeListRow(*clockGrid, 0, kLsIdClockSource, QStringLiteral("Clock source"));
    clockGrid->addWidget(MakeCheck(kLsIdTermination, QStringLiteral("75 Ohm termination")), 1, 0, 1, 2);
    left->addWidget(clock);

    // Built and added in one step; no later code here needs the group.
    left->addWidget(MakeRs485Group(kLsIdRs485Input, kLsIdRs485Channels.data(), kLsIdRs485Modes.data(),
                                   QStringLiteral("RS485/GPIO setup")));

    // Both branches create the System and Local boxes under the same two ids, with different
    // captions. They must stay exclusive, or the form would hold two widgets for one control.
    if (kw57) {
        auto* transport = new QGroupBox(QStringLiteral("Video/Ethernet transport setup"), this);
        auto* grid = new QGridLayout(transport);
        MakeListRow(*grid, 0, kLsIdVideoIn, QStringLiteral("In"));
        MakeListRow(*grid, 1, kLsIdVideoOut, QStringLiteral("Out"));
        grid->addWidget(new QLabel(QStringLiteral("Ethernet"), transport), 2, 0);
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(MakeCheck(kLsIdSystemEthernet, QStringLiteral("System")));
        boxes->addWidget(MakeCheck(kLsIdLocalEthernet, QStringLiteral("Local")));
        grid->addLayout(boxes, 2, 1);
        left->addWidget(transport);
    } else {
        auto* transport = new QGroupBox(QStringLiteral("Ethernet transport setup"), this);
        auto* box = new QVBoxLayout(transport);
        box->addWidget(MakeCheck(kLsIdSystemEthernet, QStringLiteral("System Ethernet")));
        box->addWidget(MakeCheck(kLsIdLocalEthernet, QStringLiteral("Local Ethernet")));
        auto* note = new QLabel(QStringLiteral("Ethernet uses Video Channels 2 and 3. Also enable \"System "
                                               "Ethernet\" in all other devices when using this feature."),
                                transport);
        // Without wrapping, the long sentence would set the minimum width of the whole left
        // column.
        note->setWordWrap(true);
        box->addWidget(note);
        left->addWidget(transport);
    }
    left->addStretch(1);

    auto* portsGroup = new QGroupBox(kw57 ? QStringLiteral("Port setup") : QStringLiteral("Tova setup"), this);
    auto* ports = new QGridLayout(portsGroup);
    ports->addWidget(kw57Header(QStringLiteral("Device"), portsGroup), 0, 1);
    ports->addWidget(kw57Header(QStringLiteral("I/O configuration"), portsGroup), 0, 2);
    // Both tables are indexed by port number and must keep the order of the port id arrays. They
    // differ in the first four names; the last four are the same.
    static const char* const kKw57Rows[kKw57FxPortCount] = {"Port A",    "Port B",    "Port C",    "Port D",
                                                        "TP - ID 5", "TP - ID 6", "TP - ID 7", "TP - ID 8"};
    static const char* const kZ4RRows[kKw57FxPortCount] = {"FX",        "TP - ID 2", "TP - ID 3", "TP - ID 4",
                                                       "TP - ID 5", "TP - ID 6", "TP - ID 7", "TP - ID 8"};
    // Port p stands in row p + 1, under the header. For p = 0 the caption is "Port A" on a KW57RFX
    // and "FX" otherwise, while the ids are the same.
    for (int p = 0; p < kKw57FxPortCount; ++p)
        MakePortRow(*ports, p + 1, QString::fromLatin1(kw57 ? kKw57Rows[p] : kZ4RRows[p]),
                    kLsIdPortKinds[size_t(p)], kLsIdPortLayouts[size_t(p)]);
    // A second header for the MADI rows, in the same columns. With 8 ports it takes row 9, the two
    // streams rows 10 and 11, and the input text row 12, so the rows move along if the count
    // changes.
    ports->addWidget(kw57Header(QStringLiteral("Standard"), portsGroup), kKw57FxPortCount + 1, 1);
    ports->addWidget(kw57Header(QStringLiteral("Channels"), portsGroup), kKw57FxPortCount + 1, 2);
    MakeMadiRow(*ports, kKw57FxPortCount + 2, QStringLiteral("MADI Cat 2 In"), kLsIdCatStandards[0],
                kLsIdCatChannels[0]);
    MakeMadiRow(*ports, kKw57FxPortCount + 3, QStringLiteral("MADI Cat 2 Out"), kLsIdCatStandards[1],
                kLsIdCatChannels[1]);
    QLabel* info = MakeText(kLsIdInputsInfo);
    ports->addWidget(info, kKw57FxPortCount + 4, 0, 1, 3);
    right->addWidget(portsGroup);

    if (converters) {
        auto* group = new QGroupBox(QStringLiteral("Sample rate converter setup"), this);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QStringLiteral("Channel"), group), 0, 0);
        // Channel k + 1 sits in column k + 1, beside the "Channel" caption in column 0.
        for (int k = 0; k < 8; ++k)
            grid->addWidget(MakeCheck(kKw57FxIdConverter[size_t(k)], QString::number(k + 1)), 0, k + 1);
        // Small buttons beside their texts.
        const std::pair<int, const char*> toggles[] = {{kKw57FxIdToggleLow, "Toggle 1-4"}, {kKw57FxIdToggleHigh, "Toggle 5-8"}};
        // Each toggle takes four columns, one for the button and three for its text. The first
        // uses 1 to 4 and the second 5 to 8, so each stands under the four channel boxes it names.
        int column = 1;
        for (const auto& [id, text] : toggles) {
            // The button itself has no text and a fixed width; the label beside it says what it
            // does.
            QPushButton* button = MakeButton(id, QString());
            button->setFixedWidth(24);
            grid->addWidget(button, 1, column);
            grid->addWidget(new QLabel(QString::fromLatin1(text), group), 1, column + 1, 1, 3);
            column += 4;
        }
        right->addWidget(group);
    }

    right->addWidget(MakeEthernetGroup(kLsIdEthernetMode, kLsIdEthernetBytes.data(), QStringLiteral("Ethernet setup")));
    right->addWidget(MakeInfoGroup());
    right->addStretch(1);
}

// The constructor needs the family's model class, so a model of another class gives null instead
// of a form, and the registry returns that null unchanged.
std::unique_ptr<CSiltaLsForm> MakeLsFxFamilyForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    auto* fx = dynamic_cast<CSiltaLsFxFamilyModel*>(&model);
    if (!fx) return nullptr;
    return std::make_unique<CSiltaLsFxFamilyForm>(*fx, parent);
}

}  // namespace silta
