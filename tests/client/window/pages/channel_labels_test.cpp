// The channel labels offscreen: the QMenus built from the menu models carry their
// payloads, a choice writes the route with its flag, wake-up and refresh marks, the
// dialogs run through the context's runners, and the tool tips.
#include "client/window/pages/channel_labels.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <vector>

#include "tests/client/core/pages/routing_network_fixture.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta {
namespace {

// Every action of a menu and its submenus, depth first.
std::vector<QAction*> AllActions(const QMenu& menu) {
    std::vector<QAction*> out;
    for (QAction* a : menu.actions()) {
        // An action that opens a submenu is replaced by the submenu's own actions, so submenu
        // titles never reach the result.
        if (a->menu() != nullptr)
            for (QAction* sub : AllActions(*a->menu())) out.push_back(sub);
        else
            out.push_back(a);
    }
    return out;
}

// Looks through the submenus too and returns the first match, or null if there is none. An action
// whose command is None is passed over even when its payload equals the key.
QAction* Find(const QMenu& menu, const LabelChannelKey& key) {
    for (QAction* a : AllActions(menu))
        if (LabelActionPayload(*a) == key && a->property("command").toInt() != int(LabelMenuCommand::None)) return a;
    return nullptr;
}

// Searches the top level only, unlike Find, and compares the text as the menu stores it, with any
// '&' doubled.
QAction* FindText(const QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Desk sits in slot 1 and Stage in slot 4. Keys count from zero, so {4, 2} is the third input of
// Stage.
class ChannelLabelsTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        CSiltaNetwork& n = host.document.network;
        host.privileges.category = CSiltaPrivileges::kAdministrator;
        host.options.GUIEnableFlags = 0x0F;
        // The refresh marks of a choice land in this page view, where the tests read them from
        // pending and cleared.
        context.view = &pageView;
        CSiltaNetworkLock lock(n);
        test::AddDevice(n, 0, 1, 48, u"Desk");
        CSiltaDevice& src = test::AddDevice(n, 3, 4, 12, u"Stage");
        // The only channel name set here. Its '&' tells menu text from label text, and the by-name
        // test relies on it being the single name on offer.
        src.SetName(src.InputToChannel(2), u"Vox & Gtr");
    }
    // Turns an output's row number into the device's channel index, which is what sources and
    // flags are stored under.
    int Out(uint8_t slot, int n) { return Device(slot).OutputToChannel(n); }
    // An unrouted channel is expected to compare equal to a default CSiltaChannelSource.
    CSiltaChannelSource SourceOf(uint8_t slot, int channel) {
        CSiltaChannelSource s;
        Device(slot).GetSource(channel, s);
        return s;
    }

    CSiltaLabelContext context{host};
};

TEST_F(ChannelLabelsTest, SourceLabelChoicesWriteFlagAndWake) {
    context.pageSlot = 1;
    CSiltaTTStaticInput label(context);
    label.SetRow(0);
    // Device 255 with channel 0xFFFF is shown as no source.
    label.SetSource(u"", 255, 0xFFFF);
    EXPECT_EQ(label.text(), QStringLiteral("None"));
    // Both passes use the same label and output. Each ends by choosing "None", so the online pass
    // starts unrouted again.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        host.sessionRunning = online;
        host.wakes = 0;
        // The offline pass leaves its pending marks and the modified flag set. Without the reset
        // they would satisfy the online checks.
        pageView.pending.clear();
        host.documentHost.SetModifiedFlag(false);
        Device(1).ClearFlags(Out(1, 0), 0xFF);

        QMenu* menu = label.BuildMenu();
        ASSERT_NE(menu, nullptr);
        // The names keep their '&' in the menu: it is doubled there.
        ASSERT_NE(FindText(*menu, QStringLiteral("Matrix by ID")), nullptr);
        QAction* vox = Find(*menu, {4, 2});
        ASSERT_NE(vox, nullptr);
        EXPECT_EQ(vox->text(), QStringLiteral("In 3 Vox && Gtr"));
        vox->trigger();
        EXPECT_EQ(SourceOf(1, Out(1, 0)), (CSiltaChannelSource{4, 2}));
        // The label counts from one, so device 4, channel 2 reads 5:3, and here the '&' is single.
        EXPECT_EQ(label.text(), QStringLiteral("ID 5:3 Vox & Gtr"));
        // The route is written either way, but only a running session gets the source flag and the
        // wake-up. Both are checked before "None" is triggered, so they cover one choice.
        EXPECT_EQ(Device(1).GetFlags(Out(1, 0)), online ? kChannelFlagSource : 0);
        EXPECT_EQ(host.wakes, online ? 1 : 0);
        EXPECT_TRUE(host.documentHost.IsModified());
        EXPECT_TRUE(pageView.pending.count(PendingRefresh::kMatrixTargets));
        EXPECT_TRUE(pageView.pending.count(PendingRefresh::kInputsOutputLabels));
        EXPECT_TRUE(pageView.cleared.count(PendingRefresh::kMatrixRowLabels));

        // The next menu checks the new source; "None" unroutes.
        menu = label.BuildMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(Find(*menu, {4, 2})->isChecked());
        QAction* none = FindText(*menu, QStringLiteral("None"));
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(LabelActionPayload(*none), kNoSourceChoice);
        none->trigger();
        EXPECT_EQ(SourceOf(1, Out(1, 0)), CSiltaChannelSource{});
        EXPECT_EQ(label.text(), QStringLiteral("None"));
    }
}

