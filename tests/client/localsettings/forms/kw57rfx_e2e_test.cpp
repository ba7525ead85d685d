// The KW57R-FX family against the real server on a simulated ring: a KW57R-FX on the port
// read, edited, written and read back; one pasted from the open configuration and written; a
// Z4R-FX SRC in the ring written in network mode, its converter mask included.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <bit>

#include "client/dialogs/choose_device_dialog.h"
#include "client/localsettings/logic/kw57rfx/kw57rfx_model.h"
#include "client/localsettings/logic/kw57rfx/z4rfx_model.h"
#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"

namespace silta::test {
namespace {

// A KW57R-FX on the port at ID 1, a Z4R-FX-16ASRC at ID 2 whose port FX is "16AES"/"16 In"
// (every converter usable), a Z4R-FX-16MicIn at ID 3.
constexpr const char* kKw57FxRing =
    "0 46  auto 0064 00DD A01-0005 pc\n"
    "1 106 auto 0010 00DD A01-0006 ports=0300FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
    "2 32  auto 0011 00DD A01-0007\n";

class Kw57FxOnRing : public LsOnRing {
protected:
    Kw57FxOnRing() : LsOnRing(kKw57FxRing) {}
};

TEST_F(Kw57FxOnRing, Kw57RFxDeviceModeWritesPortsAndReadsThemBack) {
    bool written = false;
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.settings().typeCode, 46);
                             PickListData(dialog, kLsIdPortKinds[4], 7);   // TP - ID 5 "16MicIn"
                             PickListData(dialog, kLsIdPortKinds[1], 14);  // Port B "8MicIn"
                             PickListData(dialog, kLsIdPortLayouts[1], 4);
                             PickListData(dialog, kLsIdCatStandards[0], 0);
                             PickListData(dialog, kLsIdClockSource, 1);
                             PickListData(dialog, kLsIdEthernetMode, 2);
                             auto* ip = dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(kLsIdEthernetBytes[3]));
                             ASSERT_NE(ip, nullptr);
                             ip->setFocus();
                             ip->selectAll();
                             QTest::keyClicks(ip, QStringLiteral("42"));
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             written = !model.changed();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kKW57RFX);
    ASSERT_TRUE(written) << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->modules[4], (CSiltaModuleCode{7, 0}));
    EXPECT_EQ(back->modules[1], (CSiltaModuleCode{14, 4}));
    EXPECT_EQ(back->madiCatStreams.entries[2].standard, 0);
    EXPECT_EQ(back->clockSource, 1);
    EXPECT_EQ(back->ethernetSetup.mode, 2);
    EXPECT_EQ(back->ethernetSetup.address[3], 42);
    EXPECT_EQ(back->ethernetSetup.mac[4], 1) << "ID 1 in the MAC";
}

// A configuration KW57R-FX pasted into the one on the port and written: the device holds what
// was pasted; what the rows cannot take as pasted is named in the Paste's box, before the Write.
TEST_F(Kw57FxOnRing, Kw57RFxPasteThenWriteLeavesWhatWasPastedOnTheDevice) {
    {
        CSiltaNetworkLock lock(client.doc.network);
        ASSERT_TRUE(client.doc.network.SetDevice(46, 5));
        CSiltaLocalSettings& source = *client.doc.network.GetDevice(5);
        source.modules[1] = {14, 4};  // Port B "8MicIn", "8 In Standard"
        source.modules[4] = {7, 2};   // TP - ID 5 "16MicIn" with "8/8 Standard", which it does not offer
        source.modules[5] = {1, 0};   // TP - ID 6 "Z4", which no TP row offers
        source.modules[6] = {13, 1};  // TP - ID 7 "16LineOut", "16 Out"
        source.clockSource = 1;       // "Int"
    }
    chooseDevice = [](QDialog& d) {
        auto* chooser = dynamic_cast<CSiltaChooseDeviceDlg*>(&d);
        if (!chooser) return int(QDialog::Rejected);
        chooser->accept();
        return chooser->result();
    };
    QStringList pasteLines;
    bool written = false;
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             ASSERT_TRUE(dialog.PasteButton().isEnabled());
                             const size_t before = prompt.messages.size();
                             QTest::mouseClick(&dialog.PasteButton(), Qt::LeftButton);
                             for (size_t i = before; i < prompt.messages.size(); ++i)
                                 pasteLines << prompt.messages[i].text;
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             written = !model.changed();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    ASSERT_TRUE(written) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(pasteLines, QStringList{QStringLiteral(
                              "Unavailable device found (TP - ID 6: Z4). Keeping it as pasted.\n"
                              "Unavailable I/O configuration found (TP - ID 5: 8/8 Standard, using \"16 In\").")});
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->modules[1], (CSiltaModuleCode{14, 4}));
    EXPECT_EQ(back->modules[4], (CSiltaModuleCode{7, 0}));
    EXPECT_EQ(back->modules[5], (CSiltaModuleCode{1, 0}));
    EXPECT_EQ(back->modules[6], (CSiltaModuleCode{13, 1}));
    EXPECT_EQ(back->clockSource, 1);
}

TEST_F(Kw57FxOnRing, Z4RFxSrcNetworkModeWritesRs485AndTheConverterMask) {
    uint8_t expectedMask = 0;
    ASSERT_EQ(OpenEditor(true, 1,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.mode(), LsMode::kNetwork);
                             auto& fx = static_cast<CSiltaLsZ4rfxModel&>(model);
                             ASSERT_TRUE(fx.withConverters());
                             PickListData(dialog, kLsIdRs485Channels[2], 17);
                             const uint8_t read = model.settings().srcMask;
                             const bool highOn = std::popcount(unsigned(read & 0xF0)) < 2;
                             expectedMask = uint8_t((read & 0x0F) ^ 0x02) | (highOn ? 0xF0 : 0x00);
                             auto* two = dialog.findChild<QCheckBox*>(QStringLiteral("id3177"));
                             ASSERT_NE(two, nullptr);
                             ASSERT_TRUE(two->isEnabled());
                             QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(6, two->height() / 2));
                             QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("id3184")), Qt::LeftButton);
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kZ4RFXSRC);
    std::optional<CSiltaLocalSettings> back = ReadBack(true, 1);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.ports[2].channel, 17);
    EXPECT_EQ(back->srcMask, expectedMask);
}

}  // namespace
}  // namespace silta::test
