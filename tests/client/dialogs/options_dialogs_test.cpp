/*
 * Checks the client's options dialog and the server's options dialog. The first is filled from
 * options turned into fields and, once OK has passed validation, gives them back through Fields.
 * The second is filled from a server record and on OK hands a whole record to a callback, whose
 * answer decides whether it closes. Invalid input in either one leads to a prompt and keeps the
 * dialog open. Many widgets are found by their control ids, such as "c1699" for the port.
 */
#include "client/dialogs/options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "client/dialogs/server_options_dialog.h"
#include "tests/support_gui/accessible_edits.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

TEST(OptionsDialog, PadFollowsPadFunctionAndOkValidatesWithOurMessage) {
    CSiltaOptions options;
    options.GUIEnableFlags = 0x4F;  // PAD function off
    test::CSiltaScriptedPrompt prompt;
    CSiltaOptionsDlg dialog(LoadOptionsDialogFields(options), {}, std::nullopt, prompt);
    EXPECT_FALSE(dialog.FlagBox(kEnablePad).isEnabled());
    // Ticking this box enables the PAD box at once and adds one bit to the flags: 0x4F becomes the
    // 0x6F expected at the end.
    dialog.FlagBox(kPadFunction).setChecked(true);
    EXPECT_TRUE(dialog.FlagBox(kEnablePad).isEnabled());
    EXPECT_TRUE(dialog.Edit("c1679").text().isEmpty());  // no document

    // Just a number is not enough: 70000 lies above the 65535 limit, so OK must show the message
    // and leave the dialog unaccepted.
    dialog.Edit("c1699").setText("70000");
    dialog.accept();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "\"Port\" must be a number from 0 to 65535.");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.Edit("c1699").setText("27031");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Fields().socketPort, 27031);
    EXPECT_EQ(dialog.Fields().guiFlags, 0x6Fu);
}

TEST(OptionsDialog, WorkstationLocksAndClear) {
    CSiltaOptions options;  // workstation mode, no password known
    test::CSiltaScriptedPrompt prompt;
    // The locks come from the same options as the fields, so a default record in workstation mode
    // makes the name, password and port edits read-only.
    CSiltaOptionsDlg dialog(LoadOptionsDialogFields(options), GetOptionsLocks(options), u"A07-0203", prompt);
    EXPECT_TRUE(dialog.Edit("c1695").isReadOnly());
    EXPECT_TRUE(dialog.Edit("c1699").isReadOnly());
    EXPECT_TRUE(dialog.Edit("c1696").isReadOnly());
    EXPECT_TRUE(dialog.Edit("c1697").isReadOnly());  // the log-in asks for an unknown one
    EXPECT_EQ(dialog.Edit("c1697").echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.Edit("c1679").text(), "A07-0203");
    // Clearing does two things: the shown device becomes "None", and ForgetDevice tells the caller
    // that it should be forgotten.
    dialog.findChild<QPushButton*>("c1682")->click();
    EXPECT_EQ(dialog.Edit("c1679").text(), "None");
    EXPECT_TRUE(dialog.ForgetDevice());
}

// Plays the server for the dialog. The callback holds a pointer to the fixture, so a dialog made
// here must not outlive it.
struct ServerOptionsDialogFixture : ::testing::Test {
    std::unique_ptr<CSiltaServerOptionsDlg> Make(const CSiltaOptionsServer& o, bool online, bool workstation = false) {
        return std::make_unique<CSiltaServerOptionsDlg>(
            o, online, workstation,
            [this](const CSiltaOptionsServer& sent) {
                // The record is kept before the answer is given, so refused writes are counted as
                // well.
                written.push_back(sent);
                return accept;
            },
            prompt);
    }
    test::CSiltaScriptedPrompt prompt;
    std::vector<CSiltaOptionsServer> written;
    // Read on each call, so a test can refuse the first write and then accept the next one from
    // the same dialog.
    bool accept = true;
};

