// The device tree widget offscreen: incremental rebuilds, selection and its hints, blinking,
// acknowledging, label edits, navigation and the context commands.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <set>
#include <utility>
#include <vector>

#include "client/core/pages/device_tree.h"
#include "client/window/tree/tree_view.h"
#include "tests/support/text.h"
#include "tests/support_gui/view_host_fake.h"

namespace silta {
namespace {

// Fills a network first and then builds the tree over it with Start. The host is declared before
// the tree, so the tree is destroyed while its host still exists.
class TreeViewTest : public ::testing::Test {
protected:
    CSiltaNetwork& Network() { return host.document.network; }

    CSiltaDevice& Add(DeviceTypeCode type, uint8_t slot, std::u16string_view name = {}) {
        EXPECT_TRUE(Network().SetDevice(type, slot));
        CSiltaDevice& device = *Network().GetDevice(slot);
        device.SetName(name);
        return device;
    }
    // SetDevice returns false when it is given kNoDeviceType, so false is the expected result of a
    // removal here.
    void Remove(uint8_t slot) { EXPECT_FALSE(Network().SetDevice(kNoDeviceType, slot)); }

    // Both flags are needed: CoreDump composes the online tree when the session runs and the
    // network is online.
    void GoOnline() {
        host.sessionRunning = true;
        Network().online = 1;
    }

    // Devices added before this call are in the first build; later changes show after BuildTree or
    // a hint that rebuilds. Expanding everything makes the port rows reachable for navigation.
    void Start() {
        tree = std::make_unique<CSiltaTreeView>(host);
        tree->resize(320, 480);
        tree->OnInitialUpdate();
        tree->expandAll();
    }

    // Finds a child row of a device by its exact text. Gives null when the slot has no item or no
    // child matches.
    QTreeWidgetItem* Entry(uint8_t slot, const QString& text) {
        QTreeWidgetItem* device = tree->FindDeviceItem(slot);
        for (int i = 0; device != nullptr && i < device->childCount(); ++i)
            if (device->child(i)->text(0) == text) return device->child(i);
        return nullptr;
    }

    // The expected text, composed straight from the network under its lock, to compare with what
    // the widget's items hold.
    std::string CoreDump() {
        CSiltaNetworkLock lock(Network());
        return test::Narrow(DumpDeviceTree(ComposeDeviceTree(Network(), host.sessionRunning && Network().online != 0)));
    }

    // Null while no label is being edited, which the tests use to see that an edit was refused.
    QLineEdit* Editor() { return tree->findChild<QLineEdit*>(); }
    // Ends the label edit with a key; the delegate commits and closes through the event loop.
    void EndEdit(Qt::Key key) {
        QTest::keyClick(Editor(), key);
        QCoreApplication::processEvents();
        // The closed editor is removed by a deferred delete; without this Editor() could still
        // find the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::CSiltaRecordingViewHost host;
    std::unique_ptr<CSiltaTreeView> tree;
    std::vector<std::pair<bool, uint8_t>> calls;  // of the local-settings editor
};

TEST_F(TreeViewTest, ItemsMatchTheComposedTreeThroughRebuilds) {
    Network().name = u"Hall";
    Add(8, 0, u"PC").linkState = 2;
    Add(9, 4);
    Add(15, 5).consoleCard = {0, 1};
    Add(119, 7);
    Start();
    // The same comparison is made after the first build and after the rebuild, so updating items
    // in place must end in the same tree as composing it afresh.
    EXPECT_EQ(test::Narrow(tree->DumpTree()), CoreDump());
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree->selectedItems().isEmpty());

    // Online, renamed, one device more, one less, a console slot less, one absent.
    GoOnline();
    Network().name = u"Arena";
    Add(12, 2, u"Drums");
    Remove(4);
    Network().GetDevice(5)->consoleCard = {0, 0};
    Network().GetDevice(7)->onlineFlag = 0;
    tree->BuildTree();
    EXPECT_EQ(test::Narrow(tree->DumpTree()), CoreDump());
    EXPECT_EQ(tree->FindDeviceItem(4), nullptr);
    // kNone stands for no slot and finds the root, while the emptied slot 4 finds nothing.
    EXPECT_EQ(tree->FindDeviceItem(CSiltaNetwork::kNone), tree->topLevelItem(0));
    EXPECT_TRUE(host.hints.empty());
}

TEST_F(TreeViewTest, RebuildKeepsTheSelectedItemAndReappliesItsPart) {
    Add(9, 1, u"Stage");
    Start();
    QTreeWidgetItem* madi2 = Entry(1, "MADI 2");
    ASSERT_NE(madi2, nullptr);
    // Selecting a port row sets both the device and the port. Ports count from 0, so "MADI 2"
    // gives madiPort 1.
    tree->setCurrentItem(madi2);
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].hint, kHintTreeSelection);
    EXPECT_EQ(host.hints[0].sender, tree.get());
    EXPECT_EQ(host.document.selectedDevice, 1);
    EXPECT_EQ(host.document.madiPort, 1);

