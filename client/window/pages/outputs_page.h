#pragma once
// The outputs page: the output channels of the selected device, or of one channel group
// of it, as up to 64 rows in columns of 16 under a gain panel with one lever per row. A
// row shows its number, name, the input that feeds it (a source label with a routing
// menu), a gain list and a level meter; which of these depends on the device type (four
// layout kinds). The rows are laid out again only when the type, row count, group or a
// port module changes.
//
// Edits follow the inputs page's frame: under the network lock, and only while the
// device at the shown slot still has the type the rows were built for, the value goes
// into the device's channel set; online the channel's change flag is set and the
// session woken; the document is marked modified.
//
// GUI thread only. Every read and write of the model holds the network lock.

#include <array>
#include <cstdint>

#include "client/window/pages/channel_labels.h"
#include "client/window/pages/channel_rows_page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace silta {

class CSiltaGainPanel;
class CSiltaLevel;
class ISiltaLevelFloaters;

class CSiltaOutputsForm : public CSiltaChannelRowsPage {
    Q_OBJECT
public:
    static constexpr int kKinds = 4;

    enum class Caption { Name, Input, Gain, Level };

    explicit CSiltaOutputsForm(ISiltaViewHost& host, QWidget* parent = nullptr);
    ~CSiltaOutputsForm() override;

    // ---- The page view's calls.
    void SetPageView(ISiltaPageView* view) override {
        view_ = view;
        labels_.view = view;
    }
    void RebuildOutputs() override;
    void RefreshRowStates() override;
    void UpdateOutputChannel(int channel) override;
    void RefreshSources() override;
    void RefreshGains() override;
    void SetPanelSize(int sizeIndex) override;
    bool FocusOutputGain(int output) override { return FocusRowGain(output); }
    QWidget* GetRememberedNameEdit() override { return RememberedNameEdit(); }
    void RestoreFocusRow(bool onlyIfFocused) override { RestoreRowFocus(onlyIfFocused); }
    void RememberFocusRow() override { SaveRowFocus(); }
    int ContentWidth() const override { return extent_.width(); }
    int ContentHeight() const override { return extent_.height(); }

    // The group the rows show (published for the source labels).
    const ChannelGroup& ShownGroup() const { return cache_.group; }
    // What the source labels share; the dialogs they open are set here.
    CSiltaLabelContext& Labels() { return labels_; }
    // A floating meter's gain lever moved: false when the slot is not the shown one or
    // the output has no row.
    bool ShowOutputGain(int output, int gain, uint8_t slot);

    // ---- Edits, as the controls' signals call them (a name on every change the page
    // does not make itself).
    void RenameOutput(int row);
    void ApplyGainFromList(int row);
    void OnGainChanged(int lever, int gain);
    void OnKey(uint16_t command);

    // ---- State, for the view and tests.
    QLabel* NumberLabel(int row) const { return rows_.at(size_t(row)).number; }
    QLineEdit* NameEdit(int row) const { return rows_.at(size_t(row)).name; }
    CSiltaTTStaticInput* Source(int row) const { return rows_.at(size_t(row)).source; }
    QComboBox* GainCombo(int row) const { return rows_.at(size_t(row)).gain; }
    CSiltaLevel* Level(int row) const { return rows_.at(size_t(row)).level; }
    QGroupBox* ColumnBox(int column) const { return columns_.at(size_t(column)).box; }
    QLabel* ColumnCaption(int column, Caption caption) const;

protected:
    QLineEdit* RowName(int row) const override { return rows_.at(size_t(row)).name; }
    QComboBox* RowGain(int row) const override { return rows_.at(size_t(row)).gain; }
    CSiltaLevel* RowLevel(int row) const override { return rows_.at(size_t(row)).level; }
    QRect RowHighlight(int row) const override;
    void ApplyRowGain(int row) override { ApplyGainFromList(row); }
    void ApplyRowName(int row) override { RenameOutput(row); }
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QLabel* number = nullptr;
        QLineEdit* name = nullptr;
        CSiltaTTStaticInput* source = nullptr;
        QComboBox* gain = nullptr;
        CSiltaLevel* level = nullptr;
    };
    struct Column {
        QGroupBox* box = nullptr;
        std::array<QLabel*, 4> captions{};
    };
    // x of each row control within a column, the column pitch and group width of a kind.
    struct KindLayout {
        int numberX = 0;
        int nameX = 0;
        int sourceX = 0;
        int gainX = 0;
        int levelX = 0;
        int columnPitch = 0;
        int groupWidth = 0;
        QRect highlight;  // relative to row 0 of column 0
    };

    // ---- Building (outputs_page_layout.cpp).
    void CreateRows();
    void DeriveKinds();
    int BlockTop(uint8_t type) const;
    void HideAllRows();
    void PlaceRows(int n, uint8_t type);
    void ShowRows(uint8_t type, int n);
    void ComputeExtent(uint8_t type, int n);
    int RowY(uint8_t type, int row) const;

    // ---- Model reads (outputs_page.cpp).
    void FillGainCombos(const CSiltaDevice& device, int n);
    void ShowSource(int row, const CSiltaDevice& device, int channel);
    void ShowMeter(int row, const CSiltaDevice& device, int channel, bool metersOn);

    CSiltaLabelContext labels_;
    std::array<Row, kRows> rows_{};
    std::array<Column, kColumns> columns_{};
    std::array<KindLayout, kKinds> kinds_{};
};

}  // namespace silta
