#pragma once
// The patch panel control: a routing matrix of destination rows against source columns
// grouped into fields. The container drives it only through the dispatch methods below and
// learns of the operator's routing through vConnectionSelected. The rules live in the
// Qt-free PatchPanelModel; this widget converts types, paints and feeds it the mouse.

#include "controls/patchpanel/logic/patch_panel_model.h"
#include "controls/patchpanel/ui/patch_ball_strips.h"
#include "controls/patchpanel/ui/patch_fonts.h"

#include <QImage>

#include <QWidget>

class CSiltaPatchPanelCtrl : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("DISPID 1", "bSetDimensions")
    Q_CLASSINFO("DISPID 2", "lGetFieldData")
    Q_CLASSINFO("DISPID 3", "bSetTarget")
    Q_CLASSINFO("DISPID 4", "bSetColumnLabel")
    Q_CLASSINFO("DISPID 5", "bSetFieldLabel")
    Q_CLASSINFO("DISPID 6", "lGetWidth")
    Q_CLASSINFO("DISPID 7", "lGetHeight")
    Q_CLASSINFO("DISPID 8", "vSetEnabled")
    Q_CLASSINFO("DISPID 9", "bSetSize")
    Q_CLASSINFO("DISPID 10", "bSetFieldData")
    Q_CLASSINFO("DISPID 11", "bSetFieldColumns")
    Q_CLASSINFO("DISPID 12", "lGetFields")
    Q_CLASSINFO("DISPID 13", "bSetRowLabel")
    Q_CLASSINFO("DISPID 14", "bSetTargetImplicit")
    Q_CLASSINFO("DISPID 15", "bSetFieldTTText")
    Q_CLASSINFO("DISPID 16", "vSetTTText")
    Q_CLASSINFO("DISPID 17", "bSetFieldSplitter")
    Q_CLASSINFO("DISPID 18", "bSetFieldStripe")
    Q_CLASSINFO("DISPID 19", "vSetProtection")
    Q_CLASSINFO("DISPID 20", "vSetNightMode")
    Q_CLASSINFO("DISPID 21", "bSetTargetDisabled")
    Q_CLASSINFO("DISPID 22", "vSetVertical")
    Q_CLASSINFO("EVENTID 1", "vConnectionSelected")

public:
    explicit CSiltaPatchPanelCtrl(QWidget* parent = nullptr);
    ~CSiltaPatchPanelCtrl() override;

    // Dispatch interface. A null QString is the null text: refused where a label is required.
    Q_INVOKABLE bool bSetDimensions(qint32 lRows, qint32 lFields);
    Q_INVOKABLE qint32 lGetFieldData(qint32 lField);
    Q_INVOKABLE bool bSetTarget(qint32 lRow, qint32 lTargetField, qint32 lTargetColumn);
    Q_INVOKABLE bool bSetColumnLabel(qint32 lField, qint32 lColumn, const QString& ptLabel);
    Q_INVOKABLE bool bSetFieldLabel(qint32 lField, const QString& ptLabel);
    Q_INVOKABLE qint32 lGetWidth();
    Q_INVOKABLE qint32 lGetHeight();
    Q_INVOKABLE void vSetEnabled(bool bEnabled);
    Q_INVOKABLE bool bSetSize(qint32 lIndex);
    Q_INVOKABLE bool bSetFieldData(qint32 lField, qint32 lData);
    Q_INVOKABLE bool bSetFieldColumns(qint32 lField, qint32 lColumns);
    Q_INVOKABLE qint32 lGetFields();
    Q_INVOKABLE bool bSetRowLabel(qint32 lRow, const QString& ptLabel);
    Q_INVOKABLE bool bSetTargetImplicit(qint32 lRow, const QString& ptText);
    Q_INVOKABLE bool bSetFieldTTText(qint32 lField, const QString& ptText);
    Q_INVOKABLE void vSetTTText(const QString& ptText);
    Q_INVOKABLE bool bSetFieldSplitter(qint32 lField, qint32 lPosition);
    Q_INVOKABLE bool bSetFieldStripe(qint32 lField, qint32 lWidth, const QString& ptText);
    Q_INVOKABLE void vSetProtection(bool bEnabled);
    Q_INVOKABLE void vSetNightMode(bool bEnabled);
    Q_INVOKABLE bool bSetTargetDisabled(qint32 lRow, qint32 lTagetField, qint32 lTargetColumn);
    Q_INVOKABLE void vSetVertical(bool bEnabled);

    // Read access for tests and the benchmark.
    [[nodiscard]] const silta::patchpanel::PatchPanelModel& Model() const { return model_; }
    // Drops a drag in progress without applying it, as when another window takes the mouse.
    void CancelDrag();

signals:
    void vConnectionSelected(qint32 lRow, qint32 Field, qint32 lColumn);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Repaint();
    // Ball strips and fonts of the current size and mode.
    void LoadArt();

    silta::patchpanel::PatchPanelModel model_;
    silta::patchpanel::PatchBallStrips strips_;
    silta::patchpanel::PatchFonts fonts_;
    // Off-screen picture of the exposed rectangle in device pixels, kept between paints.
    QImage buffer_;
};
