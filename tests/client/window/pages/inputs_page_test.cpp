// The inputs page offscreen: rows, columns and captions per device type, rights, the
// destination labels, no new layout on reselection, the zoom and names shown whole.
#include "client/window/pages/inputs_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "client/widgets/gain_panel.h"
#include "client/widgets/level_meter.h"
#include "client/window/pages/channel_labels.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta {
namespace {

using InputsCaption = CSiltaInputsForm::Caption;

// The page is built, sized and shown once for each test, before that test adds its devices; every
// check then works on real geometry. A test changes the model through the host and has to call
// Show() or one of the page's refresh methods before the widgets can be expected to follow.
class InputsPageTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        page = std::make_unique<CSiltaInputsForm>(host);
        page->SetPageView(&pageView);
        page->resize(1800, 900);
        page->show();
    }
    // Selecting comes first, because ShowSelection() builds the rows from what the document has
    // selected.
    void Show(uint8_t slot) {
        host.document.SelectDevice(slot);
        page->ShowSelection();
    }
    // isHidden() tells only whether the widget itself was hidden. A child of a hidden parent still
    // counts as shown here, and so the column box and the name edit are checked separately.
    static bool Shown(const QWidget* w) { return !w->isHidden(); }

    std::unique_ptr<CSiltaInputsForm> page;
};

