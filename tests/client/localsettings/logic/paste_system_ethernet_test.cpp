// A device-mode Paste takes System Ethernet with the split the Write makes of it, in every
// editor whose RS485 or video lists that split filters: those lists are pasted as the split
// leaves them. Judged by a fresh editor opened on what the Write sent: it shows what the Paste
// left shown and names no RS485 or video channel; a pasted channel not shown was named at the
// Paste.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/network/network.h"
#include "tests/client/localsettings/logic/kw8_test_support.h"

namespace silta {
namespace {

struct PseCase {
    const char* name;
    bool console;            // DiGiCo control on the ring
    uint8_t openedEthernet;  // the device as read
    uint8_t pastedEthernet;
    uint8_t videoA, videoB, port1;      // pasted
    uint8_t shownA, shownB, shownPort;  // what the lists show after the Paste
    uint8_t audio = 32;                 // the ring's audio channels
};

// The configuration's ring: 1 Gb with 32 audio channels, without System Ethernet: 24 video
// channels, 8 RS485 groups. With System Ethernet video channel 1 only; under console control
// RS485 channels 25-28 only with it. 48 audio channels leave no room for System Ethernet and
// 8 video channels.
const PseCase kPseCases[] = {
    {"on: video channels 2 and 3 are left out", false, 0, 1, 1, 2, 4, 255, 255, 4},
    {"off: video channels 2 and 3 are offered", false, 1, 0, 1, 2, 4, 1, 2, 4},
    {"on under console control: RS485 channels 25-28 are offered", true, 0, 1, 255, 255, 24, 255, 255, 24},
    {"off under console control: no RS485 channel is left", true, 1, 0, 255, 255, 25, 255, 255, 255},
    {"unchanged", false, 1, 1, 0, 255, 4, 0, 255, 4},
    {"on without room: switched off", false, 0, 1, 2, 1, 4, 2, 255, 4, 48},
};

std::optional<uint8_t> PseShown(const CSiltaLocalSettingsEditorModel& m, int id) {
    const CLsList* list = m.List(id);
    if (!list || !list->visible || !list->enabled) return std::nullopt;
    return list->SelectedData();
}

TEST(LsPasteSystemEthernet, TheWriteAfterADevicePasteOpensAsThePasteShowedIt) {
    // The UB5 edits RS485 pair 0 in its own list, the "HA remote via slot" Transmit row.
    const struct {
        LsEditorKind kind;
        DeviceTypeCode type;
        int portList = kLsIdRs485Channels[0];
        const char16_t* portName = u"Port 1";
    } editors[] = {{LsEditorKind::kKW8ME, 9},     {LsEditorKind::kKW9FE, 17},    {LsEditorKind::kKW8MRFX, 61},
                   {LsEditorKind::kGeneric, 5},   {LsEditorKind::kKW57RFX, 46},  {LsEditorKind::kZ4RFX, 32},
                   {LsEditorKind::kRax55FX, 68},  {LsEditorKind::kRax55MADI, 103}, {LsEditorKind::kJ47, 119},
                   {LsEditorKind::kUB5, 15, kCardIdSlotTransmit, u"HA remote via slot"}};
    for (const auto& editor : editors) {
        for (const PseCase& c : kPseCases) {
            SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(int(editor.type)));
            CSiltaLocalSettings read = test::Kw8Record(editor.type, 3);
            read.globalSetup.inputMap.entries[3] = 4;
            read.globalSetup.system.fibreSpeed = 0;
            read.globalSetup.system.audioChannels = c.audio;
            read.globalSetup.system.digicoControl = c.console ? 1 : 0;
            read.globalSetup.system.systemEthernet = 0;
            AllocateSystemSetupChannels(read.globalSetup.system);
            CSiltaNetwork config;
            ASSERT_TRUE(config.SetDevice(editor.type, 3));
            config.globalSetup = read.globalSetup;
            read.globalSetup.system.systemEthernet = c.openedEthernet;
            CSiltaLocalSettings& source = *config.GetDevice(3);
            source.globalSetup.system.systemEthernet = c.pastedEthernet;
            source.videoA = c.videoA;
            source.videoB = c.videoB;
            source.rs485.input = 255;
            source.rs485.ports[0] = {c.port1, 1};

            test::Kw8Host host;
            std::unique_ptr<CSiltaLocalSettingsEditorModel> pasted = MakeEditorModel(editor.kind);
            pasted->Open(host, {read, LsMode::kDevice, &config, std::nullopt});
            const size_t opening = host.messages.size();
            pasted->Paste();
            std::u16string lines;
            for (size_t i = opening; i < host.messages.size(); ++i) lines += host.messages[i];
            const std::optional<uint8_t> shownA = PseShown(*pasted, kLsIdVideoIn);
            const std::optional<uint8_t> shownB = PseShown(*pasted, kLsIdVideoOut);
            const std::optional<uint8_t> shownPort = PseShown(*pasted, editor.portList);
            ASSERT_TRUE(shownA || shownPort) << "neither video nor RS485 lists";
            if (shownA) {
                EXPECT_EQ(*shownA, c.shownA);
                EXPECT_EQ(*shownB, c.shownB);
                EXPECT_EQ(*shownA != c.videoA || *shownB != c.videoB,
                          lines.find(u"video channel") != std::u16string::npos)
                    << testing::PrintToString(lines);
            }
            EXPECT_EQ(pasted->Check(kLsIdSystemEthernet)->checked, c.audio == 32 && c.pastedEthernet != 0);
            EXPECT_EQ(c.audio != 32, lines.find(u"Switching it off.") != std::u16string::npos)
                << testing::PrintToString(lines);
            if (shownPort) {
                EXPECT_EQ(*shownPort, c.shownPort);
                EXPECT_EQ(*shownPort != c.port1, lines.find(editor.portName) != std::u16string::npos)
                    << testing::PrintToString(lines);
            }
            host.answer = RunnerAnswer::kYes;
            ASSERT_TRUE(pasted->Write()) << testing::PrintToString(host.messages.back());

            test::Kw8Host freshHost;
            std::unique_ptr<CSiltaLocalSettingsEditorModel> fresh = MakeEditorModel(editor.kind);
            fresh->Open(freshHost, {host.written.back(), LsMode::kDevice, &config, std::nullopt});
            for (const char16_t* named : {u"video channel", u"RS485"})
                EXPECT_EQ(fresh->repairText().find(named), std::u16string::npos)
                    << testing::PrintToString(fresh->repairText());
            EXPECT_EQ(fresh->Check(kLsIdSystemEthernet)->checked, pasted->Check(kLsIdSystemEthernet)->checked);
            EXPECT_EQ(PseShown(*fresh, kLsIdVideoIn), shownA);
            EXPECT_EQ(PseShown(*fresh, kLsIdVideoOut), shownB);
            EXPECT_EQ(PseShown(*fresh, editor.portList), shownPort);
        }
    }
}

}  // namespace
}  // namespace silta
