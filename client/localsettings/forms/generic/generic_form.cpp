/*
 * Builds the groups and rows of the generic editor up front and later hides the groups the opened
 * model lacks. The control ids come from the model's own fields rather than from constants. The
 * constructor can't yet ask for the layout, so it keeps pointers to the groups that vary, and the
 * Polish event triggers ApplyModelLayout, which reads the layout and sets them. The factory casts
 * the model first, because the form relies on the generic model's fields.
 */
#include "client/localsettings/forms/generic/generic_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "client/localsettings/logic/generic/generic_model.h"

namespace silta {
namespace {

class CSiltaLsGenericForm : public CSiltaLsForm {
public:
    // Only ids are read from the model here. Anything that depends on the model's type belongs in
    // ApplyModelLayout, since the type is still unknown at this point.
    CSiltaLsGenericForm(CSiltaLsGenericModel& model, QWidget* parent) : CSiltaLsForm(model, parent), model_(model) {
        auto* columns = new QHBoxLayout(this);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        columns->addLayout(left);
        columns->addLayout(right);

        auto* general = new QGroupBox(QStringLiteral("General"), this);
        auto* generalGrid = new QGridLayout(general);
        Row(*generalGrid, 0, QStringLiteral("ID"), MakeList(model.ids.id));
        generalGrid->addWidget(MakeCheck(model.masterPriority.id, QStringLiteral("Master priority")), 1, 0, 1, 2);
        left->addWidget(general);

        auto* clock = new QGroupBox(QStringLiteral("Clock setup"), this);
        auto* clockGrid = new QGridLayout(clock);
        Row(*clockGrid, 0, QStringLiteral("Sample rate"), MakeList(model.sampleRate.id));
        Row(*clockGrid, 1, QStringLiteral("Clock source"), MakeList(model.clock.id));
        clockGrid->addWidget(MakeCheck(model.termination.id, QStringLiteral("75 Ohm termination")), 2, 0, 1, 2);
        left->addWidget(clock);

        // Made early but placed later, in the video group. It is kept as a member because
        // ApplyModelLayout may move it to the Ethernet group.
        systemEthernet_ = MakeCheck(model.systemEthernet.id, QStringLiteral("System Ethernet"));
        ethernet_ = new QGroupBox(QStringLiteral("Ethernet setup"), this);
        ethernetBox_ = new QVBoxLayout(ethernet_);
        // This is a separate control with its own id, despite having the same caption as
        // systemEthernet_.
        ethernetBox_->addWidget(MakeCheck(model.ethernetSystemBox.id, QStringLiteral("System Ethernet")));
        ethernetBox_->addWidget(MakeCheck(model.localEthernet.id, QStringLiteral("Local Ethernet")));
        QLabel* note = MakeText(model.ethernetNote.id);
        note->setWordWrap(true);
        ethernetBox_->addWidget(note);
        left->addWidget(ethernet_);

        auto* rs485 = new QGroupBox(QStringLiteral("RS485/GPIO setup"), this);
        auto* rsGrid = new QGridLayout(rs485);
        // The span of 2 lets the input list reach across the Channel and Port columns below it.
        Row(*rsGrid, 0, QStringLiteral("In"), MakeList(model.rs485.input.id), 2);
        rsGrid->addWidget(new QLabel(QStringLiteral("Channel"), rs485), 1, 1);
        rsGrid->addWidget(new QLabel(QStringLiteral("Port"), rs485), 1, 2);
        for (int i = 0; i < 4; ++i) {
            // Rows 0 and 1 hold the input and the headers, so port index 3 becomes "Port 4" in row
            // 5. The channel list goes through Row for its caption; the mode list is added beside
            // it in column 2.
            Row(*rsGrid, i + 2, QStringLiteral("Port %1").arg(i + 1), MakeList(model.rs485.channels[size_t(i)].id));
            rsGrid->addWidget(MakeList(model.rs485.modes[size_t(i)].id), i + 2, 2);
        }
        rs485_ = rs485;
        left->addWidget(rs485);
        left->addStretch();

        auto* video = new QGroupBox(QStringLiteral("Video/Ethernet transport setup"), this);
        auto* videoGrid = new QGridLayout(video);
        Row(*videoGrid, 0, QStringLiteral("In"), MakeList(model.video.in.id));
        Row(*videoGrid, 1, QStringLiteral("Out"), MakeList(model.video.out.id));
        videoGrid->addWidget(systemEthernet_, 2, 0, 1, 2);
        video_ = video;
        right->addWidget(video);

        auto* ports = new QGroupBox(QStringLiteral("Port setup"), this);
        auto* portGrid = new QGridLayout(ports);
        portGrid->addWidget(new QLabel(QStringLiteral("Device"), ports), 0, 1);
        portGrid->addWidget(new QLabel(QStringLiteral("I/O configuration"), ports), 0, 2);
        static constexpr const char* kPortNames[4] = {"Port A", "Port B", "Port C", "Port D"};
        for (int i = 0; i < 4; ++i) {
            Row(*portGrid, i + 1, QString::fromLatin1(kPortNames[i]), MakeList(model.ports[size_t(i)].module.id));
            QComboBox* layoutList = MakeList(model.ports[size_t(i)].layout.id);
            // The owner-drawn list measures its items short: room for "8 Out Standard".
            layoutList->setMinimumContentsLength(15);
            portGrid->addWidget(layoutList, i + 1, 2);
        }
        // Row 5 comes after the header in row 0 and the four ports in rows 1 to 4.
        portGrid->addWidget(MakeText(model.inputsInfo.id), 5, 0, 1, 3);
        ports_ = ports;
        right->addWidget(ports);
        right->addWidget(MakeInfoGroup());
        right->addStretch();
    }

protected:
    // The model knows its type only once opened, after the form is built: the groups and
    // captions follow it when the form is polished for showing, before the window sizes itself.
    bool event(QEvent* e) override {
        // The layout is applied before the base class handles the event, and the event is still
        // passed on, so the normal polishing is not lost.
        if (e->type() == QEvent::Polish) ApplyModelLayout();
        return CSiltaLsForm::event(e);
    }

private:
    // May run more than once: the visibility calls just repeat the layout's flags, and the parent
    // check keeps the System Ethernet box from being inserted again.
    void ApplyModelLayout() {
        const CGenericLayout& layout = model_.layout();
        // On a form not yet shown, setVisible(true) displays nothing by itself; the group appears
        // together with the form.
        ethernet_->setVisible(layout.ethernetGroup);
        rs485_->setVisible(layout.rs485Group);
        video_->setVisible(layout.videoGroup);
        ports_->setVisible(layout.portGroup);
        // The KW1NE has no video group: its System Ethernet box stands in the Ethernet group.
        if (layout.systemEthernetInEthernetGroup && systemEthernet_->parentWidget() != ethernet_)
            ethernetBox_->insertWidget(0, systemEthernet_);
    }

