// The ring's channel budget: allocation, video permission and the repairs of a record
// that its own system setup cannot carry.
#include <gtest/gtest.h>

#include "model/settings/local_settings.h"
#include "model/settings/system_setup.h"

namespace silta {
namespace {

// One row: the four setup bytes that go in, then the five values expected after allocation.
// Ethernet and audio appear on both sides because the allocation may change them.
struct AllocationCase {
    const char* what;
    uint8_t speed, ethernet, digico, audio;
    uint8_t ethernetAfter, audioAfter, video, serial, free;
};

// T in the labels is the ring total, 64 channels at fibreSpeed 0 and 128 at 1. Video is granted in
// blocks of 8 and the odd rest goes to free: audio 33 without Ethernet leaves 64 - 33 - 8 serial =
// 23, so 16 video and 7 free. Ethernet costs 16 and survives while audio and 8 serial still fit
// beside it, up to audio 40 at T = 64; at 41 it is switched off. Console control replaces the
// requested audio count with a fixed one.
TEST(AllocateSystemSetupChannels, Table) {
    const AllocationCase cases[] = {
        {"defaults", 0, 1, 0, 32, 1, 32, 8, 8, 0},
        {"small audio, Ethernet on", 0, 1, 0, 20, 1, 20, 8, 8, 12},
        {"small audio, Ethernet off", 0, 0, 0, 20, 0, 20, 24, 8, 12},
        {"T-32, Ethernet off", 0, 0, 0, 32, 0, 32, 24, 8, 0},
        {"T-31, Ethernet on", 0, 1, 0, 33, 1, 33, 0, 8, 7},
        {"T-31, Ethernet off", 0, 0, 0, 33, 0, 33, 16, 8, 7},
        {"T-24 keeps Ethernet", 0, 1, 0, 40, 1, 40, 0, 8, 0},
        {"T-23 drops Ethernet", 0, 1, 0, 41, 0, 41, 8, 8, 7},
        {"T-16", 0, 0, 0, 48, 0, 48, 8, 8, 0},
        {"T-15", 0, 0, 0, 49, 0, 49, 0, 8, 7},
        {"T-8", 0, 0, 0, 56, 0, 56, 0, 8, 0},
        {"T-4 leaves 4 serial", 0, 1, 0, 60, 0, 60, 0, 4, 0},
        {"T", 0, 0, 0, 64, 0, 64, 0, 0, 0},
        {"audio above T is T", 0, 1, 0, 100, 0, 64, 0, 0, 0},
        {"audio 255 at 2 Gb", 1, 1, 0, 255, 0, 128, 0, 0, 0},
        {"2 Gb, defaults", 1, 1, 0, 32, 1, 32, 8, 8, 64},
        {"2 Gb, audio 120", 1, 1, 0, 120, 0, 120, 0, 8, 0},
        {"2 Gb, T-24 keeps Ethernet", 1, 1, 0, 104, 1, 104, 0, 8, 0},
        {"console control, Ethernet on", 0, 1, 1, 5, 1, 48, 0, 1, 0},
        {"console control, Ethernet on, 2 Gb", 1, 1, 1, 200, 1, 112, 0, 1, 0},
        {"console control, Ethernet off, 2 Gb", 1, 0, 1, 3, 0, 127, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CSiltaSystemSetup s;
        s.fibreSpeed = c.speed;
        s.systemEthernet = c.ethernet;
        s.digicoControl = c.digico;
        s.audioChannels = c.audio;
        // No row expects 99, so an output that the allocation left untouched would fail.
        s.videoChannels = 99;
        s.serialChannels = 99;
        s.freeChannels = 99;
        AllocateSystemSetupChannels(s);
        EXPECT_EQ(s.systemEthernet, c.ethernetAfter) << c.what;
        EXPECT_EQ(s.audioChannels, c.audioAfter) << c.what;
        EXPECT_EQ(s.videoChannels, c.video) << c.what;
        EXPECT_EQ(s.serialChannels, c.serial) << c.what;
        EXPECT_EQ(s.freeChannels, c.free) << c.what;
    }
}

// Walks all 2048 combinations of the three switches and the audio byte. The rule is that the parts
// add up to exactly the ring total, so no channel is lost or given out twice.
TEST(AllocateSystemSetupChannels, EveryAudioCountStaysWithinTheRing) {
    for (uint8_t speed : {0, 1}) {
        for (uint8_t ethernet : {0, 1}) {
            for (uint8_t digico : {0, 1}) {
                // The counter is an int because a uint8_t could never exceed 255 and the loop
                // would not end.
                for (int audio = 0; audio <= 255; ++audio) {
                    CSiltaSystemSetup s;
                    s.fibreSpeed = speed;
                    s.systemEthernet = ethernet;
                    s.digicoControl = digico;
                    s.audioChannels = uint8_t(audio);
                    AllocateSystemSetupChannels(s);
                    // The switches are read after the call, since the allocation may have cleared
                    // Ethernet. Ethernet counts 16 channels, or 14 beside the single console
                    // control channel. Audio 41 at speed 0 gives 0 + 41 + 8 + 8 + 7 = 64.
                    const int used = (s.digicoControl ? 1 : 0) +
                                     (s.systemEthernet ? (s.digicoControl ? 14 : 16) : 0) + s.audioChannels +
                                     s.videoChannels + s.serialChannels + s.freeChannels;
                    ASSERT_EQ(used, GetRingChannelTotal(s)) << int(speed) << int(ethernet) << int(digico) << audio;
                    ASSERT_LE(s.serialChannels, 8) << audio;
                }
            }
        }
    }
}

// The video value is a zero-based channel, with 255 meaning disabled.
struct VideoCase {
    uint8_t digico, ethernet, videoChannels, video;
    bool allowed;
};

// Without Ethernet, channel v needs at least 24 - 8v video channels, so channel 0 needs 24,
// channel 1 needs 16 and channel 2 needs 8. With Ethernet only channel 0 is left, and it needs 8.
// Console control rules out channel 0 even with 24 available, while 255 passes there.
TEST(IsVideoChannelAllowed, Table) {
    const VideoCase cases[] = {
        {1, 1, 24, 255, true}, {0, 0, 24, 3, false}, {1, 0, 24, 0, false},
        {0, 1, 8, 0, true},    {0, 1, 8, 1, false},  {0, 1, 7, 0, false},
        {0, 0, 24, 0, true},   {0, 0, 16, 0, false}, {0, 0, 16, 1, true},
        {0, 0, 8, 1, false},   {0, 0, 8, 2, true},   {0, 0, 7, 2, false},
    };
    for (const auto& c : cases) {
        CSiltaSystemSetup s;
        s.digicoControl = c.digico;
        s.systemEthernet = c.ethernet;
        s.videoChannels = c.videoChannels;
        EXPECT_EQ(IsVideoChannelAllowed(s, c.video), c.allowed)
            << int(c.digico) << int(c.ethernet) << " video channels " << int(c.videoChannels) << " v " << int(c.video);
    }
}

// Each row tests an input and a port channel under the same setup; 255 is the value a dropped one
// takes.
struct NormalizeCase {
    const char* what;
    uint8_t digico, ethernet, serial;
    uint8_t input, inputAfter;
    uint8_t channel, channelAfter;
};

// Inputs run 0 to 7 and port channels 0 to 31, four to an input. The serial channels sit at the
// top end: with 2 of them the lowest usable input is 8 - 2 = 6 and the lowest port channel 6 * 4 =
// 24. Console control with Ethernet is a case apart, keeping just input 6 and channels 24 to 27.
TEST(Normalize, Rs485InputAndPortChannels) {
    const NormalizeCase cases[] = {
        {"console+Ethernet keep 6 and 24", 1, 1, 1, 6, 6, 24, 24},
        {"console+Ethernet keep 27", 1, 1, 1, 6, 6, 27, 27},
        {"console+Ethernet drop 5 and 28", 1, 1, 1, 5, 255, 28, 255},
        {"console+Ethernet drop 7 and 23", 1, 1, 1, 7, 255, 23, 255},
        {"console without Ethernet drops all", 1, 0, 0, 6, 255, 24, 255},
        {"serial 8 keeps the lowest", 0, 1, 8, 0, 0, 0, 0},
        {"serial 8 keeps the highest", 0, 1, 8, 7, 7, 31, 31},
        {"above range", 0, 1, 8, 8, 255, 32, 255},
        {"serial 2 keeps its last group", 0, 0, 2, 6, 6, 24, 24},
        {"serial 2 drops below it", 0, 0, 2, 5, 255, 23, 255},
        {"serial 0 drops everything", 0, 0, 0, 7, 255, 31, 255},
        {"disabled stays disabled", 0, 0, 0, 255, 255, 255, 255},
    };
    for (const auto& c : cases) {
        CSiltaLocalSettings s(5);
        s.globalSetup.system.digicoControl = c.digico;
        s.globalSetup.system.systemEthernet = c.ethernet;
        s.globalSetup.system.serialChannels = c.serial;
        s.rs485.input = c.input;
        // All four ports get the same channel, and mode 1 so that the check below can show a
        // dropped channel leaves its mode alone.
        for (auto& port : s.rs485.ports) port = {c.channel, 1};
        s.Normalize();
        EXPECT_EQ(s.rs485.input, c.inputAfter) << c.what;
        for (const auto& port : s.rs485.ports) {
            EXPECT_EQ(port.channel, c.channelAfter) << c.what;
            EXPECT_EQ(port.mode, 1) << c.what;
        }
    }
}

TEST(Normalize, VideoChannelsTheSetupCannotCarryAreDisabled) {
    CSiltaLocalSettings s(5);  // System Ethernet on, 8 video channels: only channel 1
    s.videoA = 1;
    s.videoB = 0;
    s.Normalize();
    EXPECT_EQ(s.videoA, 255);
    EXPECT_EQ(s.videoB, 0);

    s.globalSetup.system.systemEthernet = 0;
    s.globalSetup.system.videoChannels = 16;
    // Set again because the first Normalize replaced it with 255. With Ethernet off and 16 video
    // channels the outcome is reversed: channel 1 needs 16 and stays, channel 0 needs 24 and goes.
    s.videoA = 1;
    s.videoB = 0;
    s.Normalize();
    EXPECT_EQ(s.videoA, 1);
    EXPECT_EQ(s.videoB, 255);
}

}  // namespace
}  // namespace silta
