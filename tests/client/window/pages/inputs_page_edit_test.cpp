// Edits on the inputs page: each way of changing a channel, offline and online, on the
// device the rows were built for and on one whose type changed meanwhile, checked in the
// model, the change flags, the session's wake-ups and the document's modified mark; the
// PAD's effect on gain and list; typed gains; the row keys.
#include "client/window/pages/inputs_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "client/core/pages/gain_lists.h"
#include "client/widgets/combo_helpers.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/page_keys.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta {
namespace {

class InputsEditTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        host.privileges.category = CSiltaPrivileges::kAdministrator;
        page = std::make_unique<CSiltaInputsForm>(host);
        page->SetPageView(&pageView);
        page->resize(1800, 900);
        page->show();
        CSiltaDevice& d = AddDevice(32, 2);  // rows 0-15 connector kind 5
        d.SetGain(Ch(0), 40);
        host.document.SelectDevice(2);
        page->ShowSelection();
    }
    int Ch(int row) { return Device(2).InputToChannel(row); }
    static std::optional<int> SelectedGain(QComboBox& c) { return ComboItemGain(c, c.currentIndex()); }

    std::unique_ptr<CSiltaInputsForm> page;
};

TEST_F(InputsEditTest, EveryEditGoesThroughTheFrame) {
    struct Kind {
        const char* name;
        std::function<void(CSiltaInputsForm&)> edit;
        std::function<bool(const CSiltaDevice&, int channel)> written;
        uint8_t flag;
        int writes = 1;  // a name is written on every keystroke
    };
    const Kind kinds[] = {
        {"name", [](CSiltaInputsForm& p) { QTest::keyClicks(p.NameEdit(0), QStringLiteral("Vox")); },
         [](const CSiltaDevice& d, int c) { return d.GetName(c) == u"Vox"; }, kChannelFlagName, 3},
        {"list",
         [](CSiltaInputsForm& p) {
             QComboBox& combo = *p.GainCombo(0);
             const int i = combo.findData(30);
             combo.setCurrentIndex(i);
             emit combo.activated(i);
         },
         [](const CSiltaDevice& d, int c) { return d.GetGain(c) == 30; }, kChannelFlagGainPad},
        {"typed gain",
         [](CSiltaInputsForm& p) {
             QComboBox& combo = *p.GainCombo(0);
             combo.setFocus();
             QFocusEvent focusIn(QEvent::FocusIn);
             QApplication::sendEvent(&combo, &focusIn);
             combo.lineEdit()->setText(QStringLiteral("25"));
             QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
         },
         [](const CSiltaDevice& d, int c) { return d.GetGain(c) == 25; }, kChannelFlagGainPad},
        {"phantom", [](CSiltaInputsForm& p) { QTest::mouseClick(p.PhantomBox(0), Qt::LeftButton); },
         [](const CSiltaDevice& d, int c) { return d.GetPhantom(c) == 1; }, kChannelFlagPhantom},
        {"lever", [](CSiltaInputsForm& p) { emit p.GainPanel().vGainChanged(0, 20); },
         [](const CSiltaDevice& d, int c) { return d.GetGain(c) == 20; }, kChannelFlagGainPad},
        {"PAD", [](CSiltaInputsForm& p) { emit p.GainPanel().vPADChanged(0, true); },
         [](const CSiltaDevice& d, int c) { return d.GetPad(c) == 1 && d.GetGain(c) == 25; }, kChannelFlagGainPad},
    };
    for (const bool online : {false, true}) {
        for (const bool changedType : {false, true}) {
            for (const Kind& k : kinds) {
                SCOPED_TRACE(std::string(k.name) + (online ? " online" : " offline") + (changedType ? " changed" : ""));
                CSiltaDevice& d = AddDevice(32, 2);
                d.SetGain(Ch(0), 40);
                d.SetPad(Ch(0), 0);
                d.SetPhantom(Ch(0), 0);
                d.SetName(Ch(0), u"");
                d.ClearFlags(Ch(0), 0xFF);
                host.sessionRunning = online;
                host.documentHost.SetModifiedFlag(false);
                host.wakes = 0;
                page->ShowSelection();
                page->RefreshRightsAndLevels();
                if (changedType) AddDevice(33, 2);
                k.edit(*page);
                const CSiltaDevice& now = Device(2);
                EXPECT_EQ(k.written(now, Ch(0)), !changedType);
                EXPECT_EQ(host.documentHost.IsModified(), !changedType);
                EXPECT_EQ(now.GetFlags(Ch(0)), online && !changedType ? k.flag : 0);
                EXPECT_EQ(host.wakes, online && !changedType ? k.writes : 0);
            }
        }
    }
}

TEST_F(InputsEditTest, PadMovesTheGainAndTheList) {
    QComboBox& combo = *page->GainCombo(0);
    // PAD function on (the default options): the list shows the half of the PAD state.
    emit page->GainPanel().vPADChanged(0, true);
    EXPECT_EQ(Device(2).GetGain(Ch(0)), 25);
    EXPECT_EQ(combo.count(), 56);
    EXPECT_EQ(ComboItemGain(combo, 0), 51);
    EXPECT_EQ(SelectedGain(combo), 25);
    EXPECT_EQ(page->GainPanel().shGetGain(0), 25);
    // Off again at 5 dB: up by 15; and on at 5 dB: kept on the lever's travel.
    emit page->GainPanel().vPADChanged(0, false);
    EXPECT_EQ(Device(2).GetGain(Ch(0)), 40);
    Device(2).SetGain(Ch(0), 5);
    emit page->GainPanel().vPADChanged(0, true);
    EXPECT_EQ(Device(2).GetGain(Ch(0)), kPadGainMin);

    // PAD function off: the PAD follows the chosen gain, the list stays whole.
    host.options.GUIEnableFlags = 0x0F;
    Device(2).SetPad(Ch(0), 0);
    page->ShowSelection();
    ASSERT_EQ(combo.count(), 71);
    combo.setCurrentIndex(combo.findData(10));
    emit combo.activated(combo.currentIndex());
    EXPECT_EQ(Device(2).GetPad(Ch(0)), 1);
    EXPECT_TRUE(page->GainPanel().bGetPAD(0));
    combo.setCurrentIndex(combo.findData(11));
    emit combo.activated(combo.currentIndex());
    EXPECT_EQ(Device(2).GetPad(Ch(0)), 0);
    EXPECT_EQ(combo.count(), 71);
}

