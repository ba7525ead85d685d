// A ring planned in the configuration dialog and sent while an administrator holds the
// server's network online: Send writes the plan's audio input map into every ring device
// and leaves their system setups as they are (the server writes system setups only when
// it rewrites whole devices); Send All then puts the plan's system setup into them.

#include <gtest/gtest.h>

#include <QComboBox>

#include "client/core/document/document_commands_ids.h"
#include "client/offline/ui/network_config_dialog.h"
#include "client/widgets/color_combo.h"
#include "server/devicelink/codecs/codec_system_setup.h"
#include "tests/client/window/frame/server_dialogs_fixture.h"

namespace silta::test {
namespace {

constexpr const char* kSendPlanRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 0  auto 0011 00DD A01-0007\n";
constexpr size_t kSendPlanDevices = 2;

class SendPlanOnRing : public ServerDialogsOnRing {
protected:
    SendPlanOnRing() : ServerDialogsOnRing(kSendPlanRing) {}

    CSiltaGlobalSetup DocumentGlobalSetup() {
        CSiltaNetwork& network = app->ActiveDocumentWindow()->Document().network;
        CSiltaNetworkLock lock(network);
        return network.globalSetup;
    }

    CSiltaAudioInputMap DeviceInputMap(size_t index) {
        CSiltaAudioInputMap map;
        ring.EditDevice(index, [&map](sim::SimDevice& device) { map.entries = device.input_map; });
        return map;
    }

    // The fields the device carries laid over `base`.
    CSiltaSystemSetup DeviceSystemSetup(size_t index, CSiltaSystemSetup base) {
        ring.EditDevice(index, [&base](sim::SimDevice& device) { DecodeSystemSetup(device.system_setup, base); });
        return base;
    }

    void Send(uint32_t command) {
        prompt.answers = {PromptAnswer::kYes};
        prompt.messages.clear();
        RunCommand(command);
        ASSERT_EQ(prompt.messages.size(), 1u) << "only the question, no failure";
    }
};

// Picks another item than the current one, as the operator would.
void PickOtherPlanItem(QComboBox& combo) {
    ASSERT_TRUE(combo.isEnabled());
    ASSERT_GT(combo.count(), 1);
    const int index = combo.currentIndex() == 0 ? 1 : 0;
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

TEST_F(SendPlanOnRing, SendWritesThePlannedInputMapAndSendAllItsSystemSetup) {
    PutServerOnline();
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    ASSERT_FALSE(client.IsOnline()) << "Send is offered offline only";
    const CSiltaGlobalSetup loaded = DocumentGlobalSetup();

    answers.push_back([](QDialog& d) {
        auto* form = qobject_cast<CSiltaNetworkConfigDlg*>(&d);
        EXPECT_NE(form, nullptr) << d.metaObject()->className();
        if (!form) return int(QDialog::Rejected);
        PickOtherPlanItem(*form->Row(1).inputs);
        PickOtherPlanItem(form->AudioInputsCombo());
        form->Ok(false);
        return form->result();
    });
    RunCommand(kCmdConfiguration);
    const CSiltaGlobalSetup planned = DocumentGlobalSetup();
    ASSERT_NE(planned.inputMap, loaded.inputMap);
    ASSERT_NE(planned.system.audioChannels, loaded.system.audioChannels);
    CSiltaSystemSetup allocated = planned.system;
    AllocateSystemSetupChannels(allocated);

    ASSERT_NO_FATAL_FAILURE(Send(kCmdSend));
    for (size_t index = 0; index < kSendPlanDevices; ++index) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return DeviceInputMap(index) == planned.inputMap; }, 10000))
            << index << "\n" << ring.Stderr();
        EXPECT_NE(DeviceSystemSetup(index, allocated), allocated) << index;
    }

    ASSERT_NO_FATAL_FAILURE(Send(kCmdSendAll));
    for (size_t index = 0; index < kSendPlanDevices; ++index) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return DeviceSystemSetup(index, allocated) == allocated; }, 10000))
            << index << "\n" << ring.Stderr();
        EXPECT_EQ(DeviceInputMap(index), planned.inputMap) << index;
    }
}

}  // namespace
}  // namespace silta::test
