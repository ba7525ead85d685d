#pragma once
// Groups both KW8 forms lay out alike: device (ID, master priority, sample rate, clock),
// info, and the MADI rows under their column captions.

#include <QString>

#include <span>
#include <vector>

class QGridLayout;
class QGroupBox;
class QWidget;

namespace silta {

class CSiltaLsForm;

struct Kw8MadiRowSpec {
    QString label;
    int standardId;
    int channelsId;
};

// "Device" with "General" (ID, Master priority, Sample rate) and "Clock setup" (Clock source,
// 75 Ohm termination).
QGroupBox* Kw8DeviceGroup(CSiltaLsForm& form, int masterPriorityId, int sampleRateId, int clockId, int terminationId);
// "Info": type, hardware revision, firmware revision and serial number. The rows the offline
// editors lack go into `onlineCaptions`, for the form to hide.
QGroupBox* Kw8InfoGroup(CSiltaLsForm& form, std::vector<QWidget*>& onlineCaptions);
// The captions "Standard" and "Channels", then one row per stream, from the grid's next row.
void Kw8AddMadiRows(CSiltaLsForm& form, QGridLayout& grid, std::span<const Kw8MadiRowSpec> rows);

}  // namespace silta
