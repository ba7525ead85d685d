#pragma once
// The device tree: the first view of a document, top left in its child frame. It lists the
// network's devices with their ports, MADI streams, video and status entries, tells the
// document which device and part of it the pages show, and while online shows presence and
// link count in the device images, blinking devices with an unacknowledged alarm.
//
// The rules live in client/core/pages/device_tree*.h; this widget applies a composed tree to its
// items incrementally, so that the selection and expansion survive rebuilds.

#include <QString>
#include <QTreeWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/pages/device_tree.h"
#include "client/core/pages/device_tree_commands.h"
#include "client/window/view.h"

namespace silta {

class CSiltaTreeView : public QTreeWidget, public ISiltaView {
    Q_OBJECT

public:
    static constexpr int kDataRole = Qt::UserRole;       // the item data word
    static constexpr int kImageRole = Qt::UserRole + 1;  // the image index
    static constexpr int kBlinkIntervalMs = 550;

    CSiltaTreeView(ISiltaViewHost& host, QWidget* parent = nullptr);
    ~CSiltaTreeView() override;

    // The initial update: build, expand the root, no selection.
    void OnInitialUpdate();
    // Builds or updates the whole tree from the document's network. Selection changes it
    // makes itself send nothing; the selected item's data is re-applied to the document.
    void BuildTree();
    // The root for 255, else the device item of the slot; none when there is none.
    QTreeWidgetItem* FindDeviceItem(uint8_t slot) const;
    void OnUpdate(ISiltaView* sender, uint32_t hint, const CSiltaViewHintInfo* info) override;

    // One tick of the blink timer: inverts the blink phase that all trees share and, while
    // online, shows each blinking device's image of that phase.
    void OnBlinkTick();
    static int BlinkPhase();

    // The context menu of an item as data, with the context slot set to its slot; empty
    // (no menu) for items other than the root and devices.
    std::vector<CSiltaContextMenuEntry> PrepareContextMenu(QTreeWidgetItem* item);
    // A command of the context menu (for the context slot) or a navigation command.
    void OnCommand(uint16_t id);
    uint8_t ContextSlot() const { return contextSlot_; }
    bool IsEditingLabel() const { return editing_; }

    // The tree as text, in the dump format of DumpDeviceTree.
    std::u16string DumpTree() const;
    static uint32_t ItemData(const QTreeWidgetItem* item);
    static int ItemImage(const QTreeWidgetItem* item);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    class LabelDelegate;

    bool Online() const;
    // Shows each blinking device's image of the current phase, while online.
    void ApplyBlink();
    void OnSelectionChanged();
    // Applies an item's data to the document's five part selections.
    void ApplySubSelection(uint32_t data);
    void UpdateDevice(const CSiltaTreeDevice& wanted, QTreeWidgetItem* item, bool isNew);
    bool UpdateEntries(QTreeWidgetItem* item, const std::vector<CSiltaTreeNode>& wanted, QTreeWidgetItem* selected);
    void Acknowledge();
    void StartEditName();
    // The end of a label edit: the text, none when cancelled.
    void EndLabelEdit(const std::optional<QString>& text);
    void Navigate(uint16_t command);
    QTreeWidgetItem* SelectedItem() const;

    ISiltaViewHost& host_;
    uint8_t contextSlot_ = CSiltaNetwork::kNone;
    bool editByCommand_ = false;
    bool editing_ = false;
    bool building_ = false;  // selection changes come from BuildTree
    std::array<int, CSiltaNetwork::kSlotCount> blinkStates_;
    LabelDelegate* delegate_;
    QString editText_;                     // what the label edit starts with
    std::optional<QString> committedText_;  // what it ended with

    friend class CSiltaTreeBlinkClock;
};

}  // namespace silta
