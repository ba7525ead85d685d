// The outputs page's focused row: its band, the page's show, and the keys of table 130.
#include "client/core/pages/outputs_page_rules.h"
#include "client/window/pages/outputs_page.h"
#include "client/window/pages/page_key_commands.h"

namespace silta {

QRect CSiltaOutputsForm::RowHighlight(int row) const {
    const KindLayout& layout = kinds_[size_t(GetOutputsLayoutKind(cache_.typeCode))];
    return layout.highlight.translated(kMargin + (row / kRowsPerColumn) * layout.columnPitch, RowY(cache_.typeCode, row));
}

void CSiltaOutputsForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RestoreRowFocus(false);
}

void CSiltaOutputsForm::OnKey(uint16_t command) {
    if (!RunRowKey(command)) (void)RunCommonPageCommand(command, host_, view_, *this);
}

}  // namespace silta
