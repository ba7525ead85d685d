/*
 * Exercises the local settings dialogs from opening to Write or OK, with scripted answers in place
 * of message boxes and a list in place of the device. A small probe family covers the behaviour
 * common to the dialogs, and real device types then run through the same steps in loops. In each
 * case a model is opened on a host before the dialog and form are built on it. The tests look at
 * three things together: what the controls show, which messages appeared and what was written. Two
 * further tests cover the offline dialog and pasting from a network.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

#include "client/dialogs/choose_device_dialog.h"
#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/device/device.h"
#include "model/settings/system_setup.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/forms/ls_binder.h"
#include "client/localsettings/logic/editor_dispatch.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "tests/support_gui/conflict_colour.h"
#include "tests/client/localsettings/forms/ls_editor_dialog_fixture.h"
#include "tests/client/localsettings/forms/ls_probe_form.h"
#include "tests/client/localsettings/forms/ls_recording_host.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// The probe family in the online dialog, answered by a scripted prompt; writes are kept.
class LsDialogTest : public ::testing::Test {
protected:
    // The order is fixed: the host must exist before the model is opened on it, and the model must
    // be filled before the dialog and its form are built.
    void Open(LsMode mode, CSiltaLocalSettings s = ProbeSettings()) {
        host = MakeRecordingLsHost(prompt, written);
        CSiltaLocalSettingsEditorModel::Inputs in;
        in.settings = std::move(s);
        in.mode = mode;
        model.Open(*host, in);
        dialog = std::make_unique<CSiltaLocalSettingsBaseDlg>(model, std::make_unique<ProbeForm>(model));
        dialog->show();
    }
    template <class W>
    W* Widget(int id) {
        // Gives null when no child has both this name and this type.
        return dialog->findChild<W*>(QStringLiteral("id%1").arg(id));
    }

    CSiltaScriptedPrompt prompt;
    ProbeFormModel model;
    std::unique_ptr<CSiltaLsQtHost> host;
    // Declared after the model and the host, so it is destroyed before the objects it works on.
    std::unique_ptr<CSiltaLocalSettingsBaseDlg> dialog;
    std::vector<CSiltaLocalSettings> written;
};

TEST_F(LsDialogTest, FillingMarksNothingAUserClickDoesAndEscapeAsks) {
    Open(LsMode::kDevice);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Local settings"));
    EXPECT_TRUE(dialog->WriteButton().isDefault());
    EXPECT_EQ(Widget<QComboBox>(kLsIdList)->currentText(), QStringLiteral("3"));
    EXPECT_EQ(Widget<QLabel>(kLsIdTypeText)->text(), QStringLiteral("Probe"));
    // Filling the controls during opening must not count as an edit, or closing an untouched
    // dialog would ask a question.
    EXPECT_FALSE(model.changed());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(dialog->isVisible());

    dialog->show();
    QCheckBox* local = Widget<QCheckBox>(kProbeLocalCheck);
    ASSERT_TRUE(local->isVisible()) << local->geometry().x() << "," << local->geometry().y() << " " << local->width();
    // The click goes near the left edge, where the check mark is. A QCheckBox reacts on its mark
    // and text, so the middle of a wide box could miss both.
    QTest::mouseClick(local, Qt::LeftButton, {}, QPoint(6, local->height() / 2));
    EXPECT_TRUE(model.changed());
    // "No" keeps the dialog open with the edit still pending, so the same question can be answered
    // "Yes" through the Close button afterwards.
    prompt.answers = {PromptAnswer::kNo};
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Local settings were changed.\nExit without writing?"));
    EXPECT_TRUE(dialog->isVisible());
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(LsDialogTest, WriteSendsTheEditedRecordAndAModeChangeDerivesTheBytes) {
    Open(LsMode::kDevice);
    QComboBox* mode = Widget<QComboBox>(kProbeEthernetMode);
    // Setting the index does not emit activated, which Qt keeps for a user's choice, so the next
    // line sends it.
    mode->setCurrentIndex(0);
    emit mode->activated(0);  // "Auto 24x24" for ID 3
    EXPECT_EQ(Widget<QLineEdit>(kLsIdEthernetBytes[2])->text(), QStringLiteral("203"));
    // The automatic mode owns this byte, so the box shows it but takes no typing. The same 203
    // must arrive in the written record.
    EXPECT_TRUE(Widget<QLineEdit>(kLsIdEthernetBytes[2])->isReadOnly());
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].ethernetSetup.mode, 0);
    EXPECT_EQ(written[0].ethernetSetup.address[2], 203);
    // A successful write makes the edited state the new starting point, so closing would no longer
    // ask.
    EXPECT_FALSE(model.changed());
}

TEST_F(LsDialogTest, ABadByteIsRefusedBeforeTheQuestionAndTakesTheFocus) {
    Open(LsMode::kDevice);
    // The boxes run through four address bytes, four bytes of the second group and then the MAC,
    // so box 9 is mac[1].
    QLineEdit* mac = Widget<QLineEdit>(kLsIdEthernetBytes[9]);
    mac->setFocus();
    mac->selectAll();
    QTest::keyClick(mac, Qt::Key_Backspace);
    EXPECT_TRUE(model.changed());
    dialog->activateWindow();
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    // No answer was queued and the one message is the range error, so the check comes before the
    // overwrite question.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Please enter an integer between 0 and 255."));
    EXPECT_TRUE(written.empty());
    // focusWidget gives the dialog's own focus child even when the window is not active, so the
    // check does not depend on the desktop.
    EXPECT_EQ(dialog->focusWidget(), mac);
}

// A family's editor in its dialog, opened in device mode, with typing into byte edits.
class LsFamilyDialogTest : public LsEditorDialogTest {
protected:
    // A plain record for any type. The stored ID counts from zero, so 2 is shown as "3".
    static CSiltaLocalSettings Record(DeviceTypeCode type) {
        CSiltaLocalSettings r(type);
        r.id = 2;
        r.globalSetup.system.sampleRate = 1;
        return r;
    }
    // Opens the type's editor on `r`; the messages of the opening are dropped.
    void OpenDevice(const CSiltaLocalSettings& r) {
        CSiltaLocalSettingsEditorModel::Inputs in;
        in.settings = r;
        // Earlier writes are dropped as well, so the counts in a loop start again for every device
        // type.
        written.clear();
        OpenEditor(OnlineEditorKind(r.typeCode, LsMode::kDevice), in);
        // Tests that examine the message of the opening must call OpenEditor themselves, as this
        // line discards it.
        prompt.messages.clear();
    }
    // Replaces the text of byte edit `id` as typed; empty text empties it.
    void Type(int id, const QString& text) {
        QLineEdit* edit = Widget<QLineEdit>(id);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        // Real key presses are used because QLineEdit reports them as user edits, which setText
        // does not do. With empty text the Backspace does all the work and no keys follow.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
};

// An address byte emptied, then an ID pick: in every editor with the Ethernet group the byte
// stays as typed (never the record default's 192 or 168), Write refuses it with the range
// message, and once typed again Write sends what the boxes show.
TEST_F(LsFamilyDialogTest, AnEmptiedByteSurvivesAnIdPickAndWriteRefusesIt) {
    for (DeviceTypeCode type : {DeviceTypeCode(46), DeviceTypeCode(32), DeviceTypeCode(104), DeviceTypeCode(103),
                                DeviceTypeCode(67)}) {
        SCOPED_TRACE(int(type));
        CSiltaLocalSettings r = Record(type);
        // The MAC's fifth byte starts at 3, so the 5 seen after the ID pick can come from nothing
        // but the pick.
        r.ethernetSetup = {{10, 20, 30, 40}, {255, 255, 0, 0}, {0x26, 0x61, 0xE5, 1, 3, 0}, 2};  // "Manual"
        OpenDevice(r);
        // Two neighbouring bytes are emptied and the other two left alone, which shows that the
        // pick neither refills the empty boxes nor disturbs the rest.
        Type(kLsIdEthernetBytes[0], {});
        Type(kLsIdEthernetBytes[1], {});
        ChooseText(kLsIdList, QStringLiteral("5"));
        EXPECT_EQ(Widget<QLineEdit>(kLsIdEthernetBytes[0])->text(), QString());
        EXPECT_EQ(Widget<QLineEdit>(kLsIdEthernetBytes[1])->text(), QString());
        EXPECT_EQ(Widget<QLineEdit>(kLsIdEthernetBytes[2])->text(), QStringLiteral("30"));
        // Box 12 is mac[4], as 12 - 4 - 4 = 4. Even in "Manual" mode this byte follows the ID,
        // while the address does not.
        EXPECT_EQ(Widget<QLineEdit>(kLsIdEthernetBytes[12])->text(), QStringLiteral("5")) << "the pick derives";

        QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
        // The count is exact: the refusal came alone, without the overwrite question.
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Please enter an integer between 0 and 255."));
        EXPECT_TRUE(written.empty());

        Type(kLsIdEthernetBytes[0], QStringLiteral("11"));
        Type(kLsIdEthernetBytes[1], QStringLiteral("21"));
        prompt.answers = {PromptAnswer::kYes};
        QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
        ASSERT_EQ(written.size(), 1u);
        // The two typed bytes are joined by the untouched 30 and 40, so the record matches all
        // four boxes.
        EXPECT_EQ(written[0].ethernetSetup.address, (std::array<uint8_t, 4>{11, 21, 30, 40}));
        EXPECT_EQ(written[0].ethernetSetup.mac[4], 5);
        dialog.reset();
    }
}

// Audio 56 on a 64-channel ring leaves no room for System Ethernet: a click on the box is
// refused with the reason and the box shows the write's off; a device read with it on opens
// with the box off and the reason in the repair box.
TEST_F(LsFamilyDialogTest, SystemEthernetWithoutRoomShowsWhatTheWriteSendsAndWhy) {
    const QString why =
        QStringLiteral("Audio takes 56 of the ring's 64 channels, which leaves no room for System Ethernet.");
    for (DeviceTypeCode type : {DeviceTypeCode(46), DeviceTypeCode(32), DeviceTypeCode(104), DeviceTypeCode(103),
                                DeviceTypeCode(5)}) {
        SCOPED_TRACE(int(type));
        CSiltaLocalSettings r = Record(type);
        r.globalSetup.system.systemEthernet = 0;
        r.globalSetup.system.audioChannels = 56;
        // The channel split is worked out after both fields are set, because it depends on them.
        AllocateSystemSetupChannels(r.globalSetup.system);
        OpenDevice(r);
        QCheckBox* box = Widget<QCheckBox>(kLsIdSystemEthernet);
        ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
        // The box starts off and the click tries to switch it on. The refusal must put it back, or
        // the person would see a state that Write does not send.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_FALSE(box->isChecked());
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, why);
        EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconInformation);
        prompt.answers = {PromptAnswer::kYes};
        QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].globalSetup.system.systemEthernet, 0);
        dialog.reset();

        // The flag is switched on directly, without a new channel split, to imitate a device that
        // already holds the impossible combination.
        r.globalSetup.system.systemEthernet = 1;
        CSiltaLocalSettingsEditorModel::Inputs in;
        in.settings = r;
        prompt.messages.clear();
        // Opened without the helper because the message of the opening is what is tested here.
        OpenEditor(OnlineEditorKind(type, LsMode::kDevice), in);
        EXPECT_FALSE(Widget<QCheckBox>(kLsIdSystemEthernet)->isChecked());
        ASSERT_FALSE(prompt.messages.empty());
        EXPECT_TRUE(prompt.messages[0].text.contains(why + QStringLiteral(" Switching it off.")))
            << prompt.messages[0].text.toStdString();
        // The box now differs from what the device holds, so the editor must count as changed
        // although nobody touched it.
        EXPECT_TRUE(model->changed());
        dialog.reset();
    }
}

namespace {

// RS485 input group 1 and channels 5 (pair 0) and 31 (pair 2) on a ring under DiGiCo control
// without System Ethernet, which offers no RS485 channel at all.
void ls_HoldRs485UnderDigico(CSiltaLocalSettings& r) {
    r.globalSetup.system.digicoControl = 1;
    r.globalSetup.system.systemEthernet = 0;
    // Stored channels count from zero: 4 is shown as "Channel 5" and 30 as "Channel 31". The input
    // is a group of four, so 1 covers 1 x 4 + 1 = 5 up to 8.
    r.rs485.input = 1;
    r.rs485.ports[0] = {4, 1};
    r.rs485.ports[2] = {30, 0};
}
void ls_ShowRs485Disabled(CSiltaLocalSettings& r) {
    // In these fields 255 stands for "Disabled", which is also what an untouched Write must send.
    r.rs485.input = 255;
    r.rs485.ports.fill(CSiltaRs485Port{255, 0});
}
bool ls_WroteRs485Disabled(const CSiltaLocalSettings& w) {
    return w.rs485.input == 255 && w.rs485.ports[0].channel == 255 && w.rs485.ports[2].channel == 255;
}

}  // namespace

// A channel the ring's setup does not offer, held by the device: every editor with such lists
// shows it "Disabled", names it in the repair box and counts as changed, so an untouched Write
// sends what the person was shown; a record the lists can show opens without a word.
TEST_F(LsFamilyDialogTest, AChannelTheSetupDoesNotOfferIsNamedOnOpeningAndWrittenAsShown) {
    // One situation to run through several device types. The functions are plain pointers, so the
    // lambdas in the table cannot capture anything.
    struct Case {
        const char* what;
        std::vector<int> types;
        void (*hold)(CSiltaLocalSettings&);   // the channels the setup does not offer
        void (*shown)(CSiltaLocalSettings&);  // channels it offers
        std::vector<int> disabledLists;
        // Compared with a whole line of the repair box, so other lines may stand beside it.
        QString line;
        bool (*wroteDisabled)(const CSiltaLocalSettings&);
    };
    const Case cases[] = {
        {"video 2 and 3 with System Ethernet on",
         {5, 46, 9, 17, 61, 62},
         [](CSiltaLocalSettings& r) {
             r.globalSetup.system.systemEthernet = 1;
             // The split must be made again with System Ethernet on, since that setting is what
             // takes video channels 2 and 3 away.
             AllocateSystemSetupChannels(r.globalSetup.system);
             r.videoA = 1;
             r.videoB = 2;
         },
         [](CSiltaLocalSettings& r) {
             // Channel 1 is still offered with System Ethernet on, so this record can be shown as
             // it is.
             r.videoA = 0;
             r.videoB = 255;
         },
         {kLsIdVideoIn, kLsIdVideoOut},
         QStringLiteral("Unavailable video channel found (In: Channel 2, Out: Channel 3). Video channels 2 and 3 are "
                        "disabled if System Ethernet is on. Using \"Disabled\"."),
         [](const CSiltaLocalSettings& w) { return w.videoA == 255 && w.videoB == 255 && w.globalSetup.system.systemEthernet; }},
        {"RS485 under DiGiCo control without System Ethernet",
         {5, 46, 32, 106, 9, 17, 61, 62, 118, 119, 104, 103},
         ls_HoldRs485UnderDigico, ls_ShowRs485Disabled,
         {kLsIdRs485Input, kLsIdRs485Channels[0], kLsIdRs485Channels[2]},
         QStringLiteral("Unavailable RS485 channel found (In: Channel 5-8, Port 1: Channel 5, Port 3: Channel 31). "
                        "Using \"Disabled\"."),
         ls_WroteRs485Disabled},
        {"UB5 HA remote under DiGiCo control without System Ethernet",
         {15},
         [](CSiltaLocalSettings& r) {
             // The later opening must raise no message, so the fields outside the RS485 group have
             // to hold values this editor can show.
             r.consoleCard = {0, 0};
             r.clockSource = 1;  // "Int"
             ls_HoldRs485UnderDigico(r);
         },
         ls_ShowRs485Disabled,
         {kCardIdHaInput, kCardIdSlotTransmit, kCardIdPanelTransmit},
         QStringLiteral("Unavailable RS485 channel found (In: Channel 5-8, HA remote via slot: Channel 5, HA remote "
                        "via front-panel RS422: Channel 31). Using \"Disabled\"."),
         ls_WroteRs485Disabled},
    };
    // The table holds 6 + 12 + 1 = 19 type entries, run in two modes, which makes 38 passes with
    // two openings each.
    for (const Case& c : cases) {
        for (int type : c.types) {
            for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork}) {
                SCOPED_TRACE(testing::Message() << c.what << ", type " << type
                                                << (mode == LsMode::kDevice ? ", device" : ", network"));
                // Built anew for each mode, because the second half of a pass alters it.
                CSiltaLocalSettings r = Record(DeviceTypeCode(type));
                c.hold(r);
                CSiltaLocalSettingsEditorModel::Inputs in;
                in.settings = r;
                in.mode = mode;
                prompt.messages.clear();
                written.clear();
                OpenEditor(OnlineEditorKind(DeviceTypeCode(type), mode), in);
                for (int id : c.disabledLists) EXPECT_EQ(Widget<QComboBox>(id)->currentText(), QStringLiteral("Disabled")) << id;
                ASSERT_EQ(prompt.messages.size(), 1u);
                EXPECT_TRUE(prompt.messages[0].text.split(QLatin1Char('\n')).contains(c.line))
                    << prompt.messages[0].text.toStdString();
                EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconInformation);
                EXPECT_TRUE(model->changed());
                prompt.messages.clear();
                prompt.answers = {PromptAnswer::kYes};
                // Nothing was edited before this click. What is written must come from the repair
                // at opening alone.
                QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
                ASSERT_EQ(written.size(), 1u);
                EXPECT_TRUE(c.wroteDisabled(written[0]));
                dialog.reset();

                // Changes the channels in the same record and leaves the ring's setup as it was,
                // so the silence that follows is due to the channels alone.
                c.shown(r);
                in.settings = r;
                prompt.messages.clear();
                OpenEditor(OnlineEditorKind(DeviceTypeCode(type), mode), in);
                EXPECT_TRUE(prompt.messages.empty()) << prompt.messages[0].text.toStdString();
                EXPECT_FALSE(model->changed());
                dialog.reset();
            }
        }
    }
}

TEST_F(LsDialogTest, NetworkModeDisablesWhatItCannotWrite) {
    Open(LsMode::kNetwork);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Network local settings"));
    // The ID, rate, MADI and Ethernet controls are locked in this mode, while the RS485 list and
    // the local check box below stay open.
    for (int id : {kLsIdList, kProbeRateList, kProbeMadiList, kProbeEthernetMode, kLsIdEthernetBytes[0]})
        EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled()) << id;
    for (int id : {kProbeRs485List, kProbeLocalCheck})
        EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled()) << id;
    EXPECT_FALSE(dialog->PasteButton().isEnabled());
}

// The offline host on a row: a marked item is drawn red, its tip shows, OK refuses.
TEST(LsSoftwareDialog, MarkedSelectionIsRedTippedAndOkRefusesThenStores) {
    CSiltaScriptedPrompt prompt;
    CSiltaLsQtHost host({&prompt, {}, {}, {}}, nullptr);
    CSiltaLocalSettings row = ProbeSettings();
    ProbeFormModel model;
    // The row itself is handed over, and the checks at the end read it back to see when OK stores
    // into it.
    model.OpenOffline(host, row, false, 16);
    CSiltaSoftwareLocalSettingsBaseDlg dialog(model, std::make_unique<ProbeForm>(model));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Software local settings"));
    auto* rs485 = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(kProbeRs485List));
    // The list is searched by data, not by position. Data 3 is "Channel 4", as the tip's text
    // confirms.
    const int marked = model.rs485.IndexOfData(3);
    rs485->setCurrentIndex(marked);
    emit rs485->activated(marked);
    EXPECT_TRUE(rs485->toolTip().contains(QStringLiteral("Channel 4 is not available.")));
    EXPECT_TRUE(ShowsConflictColour(*rs485)) << "the marked selection is drawn in the conflict colour";
    // A planned row has no device: no hardware revision or serial number rows.
    for (const int id : {kLsIdHardwareText, kLsIdSerialText}) {
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->isVisible());
        // The text label carries a pointer to its caption in a property. Both must be hidden, or a
        // caption would stand beside an empty place.
        auto* caption = qobject_cast<QWidget*>(text->property(kLsCaptionProperty).value<QObject*>());
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->isVisible());
    }
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("id%1").arg(kLsIdFirmwareText))->isVisible());

    // The probe model refuses for as long as this text is set. OK must then show one message, stay
    // open and leave the row at its old input 1.
    model.offlineRefusal = u"Selected video channel is not available.";
    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(row.rs485.input, 1);
    model.offlineRefusal.reset();
    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // With the refusal gone the marked channel is stored, so in this probe the mark itself does
    // not hold OK back.
    EXPECT_EQ(row.rs485.input, 3);
}

// "Paste" pressed with ID "1" shown, the chooser answered with "6": the input-limit line
// names what the map grants ID 6 (the editors that showed ID 1's before).
TEST(LsPasteDialog, TheInputLimitLineFollowsThePastedId) {
    for (DeviceTypeCode type : {15, 46, 32, 104, 103}) {
        SCOPED_TRACE(int(type));
        CSiltaNetwork net;
        {
            // The lock is needed just while the network is filled. The inner block releases it
            // before the editor opens on the same network.
            CSiltaNetworkLock lock(net);
            net.globalSetup.system.sampleRate = 1;
            // The index is the ID less one and the value counts steps of 8 inputs: 3 x 8 = 24 and
            // 5 x 8 = 40. The two IDs differ on purpose, so a line left over from ID 1 is noticed.
            net.globalSetup.inputMap.entries[0] = 3;  // 24 inputs for ID 1
            net.globalSetup.inputMap.entries[5] = 5;  // 40 inputs for ID 6
            // Places the device that will be offered for pasting. Its stored ID 5 is the "6" in
            // the chooser.
            ASSERT_TRUE(net.SetDevice(type, 5));
        }
        CSiltaLocalSettings read(type);
        read.id = 0;
        read.globalSetup.system.sampleRate = 1;
        CSiltaScriptedPrompt prompt;
        int chooserShown = 0;
        CSiltaLsQtHost host({&prompt, [] { return false; },
                             [&chooserShown](QDialog& d) {
                                 // This hook is given the dialogs the host would run. One that is
                                 // not the chooser is answered as rejected, which the count below
                                 // would then reveal.
                                 auto* chooser = dynamic_cast<CSiltaChooseDeviceDlg*>(&d);
                                 if (!chooser) return int(QDialog::Rejected);
                                 ++chooserShown;
                                 EXPECT_EQ(chooser->Combo().currentText(), QStringLiteral("6"));
                                 // Accepting inside the hook sets the result without an event
                                 // loop, so the click on Paste comes back with the choice made.
                                 chooser->accept();
                                 return chooser->result();
                             },
                             {}},
                            nullptr);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(OnlineEditorKind(type, LsMode::kDevice));
        model->Open(host, {read, LsMode::kDevice, &net, std::nullopt});
        CSiltaLocalSettingsBaseDlg dialog(*model, MakeEditorForm(*model));
        host.SetParent(&dialog);
        dialog.show();
        // Searches afresh on every call, so it reads the line as it stands before and after the
        // paste. Without such a label it returns an empty string, and the prefix checks fail.
        auto line = [&dialog]() {
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (label->text().startsWith(QStringLiteral("Number of inputs restricted to "))) return label->text();
            return QString();
        };
        ASSERT_TRUE(line().startsWith(QStringLiteral("Number of inputs restricted to 24"))) << line().toStdString();
        ASSERT_TRUE(dialog.PasteButton().isEnabled());
        QTest::mouseClick(&dialog.PasteButton(), Qt::LeftButton);
        EXPECT_EQ(chooserShown, 1);
        EXPECT_TRUE(line().startsWith(QStringLiteral("Number of inputs restricted to 40"))) << line().toStdString();
    }
}

}  // namespace
}  // namespace silta::test
