/*
 * Mirrors the document's network as a tree of root, devices and their entries, and turns actions
 * in the tree into document changes. BuildTree compares the composed tree with the existing items
 * and edits them in place, so selection and expansion survive the frequent updates. User
 * selections pass through OnSelectionChanged to the document and then to the other views;
 * building_ mutes that path while code changes the tree. A label edit leaves its text in
 * committedText_ until the editor closes, when EndLabelEdit stores it in the network. Blinking is
 * driven by one clock shared by the live trees.
 */
#include "client/window/tree/tree_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "client/core/document/document_tqs.h"
#include "client/core/pages/view_marks.h"
#include "client/widgets/name_validator.h"
#include "client/window/tree/entry_menu.h"
#include "client/window/tree/tree_icons.h"

namespace silta {

// One timer and one blink phase for every tree, so that two open documents blink in step
// instead of each inverting the other's phase.
class CSiltaTreeBlinkClock {
public:
    static int phase;

    static void Register(CSiltaTreeView* view) {
        views().push_back(view);
        // The first tree to register starts the timer; later ones join the running phase.
        if (!timer()) {
            timer() = std::make_unique<QTimer>();
            QObject::connect(timer().get(), &QTimer::timeout, [] {
                // The phase is flipped once, before the loop, so that every tree draws the same
                // half of the blink.
                phase ^= 1;
                for (CSiltaTreeView* v : views()) v->ApplyBlink();
            });
            timer()->start(CSiltaTreeView::kBlinkIntervalMs);
        }
    }
    static void Unregister(CSiltaTreeView* view) {
        std::erase(views(), view);
        // Dropping the timer with the last tree keeps this static from holding a running QTimer
        // after the windows are gone.
        if (views().empty()) timer().reset();
    }

private:
    static std::vector<CSiltaTreeView*>& views() {
        static std::vector<CSiltaTreeView*> all;
        return all;
    }
    static std::unique_ptr<QTimer>& timer() {
        static std::unique_ptr<QTimer> t;
        return t;
    }
};

int CSiltaTreeBlinkClock::phase = 0;

// Label edits show and take the name alone, never writing the item: the name goes into
// the network and the rebuild that follows composes the label.
class CSiltaTreeView::LabelDelegate final : public QStyledItemDelegate {
public:
    explicit LabelDelegate(CSiltaTreeView& view) : QStyledItemDelegate(&view), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line edit can take the name rules, so an editor of another kind is passed on as
        // it is.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) KeepTypedNameSaveable(*line);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex&) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(view_.editText_);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        // Qt calls this only when an edit is committed. A cancelled edit leaves committedText_
        // empty, and that is how EndLabelEdit tells the two apart.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) view_.committedText_ = line->text();
    }

private:
    CSiltaTreeView& view_;
};

namespace {

// Holds both root pictures in one icon, so Qt swaps them with the selection and the item's image
// index can stay the same.
QIcon RootIcon() {
    QIcon icon;
    icon.addPixmap(TreeIcon(kTreeImageRoot).pixmap(16, 16), QIcon::Normal);
    icon.addPixmap(TreeIcon(kTreeImageRootSelected).pixmap(16, 16), QIcon::Selected);
    return icon;
}

void SetImage(QTreeWidgetItem* item, int image) {
    // Icons cannot be compared usefully, so the index kept under kImageRole decides whether
    // anything has changed.
    if (CSiltaTreeView::ItemImage(item) == image) return;
    item->setData(0, CSiltaTreeView::kImageRole, image);
    item->setIcon(0, image == kTreeImageRoot ? RootIcon() : TreeIcon(image));
}

void SetNode(QTreeWidgetItem* item, const CSiltaTreeNode& node) {
    const QString text = QString::fromStdU16String(node.text);
    if (item->text(0) != text) item->setText(0, text);
    if (CSiltaTreeView::ItemData(item) != node.data) item->setData(0, CSiltaTreeView::kDataRole, node.data);
    SetImage(item, node.image);
}

QTreeWidgetItem* NewItem(const CSiltaTreeNode& node, bool editable) {
    auto* item = new QTreeWidgetItem();
    // -1 stands for no image yet, so that SetImage does not take the first real index for an
    // unchanged one.
    item->setData(0, CSiltaTreeView::kImageRole, -1);
    if (editable) item->setFlags(item->flags() | Qt::ItemIsEditable);
    SetNode(item, node);
    return item;
}

// Whether `x` is `item` or lies below it.
bool Holds(const QTreeWidgetItem* item, const QTreeWidgetItem* x) {
    // Climbs from `x` towards the root, so a selected entry is found when its device is about to
    // be deleted. A null `x`, meaning no selection, gives false.
    for (; x != nullptr; x = x->parent())
        if (x == item) return true;
    return false;
}

}  // namespace