    // Puts a caption in column 0 and its list in column 1. The caption starts as a child of the
    // form and moves to the grid's group when it is added, so the grid must already be attached to
    // its group.
    void Row(QGridLayout& grid, int row, const QString& text, QComboBox* combo, int span = 1) {
        auto* caption = new QLabel(text, this);
        caption->setBuddy(combo);
        grid.addWidget(caption, row, 0);
        grid.addWidget(combo, row, 1, 1, span);
        // A row's caption goes with its list: a model without the row shows neither.
        SetCaption(*combo, *caption);
    }

    // The same model the base class received, kept under its concrete type because layout() is
    // called on it after construction.
    CSiltaLsGenericModel& model_;
    // These pointers are set by the constructor and do not own; the widgets are deleted through
    // their Qt parents.
    QCheckBox* systemEthernet_ = nullptr;
    QGroupBox* ethernet_ = nullptr;
    QVBoxLayout* ethernetBox_ = nullptr;
    QGroupBox* rs485_ = nullptr;
    QGroupBox* video_ = nullptr;
    QGroupBox* ports_ = nullptr;
};

}  // namespace

// The cast tests the model's real class, not its kind. A model of another class gives null, which
// MakeEditorForm hands on to its caller.
std::unique_ptr<CSiltaLsForm> MakeLsGenericForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    auto* generic = dynamic_cast<CSiltaLsGenericModel*>(&model);
    if (!generic) return nullptr;
    return std::make_unique<CSiltaLsGenericForm>(*generic, parent);
}

}  // namespace silta