    // Spoils the port on purpose: it can return to 1 below only if the rebuild applies the
    // selected row's part again.
    host.document.madiPort = -1;
    Network().GetDevice(1)->SetName(u"Foyer");
    tree->BuildTree();
    // Compares pointers, so the rebuild has to reuse the item and not replace it with an equal
    // one.
    EXPECT_EQ(tree->currentItem(), madi2);
    EXPECT_TRUE(madi2->isSelected());
    // The shown ID is the slot plus one: slot 1 reads "ID 2".
    EXPECT_EQ(tree->FindDeviceItem(1)->text(0), "ID 2 - Foyer - KW8ME");
    EXPECT_EQ(host.document.madiPort, 1);
    EXPECT_EQ(host.document.selectedDevice, 1);
    EXPECT_EQ(host.hints.size(), 1u);  // the rebuild's own changes send nothing
}

TEST_F(TreeViewTest, RemovingTheSelectedDeviceSelectsNoDevice) {
    Add(9, 1);
    Add(8, 3);
    Start();
    tree->setCurrentItem(tree->FindDeviceItem(3));
    // Slot 3 is selected and slot 1 goes first, so the selection must survive a row vanishing
    // above it. Removing slot 3 itself then clears it.
    host.hints.clear();
    Remove(1);
    tree->BuildTree();
    EXPECT_EQ(tree->FindDeviceItem(1), nullptr);
    EXPECT_TRUE(tree->FindDeviceItem(3)->isSelected());
    Remove(3);
    tree->BuildTree();
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_EQ(host.document.selectedDevice, CSiltaDocTqs::kNoDevice);
    // Losing the selection in a rebuild changes the document but sends no hint, unlike a selection
    // made through the tree.
    EXPECT_TRUE(host.hints.empty());
}

TEST_F(TreeViewTest, SelectingTheRootSelectsNoDevice) {
    Add(9, 1);
    Start();
    tree->setCurrentItem(tree->FindDeviceItem(1));
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(host.document.selectedDevice, CSiltaDocTqs::kNoDevice);
    // One hint for the device and one for the root, so going back to no device is announced too.
    ASSERT_EQ(host.hints.size(), 2u);
    EXPECT_EQ(host.hints[1].hint, kHintTreeSelection);
    EXPECT_EQ(host.hints[1].sender, tree.get());
}

TEST_F(TreeViewTest, StatusAndVideoEntriesSelectTheirPages) {
    Add(110, 2);
    Start();
    // The two page flags exclude each other: choosing one entry must also clear the flag the other
    // had set.
    tree->setCurrentItem(Entry(2, "Status"));
    EXPECT_EQ(host.document.deviceStatusSelected, 1);
    EXPECT_EQ(host.document.videoMatrixSelected, 0);
    tree->setCurrentItem(Entry(2, "Video"));
    EXPECT_EQ(host.document.deviceStatusSelected, 0);
    EXPECT_EQ(host.document.videoMatrixSelected, 1);
}

TEST_F(TreeViewTest, BlinksOnlyOnlineUntilAcknowledged) {
    CSiltaDevice& device = Add(9, 0);
    device.linkState = 1;
    device.alertFlag = 1;
    Start();
    QTreeWidgetItem* item = tree->FindDeviceItem(0);
    // Two ticks cover both blink phases. Offline, the image must be the same in each even though
    // alertFlag is set.
    for (int tick = 0; tick < 2; ++tick) {
        tree->OnBlinkTick();
        EXPECT_EQ(CSiltaTreeView::ItemImage(item), kTreeImagePresent + 2) << "offline";
    }

    GoOnline();
    tree->BuildTree();
    std::set<int> seen;
    for (int tick = 0; tick < 2; ++tick) {
        tree->OnBlinkTick();
        // The phase belongs to the class and not to one tree, so the expected image is worked out
        // from the current phase instead of assuming where blinking starts.
        EXPECT_EQ(CSiltaTreeView::ItemImage(item), BlinkImage(4, CSiltaTreeView::BlinkPhase()));
        seen.insert(CSiltaTreeView::ItemImage(item));
    }
    // The set proves that the image really changed between the ticks; the comparison in the loop
    // alone would not show that.
    EXPECT_EQ(seen, (std::set<int>{kTreeImagePresent + 1, kTreeImageAlarm}));

    // A device that turns up in alarm starts with its steady image.
    CSiltaDevice& late = Add(8, 6);
    late.onlineFlag = 0;
    late.alertFlag = 1;
    tree->BuildTree();
    // Checked before a further tick, so this is the image the build itself gave the new item.
    EXPECT_EQ(CSiltaTreeView::ItemImage(tree->FindDeviceItem(6)), kTreeImageAbsent);

    // Preparing the menu also fixes the slot that the following command acts on, so the order of
    // these calls matters.
    const std::vector<CSiltaContextMenuEntry> menu = tree->PrepareContextMenu(item);
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.front().id, kCmdTreeAcknowledge);
    tree->OnCommand(kCmdTreeAcknowledge);
    EXPECT_EQ(device.alertFlag, 0);
    EXPECT_EQ(device.alertCount, 0);
    // Both phases again: once acknowledged, the device keeps its steady online image.
    for (int tick = 0; tick < 2; ++tick) {
        tree->OnBlinkTick();
        EXPECT_EQ(CSiltaTreeView::ItemImage(item), kTreeImagePresent + 1) << "acknowledged";
    }
    EXPECT_TRUE(tree->PrepareContextMenu(item).front().id != kCmdTreeAcknowledge);
}