CSiltaTreeView::CSiltaTreeView(ISiltaViewHost& host, QWidget* parent)
    : QTreeWidget(parent), host_(host), delegate_(new LabelDelegate(*this)) {
    // The blink states need a value before the clock can tick, and the first BuildTree comes only
    // later.
    blinkStates_.fill(kNoBlink);
    setHeaderHidden(true);
    setColumnCount(1);
    // Labels are shown whole: a narrow pane scrolls sideways instead of cutting them.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setIconSize(QSize(16, 16));
    setItemDelegate(delegate_);
    // Qt commits the text before it closes the editor, so committedText_ is complete here. It is
    // taken out first because EndLabelEdit updates the views. The explicit reset is needed because
    // a moved-from optional still counts as holding a value, and the next cancelled edit would
    // look like a commit.
    connect(delegate_, &QAbstractItemDelegate::closeEditor, this, [this] {
        std::optional<QString> text = std::move(committedText_);
        committedText_.reset();
        EndLabelEdit(text);
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CSiltaTreeView::OnSelectionChanged);

    auto* next = new QAction(this);
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Limits Ctrl+D to times when the tree or one of its children has the focus.
    next->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QAction::triggered, this, [this] { OnCommand(kCmdTreeNext); });
    addAction(next);

    CSiltaTreeBlinkClock::Register(this);
}

CSiltaTreeView::~CSiltaTreeView() { CSiltaTreeBlinkClock::Unregister(this); }

int CSiltaTreeView::BlinkPhase() { return CSiltaTreeBlinkClock::phase; }

// A null item and an item without data both read as 0.
uint32_t CSiltaTreeView::ItemData(const QTreeWidgetItem* item) {
    return item != nullptr ? item->data(0, kDataRole).toUInt() : 0;
}

int CSiltaTreeView::ItemImage(const QTreeWidgetItem* item) {
    const QVariant v = item != nullptr ? item->data(0, kImageRole) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

bool CSiltaTreeView::Online() const {
    if (!host_.SessionRunning()) return false;
    const CSiltaNetwork& network = host_.Document().network;
    CSiltaNetworkLock lock(network);
    return network.online != 0;
}

void CSiltaTreeView::OnInitialUpdate() {
    BuildTree();
    if (QTreeWidgetItem* root = topLevelItem(0)) root->setExpanded(true);
    // Clearing the selection here is no user action, so OnSelectionChanged is muted meanwhile.
    building_ = true;
    clearSelection();
    setCurrentItem(nullptr);
    building_ = false;
}

// kNone stands for the root item. The result is null when the tree is still empty or the slot has
// no item.
QTreeWidgetItem* CSiltaTreeView::FindDeviceItem(uint8_t slot) const {
    QTreeWidgetItem* root = topLevelItem(0);
    if (root == nullptr || slot == CSiltaNetwork::kNone) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (TreeDataSlot(ItemData(root->child(i))) == slot) return root->child(i);
    return nullptr;
}

QTreeWidgetItem* CSiltaTreeView::SelectedItem() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

void CSiltaTreeView::BuildTree() {
    CSiltaDocTqs& document = host_.Document();
    CSiltaDeviceTree wanted;
    {
        CSiltaNetworkLock lock(document.network);
        const bool online = host_.SessionRunning() && document.network.online != 0;
        // Only the composing needs the network. The lock is released before any widget is touched.
        wanted = ComposeDeviceTree(document.network, online);
    }
    building_ = true;
    QTreeWidgetItem* selected = SelectedItem();
    // Read now, because the loop below may delete the selected item, and its data could not be
    // asked for afterwards.
    const uint8_t selectedSlot = selected != nullptr ? TreeDataSlot(ItemData(selected)) : CSiltaNetwork::kNone;
    bool selectionLost = false;

    QTreeWidgetItem* root = topLevelItem(0);
    if (root == nullptr) {
        root = NewItem(wanted.root, true);
        addTopLevelItem(root);
    } else {
        SetNode(root, wanted.root);
    }

    auto next = wanted.devices.begin();
    // Walks the slots and the wanted devices side by side, which relies on the devices coming in
    // ascending slot order. With devices in slots 2 and 5, items in slots 0, 1, 3 and 4 are
    // removed, and `next` moves on only at 2 and 5.
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        QTreeWidgetItem* item = FindDeviceItem(uint8_t(slot));
        const bool present = next != wanted.devices.end() && TreeDataSlot(next->node.data) == slot;
        if (!present) {
            if (item != nullptr) {
                // Tested before the delete. The short circuit matters: once the selected item is
                // gone, Holds must not follow its parent pointers.
                selectionLost = selectionLost || Holds(item, selected);
                delete item;
            }
            continue;
        }
        const bool isNew = item == nullptr;
        if (isNew) {
            item = NewItem(next->node, true);
            // Keep the devices in slot order.
            int at = 0;
            while (at < root->childCount() && TreeDataSlot(ItemData(root->child(at))) < slot) ++at;
            // With items for slots 1 and 4, a new slot 3 stops the search at index 1 and goes
            // between them.
            root->insertChild(at, item);
        }
        UpdateDevice(*next, item, isNew);
        // The call stands left of the || so that it runs even when the selection is already known
        // to be lost; the other way round, the entries would not be updated.
        selectionLost = UpdateEntries(item, next->entries, selected) || selectionLost;
        ++next;
    }
    // ApplyBlink works from this copy between two builds, without composing the tree again.
    blinkStates_ = wanted.blinkStates;

    if (selectionLost) {
        // The part shown is gone: fall back to its device, or to no device at all.
        QTreeWidgetItem* device = selectedSlot != CSiltaNetwork::kNone ? FindDeviceItem(selectedSlot) : nullptr;
        clearSelection();
        setCurrentItem(device);
        if (device == nullptr) document.SelectDevice(CSiltaNetwork::kNone);
        else document.SelectDevice(selectedSlot);
    }
    building_ = false;
    // Entries are reused by position, so the selected item may now stand for something else, and
    // OnSelectionChanged was muted during the build. The document gets the item's current data
    // here.
    if (QTreeWidgetItem* now = SelectedItem()) ApplySubSelection(ItemData(now));
}

