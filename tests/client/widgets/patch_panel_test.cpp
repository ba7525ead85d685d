// The patch panel window on the real control module: a matrix described through the
// wrapper and read back through the control's getters, sizes and pixels; the control's
// routing event as the window's signal; and the placeholder without a module.

#include "client/widgets/patch_panel.h"
#include "tests/controls/host/host_fixture.h"
#include "tests/client/widgets/patch_panel_cells.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <tuple>
#include <vector>

namespace silta {
namespace {

using test::PatchCell;

class PatchPanelTest : public controls::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_EQ(Register("SiltaPatchPanel"), 0u);
        loader_.emplace(Loader());
        panel_ = std::make_unique<CSiltaPatchPanel>(nullptr, &*loader_);
        ASSERT_TRUE(panel_->HasControl()) << panel_->CreationError().toStdString();
    }

    // 16 rows; field 0 of 8 columns (data 3), field 1 of 16 columns (data 7) in two
    // stripes with a splitter; sized as the page sizes it and shown.
    void Describe() {
        CSiltaPatchPanel& p = *panel_;
        ASSERT_TRUE(p.bSetDimensions(16, 2));
        ASSERT_TRUE(p.bSetFieldColumns(0, 8));
        ASSERT_TRUE(p.bSetFieldColumns(1, 16));
        EXPECT_TRUE(p.bSetFieldLabel(0, u"ID 4 \u2014 Stage"));
        EXPECT_TRUE(p.bSetFieldStripe(1, 8, u"MADI 1"));
        EXPECT_TRUE(p.bSetFieldSplitter(1, 8));
        EXPECT_TRUE(p.bSetFieldStripe(1, 8, u"MADI 2"));
        EXPECT_TRUE(p.bSetFieldData(0, 3));
        EXPECT_TRUE(p.bSetFieldData(1, 7));
        EXPECT_TRUE(p.bSetFieldTTText(1, u"ID 8: FOH"));
        p.vSetTTText(u"ID 1");
        for (int c = 0; c < 8; ++c) EXPECT_TRUE(p.bSetColumnLabel(0, c, c == 0 ? u"" : u"Kick"));
        for (int r = 0; r < 16; ++r) EXPECT_TRUE(p.bSetRowLabel(r, r == 0 ? u"" : u"Out"));
        p.resize(p.PreferredSize());
        p.show();
    }

    QColor Pixel(QPoint at) const { return panel_->grab().toImage().pixelColor(at); }

    std::optional<controls::ControlLoader> loader_;
    std::unique_ptr<CSiltaPatchPanel> panel_;
};

TEST_F(PatchPanelTest, DescribedThroughTheWrapperAndReadBack) {
    CSiltaPatchPanel& p = *panel_;
    // An empty panel: two margins and eight pitches wide.
    EXPECT_EQ(p.PreferredSize(), QSize(414, 87));
    ASSERT_TRUE(p.bSetDimensions(32, 1));
    ASSERT_TRUE(p.bSetFieldColumns(0, 16));
    EXPECT_EQ(p.PreferredSize(), QSize(442, 410));
    p.vSetVertical(true);
    EXPECT_EQ(p.PreferredSize(), QSize(410, 442));
    p.vSetVertical(false);

    Describe();
    EXPECT_EQ(p.lGetFields(), 2);
    EXPECT_EQ(p.lGetFieldData(0), 3);
    EXPECT_EQ(p.lGetFieldData(1), 7);
    EXPECT_EQ(p.lGetFieldData(2), -1);
    EXPECT_EQ(p.size(), p.Control()->size());

    // Refusals come back as the control gives them.
    const struct {
        const char* what;
        bool result;
    } refused[] = {
        {"stripe past the columns", p.bSetFieldStripe(0, 9, u"x")},
        {"stripe of width 0", p.bSetFieldStripe(0, 0, u"x")},
        {"column label of a missing column", p.bSetColumnLabel(0, 8, u"x")},
        {"row label of a missing row", p.bSetRowLabel(16, u"x")},
        {"size 13", p.bSetSize(13)},
        {"size -1", p.bSetSize(-1)},
        {"target of a missing row", p.bSetTarget(16, 0, 0)},
        {"data of a missing field", p.bSetFieldData(2, 1)},
    };
    for (const auto& r : refused) EXPECT_FALSE(r.result) << r.what;

    // A target shows as a connected ball; an implicit text takes it away again.
    const QPoint cell = PatchCell(5, 1, 8 + 3);
    const QColor free = Pixel(cell);
    ASSERT_TRUE(p.bSetTarget(5, 1, 3));
    EXPECT_NE(Pixel(cell), free);
    ASSERT_TRUE(p.bSetTargetImplicit(5, u"Input 65 \u2014 ID 4"));
    EXPECT_EQ(Pixel(cell), free);

    // A bigger size is a bigger panel.
    const QSize size4 = p.PreferredSize();
    ASSERT_TRUE(p.bSetSize(12));
    EXPECT_GT(p.PreferredSize().width(), size4.width());
    EXPECT_GT(p.PreferredSize().height(), size4.height());
}

