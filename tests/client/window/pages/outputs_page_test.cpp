// The outputs page offscreen: rows, columns and the gain panel per device type, rights
// and meters offline and online, the source labels, and every edit through the frame.
#include "client/window/pages/outputs_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "client/core/pages/channel_group_view.h"
#include "client/widgets/combo_helpers.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/level_meter.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta {
namespace {

using OutputsCaption = CSiltaOutputsForm::Caption;

// Holds an outputs page with a recording page view and no device yet. A test adds devices to
// slots, calls Show to select one and rebuild the page, then reads the row widgets back or edits
// through them. One page object serves a whole test, so each Show also has to undo what the
// previous device left on screen.
class OutputsPageTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        page = std::make_unique<CSiltaOutputsForm>(host);
        page->SetPageView(&pageView);
        page->resize(1800, 900);
        page->show();
    }
    // The device must be in the network already. The selection comes before the rebuild, which
    // lays out the rows of the selected device.
    void Show(uint8_t slot) {
        host.document.SelectDevice(slot);
        page->RebuildOutputs();
    }
    // Turns an output number into the channel number under which the model keeps sources, levels,
    // names and gains.
    int Out(uint8_t slot, int n) { return Device(slot).OutputToChannel(n); }
    // Asks whether the widget itself was hidden. A widget inside a hidden parent still counts as
    // shown here, unlike with isVisible.
    static bool Shown(const QWidget* w) { return !w->isHidden(); }

    std::unique_ptr<CSiltaOutputsForm> page;
};

TEST_F(OutputsPageTest, RowsColumnsAndPanelFollowTheDeviceType) {
    struct Case {
        DeviceTypeCode type;
        int rows;
        bool source, gain, panel;
    };
    const Case cases[] = {
        {3, 48, true, true, true},     // kind 0
        {7, 32, true, true, true},     // kind 0 with the tall levers
        {12, 8, false, true, true},    // kind 1: the gain in the input's place
        {25, 8, false, true, true},    // kind 1 with the tall levers
        {47, 16, true, false, false},  // kind 2: no gains
        {50, 24, true, true, true},    // kind 3
        {65, 64, true, false, false},  // kind 2, every row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // Every case replaces the device in slot 1 under the same page, so columns hidden for one
        // type must come back for another: type 12 hides the source and type 47 shows it again.
        AddDevice(c.type, 1);
        Show(1);
        ASSERT_EQ(page->RowCount(), c.rows);
        EXPECT_EQ(Shown(&page->GainPanel()), c.panel);
        EXPECT_TRUE(Shown(page->NameEdit(c.rows - 1)));
        EXPECT_TRUE(Shown(page->Level(c.rows - 1)));
        // Row c.rows is the first one past the device's outputs. With 64 rows there is no such row
        // to ask for.
        if (c.rows < 64) {
            EXPECT_FALSE(Shown(page->NameEdit(c.rows)));
        }
        EXPECT_EQ(Shown(page->Source(0)), c.source);
        EXPECT_EQ(Shown(page->GainCombo(0)), c.gain);
        EXPECT_EQ(Shown(page->ColumnCaption(0, OutputsCaption::Input)), c.source);
        EXPECT_EQ(Shown(page->ColumnCaption(0, OutputsCaption::Gain)), c.gain);
        // A column box holds 16 rows and the division rounds up: 8 rows need 1 box, 24 need 2, 48
        // need 3 and 64 need 4.
        const int groups = (c.rows + 15) / 16;
        EXPECT_TRUE(Shown(page->ColumnBox(groups - 1)));
        if (groups < 4) {
            EXPECT_FALSE(Shown(page->ColumnBox(groups)));
        }
        // The rows start below the panel the type really gets, tall levers included.
        if (c.panel) {
            EXPECT_GE(page->ColumnBox(0)->y(), page->GainPanel().y() + page->GainPanel().iGetHeight());
        }
        // Kind 1 puts the gain where the input would be; kind 2 the level where the gain would be.
        if (c.type == 12 || c.type == 25) {
            EXPECT_EQ(page->GainCombo(0)->x(), page->Source(0)->x());
        }
        if (c.type == 47 || c.type == 65) {
            EXPECT_EQ(page->Level(0)->x(), page->GainCombo(0)->x());
        }
        EXPECT_GT(page->ContentWidth(), page->ColumnBox(groups - 1)->geometry().right());
        EXPECT_GT(page->ContentHeight(), page->ColumnBox(0)->geometry().bottom());
        EXPECT_EQ(page->Level(c.rows - 1)->Slot(), 1);
        // The meter is addressed by slot and output number, and Inputs() being false tells it to
        // read the output side.
        EXPECT_EQ(page->Level(c.rows - 1)->Channel(), c.rows - 1);
        EXPECT_FALSE(page->Level(0)->Inputs());
    }
}

