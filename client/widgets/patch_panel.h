#pragma once
// The window a matrix page holds for its patch panel: the panel control's dispatch
// methods (texts as QString on the way in), and the control's routing event as its own
// signal. Without the control's module every call is refused (false, 0 or -1), and the
// window shows in its place why.

#include <QSize>

#include <cstdint>
#include <string_view>

#include "client/core/pages/matrix_rules.h"
#include "client/widgets/control_window.h"

namespace silta {

class CSiltaPatchPanel : public CSiltaControlWindow, public ISiltaPatchPanelCalls {
    Q_OBJECT
public:
    // `loader` null: the registered controls.
    explicit CSiltaPatchPanel(QWidget* parent = nullptr, const controls::ControlLoader* loader = nullptr);

    // The control's preferred size (lGetWidth, lGetHeight); without one, the message's.
    QSize PreferredSize();

    // ---- The control's dispatch methods.
    bool bSetDimensions(int32_t rows, int32_t fields) override;
    int32_t lGetFieldData(int32_t field) override;
    bool bSetTarget(int32_t row, int32_t field, int32_t column) override;
    bool bSetColumnLabel(int32_t field, int32_t column, std::u16string_view label) override;
    bool bSetFieldLabel(int32_t field, std::u16string_view label) override;
    int32_t lGetWidth() override;
    int32_t lGetHeight() override;
    void vSetEnabled(bool enabled) override;
    bool bSetSize(int32_t index) override;
    bool bSetFieldData(int32_t field, int32_t data) override;
    bool bSetFieldColumns(int32_t field, int32_t columns) override;
    int32_t lGetFields() override;
    bool bSetRowLabel(int32_t row, std::u16string_view label) override;
    bool bSetTargetImplicit(int32_t row, std::u16string_view text) override;
    bool bSetFieldTTText(int32_t field, std::u16string_view text) override;
    void vSetTTText(std::u16string_view text) override;
    bool bSetFieldSplitter(int32_t field, int32_t position) override;
    bool bSetFieldStripe(int32_t field, int32_t width, std::u16string_view text) override;
    void vSetProtection(bool enabled) override;
    void vSetNightMode(bool enabled) override;
    bool bSetTargetDisabled(int32_t row, int32_t field, int32_t column) override;
    void vSetVertical(bool enabled) override;

signals:
    // A completed drag changed this row: its new target, or field and column -1 when the
    // drag disconnected it. The control already shows it.
    void vConnectionSelected(int row, int field, int column);

private:
    static QString Text(std::u16string_view text);
};

}  // namespace silta
