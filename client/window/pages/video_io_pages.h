#pragma once
// The video inputs and video outputs pages: a device's video inputs (outputs), up to 40
// in two groups of 20, the right group and its captions shown only above 20 rows.
// Each row holds its name (editable) and a routing label; the inputs page adds lock,
// format, cable and power, the outputs page a power reading (its own, or its source's). Both publish the slot
// they show for their labels, once they have rows.
//
// GUI thread only; every read and write of the model holds the network lock.

#include <array>
#include <vector>

#include "client/core/pages/video_page_rules.h"
#include "client/window/pages/channel_labels.h"
#include "client/window/pages/video_page.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace silta {

class CSiltaTTStaticVideoInput;
class CSiltaTTStaticVideoOutput;

class CSiltaVideoRowsPage : public CSiltaVideoPage {
    Q_OBJECT
public:
    void SetPageView(ISiltaPageView* view) override;
    void ShowDevice() override;

    CSiltaLabelContext& Labels() { return labels_; }
    // ---- State, for tests.
    bool RightGroupShown() const;
    bool RowVisible(int row) const;
    QString PowerText(int row) const;
    const CSiltaVideoLevel& Level(int row) const { return *rows_.at(size_t(row)).level; }
    int OneGroupWidth() const { return oneGroupWidth_; }
    int TwoGroupWidth() const { return twoGroupWidth_; }

protected:
    enum class ColumnKind { Number, Name, Label, Lock, Format, Cable, Power, Bar };
    struct Column {
        ColumnKind kind;
        const char* caption;
        int width;
    };
    struct Row {
        QLabel* number = nullptr;
        CSiltaRoutingLabel* label = nullptr;
        QCheckBox* lock = nullptr;
        QLabel* format = nullptr;
        QLabel* cable = nullptr;
        QLabel* power = nullptr;
        CSiltaVideoLevel* level = nullptr;
    };

    CSiltaVideoRowsPage(ISiltaViewHost& host, VideoPageKind kind, const QString& title,
                        const std::vector<Column>& columns, QWidget* parent);
    // The label of a row, made by the page.
    virtual CSiltaRoutingLabel* MakeLabel(QWidget* parent) = 0;
    // After ShowDevice's values: the labels.
    virtual void RefreshRowLabels() = 0;
    // Every shown row's readings, rewriting only what changed.
    void RefreshRowValues(VideoRowStyle style);
    // Writes a row's update (the parts it holds).
    void ApplyRowUpdate(int row, const CSiltaVideoRowUpdate& update);
    // Lays the columns of both groups; called once the page can make its labels.
    void BuildRows();

    std::array<Row, kVideoIoRows> rows_{};
    std::array<CSiltaVideoRowCache, kVideoIoRows> cache_{};
    CSiltaLabelContext labels_;

private:
    void ShowRows(int n);
    std::vector<QWidget*> RowWidgets(int row);

    std::vector<Column> columns_;
    std::array<QGroupBox*, 2> groups_{};
    int oneGroupWidth_ = 0;
    int twoGroupWidth_ = 0;
};

class CSiltaVideoInputForm : public CSiltaVideoRowsPage {
    Q_OBJECT
public:
    explicit CSiltaVideoInputForm(ISiltaViewHost& host, QWidget* parent = nullptr);
    ~CSiltaVideoInputForm() override;

    void RefreshValues() override;
    // Every row's destination label from the outputs' sources.
    void RefreshLabels() override;

    CSiltaTTStaticVideoOutput& Label(int row) const;
    QString FormatText(int row) const;
    QString CableText(int row) const;
    bool Locked(int row) const;

protected:
    CSiltaRoutingLabel* MakeLabel(QWidget* parent) override;
    void RefreshRowLabels() override { RefreshLabels(); }
};

class CSiltaVideoOutputForm : public CSiltaVideoRowsPage {
    Q_OBJECT
public:
    explicit CSiltaVideoOutputForm(ISiltaViewHost& host, QWidget* parent = nullptr);
    ~CSiltaVideoOutputForm() override;

    // The power column: each output's own reading.
    void RefreshValues() override;
    // Every row's source label, and its power column the source input's reading while
    // online with level meters on (empty otherwise) until the next values refresh.
    void RefreshRouting() override;

    CSiltaTTStaticVideoInput& Label(int row) const;

protected:
    CSiltaRoutingLabel* MakeLabel(QWidget* parent) override;
    void RefreshRowLabels() override { RefreshRouting(); }
};

}  // namespace silta