TEST_F(InputsEditTest, TypedGainsMatchByPrefixAndAnUnknownTextRestores) {
    host.options.GUIEnableFlags = 0x0F;
    page->ShowSelection();
    QComboBox& combo = *page->GainCombo(0);
    const auto type = [&](const QString& text) {
        combo.setFocus();
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(&combo, &focusIn);
        combo.lineEdit()->setText(text);
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    };
    type(QStringLiteral("5"));
    EXPECT_EQ(Device(2).GetGain(Ch(0)), 5);
    type(QStringLiteral("66"));
    EXPECT_EQ(Device(2).GetGain(Ch(0)), 66);
    host.documentHost.SetModifiedFlag(false);
    type(QStringLiteral("x"));
    EXPECT_EQ(SelectedGain(combo), 66);
    EXPECT_EQ(Device(2).GetGain(Ch(0)), 66);
    EXPECT_FALSE(host.documentHost.IsModified());
}

// A row key focuses the name box of the row it leads to, also when the focus already is
// in a control of that row (its gain list).
TEST_F(InputsEditTest, RowKeysFocusTheNameFromTheSameRowsGainList) {
    (void)AddDevice(29, 4);  // eight mic inputs, each with its gain list
    host.document.SelectDevice(4);
    page->ShowSelection();
    QApplication::setActiveWindow(page.get());
    page->OnKey(kCmdPageLastRow);
    const int last = page->FocusedRow();
    ASSERT_GT(last, 0);
    const std::pair<uint16_t, int> keys[] = {{kCmdPageFirstRow, 0}, {kCmdPageLastRow, last}};
    for (const auto& [command, row] : keys) {
        SCOPED_TRACE(row);
        page->OnKey(command);
        QComboBox& gain = *page->GainCombo(row);
        gain.setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QApplication::focusWidget() == &gain || gain.isAncestorOf(QApplication::focusWidget()));
        page->OnKey(command);
        EXPECT_EQ(QApplication::focusWidget(), page->NameEdit(row));
        EXPECT_EQ(page->FocusedRow(), row);
    }
}

TEST_F(InputsEditTest, RowKeysWrapAndANameWhileUpdatingIsNotWritten) {
    page->OnKey(kCmdPageLastRow);
    EXPECT_EQ(page->FocusedRow(), 39);
    page->OnKey(kCmdPageNextRow);
    EXPECT_EQ(page->FocusedRow(), 0);
    page->OnKey(kCmdPagePreviousRow);
    EXPECT_EQ(page->FocusedRow(), 39);
    page->OnKey(kCmdPageFirstRow);
    EXPECT_FALSE(page->HighlightRect().isEmpty());
    // The highlight is drawn green behind the row.
    const QRect h = page->HighlightRect();
    QImage image(page->size(), QImage::Format_RGB32);
    page->render(&image);
    // The column's group box lies over it with its own faint shade.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
    };
    EXPECT_TRUE(near(image.pixelColor(h.left() + 4, h.center().y()), QColor(0, 255, 0)));
    EXPECT_TRUE(near(image.pixelColor(h.left(), h.center().y()), QColor(0, 128, 0)));
    // Ctrl+Up on the list's first item does nothing.
    QComboBox& combo = *page->GainCombo(0);
    combo.setCurrentIndex(0);
    host.documentHost.SetModifiedFlag(false);
    page->OnKey(kCmdPageGainUp);
    EXPECT_FALSE(host.documentHost.IsModified());
    page->OnKey(kCmdPageGainDown);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(host.documentHost.IsModified());

    // A name typed while the page fills its rows (as the rebuild rewrites row 0's name) is
    // not written: online, no flag and no wake-up either; the rebuild then shows the
    // stored name.
    Device(2).SetName(Ch(0), u"Kick");
    Device(2).SetName(Ch(1), u"Snare");
    Device(2).ClearFlags(Ch(1), 0xFF);
    host.sessionRunning = true;
    host.wakes = 0;
    host.documentHost.SetModifiedFlag(false);
    bool typed = false;
    const QMetaObject::Connection during = QObject::connect(page->NameEdit(0), &QLineEdit::textChanged, [&] {
        if (typed) return;
        typed = true;
        QTest::keyClicks(page->NameEdit(1), QStringLiteral("Vox"));
    });
    page->ShowSelection();
    QObject::disconnect(during);
    ASSERT_TRUE(typed);
    EXPECT_EQ(Device(2).GetName(Ch(1)), u"Snare");
    EXPECT_EQ(Device(2).GetFlags(Ch(1)), 0);
    EXPECT_EQ(host.wakes, 0);
    EXPECT_FALSE(host.documentHost.IsModified());
    EXPECT_EQ(page->NameEdit(1)->text(), QStringLiteral("Snare"));
}

}  // namespace
}  // namespace silta
