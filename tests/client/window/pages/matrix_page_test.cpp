// The matrix page offscreen on the real patch panel: clicks and drags give the routing
// write in the model with its change flag, wake-up, modified flag and pending refreshes;
// a device without outputs hides the panel; rights disable it; a device replaced under
// the panel gets nothing written.

#include "client/widgets/patch_panel.h"
#include "client/window/pages/matrix_page.h"
#include "client/window/pages/page_view.h"
#include "tests/client/core/pages/routing_network_fixture.h"
#include "tests/client/widgets/patch_panel_cells.h"
#include "tests/client/window/page_test_fixture.h"

#include <QTest>

#include <set>

namespace silta {
namespace {

using test::PatchCell;

// The two constants are slot numbers. They serve as the device half of a CSiltaChannelSource and
// as the bit position in a user's matrixMask.
constexpr uint8_t kDestination = 0;  // a TN6A named "FOH": 16 outputs
constexpr uint8_t kSource = 1;       // a TN6B named "Stage": 16 inputs, field 0
// The bit of GUIEnableFlags that admits matrix edits online. Alone it is enough for an
// administrator, and without it even an administrator's click routes nothing.
constexpr uint32_t kMatrixFlag = 0x04;

// Holds a page over a small network of one destination and one source, both connected. The tests
// click cells of the panel and read the result from the model through SourceOf and FlagsOf, not
// from the page. SetUp leaves the matrix unbuilt, so a test calls BuildMatrix before it clicks.
class MatrixPageTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        CSiltaNetwork& n = host.document.network;
        CSiltaNetworkLock lock(n);
        // The online flag matters only in tests that run a session: there a destination with flag
        // 0 gets a disabled panel.
        test::AddDevice(n, 0, kDestination, 48, u"FOH").onlineFlag = 1;
        test::AddDevice(n, 3, kSource, 128, u"Stage").onlineFlag = 1;
        host.document.selectedDevice = kDestination;
        host.options.GUIEnableFlags = 0xFF;
        page = std::make_unique<CSiltaMatrixForm>(host);
        page->SetPageView(&pageView);
        page->resize(900, 400);
        page->show();
    }

    // The widget inside the panel that takes the mouse. It is dereferenced unchecked, so it needs
    // a panel whose control was created.
    QWidget& Control() const { return *page->Panel().Control(); }
    // The row is an output of the destination and the column an input of the source, both counted
    // from 0. The 0 between them is the field, here the only one used.
    void Click(int row, int column) { QTest::mouseClick(&Control(), Qt::LeftButton, {}, PatchCell(row, 0, column)); }
    // The model keeps routes by channel, so the output number is converted first.
    CSiltaChannelSource SourceOf(int output) {
        CSiltaDevice& d = Device(kDestination);
        CSiltaChannelSource s;
        d.GetSource(d.OutputToChannel(output), s);
        return s;
    }
    uint8_t FlagsOf(int output) {
        CSiltaDevice& d = Device(kDestination);
        return d.GetFlags(d.OutputToChannel(output));
    }
    // Reads the painted colour at the cell's click point. Tests compare two such colours and so
    // need no knowledge of the palette.
    QColor Pixel(int row, int column) const {
        return Control().grab().toImage().pixelColor(PatchCell(row, 0, column));
    }

    std::unique_ptr<CSiltaMatrixForm> page;
};

// Without the patch panel's module the page says in the panel's place why and what to do.
TEST_F(MatrixPageTest, AMissingPatchPanelModuleIsToldInThePanelsPlace) {
    std::unique_ptr<CSiltaMatrixForm> bare;
    {
        // The modules are missing only while this page is constructed. The fixture's own page
        // already has its control, which is why a second page is needed.
        const test::CNoControlModules none;
        bare = std::make_unique<CSiltaMatrixForm>(host);
    }
    bare->resize(900, 400);
    bare->show();
    bare->BuildMatrix();
    const CSiltaPatchPanel& panel = bare->Panel();
    ASSERT_NO_FATAL_FAILURE(
        test::ExpectMissingControlMessage(panel, QStringLiteral("patch panel"), QStringLiteral("libSiltaPatchPanel.so")));
    EXPECT_GE(bare->ContentWidth(), panel.width());
    EXPECT_GE(bare->ContentHeight(), panel.height());
}