TEST_F(ChannelLabelsTest, SourceLabelChoiceIsCheckedAgainstTheModel) {
    context.pageSlot = 1;
    CSiltaTTStaticInput label(context);
    label.SetRow(0);
    QMenu* menu = label.BuildMenu();
    ASSERT_NE(menu, nullptr);
    QAction* vox = Find(*menu, {4, 2});
    ASSERT_NE(vox, nullptr);
    {
        // The source device changed its type while the menu was open.
        CSiltaNetworkLock lock(host.document.network);
        // Slot 4 goes from type 3 to type 0, while the open menu's action still carries {4, 2}.
        ASSERT_TRUE(host.document.network.SetDevice(0, 4));
    }
    // The payload is checked when the action fires, not just when the menu is built: the stale
    // choice must neither route nor mark the document modified.
    vox->trigger();
    EXPECT_EQ(SourceOf(1, Out(1, 0)), CSiltaChannelSource{});
    EXPECT_FALSE(host.documentHost.IsModified());
    // Online without the matrix option no menu opens at all.
    host.sessionRunning = true;
    // The flags from SetUp without bit 0x04: 0x0F becomes 0x0B.
    host.options.GUIEnableFlags = 0x0B;
    EXPECT_EQ(label.BuildMenu(), nullptr);
}

TEST_F(ChannelLabelsTest, MatrixByNameRunsThroughTheRunner) {
    context.pageSlot = 1;
    CSiltaTTStaticInput label(context);
    label.SetRow(3);
    QMenu* menu = label.BuildMenu();
    ASSERT_NE(menu, nullptr);
    QAction* byName = FindText(*menu, QStringLiteral("Matrix by Name..."));
    ASSERT_NE(byName, nullptr);
    EXPECT_FALSE(byName->isEnabled());  // no dialog to run

    std::vector<std::u16string> offered;
    // Stands in for the dialog: it records the names offered and picks the first entry, so the
    // request must hold at least one.
    context.runners.matrixByName = [&](const CSiltaMatrixByNameRequest& r) -> std::optional<MatrixByNameEntry> {
        for (const MatrixByNameEntry& e : r.entries) offered.push_back(e.name);
        return r.entries.front();
    };
    // Built again because the first menu was made while no runner was set.
    menu = label.BuildMenu();
    byName = FindText(*menu, QStringLiteral("Matrix by Name..."));
    ASSERT_TRUE(byName->isEnabled());
    byName->trigger();
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"Vox & Gtr"}));
    EXPECT_EQ(SourceOf(1, Out(1, 3)), (CSiltaChannelSource{4, 2}));
    EXPECT_EQ(label.text(), QStringLiteral("ID 5:3 Vox & Gtr"));
}

TEST_F(ChannelLabelsTest, DestinationLabelRoutesItsInputAndOpensStatistics) {
    // Here the page is the source side: row 2 is Stage's input, and the menu's keys name the
    // outputs it can feed.
    context.pageSlot = 4;
    int refreshes = 0;
    context.refreshOutputLabels = [&] { ++refreshes; };
    CSiltaTTStaticOutput label(context);
    label.SetRow(2);
    host.sessionRunning = true;
    QMenu* menu = label.BuildMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Statistics"));
    // So far there is neither a destination nor a runner to show them.
    EXPECT_FALSE(menu->actions().front()->isEnabled());
    QAction* out = Find(*menu, {1, 5});
    ASSERT_NE(out, nullptr);
    out->trigger();
    EXPECT_EQ(SourceOf(1, Out(1, 5)), (CSiltaChannelSource{4, 2}));
    // The flag belongs to the output's device in slot 1, not to the page's device in slot 4.
    EXPECT_EQ(Device(1).GetFlags(Out(1, 5)), kChannelFlagSource);
    EXPECT_EQ(host.wakes, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(pageView.pending.count(PendingRefresh::kOutputsSources));

    // The channel comes before the device here, so this is the destination that the menu key
    // writes as {1, 5}.
    label.AddDestination(5, 1, u"Mon");
    CSiltaDestinationMap seen;
    context.runners.showStatistics = [&](const CSiltaDestinationMap& m) { seen = m; };
    menu = label.BuildMenu();
    EXPECT_TRUE(Find(*menu, {1, 5})->isChecked());
    menu->actions().front()->trigger();
    EXPECT_EQ(seen, label.Destinations());

    // Online without the matrix option only "Statistics" is left.
    host.options.GUIEnableFlags = 0x0B;
    menu = label.BuildMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Statistics"));
}

TEST_F(ChannelLabelsTest, DestinationToolTipShowsTenLinesThenDots) {
    CSiltaTTStaticOutput label(context);
    EXPECT_TRUE(label.ToolTipText().isEmpty());
    // Added from 10 down to 0, so that the first one added (Out 10) differs from the first in
    // order (Out 0).
    for (int i = 10; i >= 0; --i) label.AddDestination(i, 1, QStringLiteral("Out %1").arg(i).toStdU16String());
    label.AddDestination(0, 1, u"Other");  // a key already there keeps its first name
    // The text is the first destination added, the tip all of them in order.
    EXPECT_EQ(label.text(), QStringLiteral("ID 2:11 Out 10"));
    const QStringList lines = label.ToolTipText().split(QLatin1Char('\n'));
    // Eleven destinations give ten lines plus the dots. Out 10 sorts last and is the one left out.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.front(), QStringLiteral("ID 2:1 Out 0"));
    EXPECT_EQ(lines[9], QStringLiteral("ID 2:10 Out 9"));
    EXPECT_EQ(lines.back(), QStringLiteral("..."));
    label.ClearDestinations();
    // With no destinations the text is empty, where a source label would say "None".
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_EQ(label.DestinationCount(), 0);
}

}  // namespace
}  // namespace silta
