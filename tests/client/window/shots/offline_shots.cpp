/*
 * Fills a demo network plan, opens the offline dialogs on it and on fixed chooser and special mode
 * data, and hands each one with a file-style name to the caller's grab callback. The dialogs are
 * built on the stack and never run modally here, so a dialog and the plan it refers to live only
 * until their block ends, and grab has to finish its work during the call.
 */
#include "tests/client/window/shots/offline_shots.h"

#include <QComboBox>
#include <QDialog>

#include "client/dialogs/emulation_mode_dialog.h"
#include "client/offline/logic/chooser_lists.h"
#include "client/offline/ui/device_type_chooser.h"
#include "client/offline/ui/network_config_dialog.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// A 2 Gb plan at 96 kHz: a first-generation row (red type), a clock from the slot without
// master priority (red local settings) and two special modes on one channel (red items).
bool BuildOfflineShotNetwork(CSiltaNetwork& network) {
    CSiltaSystemSetup& s = network.globalSetup.system;
    s.fibreSpeed = 1;
    s.sampleRate = 3;
    s.audioChannels = 96;
    // Called once speed, rate and channel count are in the setup, as it works on that same object.
    AllocateSystemSetupChannels(s);
    network.name = u"Festival stage";
    const struct {
        uint8_t slot;
        DeviceTypeCode type;
        const char16_t* name;
    } devices[] = {{0, 46, u"Stage left"}, {1, 46, u"Stage right"}, {2, 61, u"Broadcast core"}, {3, 5, u"Old rack"},
                   {4, 119, u"Network node"}, {5, 103, u"MADI bridge"}, {6, 39, u"FX left"}};
    for (const auto& d : devices) {
        // A refused type ends the build with the plan half filled; the caller then skips the
        // configuration dialog and goes on with the others.
        if (!network.SetDevice(d.type, d.slot)) return false;
        network.GetDevice(d.slot)->SetName(d.name);
    }
    CSiltaDevice& left = *network.GetDevice(0);
    left.masterPriority = 0;
    left.clockSource = 2;
    network.GetDevice(2)->emulation.brand = 1;
    network.GetDevice(2)->emulation.channelGroup = 1;
    network.GetDevice(5)->emulation.brand = 4;
    network.GetDevice(5)->emulation.channelGroup = 1;
    // Slots 0 to 6 get 32, 64, 96, 32, 64, 96 and 32 inputs. The map is applied once, after the
    // last entry.
    for (uint8_t slot = 0; slot < 7; ++slot) SetAudioInputMapEntry(network.globalSetup, slot, 32u * (slot % 3 + 1));
    network.ApplyAudioInputMap();
    return true;
}

}  // namespace

void GrabOfflineDialogs(QWidget* parent, const std::function<void(const QString&, QDialog&)>& grab) {
    CSiltaScriptedPrompt prompt;
    {
        CSiltaNetwork network;
        if (BuildOfflineShotNetwork(network)) {
            CSiltaNetworkConfigServices services;
            services.prompt = &prompt;
            // Answers Rejected at once, so a nested dialog cannot stop the run waiting for a user.
            services.runDialog = [](QDialog&) { return int(QDialog::Rejected); };
            services.editLocalSettings = [](CSiltaDeviceDescriptor&, bool, QWidget*) {};
            services.editSpecialMode = [](CSiltaDeviceDescriptor&, const CSiltaPlanRows&, QWidget*) {};
            CSiltaNetworkConfigDlg dialog(network, std::move(services), parent);
            grab(QStringLiteral("dialog-configuration"), dialog);
        }
    }
    {
        CSiltaDeviceTypeChooserDlg chooser(ChooserLists(PlanKind::kSiltavox, 0, 5), parent);
        grab(QStringLiteral("dialog-select-device"), chooser);
        CSiltaDeviceTypeChooserDlg converter(ChooserLists(PlanKind::kConverter, 0, 4), parent);
        grab(QStringLiteral("dialog-select-device-converter"), converter);
        CSiltaDeviceTypeChooserDlg tova(ChooserLists(PlanKind::kTova, 0, 1), parent);
        grab(QStringLiteral("dialog-select-device-tova"), tova);
    }
    {
        CSiltaSpecialModeContext context;
        context.deviceId = 2;
        context.type = 61;
        context.interfaceKind = 1;
        context.setup.brand = 1;
        context.setup.channelGroup = 0;
        context.setup.connection = 2;
        context.setup.map[0] = {2, 0};
        context.setup.map[1] = {2, 0};
        context.setup.map[2] = {4, 3};
        CSiltaSpecialModeDlg online(SpecialModeVariant::kOnline, context, {.prompt = &prompt}, parent);
        // Qt emits activated only for a user's choice, so it is raised by hand with the index
        // already current; the selection itself stays the same.
        emit online.DeviceCombo(1).activated(online.DeviceCombo(1).currentIndex());  // as an edit: the marks show
        grab(QStringLiteral("dialog-special-mode"), online);
        // Device ID, channel group and map carry over from the online form; only type, brand,
        // connection and row name differ.
        context.type = 103;
        context.setup.brand = 3;
        context.setup.connection = 6;
        context.rowName = u"MADI bridge";
        CSiltaSpecialModeDlg offline(SpecialModeVariant::kOffline, context, {.prompt = &prompt}, parent);
        grab(QStringLiteral("dialog-special-mode-offline"), offline);
    }
}

}  // namespace silta::test
