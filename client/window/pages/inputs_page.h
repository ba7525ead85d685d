#pragma once
// The inputs page: the input channels of the selected device, or of one channel group of
// it, as up to 64 rows in four columns of 16 under a gain panel with one lever per row.
// A row shows its number, name, the outputs it is routed to, a gain list, a phantom box
// and a level meter; which of these depends on the device type (four layout variants).
// The rows are laid out again only when the type, row count, group or a port module
// changes.
//
// Edits (names, gain lists, typed gains, phantom boxes, levers and switches, keys) follow
// one frame: under the network lock, and only while the device at the shown slot still
// has the type the rows were built for, the value goes into the device's channel set;
// online the channel's change flag is set and the session woken; the document is marked
// modified; then the page's own controls follow.
//
// GUI thread only. Every read and write of the model holds the network lock.

#include <array>
#include <cstdint>

#include "client/window/pages/channel_labels.h"
#include "client/window/pages/channel_rows_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace silta {

class CSiltaGainPanel;
class CSiltaLevel;
class ISiltaLevelFloaters;

class CSiltaInputsForm : public CSiltaChannelRowsPage {
    Q_OBJECT
public:
    static constexpr int kVariants = 4;

    // The caption kinds of a column.
    enum class Caption { Name, Output, Gain, Phantom, Level };

    explicit CSiltaInputsForm(ISiltaViewHost& host, QWidget* parent = nullptr);
    ~CSiltaInputsForm() override;

    // ---- The page view's calls.
    void SetPageView(ISiltaPageView* view) override {
        view_ = view;
        labels_.view = view;
    }
    void ShowSelection() override;
    void RefreshRightsAndLevels() override;
    void RefreshAnalogValues() override;
    void RefreshPadLimits(bool padFunction) override;
    void RefreshOutputLabels() override;
    void RefreshChannel(int channel, bool name, bool settings) override;
    void RefreshGains() override;
    void SetPanelSize(int sizeIndex) override;
    bool FocusChannel(int input) override { return FocusRowGain(input); }
    QWidget* GetFocusTarget() override { return RememberedNameEdit(); }
    void RestoreFocus(bool onlyIfFocused) override { RestoreRowFocus(onlyIfFocused); }
    void SaveFocus() override { SaveRowFocus(); }
    int ContentWidth() const override { return extent_.width(); }
    int ContentHeight() const override { return extent_.height(); }

    // The group the rows show (published for the channel labels).
    const ChannelGroup& ShownGroup() const { return cache_.group; }
    // What the destination labels share; the dialogs they open are set here.
    CSiltaLabelContext& Labels() { return labels_; }

    // ---- Edits, as the controls' signals call them (a name on every change the page
    // does not make itself).
    void ApplyName(int row);
    void ApplyPhantom(int row);
    void ApplyGainSelection(int row);
    void OnGainChanged(int lever, int gain);
    void OnPhantomChanged(int lever, bool on);
    void OnPADChanged(int lever, bool on);
    // A command of accelerator table 130.
    void OnKey(uint16_t command);

    // ---- State, for the view and tests.
    bool IsUpdating() const { return updating_; }
    QLabel* NumberLabel(int row) const { return rows_.at(size_t(row)).number; }
    QLineEdit* NameEdit(int row) const { return rows_.at(size_t(row)).name; }
    CSiltaTTStaticOutput* Destination(int row) const { return rows_.at(size_t(row)).destination; }
    QComboBox* GainCombo(int row) const { return rows_.at(size_t(row)).gain; }
    QCheckBox* PhantomBox(int row) const { return rows_.at(size_t(row)).phantom; }
    CSiltaLevel* Level(int row) const { return rows_.at(size_t(row)).level; }
    QGroupBox* ColumnBox(int column) const { return columns_.at(size_t(column)).box; }
    QLabel* ColumnCaption(int column, Caption caption) const;

protected:
    QLineEdit* RowName(int row) const override { return rows_.at(size_t(row)).name; }
    QComboBox* RowGain(int row) const override { return rows_.at(size_t(row)).gain; }
    CSiltaLevel* RowLevel(int row) const override { return rows_.at(size_t(row)).level; }
    QRect RowHighlight(int row) const override;
    void ApplyRowGain(int row) override { ApplyGainSelection(row); }
    void ApplyRowName(int row) override { ApplyName(row); }

private:
    struct Row {
        QLabel* number = nullptr;
        QLineEdit* name = nullptr;
        CSiltaTTStaticOutput* destination = nullptr;
        QComboBox* gain = nullptr;
        QCheckBox* phantom = nullptr;
        CSiltaLevel* level = nullptr;
    };
    struct Column {
        QGroupBox* box = nullptr;
        std::array<QLabel*, 5> captions{};
    };
    // x of each row control within a column, the column pitch and group width of one
    // layout variant, and the top of its row block.
    struct VariantLayout {
        int numberX = 0;
        int nameX = 0;
        int destinationX = 0;
        int gainX = 0;
        int phantomX = 0;
        int levelX = 0;
        int columnPitch = 0;
        int groupWidth = 0;
        int blockTop = 0;
        QRect highlight;  // relative to row 0 of column 0
    };

    // ---- Building (inputs_page_layout.cpp).
    void CreateRows();
    void DeriveVariants();
    int PanelHeightOf(int variant, int sizeIndex) const;
    void HideAllRows();
    void PlaceRows(int n, uint8_t type);
    void ShowRows(uint8_t type, int n);
    void ComputeExtent(uint8_t type, int n);
    int RowY(int variant, int row) const;

    // ---- Model reads (inputs_page.cpp).
    void FillGainCombos(const CSiltaDevice& device, int n);
    void RefillPadList(int row, bool padOn);
    void FillDestinations(const CSiltaDevice& device);
    void RefreshRow(const CSiltaDevice& device, int row, int channel, bool name, bool settings);

    CSiltaLabelContext labels_;
    std::array<Row, kRows> rows_{};
    std::array<Column, kColumns> columns_{};
    std::array<VariantLayout, kVariants> variants_{};
    std::array<int, kVariants> shift_{};
    int panelSizeIndex_ = 4;

    CSiltaPadCache padCache_;
};

}  // namespace silta