TEST_F(PatchPanelTest, ClicksAndDragsArriveAsTheSignal) {
    Describe();
    std::vector<std::tuple<int, int, int>> seen;
    QObject::connect(panel_.get(), &CSiltaPatchPanel::vConnectionSelected,
                     [&](int row, int field, int column) { seen.emplace_back(row, field, column); });
    QWidget* control = panel_->Control();

    // A click connects, a second click on the same cell disconnects.
    QTest::mouseClick(control, Qt::LeftButton, {}, PatchCell(2, 1, 8 + 9));
    QTest::mouseClick(control, Qt::LeftButton, {}, PatchCell(2, 1, 8 + 9));
    // A drag down one column routes every row it covers to that column.
    QTest::mousePress(control, Qt::LeftButton, {}, PatchCell(4, 0, 6));
    QTest::mouseMove(control, PatchCell(6, 0, 6));
    QTest::mouseRelease(control, Qt::LeftButton, {}, PatchCell(6, 0, 6));
    EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{
                        {2, 1, 9}, {2, -1, -1}, {4, 0, 6}, {5, 0, 6}, {6, 0, 6}}));

    // Disabled, or protected without ALT: no drag starts.
    seen.clear();
    panel_->vSetEnabled(false);
    QTest::mouseClick(control, Qt::LeftButton, {}, PatchCell(0, 0, 0));
    panel_->vSetEnabled(true);
    panel_->vSetProtection(true);
    QTest::mouseClick(control, Qt::LeftButton, {}, PatchCell(0, 0, 0));
    EXPECT_TRUE(seen.empty());
    QTest::mouseClick(control, Qt::LeftButton, Qt::AltModifier, PatchCell(0, 0, 0));
    EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{{0, 0, 0}}));
}

TEST_F(PatchPanelTest, WithoutTheModuleEveryCallIsRefused) {
    // Nothing registered in a fresh settings root.
    QTemporaryDir empty;
    const controls::ControlLoader loader(SettingsStore(std::filesystem::path(empty.path().toStdString())),
                                         {controls::test::BuildPluginDir()});
    CSiltaPatchPanel panel(nullptr, &loader);
    EXPECT_FALSE(panel.HasControl());
    EXPECT_FALSE(panel.CreationError().isEmpty());
    EXPECT_FALSE(panel.bSetDimensions(4, 1));
    EXPECT_FALSE(panel.bSetColumnLabel(0, 0, u"x"));
    EXPECT_EQ(panel.lGetFieldData(0), -1);
    EXPECT_EQ(panel.lGetFields(), 0);
    // The page sizes the window for the message shown in the control's place.
    ASSERT_NE(panel.MissingControlMessage(), nullptr);
    EXPECT_EQ(panel.PreferredSize(), panel.MissingControlMessage()->size());
    panel.vSetEnabled(true);
    panel.vSetTTText(u"x");
    panel.resize(100, 50);
}

}  // namespace
}  // namespace silta