TEST_F(TreeViewTest, ContextMenuOnlyOnTheRootAndDevices) {
    Add(9, 3);
    // Records the arguments instead of opening an editor, so the test can see which device the
    // command meant.
    host.dialogs.editLocalSettings = [this](bool network, uint8_t slot) { calls.push_back({network, slot}); };
    Start();
    EXPECT_TRUE(tree->PrepareContextMenu(Entry(3, "MADI 1")).empty());
    EXPECT_TRUE(tree->PrepareContextMenu(nullptr).empty());
    const std::vector<CSiltaContextMenuEntry> root = tree->PrepareContextMenu(tree->topLevelItem(0));
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].id, kCmdTreeEditName);
    // For the root the context slot is kNone, which is how the edit command tells the network's
    // name from a device's.
    EXPECT_EQ(tree->ContextSlot(), CSiltaNetwork::kNone);

    // Online, a User without the device's bit may not open its local settings.
    GoOnline();
    tree->BuildTree();
    // The mask has one bit per slot. 1u << 4 is 16 and allows slot 4, so slot 3 is refused; 1u <<
    // 3 is 8 and allows it.
    host.privileges.localSettingsMask = 1u << 4;
    std::vector<CSiltaContextMenuEntry> device = tree->PrepareContextMenu(tree->FindDeviceItem(3));
    EXPECT_EQ(tree->ContextSlot(), 3);
    ASSERT_EQ(device.size(), 2u);  // no health dialog plugged in
    EXPECT_EQ(device[1].id, kCmdTreeLocalSettings);
    EXPECT_FALSE(device[1].enabled);
    host.privileges.localSettingsMask = 1u << 3;
    // The menu is prepared again because the entries are a copy made with the mask of that moment.
    device = tree->PrepareContextMenu(tree->FindDeviceItem(3));
    EXPECT_TRUE(device[1].enabled);
    tree->OnCommand(kCmdTreeLocalSettings);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].first);
    EXPECT_EQ(calls[0].second, 3);
}

TEST_F(TreeViewTest, LabelEditRenamesTheRootAndDevices) {
    Network().name = u"Hall";
    Add(9, 2, u"Stage");
    Start();
    // The tree is shown so that the label editor can open and take keys.
    tree->show();

    tree->PrepareContextMenu(tree->FindDeviceItem(2));
    tree->OnCommand(kCmdTreeEditName);
    ASSERT_TRUE(tree->IsEditingLabel());
    ASSERT_NE(Editor(), nullptr);
    // The editor holds the bare name, not the row's full text with its ID, so that text cannot end
    // up in the name.
    EXPECT_EQ(Editor()->text(), "Stage");
    Editor()->setText("Foyer");
    EndEdit(Qt::Key_Return);
    EXPECT_FALSE(tree->IsEditingLabel());
    EXPECT_EQ(Network().GetDevice(2)->name, u"Foyer");
    EXPECT_TRUE(host.documentHost.IsModified());
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].hint, kHintStructureChanged);
    // The rename names no sender, where a selection hint names the tree, so the tree is not marked
    // as the origin of the change.
    EXPECT_EQ(host.hints[0].sender, nullptr);
    // The hint is passed on by hand, and the row is checked for its new text after that.
    tree->OnUpdate(nullptr, kHintStructureChanged, nullptr);
    EXPECT_EQ(tree->FindDeviceItem(2)->text(0), "ID 3 - Foyer - KW8ME");

    tree->PrepareContextMenu(tree->topLevelItem(0));
    tree->OnCommand(kCmdTreeEditName);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "Hall");
    Editor()->setText("Arena");
    EndEdit(Qt::Key_Return);
    EXPECT_EQ(Network().name, u"Arena");
    // The second rename adds exactly one hint to the first.
    EXPECT_EQ(host.hints.size(), 2u);
}