// A device with a gain panel is shown first, so the hiding is a real change and not the state the
// page started in.
TEST_F(OutputsPageTest, ADeviceWithoutOutputsHidesEverything) {
    AddDevice(0, 1);
    Show(1);
    ASSERT_TRUE(Shown(&page->GainPanel()));
    AddDevice(9, 2);
    Show(2);
    EXPECT_EQ(page->RowCount(), 0);
    EXPECT_FALSE(Shown(&page->GainPanel()));
    EXPECT_FALSE(Shown(page->ColumnBox(0)));
    EXPECT_FALSE(Shown(page->NameEdit(0)));
    EXPECT_EQ(page->ContentWidth(), 0);
    EXPECT_EQ(page->ContentHeight(), 0);
}

// The layout depends on the device type, not on the slot. Switching between two devices of type 0
// keeps it, and putting type 3 in slot 2 costs exactly one new layout.
TEST_F(OutputsPageTest, ReselectingTheSameDeviceKeepsTheLayout) {
    AddDevice(0, 1);
    AddDevice(0, 2);
    Show(1);
    const int layouts = page->LayoutCount();
    Show(2);
    Show(1);
    EXPECT_EQ(page->LayoutCount(), layouts);
    AddDevice(3, 2);
    Show(2);
    EXPECT_EQ(page->LayoutCount(), layouts + 1);
}

