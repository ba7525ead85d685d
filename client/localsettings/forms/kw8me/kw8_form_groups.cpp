/*
 * Free functions that lay out the groups KW8 forms have in common, working on whatever form is
 * passed in. The form's Make methods supply the widgets for the given control ids, and the
 * functions arrange them in group boxes or in the caller's grid. The two group builders return a
 * box that is a child of the form but in no layout yet, so the caller has to place it.
 */
#include "client/localsettings/forms/kw8me/kw8_form_groups.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/editor_model.h"

namespace silta {

// The four ids are parameters, while the ID row takes none because MakeIdRow is told only where to
// go.
QGroupBox* Kw8DeviceGroup(CSiltaLsForm& form, int masterPriorityId, int sampleRateId, int clockId, int terminationId) {
    auto* device = new QGroupBox(QStringLiteral("Device"), &form);
    auto* column = new QVBoxLayout(device);

    auto* general = new QGroupBox(QStringLiteral("General"), device);
    auto* generalGrid = new QGridLayout(general);
    form.MakeIdRow(*generalGrid, 0);
    QCheckBox* master = form.MakeCheck(masterPriorityId, QStringLiteral("Master priority"));
    // The box carries its own caption, so it spans both the caption and the value column.
    generalGrid->addWidget(master, 1, 0, 1, 2);
    form.MakeListRow(*generalGrid, 2, sampleRateId, QStringLiteral("Sample rate"));
    column->addWidget(general);

    auto* clock = new QGroupBox(QStringLiteral("Clock setup"), device);
    auto* clockGrid = new QGridLayout(clock);
    form.MakeListRow(*clockGrid, 0, clockId, QStringLiteral("Clock source"));
    clockGrid->addWidget(form.MakeCheck(terminationId, QStringLiteral("75 Ohm termination")), 1, 0, 1, 2);
    column->addWidget(clock);
    return device;
}

// Appends to `onlineCaptions` without clearing it. The entries are whole row widgets that stay
// owned by the group, so the vector must not be used after the group is gone.
QGroupBox* Kw8InfoGroup(CSiltaLsForm& form, std::vector<QWidget*>& onlineCaptions) {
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
    // One widget per row, so that a row hidden offline leaves no gap.
    std::vector<QLabel*> captions;
    for (const Row& row : rows) {
        auto* line = new QWidget(group);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        captions.push_back(new QLabel(QString::fromLatin1(row.caption), line));
        layout->addWidget(captions.back());
        QLabel* text = form.MakeText(row.id);
        text->setParent(line);
        layout->addWidget(text, 1);
        column->addWidget(line);
        // Hardware revision and serial number are the two rows flagged online, so one call adds
        // two entries.
        if (row.online) onlineCaptions.push_back(line);
    }
    // The rows are separate layouts, so a shared fixed caption width is what makes the values
    // start at the same x position.
    int width = 0;
    for (QLabel* caption : captions) width = std::max(width, caption->sizeHint().width());
    for (QLabel* caption : captions) caption->setFixedWidth(width);
    return group;
}

void Kw8AddMadiRows(CSiltaLsForm& form, QGridLayout& grid, std::span<const Kw8MadiRowSpec> rows) {
    // Starts at the grid's row count, so rows already there are kept. With a count of 3, the
    // captions take row 3 and the streams are given rows 4, 5 and so on.
    int r = grid.rowCount();
    grid.addWidget(new QLabel(QStringLiteral("Standard"), &form), r, 1);
    grid.addWidget(new QLabel(QStringLiteral("Channels"), &form), r, 2);
    for (const Kw8MadiRowSpec& row : rows) form.MakeMadiRow(grid, ++r, row.label, row.standardId, row.channelsId);
}

}  // namespace silta
