// The special mode of the device on the server's port, through the whole client against
// the real server on a simulated ring: Yamaha on channel 1 over "RS485 Port 3/4" is
// confirmed and written, the device then hears only the special-mode write at 38400 baud,
// reopening reads through the server's recovery, and Auto setup proposes what the offline
// planner proposes for the same ring.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "client/core/app/app_command_ids.h"
#include "client/core/dialogs/emulation_mode_rules.h"
#include "client/dialogs/emulation_mode_dialog.h"
#include "client/widgets/color_combo.h"
#include "client/offline/logic/network_plan.h"
#include "client/offline/logic/plan_emulation_pairs.h"
#include "tests/client/window/frame/server_dialogs_fixture.h"

namespace silta::test {
namespace {

// The PC device KW57 and a TN6A, whose six banks Auto setup offers.
constexpr const char* kSpecialModeRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 0  auto 0011 00DD A01-0007\n";

class SpecialModeOnRing : public ServerDialogsOnRing {
protected:
    SpecialModeOnRing() : ServerDialogsOnRing(kSpecialModeRing) {}
};

CSiltaSpecialModeDlg& AsSpecialMode(QDialog& dialog) {
    auto* form = qobject_cast<CSiltaSpecialModeDlg*>(&dialog);
    EXPECT_NE(form, nullptr) << dialog.metaObject()->className();
    return *form;
}

void PickSpecialItem(QComboBox& combo, int data) {
    const int index = combo.findData(data);
    ASSERT_GE(index, 0) << data;
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

TEST_F(SpecialModeOnRing, YamahaOverRs485IsConfirmedWrittenAndReadBackThroughTheRecovery) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));

    answers.push_back([this](QDialog& d) {
        CSiltaSpecialModeDlg& form = AsSpecialMode(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Special mode for ID 1 - KW57"));
        PickSpecialItem(form.ModeCombo(), 1);
        PickSpecialItem(form.ChannelCombo(), 0);
        PickSpecialItem(form.ConnectionCombo(), 1);
        EXPECT_EQ(form.ConnectionCombo().currentText(), QStringLiteral("RS485 Port 3/4"));
        prompt.answers = {PromptAnswer::kOk};
        QTest::mouseClick(&form.WriteButton(), Qt::LeftButton);
        EXPECT_FALSE(form.Changed()) << "written";
        d.reject();
        return d.result();
    });
    RunCommand(kCmdSpecialMode);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text.toStdU16String(), kSpecialModeComConfirmation);
    bool console = false;
    ring.EditDevice(0, [&console](sim::SimDevice& device) { console = device.InConsoleEmulation(); });
    EXPECT_TRUE(console) << ring.Stderr();

    // The device now hears nothing at 57600 baud: the read gets through only by the
    // server's recovery, whose special-mode write (mode 0) takes the device out of console
    // emulation; the device keeps only the connection byte, so the read reports mode 0
    // and the read-out note (Yamaha with a channel) does not come.
    prompt.messages.clear();
    EmulationPairs online;
    answers.push_back([this, &online](QDialog& d) {
        CSiltaSpecialModeDlg& form = AsSpecialMode(d);
        EXPECT_EQ(form.ModeCombo().currentData().toInt(), 0);
        EXPECT_EQ(form.ChannelCombo().currentData().toInt(), 0);
        QTest::mouseClick(&form.AutoSetupButton(), Qt::LeftButton);
        for (int n = 0; n < 12; ++n)
            online[size_t(n)] = CSiltaEmulationMapEntry{uint8_t(form.DeviceCombo(n).currentData().toInt()),
                                                        uint8_t(form.BankCombo(n).currentData().toInt())};
        prompt.answers = {PromptAnswer::kYes};  // leave without writing
        d.reject();
        return d.result();
    });
    RunCommand(kCmdSpecialMode);
    ring.EditDevice(0, [&console](sim::SimDevice& device) { console = device.InConsoleEmulation(); });
    EXPECT_FALSE(console);
    for (const auto& m : prompt.messages) EXPECT_NE(m.text.toStdU16String(), kSpecialModeReadOutNote);

    // Auto setup offline proposes the same pairs for the ring as the document plans it.
    CSiltaNetworkPlan plan;
    {
        CSiltaNetwork& network = client.ActiveDocumentWindow()->Document().network;
        CSiltaNetworkLock lock(network);
        plan.Open(network);
    }
    EXPECT_EQ(ProposePlanEmulationPairs(plan.Rows()), online);
    EXPECT_EQ(online[5], (CSiltaEmulationMapEntry{1, 5}));
}

}  // namespace
}  // namespace silta::test