// All cases go through one page and one slot, so each type must also hide what the previous type
// left on show, such as the phantom boxes of type 7 when type 22 follows.
TEST_F(InputsPageTest, RowsColumnsAndCaptionsFollowTheDeviceType) {
    struct Case {
        DeviceTypeCode type;
        int rows;
        // These describe row 0 only. Type 32 is true for all three although its rows from 16 on
        // have neither gain list nor phantom box.
        bool destination, gain, phantom;   // row controls
        // Captions do not simply follow the row controls: type 7 shows destinations but no output
        // caption, type 3 shows both.
        bool output, gainCaption, ph;      // captions
        bool panel;
    };
    const Case cases[] = {
        {7, 32, true, true, true, false, true, true, true},
        {22, 16, false, true, true, false, true, false, true},
        {3, 16, true, true, false, true, true, false, true},
        {8, 0, false, false, false, false, false, false, false},
        {32, 40, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        AddDevice(c.type, 1);
        Show(1);
        // Fatal, since the row count is used as an index below.
        ASSERT_EQ(page->RowCount(), c.rows);
        EXPECT_EQ(Shown(&page->GainPanel()), c.panel);
        // With no rows, c.rows - 1 would be -1, so type 8 is checked here and skips the rest.
        if (c.rows == 0) {
            EXPECT_FALSE(Shown(page->ColumnBox(0)));
            EXPECT_FALSE(Shown(page->NameEdit(0)));
            continue;
        }
        EXPECT_TRUE(Shown(page->NameEdit(c.rows - 1)));
        EXPECT_TRUE(Shown(page->Level(c.rows - 1)));
        // The page holds row controls beyond the current count and keeps them hidden. The first
        // one past the end shows where the rows stop.
        EXPECT_FALSE(Shown(page->NameEdit(c.rows)));
        EXPECT_EQ(Shown(page->Destination(0)), c.destination);
        EXPECT_EQ(Shown(page->GainCombo(0)), c.gain);
        EXPECT_EQ(Shown(page->PhantomBox(0)), c.phantom);
        EXPECT_EQ(Shown(page->ColumnCaption(0, InputsCaption::Output)), c.output);
        EXPECT_EQ(Shown(page->ColumnCaption(0, InputsCaption::Gain)), c.gainCaption);
        EXPECT_EQ(Shown(page->ColumnCaption(0, InputsCaption::Phantom)), c.ph);
        EXPECT_TRUE(Shown(page->ColumnCaption(0, InputsCaption::Name)));
    }
    // 40 inputs: three columns, the third half filled; its rows line up with the first's.
    EXPECT_TRUE(Shown(page->ColumnBox(2)));
    EXPECT_FALSE(Shown(page->ColumnBox(3)));
    // With 16 rows to a column, row 39 is 2 * 16 + 7: third column, at the height of row 7 and two
    // column steps to its right.
    EXPECT_EQ(page->NameEdit(39)->y(), page->NameEdit(7)->y());
    EXPECT_EQ(page->NameEdit(39)->x() - page->NameEdit(7)->x(),
              2 * (page->ColumnBox(1)->x() - page->ColumnBox(0)->x()));
    EXPECT_GT(page->ColumnBox(0)->y(), page->GainPanel().geometry().bottom());
    EXPECT_GE(page->ContentWidth(), page->ColumnBox(2)->geometry().right());

    // Type 22 moves gain and phantom into the destination's place.
    const int destinationX = page->Destination(0)->x();
    // destinationX was read while type 32 was still shown; from here on the destination label is
    // hidden and the gain list has to start at that same x.
    AddDevice(22, 1);
    Show(1);
    EXPECT_EQ(page->GainCombo(0)->x(), destinationX);
}

// Without the gain panel's module the page says in the panel's place why and what to do,
// and its rows start below that text.
TEST_F(InputsPageTest, AMissingGainPanelModuleIsToldInThePanelsPlace) {
    // Declared outside the block so that the page outlives the guard inside it.
    std::unique_ptr<CSiltaInputsForm> bare;
    {
        // The guard covers only the constructor. The page still shows the message afterwards, so
        // whether the module is there is settled when the page is built.
        const test::CNoControlModules none;
        bare = std::make_unique<CSiltaInputsForm>(host);
    }
    bare->resize(1800, 900);
    bare->show();
    AddDevice(7, 1);
    host.document.SelectDevice(1);
    bare->ShowSelection();
    const CSiltaGainPanel& panel = bare->GainPanel();
    // A fatal failure inside the helper would only leave the helper. The macro ends this test too,
    // before the message is dereferenced below.
    ASSERT_NO_FATAL_FAILURE(
        test::ExpectMissingControlMessage(panel, QStringLiteral("gain panel"), QStringLiteral("libSiltaGainPanel.so")));
    EXPECT_GT(bare->ColumnBox(0)->y(), panel.geometry().bottom());
    EXPECT_GE(bare->ContentWidth(), panel.MissingControlMessage()->width());
    // With the module the same page has no such text.
    EXPECT_EQ(page->GainPanel().MissingControlMessage(), nullptr);
}

TEST_F(InputsPageTest, MadiStreamRowsShowNoGainAndNoPanel) {
    CSiltaDevice& d = AddDevice(9, 4);
    CSiltaLocalSettings s = d.Settings();
    // Every stream gets the same entry, so the selected port has rows whichever entry belongs to
    // it.
    for (auto& e : s.madiStreams.entries) e = CSiltaStreamEntry{1, 64};
    d.ApplyLocalSettings(s);
    host.document.SelectDevice(4);
    // The port has to be chosen before ShowSelection(), which takes the shown group from the
    // document.
    host.document.SelectMadiPort(1);
    page->ShowSelection();
    // An empty page would hide the gain lists and the panel as well, so rows must exist for the
    // checks below to mean something.
    ASSERT_GT(page->RowCount(), 0);
    EXPECT_FALSE(Shown(&page->GainPanel()));
    EXPECT_FALSE(Shown(page->GainCombo(0)));
    EXPECT_TRUE(Shown(page->Destination(0)));
    EXPECT_EQ(page->ShownGroup().madiPort, 1);
    // No panel: the block starts right below the margins.
    EXPECT_EQ(page->ColumnBox(0)->y(), 3 * CSiltaInputsForm::kMargin);
}

// The cases run on one page without a rebuild, so RefreshRightsAndLevels() must disable and clear
// as well as enable: the meter that shows a level in the second case has to be back at 0 in the
// third.
TEST_F(InputsPageTest, RightsEnableTheRowsControlsAndMeters) {
    struct Case {
        const char* name;
        bool online;
        bool live;
        uint32_t flags;
        CSiltaPrivileges user;
        bool names, gain, phantom, levels;
    };
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    CSiltaPrivileges gainOnly;
    // The masks hold one bit per slot; bit 2 stands for the device in slot 2.
    gainOnly.gainMask = 1u << 2;
    CSiltaPrivileges renamer;
    renamer.localSettingsMask = 1u << 2;
    renamer.phantomMask = 1u << 2;
    // The flags count only online: offline they are 0 and all edits are allowed. Online, 0x07
    // lacks bit 3 and the meters stop, while 0x0E lacks bit 0 and even the administrator loses the
    // gain list. A device that is gone overrides every right.
    const Case cases[] = {
        {"offline", false, true, 0, {}, true, true, true, false},
        {"online administrator", true, true, 0x0F, admin, true, true, true, true},
        {"online, no level meters", true, true, 0x07, admin, true, true, true, false},
        {"online, gain flag off", true, true, 0x0E, admin, true, false, true, true},
        {"online user with the gain right", true, true, 0x0F, gainOnly, false, true, false, true},
        {"online user with the local-settings right", true, true, 0x0F, renamer, true, false, true, true},
        {"online, device gone", true, false, 0x0F, admin, false, false, false, false},
    };
    CSiltaDevice& d = AddDevice(32, 2);
    d.SetLevelWindow(d.InputToChannel(0), 1);
    // A level of -20 lies well above the meter's bottom, so a running meter differs from one held
    // at 0.
    d.AddLevelSample(d.InputToChannel(0), -20);
    Show(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.sessionRunning = c.online;
        host.options.GUIEnableFlags = c.flags;
        host.privileges = c.user;
        Device(2).onlineFlag = c.live ? 1 : 0;
        page->RefreshRightsAndLevels();
        EXPECT_EQ(page->NameEdit(0)->isEnabled(), c.names);
        EXPECT_EQ(page->GainCombo(0)->isEnabled(), c.gain);
        EXPECT_EQ(page->PhantomBox(0)->isEnabled(), c.phantom);
        // The meter counts up from -60: a level of -20 reads 40.
        EXPECT_EQ(page->Level(0)->Value(), c.levels ? Device(2).GetLevel(d.InputToChannel(0)) + 60 : 0);
        // Inputs without a gain control never get a gain list or a phantom box.
        EXPECT_FALSE(page->GainCombo(16)->isEnabled());
        EXPECT_FALSE(page->PhantomBox(16)->isEnabled());
    }
}

TEST_F(InputsPageTest, DestinationLabelsNameTheOutputsRoutedFromEachRow) {
    CSiltaDevice& source = AddDevice(32, 2);
    CSiltaDevice& a = AddDevice(0, 5);
    CSiltaDevice& b = AddDevice(0, 7);
    // A source is stored as slot and index within the group, not as a channel number, hence the
    // conversion.
    const int input4 = source.GetIndexInGroup(source.InputToChannel(4));
    a.SetSource(a.OutputToChannel(3), {2, uint16_t(input4)});
    a.SetName(a.OutputToChannel(3), u"Stage L");
    b.SetSource(b.OutputToChannel(0), {2, uint16_t(input4)});
    // The same index 4 but from slot 5. It must not be counted for row 4 of slot 2.
    b.SetSource(b.OutputToChannel(1), {5, uint16_t(4)});  // another device's input
    Show(2);
    // Slot and output are shown counting from one: slot 5, output 3 becomes 6:4. The label names
    // one destination, while the count and the tooltip, two lines with one break, cover both.
    EXPECT_EQ(page->Destination(4)->text(), QStringLiteral("ID 6:4 Stage L"));
    EXPECT_EQ(page->Destination(4)->DestinationCount(), 2);
    EXPECT_EQ(page->Destination(4)->ToolTipText().count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(page->Destination(3)->text().isEmpty());
    // A routing removed and the labels refreshed.
    a.SetSource(a.OutputToChannel(3), {});
    // The routing was changed in the model alone, so the labels need this call to drop it. What
    // remains is slot 7, output 0, shown as 8:1.
    page->RefreshOutputLabels();
    EXPECT_EQ(page->Destination(4)->DestinationCount(), 1);
    EXPECT_TRUE(page->Destination(4)->text().startsWith(QStringLiteral("ID 8:1")));
}

TEST_F(InputsPageTest, ReselectionKeepsTheLayoutAndTheZoomShiftsTheBlock) {
    AddDevice(32, 2);
    Show(2);
    const int layouts = page->LayoutCount();
    // A copy, so it keeps the old position for the comparison after the zoom.
    const QRect name = page->NameEdit(5)->geometry();
    Show(2);
    EXPECT_EQ(page->LayoutCount(), layouts);
    EXPECT_EQ(page->NameEdit(5)->geometry(), name);

    CSiltaGainPanel& panel = page->GainPanel();
    const int old = panel.iGetSize();
    // Setting the size the panel already has must not cause a layout.
    page->SetPanelSize(old);
    EXPECT_EQ(page->LayoutCount(), layouts);
    page->SetPanelSize(old + 2);
    EXPECT_EQ(panel.iGetSize(), old + 2);
    // Both heights are asked with the same other arguments, so their difference is what the larger
    // size adds, and the rows move down by exactly that much without being scaled.
    EXPECT_EQ(page->NameEdit(5)->y() - name.y(), panel.iHeight(old + 2, 6, true, true) - panel.iHeight(old, 6, true, true));
    EXPECT_EQ(page->NameEdit(5)->size(), name.size());
    EXPECT_GT(page->ColumnBox(0)->y(), panel.geometry().bottom());
}

TEST_F(InputsPageTest, NamesAreShownWholeAndTypingStopsAtTheLimit) {
    CSiltaDevice& d = AddDevice(32, 2);
    // QLineEdit cuts text set beyond its maxLength, so an edit fixed at 64 would show only 64 of
    // these 70 characters.
    const std::u16string longName(70, u'x');
    d.SetName(d.InputToChannel(0), longName);
    d.SetName(d.InputToChannel(1), std::u16string(64, u'y'));
    Show(2);
    EXPECT_EQ(page->NameEdit(0)->text().size(), 70);
    // Typing at the limit adds nothing; a shorter name is still editable.
    QLineEdit* full = page->NameEdit(1);
    full->setFocus();
    // The caret goes to the end so that Backspace takes the last character.
    full->end(false);
    QTest::keyClicks(full, QStringLiteral("z"));
    EXPECT_EQ(full->text().size(), 64);
    QTest::keyClick(full, Qt::Key_Backspace);
    // The Backspace reaches the model through the page; 63 times y also proves that the z never
    // got in.
    EXPECT_EQ(d.GetName(d.InputToChannel(1)), std::u16string(63, u'y'));
}

}  // namespace
}  // namespace silta