void CSiltaTreeView::UpdateDevice(const CSiltaTreeDevice& wanted, QTreeWidgetItem* item, bool isNew) {
    const QString text = QString::fromStdU16String(wanted.node.text);
    if (item->text(0) != text) item->setText(0, text);
    // A blinking device keeps the image the timer gave it; a new one starts steady.
    if (isNew || wanted.blinkState == kNoBlink) SetImage(item, wanted.node.image);
}

// Entries are matched by position, not by identity. If 5 exist and 3 are wanted, the first 3 are
// rewritten and the last 2 deleted. Returns whether the selected item was among the deleted ones.
bool CSiltaTreeView::UpdateEntries(QTreeWidgetItem* item, const std::vector<CSiltaTreeNode>& wanted,
                                   QTreeWidgetItem* selected) {
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (int(i) < item->childCount()) SetNode(item->child(int(i)), wanted[i]);
        else item->addChild(NewItem(wanted[i], false));
    }
    bool lost = false;
    // Taking the last child each time leaves the positions of the others as they are.
    while (item->childCount() > int(wanted.size())) {
        QTreeWidgetItem* extra = item->child(item->childCount() - 1);
        // Only the pointers are compared, since `selected` may already have been deleted with
        // another device.
        lost = lost || extra == selected;
        delete extra;
    }
    return lost;
}

// One data word carries the item's whole sub-selection in separate bit fields. All of them are
// passed on, so a selection left from the previous item is overwritten as well.
void CSiltaTreeView::ApplySubSelection(uint32_t data) {
    CSiltaDocTqs& document = host_.Document();
    document.SelectPortGroup(TreeDataIndex(data, kTreePortShift));
    document.SelectCardPort(TreeDataIndex(data, kTreeConsoleSlotShift));
    document.SelectMadiPort(TreeDataIndex(data, kTreeMadiPortShift));
    document.SelectMadiCatPort(TreeDataIndex(data, kTreeMadiCatShift));
    document.SelectVideoMatrix((data & kTreeVideoBit) != 0 ? 1 : 0);
}

void CSiltaTreeView::OnSelectionChanged() {
    if (building_) return;
    QTreeWidgetItem* item = SelectedItem();
    // An emptied selection leaves the document's selected device as it was.
    if (item == nullptr) return;
    const uint32_t data = ItemData(item);
    CSiltaDocTqs& document = host_.Document();
    document.SelectDevice(TreeDataSlot(data));
    ApplySubSelection(data);
    document.SelectDeviceStatus((data & kTreeStatusBit) != 0 ? 1 : 0);
    // The page shown for the selection takes the focus for its row; a selection made in the
    // tree (a click, Ctrl+D) leaves the keys in the tree.
    const bool focused = hasFocus();
    // The document must hold the complete new selection by now, because views such as the info
    // pane read it from there when the hint arrives.
    host_.UpdateAllViews(this, kHintTreeSelection, nullptr);
    if (focused && !hasFocus()) setFocus(Qt::OtherFocusReason);
}

