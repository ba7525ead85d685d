#pragma once
// What the video status, video inputs and video outputs pages share: the device slot
// and type they were built for, a name edit per row whose typed changes are written
// (online with change flag 8, the right to rename checked as for audio names), the
// rewrite of a name another client changed, the keys of table 130, and the focus on
// show and hide.
//
// GUI thread only. Every read and write of the model holds the network lock.

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/pages/page_rights.h"
#include "client/core/pages/video_page_rules.h"
#include "client/window/pages/page.h"

class QLabel;
class QLineEdit;

namespace silta {

class CSiltaDevice;
class CSiltaPageKeys;
class CSiltaVideoLevel;
class ISiltaViewHost;

class CSiltaVideoPage : public QWidget, public ISiltaPage {
    Q_OBJECT
public:
    static constexpr int kMargin = 8;
    static constexpr int kRowPitch = 24;
    static constexpr int kRowHeight = 20;
    static constexpr int kFirstRowY = 40;
    static constexpr int kCaptionY = 18;

    CSiltaVideoPage(ISiltaViewHost& host, VideoPageKind kind, QWidget* parent);
    ~CSiltaVideoPage() override;

    void SetPageView(ISiltaPageView* view) override { view_ = view; }
    uint8_t ShownDeviceSlot() const override { return slot_; }
    int ContentWidth() const override { return contentWidth_; }
    int ContentHeight() const override { return contentHeight_; }
    // Hint 25: the name of `channel` changed; its row shows it again.
    void RefreshName(int channel) override;
    void RefreshNames() override;

    // ---- State, for tests.
    int RowsShown() const { return rowsShown_; }
    VideoPageKind Kind() const { return kind_; }
    QLineEdit& NameEdit(int row) const { return *names_.at(size_t(row)); }
    DeviceTypeCode BuiltType() const { return type_; }

protected:
    // A row's name edit at (x, y) of `parent`; its changes that the page did not make are
    // written.
    QLineEdit* AddNameEdit(int row, QWidget* parent, int x, int y, int width);
    static QLabel* AddText(const QString& text, QWidget* parent, int x, int y, int width,
                           Qt::Alignment align = Qt::AlignLeft);
    static CSiltaVideoLevel* AddLevel(QWidget* parent, int x, int y, int width);
    // Takes the device at the document's selected slot; none (and nothing changes) when
    // there is none. The lock is the caller's.
    CSiltaDevice* SelectedDevice() const;
    // The device at the shown slot when it still has the type built for.
    const CSiltaDevice* ShownDevice() const;
    // Sets the slot and type the rows stand for.
    void SetShown(uint8_t slot, DeviceTypeCode type);
    // Shows the model's name in a row's edit without it counting as typed.
    void SetNameText(int row, const std::u16string& name);
    // Name edits follow the right to rename on the shown device.
    void ApplyNameRights(const CSiltaDevice& device);
    CSiltaPageRightsContext RightsContext() const;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    ISiltaViewHost& host_;
    ISiltaPageView* view_ = nullptr;
    const VideoPageKind kind_;
    std::vector<QLineEdit*> names_;
    int rowsShown_ = 0;
    bool updating_ = false;
    int contentWidth_ = 0;
    int contentHeight_ = 0;

private:
    void OnNameChanged(int row);

    uint8_t slot_ = kNoSlot;
    DeviceTypeCode type_ = 255;
    int namesEnabled_ = -1;  // the edits' enabled state as last set, -1 unknown
    CSiltaPageKeys* keys_;
};

}  // namespace silta
