#pragma once
// Records the Rax55 editor tests open: a defined FX card device and a defined MADI device
// whose every field differs from its default, and their wire bytes for whole-record checks.

#include <cstdint>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "model/settings/local_settings.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "model/settings/settings_wire.h"
#include "model/wire/buffer.h"

namespace silta::rax55test {

inline std::vector<uint8_t> Wire(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteLocalSettings(b, s));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// Fields every Rax55 record here shares: nothing at its default, all of it valid.
inline void FillCommon(CSiltaLocalSettings& s) {
    s.id = 2;
    s.globalSetup.system.sampleRate = 3;  // 96 kHz
    s.globalSetup.system.systemEthernet = 0;
    s.globalSetup.system.serialChannels = 8;
    s.globalSetup.inputMap.entries[2] = 6;  // 24 channels at 96 kHz
    s.ethernet = 0;
    s.clockSource = 6;
    s.masterPriority = 1;
    s.termination = 1;
    s.clockOutput = {4, 0.123456789, 1};  // NTSC, a line offset finer than its item shows
    s.rs485.input = 1;
    s.rs485.ports[0] = {8, 1};
    s.rs485.ports[1] = {255, 0};
    s.rs485.ports[2] = {12, 0};
    s.rs485.ports[3] = {31, 1};
    s.madiCatStreams.entries[2] = {0, 48};
    s.madiCatStreams.entries[3] = {1, 64};
    s.madiCatStreams.entries[9] = {1, 24};  // no control: kept
    s.ethernetSetup = {{10, 1, 203, 200}, {255, 255, 0, 0}, {0x26, 0x61, 0xE5, 0x11, 3, 0}, 0};
    s.hardwareRevision = 221;
    s.firmwareRevision = 305;
    s.serialNumber = {'R', 7, 1, 2};
    s.srcMask = 0x5A;
    s.emulation.channelGroup = 2;
}

inline CSiltaLocalSettings FxRecord(DeviceTypeCode type = 104) {
    CSiltaLocalSettings s(type);
    FillCommon(s);
    s.modules[0] = {17, 2};   // the model's own card: 8Intercom
    s.modules[1] = {7, 0};    // 16MicIn, "16 In"
    s.modules[2] = {6, 6};    // 8AES/8LineOut, "8 Out Standard"
    s.modules[3] = {254, 3};  // disabled, its layout kept
    s.modules[4] = {14, 4};
    s.modules[5] = {16, 7};
    s.modules[6] = {0, 5};
    s.modules[7] = {13, 1};
    s.modules[12] = {5, 5};   // no row: kept
    return s;
}

inline CSiltaLocalSettings MadiRecord(DeviceTypeCode type = 103) {
    CSiltaLocalSettings s(type);
    FillCommon(s);
    s.masterPriority = 1;
    for (std::size_t i = 0; i < 8; ++i) s.madiStreams.entries[i] = {uint8_t(i % 2), uint8_t(8 * (i + 1))};
    s.madiStreams.entries[7] = {255, 24};
    s.modules[0] = {3, 1};
    s.modules[1] = {0, 3};
    s.modules[2] = {4, 5};
    s.modules[3] = {254, 6};
    s.modules[4] = {10, 2};
    s.modules[5] = {18, 2};
    s.modules[6] = {16, 7};
    s.modules[7] = {9, 9};    // no row: kept as read
    return s;
}

// One Rax55 model opened online on a scripted host.
template <class Model>
class ModelFixture : public ::testing::Test {
protected:
    void Open(const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice, CSiltaNetwork* network = nullptr) {
        model_.Open(host_, {s, mode, network, std::nullopt});
    }
    void Choose(CLsList& list, uint8_t data) {
        ASSERT_GE(list.IndexOfData(data), 0) << "control " << list.id << " lacks " << int(data);
        model_.UserSelect(list.id, list.IndexOfData(data));
    }
    const CSiltaLocalSettings& WriteOnce() {
        EXPECT_TRUE(model_.Write());
        EXPECT_FALSE(host_.written.empty());
        return host_.written.back().settings;
    }
    test::ScriptedLsHost host_;
    Model model_;
};

}  // namespace silta::rax55test