void CSiltaTreeView::OnUpdate(ISiltaView*, uint32_t hint, const CSiltaViewHintInfo* info) {
    // A marked hint already means a full rebuild, so the switch handles only the remaining ones.
    if (ViewMarksOf(hint).Has(ViewMark::kTree)) {
        BuildTree();
        return;
    }
    switch (hint) {
        case kHintValuesChanged:
            // A full build on each values update stays cheap on the widget side, since unchanged
            // texts and images are skipped.
            BuildTree();
            break;
        case kHintGoToDevice:
            if (const auto* to = dynamic_cast<const CSiltaSwitchToIOInfo*>(info)) {
                // building_ is false here, so the move passes through OnSelectionChanged and the
                // document follows. A slot without an item changes nothing.
                if (QTreeWidgetItem* item = FindDeviceItem(to->slot)) setCurrentItem(item);
            }
            break;
        case kHintNextPane:
        case kHintPreviousPane:
            host_.ActivateView(*this);
            break;
        case kHintExpandTree:
            if (QTreeWidgetItem* root = topLevelItem(0)) root->setExpanded(true);
            break;
        default:
            break;
    }
}

void CSiltaTreeView::OnBlinkTick() {
    CSiltaTreeBlinkClock::phase ^= 1;
    ApplyBlink();
}

void CSiltaTreeView::ApplyBlink() {
    // The clock knows this tree from its constructor on, so a tick can come before the first
    // build. Offline, the images stay as they are.
    if (topLevelItemCount() == 0 || !Online()) return;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const int state = blinkStates_[size_t(slot)];
        if (state == kNoBlink) continue;
        if (QTreeWidgetItem* item = FindDeviceItem(uint8_t(slot)))
            SetImage(item, BlinkImage(state, CSiltaTreeBlinkClock::phase));
    }
}

std::vector<CSiltaContextMenuEntry> CSiltaTreeView::PrepareContextMenu(QTreeWidgetItem* item) {
    const uint32_t data = ItemData(item);
    if (item == nullptr || !(IsTreeRootData(data) || IsTreeDeviceData(data))) return {};
    // Remembered for the command that follows: the commands act on the item that was
    // right-clicked, which need not be the selected one.
    contextSlot_ = TreeDataSlot(data);
    CSiltaTreeMenuState state;
    state.device = IsTreeDeviceData(data);
    state.sessionRunning = host_.SessionRunning();
    {
        const CSiltaNetwork& network = host_.Document().network;
        CSiltaNetworkLock lock(network);
        state.online = state.sessionRunning && network.online != 0;
        const CSiltaDevice* device = network.GetDevice(contextSlot_);
        state.devicePresent = device != nullptr && device->onlineFlag != 0;
    }
    // Only a device's slot may index blinkStates_; the root has none.
    if (state.device) state.blinkState = blinkStates_[contextSlot_];
    state.localSettingsRight = HasLocalSettingsRight(host_.Privileges(), contextSlot_);
    state.localSettingsPlugged = bool(host_.Dialogs().editLocalSettings);
    state.healthPlugged = bool(host_.Dialogs().showDeviceHealth);
    return ComposeDeviceCommands(state);
}

void CSiltaTreeView::contextMenuEvent(QContextMenuEvent* event) {
    const std::vector<CSiltaContextMenuEntry> entries = PrepareContextMenu(itemAt(event->pos()));
    if (entries.empty()) return;
    if (const std::optional<uint16_t> id = TrackEntryMenu(this, entries, event->globalPos())) OnCommand(*id);
}

void CSiltaTreeView::OnCommand(uint16_t id) {
    const CSiltaViewDialogs& dialogs = host_.Dialogs();
    switch (id) {
        case kCmdTreeAcknowledge:
            Acknowledge();
            break;
        case kCmdTreeEditName:
            StartEditName();
            break;
        case kCmdTreeLocalSettings:
            // The host may lack this dialog, and a menu opened on the root leaves contextSlot_ at
            // kNone, which names no device to edit.
            if (dialogs.editLocalSettings && contextSlot_ != CSiltaNetwork::kNone)
                dialogs.editLocalSettings(true, contextSlot_);
            break;
        case kCmdTreeHealth:
            if (dialogs.showDeviceHealth && contextSlot_ != CSiltaNetwork::kNone)
                dialogs.showDeviceHealth(contextSlot_);
            break;
        case kCmdTreeFirst:
        case kCmdTreeLast:
        case kCmdTreeNext:
        case kCmdTreePrevious:
            // Moving the current row during a label edit would take the editor's row away from it.
            if (!editing_) Navigate(id);
            break;
        default:
            break;
    }
}