TEST_F(MatrixPageTest, ClicksAndDragsWriteTheRoutingWithItsFlags) {
    // Offline, an edit changes only the model. Online, each written row also gets the source flag
    // and wakes the session once.
    const struct {
        const char* what;
        bool online;
        uint8_t flag;
        int wakes;
    } cases[] = {{"offline", false, 0, 0}, {"online", true, kChannelFlagSource, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.sessionRunning = c.online;
        host.privileges.category = CSiltaPrivileges::kAdministrator;
        // All records are reset before BuildMatrix rather than after it, so whatever the build
        // itself reports to the page view is part of what the checks see.
        host.wakes = 0;
        host.documentHost.SetModifiedFlag(false);
        pageView.pending.clear();
        pageView.cleared.clear();
        page->BuildMatrix();
        ASSERT_FALSE(page->IsPanelHidden());
        // The field carries the slot of its source device, which is why a click in field 0 stores
        // kSource.
        ASSERT_EQ(page->Panel().lGetFieldData(0), kSource);

        Click(2, 5);
        // Row 2, column 5 becomes source {1, 5} on output 2, with no offset between cell and
        // stored input.
        EXPECT_EQ(SourceOf(2), (CSiltaChannelSource{kSource, 5}));
        EXPECT_EQ(FlagsOf(2), c.flag);
        EXPECT_EQ(host.wakes, c.wakes);
        EXPECT_TRUE(host.documentHost.IsModified());
        // The whole set is compared, so an additional pending refresh would fail here too.
        EXPECT_EQ(pageView.pending, (std::set<PendingRefresh>{PendingRefresh::kOutputsSources,
                                                              PendingRefresh::kInputsOutputLabels}));
        EXPECT_EQ(pageView.cleared, (std::set<PendingRefresh>{PendingRefresh::kMatrixColumnLabels,
                                                              PendingRefresh::kMatrixRowLabels}));

        // A drag down column 9 routes rows 4 to 7.
        QTest::mousePress(&Control(), Qt::LeftButton, {}, PatchCell(4, 0, 9));
        // The pointer jumps from row 4 straight to row 7, so the panel has to fill in rows 5 and 6
        // itself.
        QTest::mouseMove(&Control(), PatchCell(7, 0, 9));
        QTest::mouseRelease(&Control(), Qt::LeftButton, {}, PatchCell(7, 0, 9));
        for (int row = 4; row <= 7; ++row) {
            EXPECT_EQ(SourceOf(row), (CSiltaChannelSource{kSource, 9})) << row;
            EXPECT_EQ(FlagsOf(row), c.flag) << row;
        }
        // One wake for the click and four for the dragged rows make 5 online and 0 offline.
        EXPECT_EQ(host.wakes, 5 * c.wakes);

        // The same cell again disconnects: the row stores "none".
        Click(2, 5);
        EXPECT_EQ(SourceOf(2), (CSiltaChannelSource{255, 0xFFFF}));
        // The next build shows what the model holds.
        page->BuildMatrix();
        // Output 5 was routed to input 9 by the drag, so that cell differs from its empty
        // neighbour. Output 2 was disconnected, so its cell looks like the one beside it.
        EXPECT_NE(Pixel(5, 9), Pixel(5, 8));
        EXPECT_EQ(Pixel(2, 5), Pixel(2, 4));
        // Rows 4 to 7 still hold the offline routes and would be there at the start of the online
        // pass, so routes and flags are cleared in the model.
        for (int row = 0; row < 8; ++row) {
            CSiltaDevice& d = Device(kDestination);
            d.SetSource(d.OutputToChannel(row), {255, 0xFFFF});
            d.SetFlags(d.OutputToChannel(row), 0);
        }
    }
}

TEST_F(MatrixPageTest, NoOutputsHidesThePanel) {
    page->BuildMatrix();
    ASSERT_FALSE(page->IsPanelHidden());
    EXPECT_TRUE(page->Panel().isVisible());
    EXPECT_EQ(page->Panel().size(), page->Panel().PreferredSize());
    // The margin counts on both sides, so the content is the panel plus two margins in each
    // direction.
    EXPECT_EQ(page->ContentWidth(), page->Panel().width() + 2 * CSiltaMatrixForm::kMargin);
    EXPECT_EQ(page->ContentHeight(), page->Panel().height() + 2 * CSiltaMatrixForm::kMargin);

    // A KW8ME without a MADI OUT stream has nothing to route.
    {
        CSiltaNetworkLock lock(host.document.network);
        test::AddDevice(host.document.network, 9, 2, 64);
    }
    host.document.selectedDevice = 2;
    page->BuildMatrix();
    EXPECT_TRUE(page->IsPanelHidden());
    EXPECT_FALSE(page->Panel().isVisible());
    EXPECT_EQ(page->ContentWidth(), 0);
    EXPECT_EQ(page->ContentHeight(), 0);
    // A new size leaves a hidden page empty.
    page->SetPanelSize(8);
    page->ResizePanel();
    EXPECT_EQ(page->ContentWidth(), 0);

    host.document.selectedDevice = kDestination;
    page->BuildMatrix();
    EXPECT_TRUE(page->Panel().isVisible());
    // The preferred size is asked for again because size 8 was set while the page was hidden.
    EXPECT_EQ(page->ContentWidth(), page->Panel().PreferredSize().width() + 2 * CSiltaMatrixForm::kMargin);
}

TEST_F(MatrixPageTest, RightsEnableThePanel) {
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    CSiltaPrivileges router;  // a user with the matrix bit of the destination's slot
    // Rights are one bit per slot: slot 0 gives mask 1 here, and slot 1 gives mask 2 for the other
    // user.
    router.matrixMask = 1u << kDestination;
    CSiltaPrivileges other;   // a user with the bit of another slot only
    other.matrixMask = 1u << kSource;
    const struct {
        const char* what;
        bool online;
        uint32_t flags;
        CSiltaPrivileges user;
        uint8_t connected;
        bool enabled;
    } cases[] = {
        {"offline, anyone", false, 0, other, 0, true},
        {"online administrator", true, kMatrixFlag, admin, 1, true},
        {"online user with the matrix bit", true, kMatrixFlag, router, 1, true},
        {"online user without it", true, 0xFF, other, 1, false},
        {"online, matrix option off", true, 0xFF & ~kMatrixFlag, admin, 1, false},
        {"online, device not connected", true, 0xFF, admin, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.sessionRunning = c.online;
        host.options.GUIEnableFlags = c.flags;
        host.privileges = c.user;
        CSiltaDevice& d = Device(kDestination);
        d.onlineFlag = c.connected;
        // The previous case ends with output 3 routed to input 2. Clearing it makes the next click
        // alone responsible for the result.
        d.SetSource(d.OutputToChannel(3), {255, 0xFFFF});
        page->BuildMatrix();
        Click(3, 1);
        // A disabled panel must leave the output unrouted, so the comparison has to come out false
        // there.
        EXPECT_EQ(SourceOf(3) == (CSiltaChannelSource{kSource, 1}), c.enabled);
        // Rights follow a refresh of values (hint 1) without a rebuild.
        host.sessionRunning = true;
        host.options.GUIEnableFlags = kMatrixFlag;
        host.privileges = admin;
        d.onlineFlag = 1;
        // Only this call passes the new rights on, so the three cases that began disabled must now
        // accept a click. Column 2 is used because a second click on column 1 would disconnect a
        // route already made.
        page->UpdatePanelEnable();
        Click(3, 2);
        EXPECT_EQ(SourceOf(3), (CSiltaChannelSource{kSource, 2}));
    }
}

// The page was built for type 48 and is not rebuilt when type 3 takes the slot. The click must
// leave the new device's routes and flags, the modified flag and the pending refreshes alone.
TEST_F(MatrixPageTest, ADeviceReplacedUnderThePanelGetsNothingWritten) {
    page->BuildMatrix();
    const QColor before = Pixel(2, 5);
    {
        // Another type in the same slot, as a network update would bring it.
        CSiltaNetworkLock lock(host.document.network);
        ASSERT_TRUE(host.document.network.SetDevice(3, kDestination));
    }
    Click(2, 5);
    EXPECT_EQ(SourceOf(2), (CSiltaChannelSource{255, 0xFFFF}));
    EXPECT_EQ(FlagsOf(2), 0);
    EXPECT_FALSE(host.documentHost.IsModified());
    EXPECT_TRUE(pageView.pending.empty());
    // The row shows the model's target again, not the click.
    EXPECT_EQ(Pixel(2, 5), before);
}

TEST_F(MatrixPageTest, OptionPushesAndSizeReachThePanel) {
    page->BuildMatrix();
    const QSize horizontal = page->Panel().size();
    page->PushVerticalMatrix(true);
    // Turning the matrix swaps width and height, and the push alone resizes the panel without
    // another build.
    EXPECT_EQ(page->Panel().size(), horizontal.transposed());
    EXPECT_EQ(page->ContentWidth(), horizontal.height() + 2 * CSiltaMatrixForm::kMargin);
    page->PushVerticalMatrix(false);

    // Protection: a plain click does nothing, one with ALT routes.
    page->PushProtection(true);
    Click(0, 0);
    EXPECT_EQ(SourceOf(0), (CSiltaChannelSource{255, 0xFFFF}));
    QTest::mouseClick(&Control(), Qt::LeftButton, Qt::AltModifier, PatchCell(0, 0, 0));
    EXPECT_EQ(SourceOf(0), (CSiltaChannelSource{kSource, 0}));
    page->PushProtection(false);

    const QColor day = Pixel(1, 1);
    // Cell (1, 1) is unrouted, so the colour change comes from the mode and not from a route.
    page->PushNightMode(true);
    EXPECT_NE(Pixel(1, 1), day);

    page->SetPanelSize(12);
    // SetPanelSize comes first and ResizePanel after it, before the new width is read.
    page->ResizePanel();
    EXPECT_GT(page->Panel().width(), horizontal.width());
    EXPECT_EQ(page->ContentWidth(), page->Panel().width() + 2 * CSiltaMatrixForm::kMargin);
}

// Uses the real view instead of the recording one. Clearing a refresh that was never marked must
// do no harm, and clearing one must leave the others set.
TEST_F(MatrixPageTest, ThePageViewDropsAClearedRefreshOnly) {
    CSiltaView view(host);
    view.MarkPending(PendingRefresh::kMatrixColumnLabels);
    view.MarkPending(PendingRefresh::kOutputsSources);
    view.ClearPending(PendingRefresh::kMatrixColumnLabels);
    view.ClearPending(PendingRefresh::kMatrixRowLabels);
    EXPECT_FALSE(view.Pending().IsSet(PendingRefresh::kMatrixColumnLabels));
    EXPECT_FALSE(view.Pending().IsSet(PendingRefresh::kMatrixRowLabels));
    EXPECT_TRUE(view.Pending().IsSet(PendingRefresh::kOutputsSources));
}

}  // namespace
}  // namespace silta
