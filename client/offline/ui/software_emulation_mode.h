#pragma once
// The software special mode dialog of a planned row: the offline special mode form, whose
// Auto setup proposes pairs from all planned rows and whose OK stores into the row.

#include <functional>

#include "client/offline/logic/device_descriptor.h"

class QDialog;
class QWidget;

namespace silta {

class ISiltaPrompt;

// True after OK (the row's setup holds the edits).
bool EditSoftwareSpecialMode(CSiltaDeviceDescriptor& row, const CSiltaPlanRows& rows, ISiltaPrompt* prompt,
                             const std::function<int(QDialog&)>& runDialog, QWidget* parent);

}  // namespace silta