void CSiltaTreeView::Acknowledge() {
    AcknowledgeDevice(host_.Document().network, contextSlot_);
    // Shows the acknowledged state at once instead of at the next values update.
    BuildTree();
}

void CSiltaTreeView::StartEditName() {
    QTreeWidgetItem* item = FindDeviceItem(contextSlot_);
    // Names can be edited only without a running session. For kNone the item found is the root, so
    // the root label goes through here too.
    if (item == nullptr || host_.SessionRunning()) return;
    editByCommand_ = true;
    editItem(item);
    // editItem ends up in edit() below, which sets editing_ once an editor is open. If it refused,
    // the flag is taken back.
    if (!editing_) editByCommand_ = false;
}

// Qt sends both its own triggers, such as a key or a click, and editItem through this function, so
// the check for a permitted edit applies to either way in.
bool CSiltaTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    QTreeWidgetItem* item = itemFromIndex(index);
    const uint32_t data = ItemData(item);
    if (item == nullptr || !MayStartLabelEdit(host_.SessionRunning(), data)) return false;
    const uint8_t slot = TreeDataSlot(data);
    // Set before the base call, because that call creates the editor and the delegate fills it
    // from editText_.
    editText_ = QString::fromStdU16String(LabelEditText(host_.Document().network, slot));
    const bool started = QTreeWidget::edit(index, trigger, event);
    // A true result does not prove that an editor is open: a click on the selected row only arms a
    // delayed edit, which comes through here again. The state check waits for the real start.
    if (started && !editing_ && state() == QAbstractItemView::EditingState) {
        editing_ = true;
        // An edit started by key or click had no menu to set the slot, and EndLabelEdit needs it.
        contextSlot_ = slot;
    }
    return started;
}

void CSiltaTreeView::EndLabelEdit(const std::optional<QString>& text) {
    // An editor can close without an edit having been recorded here; nothing is stored then.
    if (!editing_) return;
    editing_ = editByCommand_ = false;
    std::optional<std::u16string> name;
    // No value means cancelled, while an empty string means the user cleared the name.
    // ApplyLabelEdit gets the difference.
    if (text) name = text->toStdU16String();
    if (!ApplyLabelEdit(host_.Document().network, contextSlot_, name)) return;
    host_.SetModified();
    // The tree needs this update as well, since the delegate did not write the new name into the
    // item.
    host_.UpdateAllViews(nullptr, kHintStructureChanged, nullptr);
}

void CSiltaTreeView::Navigate(uint16_t command) {
    std::vector<QTreeWidgetItem*> rows;
    // itemBelow follows the rows as displayed, so children of a collapsed item are left out and
    // navigation does not land on them.
    for (QTreeWidgetItem* it = topLevelItem(0); it != nullptr; it = itemBelow(it)) rows.push_back(it);
    const auto at = std::find(rows.begin(), rows.end(), currentItem());
    // With rows root, A and B and A current, NavigateRow gets 1 and a count of 3. Without a
    // current row it gets -1, and a negative answer from it means stay.
    const int current = at == rows.end() ? -1 : int(at - rows.begin());
    const int row = NavigateRow(command, current, int(rows.size()));
    if (row >= 0) setCurrentItem(rows[size_t(row)]);
}

// Reads the items rather than the network, so the dump shows what the tree displays, blink images
// included. Collapsed entries are listed too, with depth 0 for the root, 1 for devices and 2 for
// entries.
std::u16string CSiltaTreeView::DumpTree() const {
    std::u16string out;
    const QTreeWidgetItem* root = topLevelItem(0);
    if (root == nullptr) return out;
    AppendTreeDumpLine(out, 0, root->text(0).toStdU16String(), ItemData(root), ItemImage(root));
    for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem* device = root->child(i);
        AppendTreeDumpLine(out, 1, device->text(0).toStdU16String(), ItemData(device), ItemImage(device));
        for (int j = 0; j < device->childCount(); ++j) {
            const QTreeWidgetItem* entry = device->child(j);
            AppendTreeDumpLine(out, 2, entry->text(0).toStdU16String(), ItemData(entry), ItemImage(entry));
        }
    }
    return out;
}

}  // namespace silta