TEST_F(OutputsPageTest, RightsAndMetersOfflineAndOnline) {
    CSiltaDevice& d = AddDevice(0, 1);
    CSiltaDevice& src = AddDevice(3, 4);
    // The meter reads 60 above the sample: -20 on this input shows as 40, and -12 on the satellite
    // as 48. The -5 on the output itself would show as 55, so the two sources of a level can't be
    // confused.
    src.AddLevelSample(src.InputToChannel(2), -20);
    // The source is given as slot and input, so row 0 of slot 1 listens to input 2 of the device
    // in slot 4.
    d.SetSource(Out(1, 0), {4, 2});
    d.AddLevelSample(Out(1, 0), -5);  // the page shows the source's level, not this
    CSiltaDevice& sat = AddDevice(12, 5);
    sat.AddLevelSample(Out(5, 1), -12);  // a satellite's own output level

    struct Case {
        const char* what;
        bool online;
        uint32_t flags;
        CSiltaPrivileges user;
        uint8_t present;
        bool name, gain, label;
        int meter;  // row 0 of slot 1
    };
    CSiltaPrivileges nobody;
    CSiltaPrivileges namesOnly;
    // Both masks have one bit per slot, and bit 1 is the device in slot 1.
    namesOnly.localSettingsMask = 1u << 1;
    CSiltaPrivileges gainOnly;
    gainOnly.gainMask = 1u << 1;
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    // Offline everything can be edited but no meter runs. Online, name and gain depend on separate
    // rights, the label only on the device being present, and the meters on bit 0x08 as well,
    // which is the difference between 0x09 and 0x01. An absent device disables all of it, even for
    // an administrator.
    const Case cases[] = {
        {"offline", false, 0, nobody, 1, true, true, true, 0},
        {"online admin", true, 0x09, admin, 1, true, true, true, 40},
        {"online, no meters", true, 0x01, admin, 1, true, true, true, 0},
        {"online, names only", true, 0x09, namesOnly, 1, true, false, true, 40},
        {"online, gain only", true, 0x09, gainOnly, 1, false, true, true, 40},
        {"online, absent", true, 0x09, admin, 0, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.sessionRunning = c.online;
        host.options.GUIEnableFlags = c.flags;
        host.privileges = c.user;
        d.onlineFlag = c.present;
        // Comes after the session, flags, rights and presence are set, because the rebuild applies
        // them to the rows.
        Show(1);
        EXPECT_EQ(page->NameEdit(0)->isEnabled(), c.name);
        EXPECT_EQ(page->GainCombo(0)->isEnabled(), c.gain);
        EXPECT_EQ(page->Source(0)->isEnabled(), c.label);
        EXPECT_EQ(page->Level(0)->Value(), c.meter);
        EXPECT_EQ(page->Level(1)->Value(), 0);  // unrouted
    }
    // A satellite shows its output's own level.
    Show(5);
    // The last case's session and flags still apply here; only slot 1 was marked absent.
    EXPECT_EQ(page->Level(1)->Value(), 48);
}

TEST_F(OutputsPageTest, SourceLabelsNameTheRoutedInput) {
    CSiltaDevice& d = AddDevice(0, 1);
    CSiltaDevice& src = AddDevice(3, 4);
    // The ampersand must reach the label's text unchanged, although Qt can take it for a shortcut
    // marker.
    src.SetName(src.InputToChannel(2), u"Stage & L");
    d.SetSource(Out(1, 0), {4, 2});
    d.SetSource(Out(1, 1), {9, 3});        // a device not in the network
    d.SetSource(Out(1, 2), {4, 0xFFFF});  // no input
    Show(1);
    // Labels count from 1 while the model counts from 0, so source {4, 2} reads 5:3.
    EXPECT_EQ(page->Source(0)->text(), QStringLiteral("ID 5:3 Stage & L"));
    EXPECT_EQ(page->Source(0)->ToolTipText(), page->Source(0)->text());
    // With no device in slot 9 the numbers are still shown, and the text ends in the space that
    // would precede the name.
    EXPECT_EQ(page->Source(1)->text(), QStringLiteral("ID 10:4 "));
    // The input alone decides: 0xFFFF gives "None" even though the device in slot 4 exists.
    EXPECT_EQ(page->Source(2)->text(), QStringLiteral("None"));
    EXPECT_EQ(page->Source(3)->text(), QStringLiteral("None"));
    // A route made elsewhere shows once the sources are refreshed.
    d.SetSource(Out(1, 3), {4, 2});
    page->RefreshSources();
    EXPECT_EQ(page->Source(3)->text(), QStringLiteral("ID 5:3 Stage & L"));
    EXPECT_EQ(page->Labels().pageSlot, 1);
}

// Starts each test with a device of type 50 in slot 2 already on the page and an administrator's
// rights, so edits are accepted both offline and online.
class OutputsEditTest : public OutputsPageTest {
protected:
    void SetUp() override {
        OutputsPageTest::SetUp();
        host.privileges.category = CSiltaPrivileges::kAdministrator;
        host.options.GUIEnableFlags = 0x0F;
        AddDevice(kType, 2);
        Show(2);
    }
    static constexpr DeviceTypeCode kType = 50;  // four output gains
    int Ch(int row) { return Out(2, row); }
    // Empty when the selected item has no gain.
    static std::optional<int> SelectedGain(QComboBox& c) { return ComboItemGain(c, c.currentIndex()); }
};

TEST_F(OutputsEditTest, EveryEditGoesThroughTheFrame) {
    // Items 1 and 2 are both used below, so the list needs at least three.
    ASSERT_GT(page->GainCombo(0)->count(), 2);
    const int listGain = *ComboItemGain(*page->GainCombo(0), 1);
    const int leverGain = *ComboItemGain(*page->GainCombo(0), 2);
    struct Kind {
        const char* name;
        std::function<void(CSiltaOutputsForm&)> edit;
        std::function<bool(const CSiltaDevice&, int channel)> written;
        uint8_t flag;
        int writes;  // a name is written on every keystroke
    };
    // Each entry pairs an edit with its check in the model, the flag it leaves online and the
    // number of wake-ups. Typing "Mon" is three keystrokes and so three writes, while a gain is
    // written once.
    const Kind kinds[] = {
        {"name", [](CSiltaOutputsForm& p) { QTest::keyClicks(p.NameEdit(0), QStringLiteral("Mon")); },
         [](const CSiltaDevice& d, int c) { return d.GetName(c) == u"Mon"; }, kChannelFlagName, 3},
        {"list",
         [](CSiltaOutputsForm& p) {
             // Setting the index from code does not emit the activated signal a user's choice
             // would, so the gain is applied by an explicit call.
             p.GainCombo(0)->setCurrentIndex(1);
             p.ApplyGainFromList(0);
         },
         [&](const CSiltaDevice& d, int c) { return d.GetGain(c) == listGain; }, kChannelFlagGainPad, 1},
        {"lever", [&](CSiltaOutputsForm& p) { p.OnGainChanged(0, leverGain); },
         [&](const CSiltaDevice& d, int c) { return d.GetGain(c) == leverGain; }, kChannelFlagGainPad, 1},
    };
    for (const Kind& k : kinds) {
        for (const bool online : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (online ? " online" : " offline"));
            host.sessionRunning = online;
            {
                CSiltaDevice& d = Device(2);
                d.SetName(Ch(0), u"");
                d.SetGain(Ch(0), 0);
                d.ClearFlags(Ch(0), 0xFF);
            }
            // Brings the emptied name and the reset gain into the widgets. Without it the second
            // pass would type "Mon" behind the "Mon" already in the edit.
            Show(2);
            host.wakes = 0;
            host.documentHost.SetModifiedFlag(false);
            pageView.pending.clear();
            k.edit(*page);
            const CSiltaDevice& d = Device(2);
            EXPECT_TRUE(k.written(d, Ch(0)));
            // Offline the value reaches the model without a flag, so nothing is marked for
            // sending.
            EXPECT_EQ(d.GetFlags(Ch(0)), online ? k.flag : 0);
            EXPECT_EQ(host.wakes, online ? k.writes : 0);
            EXPECT_TRUE(host.documentHost.IsModified());
        }
    }
    // The lever and the list follow each other.
    EXPECT_EQ(SelectedGain(*page->GainCombo(0)), leverGain);
    // The pending set was last cleared just before the online lever edit, so this shows that a
    // gain leaves the matrix row labels alone. The name typed next does mark them.
    EXPECT_TRUE(pageView.pending.count(PendingRefresh::kMatrixRowLabels) == 0);
    QTest::keyClicks(page->NameEdit(1), QStringLiteral("x"));
    EXPECT_TRUE(pageView.pending.count(PendingRefresh::kMatrixRowLabels) == 1);
}