TEST_F(TreeViewTest, LabelEditKeepsTheNameWhenEmptyCancelledOrOnline) {
    Add(9, 2, u"Stage");
    Start();
    tree->show();
    tree->PrepareContextMenu(tree->FindDeviceItem(2));

    // The menu was prepared once above, and its slot serves all three edit commands in this test.
    tree->OnCommand(kCmdTreeEditName);
    ASSERT_NE(Editor(), nullptr);
    // Confirming an empty text counts as no rename: the name stays, and neither the modified flag
    // nor a hint follows.
    Editor()->setText("");
    EndEdit(Qt::Key_Return);
    tree->OnCommand(kCmdTreeEditName);
    ASSERT_NE(Editor(), nullptr);
    Editor()->setText("Other");
    EndEdit(Qt::Key_Escape);
    EXPECT_FALSE(tree->IsEditingLabel());
    EXPECT_EQ(Network().GetDevice(2)->name, u"Stage");
    EXPECT_EQ(tree->FindDeviceItem(2)->text(0), "ID 3 - Stage - KW8ME");
    EXPECT_FALSE(host.documentHost.IsModified());
    EXPECT_TRUE(host.hints.empty());

    // Only sessionRunning is set here, not the network's online flag, and that is enough to refuse
    // the edit.
    host.sessionRunning = true;
    tree->OnCommand(kCmdTreeEditName);
    EXPECT_FALSE(tree->IsEditingLabel());
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(TreeViewTest, NavigationWrapsAndWaitsForLabelEdits) {
    Add(9, 1);
    Start();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QTreeWidgetItem* last = Entry(1, "MADI 2");
    tree->OnCommand(kCmdTreeLast);
    EXPECT_EQ(tree->currentItem(), last);
    // From the last row Next goes round to the root, and Previous from the root goes back to the
    // last row.
    tree->OnCommand(kCmdTreeNext);
    EXPECT_EQ(tree->currentItem(), root);
    tree->OnCommand(kCmdTreePrevious);
    EXPECT_EQ(tree->currentItem(), last);
    EXPECT_EQ(host.hints.size(), 3u);

    tree->show();
    // Preparing the root's menu does not move the current item, which is still the last row.
    tree->PrepareContextMenu(root);
    tree->OnCommand(kCmdTreeEditName);
    ASSERT_TRUE(tree->IsEditingLabel());
    // With the editor open the command must do nothing; otherwise the current item would jump to
    // the root.
    tree->OnCommand(kCmdTreeFirst);
    EXPECT_EQ(tree->currentItem(), last);
}

TEST_F(TreeViewTest, HintsSelectActivateAndExpand) {
    Add(9, 1);
    Start();
    // Start expanded everything, so the root is closed first to give the hint something to do.
    tree->topLevelItem(0)->setExpanded(false);
    tree->OnUpdate(nullptr, kHintExpandTree, nullptr);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());

    const CSiltaSwitchToIOInfo toDevice(1, 0, 1);
    tree->OnUpdate(nullptr, kHintGoToDevice, &toDevice);
    EXPECT_EQ(tree->currentItem(), tree->FindDeviceItem(1));
    EXPECT_EQ(host.document.selectedDevice, 1);
    // Slot 7 holds no device, so the request leaves the current item where it was.
    const CSiltaSwitchToIOInfo toEmpty(7, 0, 1);
    tree->OnUpdate(nullptr, kHintGoToDevice, &toEmpty);
    EXPECT_EQ(tree->currentItem(), tree->FindDeviceItem(1));

    tree->OnUpdate(nullptr, kHintNextPane, nullptr);
    tree->OnUpdate(nullptr, kHintPreviousPane, nullptr);
    EXPECT_EQ(host.activated.size(), 2u);
    EXPECT_EQ(host.activated[0], static_cast<ISiltaView*>(tree.get()));

    Network().GetDevice(1)->SetName(u"Late");
    // A selection hint does not rebuild, so the row keeps its old text, which has no name part
    // because the name was empty. The values hint then brings in "Late".
    tree->OnUpdate(nullptr, kHintTreeSelection, nullptr);
    EXPECT_EQ(tree->FindDeviceItem(1)->text(0), "ID 2 - KW8ME");
    tree->OnUpdate(nullptr, kHintValuesChanged, nullptr);
    EXPECT_EQ(tree->FindDeviceItem(1)->text(0), "ID 2 - Late - KW8ME");
}

}  // namespace
}  // namespace silta