TEST_F(ServerOptionsDialogFixture, OpensFromTheRecordAndSendsTheClamps) {
    CSiltaOptionsServer o;
    o.InterfacePort = u"COM5";
    o.UpdatePeriod = 150;
    // The value 2 belongs to neither radio button. Both stay clear, and the 2 must still be sent
    // back unchanged.
    o.InternalCommunication = 2;
    auto dialog = Make(o, false);
    EXPECT_TRUE(dialog->InterfaceRadio(InterfaceKind::kCom).isChecked());
    EXPECT_EQ(dialog->ComNames().currentText(), "COM5");
    EXPECT_TRUE(dialog->ComNames().isEnabled());
    EXPECT_EQ(dialog->UpdatePeriods().currentText(), "150 msec");
    EXPECT_FALSE(dialog->InternalRadio(0).isChecked() || dialog->InternalRadio(1).isChecked());
    // The COM port names make sense for a COM interface alone, so choosing another kind disables
    // the list.
    dialog->InterfaceRadio(InterfaceKind::kEthernetDirect).click();
    EXPECT_FALSE(dialog->ComNames().isEnabled());

    // A refused write keeps it open with the values.
    accept = false;
    dialog->accept();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].InterfacePort, u"Ethernet direct");
    EXPECT_EQ(written[0].UpdatePeriod, 150u);  // shown as held, not picked
    EXPECT_EQ(written[0].InternalCommunication, 2u);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    accept = true;
    // Text that is no number is stopped in the dialog: a message appears and the count of sent
    // records stays at 1.
    dialog->PortEdit().setText("x");
    dialog->accept();
    EXPECT_EQ(written.size(), 1u);  // not sent
    EXPECT_EQ(prompt.messages.size(), 1u);
    dialog->PortEdit().setText("0");  // in range here; the server judges it
    dialog->accept();
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// What the server holds shows as it is, periods no entry names too; workstation mode fixes
// the port, which then shows as a field no one can type into.
TEST_F(ServerOptionsDialogFixture, ShowsThePeriodsHeldAndAFixedPortAsFixed) {
    for (const bool workstation : {false, true}) {
        SCOPED_TRACE(workstation ? "workstation" : "console");
        CSiltaOptionsServer o;
        // Neither period needs to be an entry of its list. Each is shown as held and must return
        // unchanged, since rounding it to an entry would alter the server's settings on a plain
        // OK.
        o.UpdatePeriod = 37;
        o.ReconnectionPeriod = 7777;
        o.SocketPort = 27031;
        auto dialog = Make(o, false, workstation);
        EXPECT_EQ(dialog->UpdatePeriods().currentText(), "37 msec");
        EXPECT_EQ(dialog->findChild<QComboBox*>("c1365")->currentText(), "7777 msec");
        EXPECT_EQ(dialog->PortEdit().text(), "27031");
        EXPECT_EQ(dialog->PortEdit().isEnabled(), !workstation);
        dialog->accept();
        ASSERT_FALSE(written.empty());
        // The fixture lives through both passes and its list grows, so the last record is the one
        // from the current pass.
        EXPECT_EQ(written.back().UpdatePeriod, 37u);
        EXPECT_EQ(written.back().ReconnectionPeriod, 7777u);
        EXPECT_EQ(written.back().SocketPort, 27031u);
    }
}

TEST_F(ServerOptionsDialogFixture, ThePortControlsFollowAPortChosenByAScreenReader) {
    CSiltaOptionsServer o;
    o.InterfacePort = u"COM2";
    auto dialog = Make(o, false);
    ASSERT_TRUE(dialog->ComNames().isEnabled());
    // Chosen through the accessibility helper and not by click(), so the COM list must react to
    // the button's state however it was changed.
    test::AccessibleToggle(dialog->InterfaceRadio(InterfaceKind::kUsb));
    EXPECT_FALSE(dialog->ComNames().isEnabled());
    test::AccessibleToggle(dialog->InterfaceRadio(InterfaceKind::kCom));
    EXPECT_TRUE(dialog->ComNames().isEnabled());
}

TEST_F(ServerOptionsDialogFixture, OnlineServerLocksTheInterface) {
    CSiltaOptionsServer o;
    o.InterfacePort = u"Ethernet direct";
    auto dialog = Make(o, true);
    EXPECT_TRUE(dialog->InterfaceRadio(InterfaceKind::kEthernetDirect).isChecked());
    // "Ethernet direct" names no COM port, so the disabled list falls back to its first name.
    EXPECT_EQ(dialog->ComNames().currentText(), "COM1");
    // While the server is online the kind in use stays visible as checked, but none of the four
    // may be changed.
    for (auto kind : {InterfaceKind::kCom, InterfaceKind::kUsb, InterfaceKind::kEthernet, InterfaceKind::kEthernetDirect})
        EXPECT_FALSE(dialog->InterfaceRadio(kind).isEnabled());
    EXPECT_FALSE(dialog->ComNames().isEnabled());
}

}  // namespace
}  // namespace silta
