#pragma once
// What the inputs and outputs pages share: rows of one device's channels (or of one
// channel group) with a name edit and a gain list each, the edit frame every write goes
// through, the focused row with its green highlight and the focus memory per device and
// group, typed gains, and the row keys of table 130.
//
// The edit frame: under the network lock, and only while the device at the shown slot
// still has the type the rows were built for, the write goes into the device's channel
// set; online the channel's change flag is set and the session woken; the document is
// marked modified.
//
// GUI thread only. Every read and write of the model holds the network lock.

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <initializer_list>

#include "client/core/pages/channel_group_view.h"
#include "client/core/document/document_tqs.h"
#include "client/core/pages/inputs_page_rules.h"
#include "client/core/pages/page_rights.h"
#include "client/window/pages/page.h"
#include "client/window/view.h"
#include "model/device/device.h"

class QComboBox;
class QLineEdit;

namespace silta {

class CSiltaGainPanel;
class CSiltaLevel;
class CSiltaPageKeys;
class ISiltaLevelFloaters;

class CSiltaChannelRowsPage : public QWidget, public ISiltaPage {
    Q_OBJECT
public:
    static constexpr int kRows = CSiltaChannelGroupView::kMaxRows;
    static constexpr int kRowsPerColumn = 16;
    static constexpr int kColumns = 4;
    static constexpr int kNameLength = 64;
    static constexpr int kMargin = 8;
    static constexpr int kRowPitch = 24;
    static constexpr int kRowHeight = 20;

    CSiltaChannelRowsPage(ISiltaViewHost& host, bool inputs, QWidget* parent);
    ~CSiltaChannelRowsPage() override;

    // The gain list being edited: its typed text selects the first item it begins, or
    // the list goes back to its selection before the edit.
    void CommitTypedGain();

    int RowCount() const { return cache_.rowCount; }
    uint8_t CachedTypeCode() const { return cache_.typeCode; }
    int FocusedRow() const { return focusedRow_; }
    // The highlight of the focused row; empty while none is.
    QRect HighlightRect() const { return focusedRow_ >= 0 ? highlight_ : QRect(); }
    // Incremented by every layout of the rows.
    int LayoutCount() const { return layouts_; }
    uint8_t ShownDeviceSlot() const override { return shownSlot_; }
    void RefreshNames() override;
    void PushNightMode(bool on) override;

    // The gain panel above the rows.
    CSiltaGainPanel& GainPanel() const { return *panel_; }
    // The meters open floating meters through this (not owned; none: no menu).
    void SetLevelFloaters(ISiltaLevelFloaters* floaters);

protected:
    // Limits typing to kNameLength without cutting a longer name the model holds
    // (QLineEdit::setText would cut it at maxLength).
    static void LimitNameTyping(QLineEdit& edit);

    // ---- What a page supplies.
    virtual QLineEdit* RowName(int row) const = 0;
    virtual QComboBox* RowGain(int row) const = 0;
    virtual CSiltaLevel* RowLevel(int row) const = 0;
    // The focused row's band, in page coordinates.
    virtual QRect RowHighlight(int row) const = 0;
    // The row's gain list selection changed: write it.
    virtual void ApplyRowGain(int row) = 0;
    // The row's name edit changed other than by the page itself: write it.
    virtual void ApplyRowName(int row) = 0;

    // Focus, Enter and typed gains of a row's controls reach the page.
    void WatchRowControls(int row, std::initializer_list<QObject*> controls);
    // Every change of the row's name edit that the page did not make applies the name; a
    // disabled edit (no right to rename) gets the model's name back instead.
    void WatchRowName(int row);
    // What a screen reader calls a row control: "Input 3 gain", after the row's number.
    void NameRowControl(QWidget& control, int row, const QString& what);
    // Names the row's name edit, gain list and meter so.
    void NameRowControls(int row);

    CSiltaPageRightsContext RightsContext() const;
    // The document's group selection (a MADI port from the tree, else from the tab).
    ChannelGroup SelectedGroup() const;
    // The device at the shown slot, when it still has the type the rows were built for.
    CSiltaDevice* ShownDevice() const;
    CSiltaChannelGroupView GroupView(const CSiltaDevice& device) const;
    // Every row's gain list and lever from the model.
    void RefreshRowGains();
    // Selects a gain without it counting as an edit.
    void SelectGain(int row, int gain);

    // The edit frame around `write` (which returns the change bit).
    template <class Write>
    bool Edit(int row, Write&& write) {
        if (row < 0 || row >= cache_.rowCount) return false;
        CSiltaDocTqs& document = host_.Document();
        CSiltaNetworkLock lock(document.network);
        // A device that went or changed its type since the rows were built takes nothing.
        CSiltaDevice* device = ShownDevice();
        if (device == nullptr) return false;
        const int channel = GroupView(*device).RowToChannel(row);
        if (channel < 0) return false;
        const uint8_t bit = write(*device, channel);
        if (host_.SessionRunning()) {
            device->SetFlags(channel, bit);
            host_.WakeSession();
        }
        host_.SetModified();
        SyncFloater(*device, channel, bit);
        return true;
    }
    // The channel's floating meter takes what an edit wrote.
    void SyncFloater(const CSiltaDevice& device, int channel, uint8_t bit);
    // A name of this page's device changed: the other pages' labels that show it go stale.
    void MarkNameRefreshes();

    // ---- Focus.
    bool SetFocusRow(int row);
    void RemoveHighlight();
    void FocusName(int row, bool keepRowControl);
    // Around a rebuild of the rows: the focused row is remembered and its highlight
    // removed; afterwards the row whose control still has the keyboard focus is
    // highlighted again.
    void BeginRowsRebuild();
    void EndRowsRebuild();
    // The row whose control (or a control's open list) has the keyboard focus; -1 none.
    int RowWithFocus() const;
    // The remembered row into the focus memory of the shown device and group.
    void SaveRowFocus();
    // The remembered row of the shown device and group takes the focus.
    void RestoreRowFocus(bool onlyIfFocused);
    QWidget* RememberedNameEdit() const;
    // The gain list (or, when it is disabled, the name) of a device-wide channel index.
    bool FocusRowGain(int index);
    // Row moves and gain steps; false for any other command.
    bool RunRowKey(uint16_t command);

    void paintEvent(QPaintEvent* event) override;
    // Hidden, the page keeps the row that had the focus for its device and group.
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    ISiltaViewHost& host_;
    ISiltaPageView* view_ = nullptr;
    InputsLayoutCache cache_;
    CSiltaFocusMemory focusMemory_;
    uint8_t shownSlot_ = kNoSlot;
    ISiltaLevelFloaters* levelFloaters_ = nullptr;  // not owned
    int savedSelection_ = -1;  // the gain list's selection when it took the focus
    int editedRow_ = -1;       // the gain list being edited
    int focusedRow_ = -1;
    int lastFocusedRow_ = -1;
    bool updating_ = false;
    bool layingOut_ = false;
    QRect highlight_;
    QRect extent_;
    int layouts_ = 0;
    CSiltaPageKeys* keys_ = nullptr;
    CSiltaGainPanel* panel_;

private:
    bool inputs_;
};

}  // namespace silta
