/*
 * Builds the two columns that the KW8 forms start from and adjusts them to the model's mode when
 * the form is shown. The constructor puts the device and info groups on the left and the
 * RS485/GPIO and video groups on the right, then leaves the right column open for a derived
 * constructor to extend. On showing, the mode decides whether the collected online rows are
 * visible, and ShowMode gives the derived form its turn before the base class sees the event.
 */
#include "client/localsettings/forms/kw8me/kw8_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "client/localsettings/logic/kw8me/kw8_model.h"

namespace silta {
namespace {

// "Device" with "General" (ID, Master priority, Sample rate) and "Clock setup".
QGroupBox* Kw8DeviceGroup(CSiltaLsForm& form) {
    auto* device = new QGroupBox(QStringLiteral("Device"), &form);
    auto* column = new QVBoxLayout(device);
    auto* general = new QGroupBox(QStringLiteral("General"), device);
    auto* generalGrid = new QGridLayout(general);
    form.MakeIdRow(*generalGrid, 0);
    generalGrid->addWidget(form.MakeCheck(kLsIdMasterPriority, QStringLiteral("Master priority")), 1, 0, 1, 2);
    form.MakeListRow(*generalGrid, 2, kLsIdSampleRate, QStringLiteral("Sample rate"));
    column->addWidget(general);
    auto* clock = new QGroupBox(QStringLiteral("Clock setup"), device);
    auto* clockGrid = new QGridLayout(clock);
    form.MakeListRow(*clockGrid, 0, kLsIdClockSource, QStringLiteral("Clock source"));
    clockGrid->addWidget(form.MakeCheck(kLsIdTermination, QStringLiteral("75 Ohm termination")), 1, 0, 1, 2);
    column->addWidget(clock);
    return device;
}

// "Info" as one widget per row, so that a row hidden offline leaves no gap.
QGroupBox* Kw8InfoGroup(CSiltaLsForm& form, std::vector<QWidget*>& onlineRows) {
    auto* group = new QGroupBox(QStringLiteral("Info"), &form);
    auto* column = new QVBoxLayout(group);
    struct Row {
        const char* caption;
        int id;
        bool online;
    };
    const Row rows[] = {{"Type:", kLsIdTypeText, false},
                        {"Hardware revision:", kLsIdHardwareText, true},
                        {"Firmware revision:", kLsIdFirmwareText, false},
                        {"Serial number:", kLsIdSerialText, true}};
    // The captions are collected while the rows are built, because their common width is known
    // only after the last one exists.
    std::vector<QLabel*> captions;
    for (const Row& row : rows) {
        auto* line = new QWidget(group);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        captions.push_back(new QLabel(QString::fromLatin1(row.caption), line));
        layout->addWidget(captions.back());
        QLabel* text = form.MakeText(row.id);
        // With the text under the row's widget, hiding that widget hides caption and value
        // together.
        text->setParent(line);
        layout->addWidget(text, 1);
        column->addWidget(line);
        if (row.online) onlineRows.push_back(line);
    }
    // Each row has a layout of its own, so nothing lines the values up across rows. Giving every
    // caption the widest hint does: hints of 40, 110 and 95 pixels would all become 110.
    int width = 0;
    for (QLabel* caption : captions) width = std::max(width, caption->sizeHint().width());
    for (QLabel* caption : captions) caption->setFixedWidth(width);
    return group;
}

}  // namespace

CSiltaLsKw8Form::CSiltaLsKw8Form(CSiltaLocalSettingsEditorModel& model, QWidget* parent)
    : CSiltaLsForm(model, parent), columns_(new QHBoxLayout(this)), transport_(new QVBoxLayout) {
    auto* left = new QVBoxLayout;
    columns_->addLayout(left);
    columns_->addLayout(transport_);
    left->addWidget(Kw8DeviceGroup(*this));
    left->addWidget(Kw8InfoGroup(*this, onlineRows_));
    left->addStretch(1);

    transport_->addWidget(MakeRs485Group(kLsIdRs485Input, kLsIdRs485Channels.data(), kLsIdRs485Modes.data(),
                                         QStringLiteral("RS485/GPIO setup")));
    video_ = MakeVideoGroup(kLsIdVideoIn, kLsIdVideoOut, QStringLiteral("Video/Ethernet transport setup"));
    // The cast is unchecked: it relies on MakeVideoGroup laying its group out with a QGridLayout.
    // Derived forms add their Ethernet boxes through this pointer.
    videoGrid_ = static_cast<QGridLayout*>(video_->layout());
    // No stretch is added here, since groups that a derived constructor appends would land below
    // it; the derived form ends the column itself.
    transport_->addWidget(video_);
}

// Runs at each showing, so rows are set visible as well as hidden and a form shown again follows a
// changed mode. ShowMode could not be called from the constructor instead, as the derived override
// is not in effect there.
void CSiltaLsKw8Form::showEvent(QShowEvent* event) {
    const bool offline = Model().mode() == LsMode::kOffline;
    for (QWidget* row : onlineRows_) row->setVisible(!offline);
    ShowMode(offline);
    CSiltaLsForm::showEvent(event);
}

void CSiltaLsKw8Form::AddMadiRows(QGridLayout& grid, std::span<const Kw8MadiRowLayout> rows) {
    // An empty QGridLayout already reports one row, so in a new grid the captions go to row 1 and
    // the first stream to row 2.
    int r = grid.rowCount();
    grid.addWidget(new QLabel(QStringLiteral("Standard"), this), r, 1);
    grid.addWidget(new QLabel(QStringLiteral("Channels"), this), r, 2);
    for (const Kw8MadiRowLayout& row : rows) MakeMadiRow(grid, ++r, row.label, row.standardId, row.channelsId);
}

}  // namespace silta