TEST_F(OutputsEditTest, AnEditForADeviceOfAnotherTypeIsDropped) {
    {
        CSiltaNetworkLock lock(host.document.network);
        // The slot changes type from 50 to 3 without a Show, so the page still displays the rows
        // of the old device when the edits arrive.
        ASSERT_TRUE(host.document.network.SetDevice(3, 2));
    }
    page->OnGainChanged(0, 10);
    QTest::keyClicks(page->NameEdit(0), QStringLiteral("x"));
    EXPECT_FALSE(host.documentHost.IsModified());
    EXPECT_EQ(Device(2).GetName(Ch(0)), u"");
}

TEST_F(OutputsEditTest, TypedGainsMatchByPrefixAndAnUnknownTextRestores) {
    QComboBox& combo = *page->GainCombo(0);
    // Types a gain as a user would: focus, text, Return. The focus event is also sent by hand
    // because setFocus delivers one only in an active window.
    const auto type = [&](const QString& text) {
        combo.setFocus();
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(&combo, &focusIn);
        combo.lineEdit()->setText(text);
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    };
    const int before = combo.currentIndex();
    // No item begins with "zz", so the old selection stays and nothing is written.
    type(QStringLiteral("zz"));
    EXPECT_EQ(combo.currentIndex(), before);
    EXPECT_FALSE(host.documentHost.IsModified());
    // Picks an item that is not selected yet, so that the typed text has to change the index.
    const int other = before == 1 ? 2 : 1;
    type(combo.itemText(other));
    EXPECT_EQ(combo.currentIndex(), other);
    EXPECT_EQ(Device(2).GetGain(Ch(0)), *ComboItemGain(combo, other));
    EXPECT_TRUE(host.documentHost.IsModified());
    // One character is searched as typed (the inputs page would look for "- "): on
    // -10, -6, 0, 4 from "4 dB", "-" finds "-6 dB", the first after item 0.
    ASSERT_EQ(combo.count(), 4);
    ASSERT_EQ(combo.itemText(1), QStringLiteral("-6 dB"));
    // Brings the list to item 3 first, the position from which the search for "-" is then made.
    type(QStringLiteral("4"));
    ASSERT_EQ(combo.currentIndex(), 3);
    type(QStringLiteral("-"));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(Device(2).GetGain(Ch(0)), -6);
}

TEST_F(OutputsEditTest, FocusIsRememberedPerDeviceAndHighlighted) {
    ASSERT_TRUE(page->FocusOutputGain(5));
    EXPECT_EQ(page->FocusedRow(), 5);
    // The highlight is painted green behind the row.
    const QRect h = page->HighlightRect();
    // The sample point is taken from this rectangle, so an empty one must stop the test before a
    // pixel is read.
    ASSERT_FALSE(h.isEmpty());
    const QImage image = page->grab().toImage();
    const QColor green = image.pixelColor(h.left() + 3, h.center().y());
    // The limits leave room for small colour deviations while still demanding almost pure green.
    EXPECT_GT(green.green(), 240);
    EXPECT_LT(green.red() + green.blue(), 16);
    // The second device has the same type, so the layout stays and the lost focus comes from the
    // change of device alone.
    AddDevice(kType, 3);
    Show(3);
    EXPECT_EQ(page->FocusedRow(), -1);
    page->RestoreFocusRow(false);
    EXPECT_EQ(page->FocusedRow(), 0);  // nothing remembered for this one
    Show(2);
    // Show by itself focuses no row; this call brings back row 5, remembered for slot 2 across the
    // visit to slot 3.
    page->RestoreFocusRow(false);
    EXPECT_EQ(page->FocusedRow(), 5);
    // The row is what is remembered: the gain had the focus, yet the name edit of the same row is
    // returned.
    EXPECT_EQ(page->GetRememberedNameEdit(), page->NameEdit(5));
    // A row the page does not have is refused with false.
    EXPECT_FALSE(page->FocusOutputGain(200));
}

}  // namespace
}  // namespace silta
