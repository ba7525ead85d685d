// The inputs page's focused row band and the keys of table 130.
#include <QCheckBox>

#include "client/widgets/page_keys.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/page_key_commands.h"

namespace silta {

QRect CSiltaInputsForm::RowHighlight(int row) const {
    const int v = GetInputsLayoutVariant(cache_.typeCode);
    const VariantLayout& layout = variants_[size_t(v)];
    return layout.highlight.translated(kMargin + (row / kRowsPerColumn) * layout.columnPitch, RowY(v, row));
}

void CSiltaInputsForm::OnKey(uint16_t command) {
    if (RunRowKey(command)) return;
    if (command == kCmdPagePhantom) {
        if (focusedRow_ < 0) return;
        QCheckBox* box = rows_[size_t(focusedRow_)].phantom;
        if (!box->isEnabled() || box->isHidden()) return;
        box->setChecked(!box->isChecked());  // applied by the box's toggled
        return;
    }
    (void)RunCommonPageCommand(command, host_, view_, *this);
}

}  // namespace silta
