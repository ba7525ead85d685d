// Display texts of the small enumerations, with the value every unnamed code falls to.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/traits/card_module_names.h"
#include "model/traits/console_emulation.h"
#include "model/traits/enumeration_names.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using NameOf = std::u16string_view (*)(std::uint8_t);

struct NameCase {
    const char* function;
    // The function returns a view, so even numbered names such as "ID 10" must point to text that
    // outlives the call.
    NameOf name;
    // Held as an int so that a failure prints a number; a streamed uint8_t would appear as a
    // character.
    int code;
    const char* text;
};

// Runs one table across several name functions. The function's name is carried as text in each
// case because a pointer cannot print it, and the failure message then reads like the call, for
// example GetMadiStreamName(16).
void ExpectNames(std::initializer_list<NameCase> cases) {
    for (const NameCase& c : cases) {
        EXPECT_EQ(test::Narrow(c.name(static_cast<std::uint8_t>(c.code))), c.text)
            << c.function << "(" << c.code << ")";
    }
}

// The short name is the long one without its "Z4R-" or "Q2R-" prefix; kinds 0 to 2 have no such
// prefix and read the same in both. Code 254 is a named value, "Disabled", lying between undefined
// neighbours, so a simple upper limit on the code is not enough to pick the fallback.
TEST(ModuleKindNames, LongAndShortNamesOfEveryKind) {
    struct Case {
        int kind;
        const char* name;
        const char* shortName;
    };
    // Kinds 19, 253 and 255 surround the named ranges and must give "Undefined" from both
    // functions. 254 is also the kind that the device type table expects from GetModuleKindOfType
    // for types such as KW57.
    const Case cases[] = {
        {0, "Generic", "Generic"},
        {1, "Z4", "Z4"},
        {2, "Z4P", "Z4P"},
        {3, "Z4R-16AES", "16AES"},
        {4, "Z4R-8AES/8MicIn", "8AES/8MicIn"},
        {5, "Z4R-8AES/8LineIn", "8AES/8LineIn"},
        {6, "Z4R-8AES/8LineOut", "8AES/8LineOut"},
        {7, "Z4R-16MicIn", "16MicIn"},
        {8, "Z4R-8DualMic", "8DualMic"},
        {9, "Z4R-8MicIn/8LineIn", "8MicIn/8LineIn"},
        {10, "Z4R-8MicIn/8LineOut", "8MicIn/8LineOut"},
        {11, "Z4R-16LineIn", "16LineIn"},
        {12, "Z4R-8LineIn/8LineOut", "8LineIn/8LineOut"},
        {13, "Z4R-16LineOut", "16LineOut"},
        {14, "Q2R-8MicIn", "8MicIn"},
        {15, "Q2R-8LineIn", "8LineIn"},
        {16, "Q2R-8LineOut", "8LineOut"},
        {17, "Z4R-8Intercom", "8Intercom"},
        {18, "Q2R-4Intercom", "4Intercom"},
        {19, "Undefined", "Undefined"},
        {253, "Undefined", "Undefined"},
        {254, "Disabled", "Disabled"},
        {255, "Undefined", "Undefined"},
    };
    for (const Case& c : cases) {
        const auto kind = static_cast<std::uint8_t>(c.kind);
        EXPECT_EQ(test::Narrow(GetModuleKindName(kind)), c.name) << c.kind;
        EXPECT_EQ(test::Narrow(GetModuleKindShortName(kind)), c.shortName) << c.kind;
    }
}

// Layout codes and module kinds are separate numberings. The first half names the layouts, and the
// second half checks which layout code each kind starts with, so the numbers in the second table
// can be read through the names in the first.
TEST(PortLayouts, NamesAndDefaultsPerModuleKind) {
    // Code 9 is the first one past the named layouts. Unlike module kinds, layouts have no special
    // text for 254.
    ExpectNames({
        {"GetPortLayoutName", GetPortLayoutName, 0, "16 In"},
        {"GetPortLayoutName", GetPortLayoutName, 1, "16 Out"},
        {"GetPortLayoutName", GetPortLayoutName, 2, "8/8 Standard"},
        {"GetPortLayoutName", GetPortLayoutName, 3, "8/8 Reverse"},
        {"GetPortLayoutName", GetPortLayoutName, 4, "8 In Standard"},
        {"GetPortLayoutName", GetPortLayoutName, 5, "8 In Reverse"},
        {"GetPortLayoutName", GetPortLayoutName, 6, "8 Out Standard"},
        {"GetPortLayoutName", GetPortLayoutName, 7, "8 Out Reverse"},
        {"GetPortLayoutName", GetPortLayoutName, 8, "4/4 Standard"},
        {"GetPortLayoutName", GetPortLayoutName, 9, "Undefined"},
        {"GetPortLayoutName", GetPortLayoutName, 254, "Undefined"},
    });

    struct Case {
        int kind;
        int fxLayout;
        // Compared with DefaultPortLayout, the default that is not specific to FX devices.
        int satelliteLayout;
    };
    // The two defaults differ for just two kinds here. Kind 3 (16AES) starts as layout 2, "8/8
    // Standard", on FX and as 4, "8 In Standard", otherwise; kind 16 (8LineOut) starts as 7, "8
    // Out Reverse", on FX and as 6, "8 Out Standard", otherwise. Kinds outside the named ones,
    // such as 19 and 255, fall to layout 2.
    const Case cases[] = {
        {0, 2, 2},  {1, 2, 2},  {2, 2, 2},  {3, 2, 4},  {4, 0, 0},   {5, 0, 0},
        {6, 1, 1},  {7, 0, 0},  {8, 0, 0},  {9, 0, 0},  {10, 2, 2},  {11, 0, 0},
        {12, 2, 2}, {13, 1, 1}, {14, 4, 4}, {15, 4, 4}, {16, 7, 6},  {17, 2, 2},
        {18, 2, 2}, {19, 2, 2}, {254, 2, 2}, {255, 2, 2},
    };
    for (const Case& c : cases) {
        const auto kind = static_cast<std::uint8_t>(c.kind);
        EXPECT_EQ(DefaultFxPortLayout(kind), c.fxLayout) << c.kind;
        EXPECT_EQ(DefaultPortLayout(kind), c.satelliteLayout) << c.kind;
    }
}

// Device IDs are stored from 0 and shown from 1, so code 23 reads "ID 24" and 24 is already
// undefined. The two ID functions part at 255: GetDeviceIdName says "None", while
// GetDeviceIdNumberText says "Undefined". MADI streams take two codes per port, even for IN and
// odd for OUT, with the port number at code / 2 + 1: code 6 is "MADI 4 IN" and code 15 is "MADI 8
// OUT".
TEST(EnumerationNames, NamedValuesAndTheirNeighbours) {
    // The sync source and sync input lists look alike but are numbered differently: NTSC is 5 as a
    // source and 4 as an input, and just the input list splits BNC by level. Fallbacks differ too.
    // GetVideoFormatName gives "Undefined" for 0 but an empty text from 4 up, and for clock
    // sources 0 is undefined along with 3.
    ExpectNames({
        {"GetDeviceIdName", GetDeviceIdName, 0, "ID 1"},
        {"GetDeviceIdName", GetDeviceIdName, 9, "ID 10"},
        {"GetDeviceIdName", GetDeviceIdName, 23, "ID 24"},
        {"GetDeviceIdName", GetDeviceIdName, 24, "Undefined"},
        {"GetDeviceIdName", GetDeviceIdName, 254, "Undefined"},
        {"GetDeviceIdName", GetDeviceIdName, 255, "None"},
        {"GetDeviceIdNumberText", GetDeviceIdNumberText, 0, "1"},
        {"GetDeviceIdNumberText", GetDeviceIdNumberText, 23, "24"},
        {"GetDeviceIdNumberText", GetDeviceIdNumberText, 24, "Undefined"},
        {"GetDeviceIdNumberText", GetDeviceIdNumberText, 255, "Undefined"},
        {"GetMadiStreamName", GetMadiStreamName, 0, "MADI 1 IN"},
        {"GetMadiStreamName", GetMadiStreamName, 1, "MADI 1 OUT"},
        {"GetMadiStreamName", GetMadiStreamName, 6, "MADI 4 IN"},
        {"GetMadiStreamName", GetMadiStreamName, 15, "MADI 8 OUT"},
        {"GetMadiStreamName", GetMadiStreamName, 16, "Undefined"},
        {"GetSampleRateName", GetSampleRateName, 0, "44.1 kHz"},
        {"GetSampleRateName", GetSampleRateName, 1, "48 kHz"},
        {"GetSampleRateName", GetSampleRateName, 2, "88.2 kHz"},
        {"GetSampleRateName", GetSampleRateName, 3, "96 kHz"},
        {"GetSampleRateName", GetSampleRateName, 4, "176.4 kHz"},
        {"GetSampleRateName", GetSampleRateName, 5, "192 kHz"},
        {"GetSampleRateName", GetSampleRateName, 6, "Undefined"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 0, "Auto"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 1, "Int"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 2, "BNC"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 3, "AES"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 4, "Video"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 5, "NTSC"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 6, "PAL/SECAM"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 7, "720p59.94"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 8, "720p50"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 9, "1080i29.97"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 10, "1080i25"},
        {"GetVideoSyncSourceName", GetVideoSyncSourceName, 11, "Undefined"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 0, "Auto"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 1, "BNC 1Vpp"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 2, "BNC 3Vpp"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 3, "AES"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 4, "NTSC"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 5, "PAL/SECAM"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 6, "720p59.94"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 7, "720p50"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 8, "1080i29.97"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 9, "1080i25"},
        {"GetVideoSyncInputName", GetVideoSyncInputName, 10, "Undefined"},
        {"GetClockSourceName", GetClockSourceName, 0, "Undefined"},
        {"GetClockSourceName", GetClockSourceName, 1, "Int"},
        {"GetClockSourceName", GetClockSourceName, 2, "From slot"},
        {"GetClockSourceName", GetClockSourceName, 3, "Undefined"},
        {"GetVideoFormatName", GetVideoFormatName, 0, "Undefined"},
        {"GetVideoFormatName", GetVideoFormatName, 1, "SD"},
        {"GetVideoFormatName", GetVideoFormatName, 2, "HD"},
        {"GetVideoFormatName", GetVideoFormatName, 3, "3G"},
        {"GetVideoFormatName", GetVideoFormatName, 4, ""},
        {"GetVideoFormatName", GetVideoFormatName, 255, ""},
    });
}

// Classes pair up the rates by multiple: indexes 0 and 1 (44.1 and 48 kHz) are class 0, 2 and 3
// (88.2 and 96 kHz) class 1, 4 and 5 (176.4 and 192 kHz) class 2.
TEST(SampleRates, ClassAndTovaLimitForEveryIndex) {
    const int classes[] = {0, 0, 1, 1, 2, 2, 0};
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int rate = 0; rate <= 255; ++rate) {
        const auto index = static_cast<std::uint8_t>(rate);
        // Indexes from 6 up share the last array element, so an unknown rate must answer class 0,
        // like the single rates.
        EXPECT_EQ(GetSampleRateClass(index), classes[rate < 6 ? rate : 6]) << rate;
        // The limit is expected to stay at 64 for the higher rates and for undefined indexes as
        // well.
        EXPECT_EQ(GetTovaChannelLimit(index), 64) << rate;
    }
}

// Connection texts repeat on purpose: indexes 4 to 6, 7 to 9 and 10 to 12 all read as MADI port 1,
// port 2 and both, because the index also tells brands apart. The index therefore cannot be
// recovered from the text. From 13 up the text is "None", the same as for index 0.
TEST(ConsoleNames, BrandsConnectionsCardsAndSlots) {
    // The fallback wording depends on the function: "Unknown" for brands and cards, "None" for
    // connections and "Undefined" for slots. The first slot is the UB5; the other slots listed
    // here are UF5.
    ExpectNames({
        {"GetConsoleBrandName", GetConsoleBrandName, 0, "Siltavox"},
        {"GetConsoleBrandName", GetConsoleBrandName, 1, "Yamaha"},
        {"GetConsoleBrandName", GetConsoleBrandName, 2, "Studer/Soundcraft"},
        {"GetConsoleBrandName", GetConsoleBrandName, 3, "Studer"},
        {"GetConsoleBrandName", GetConsoleBrandName, 4, "Soundcraft"},
        {"GetConsoleBrandName", GetConsoleBrandName, 5, "Lawo"},
        {"GetConsoleBrandName", GetConsoleBrandName, 6, "SSL"},
        {"GetConsoleBrandName", GetConsoleBrandName, 7, "Unknown"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 0, "None"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 1, "RS485 Port 3/4"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 2, "RS485 Port 1/2"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 3, "RS232"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 4, "Port MADI 1"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 5, "Port MADI 2"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 6, "Ports MADI 1 and 2"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 7, "Port MADI 1"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 8, "Port MADI 2"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 9, "Ports MADI 1 and 2"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 10, "Port MADI 1"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 11, "Port MADI 2"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 12, "Ports MADI 1 and 2"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 13, "None"},
        {"GetConsoleConnectionName", GetConsoleConnectionName, 255, "None"},
        {"GetConsoleCardName", GetConsoleCardName, 0, "MY16-AT emulation"},
        {"GetConsoleCardName", GetConsoleCardName, 1, "MY8-AT emulation"},
        {"GetConsoleCardName", GetConsoleCardName, 2, "Siltavox 16 channel"},
        {"GetConsoleCardName", GetConsoleCardName, 3, "Siltavox 8 channel"},
        {"GetConsoleCardName", GetConsoleCardName, 4, "MY8-AE96 emulation"},
        {"GetConsoleCardName", GetConsoleCardName, 5, "Unknown"},
        {"GetConsoleSlotName", GetConsoleSlotName, 0, "1 - UB5"},
        {"GetConsoleSlotName", GetConsoleSlotName, 1, "2 - UF5"},
        {"GetConsoleSlotName", GetConsoleSlotName, 7, "8 - UF5"},
        {"GetConsoleSlotName", GetConsoleSlotName, 8, "Undefined"},
    });
}

TEST(ConsoleConnection, IndexOfEveryBrandAndKind) {
    // Marks a pair that is not allowed. The round trip in the next test skips this answer under
    // the name kConnectionNotAllowed.
    constexpr int X = 255;
    // Rows are brands and columns are connection kinds. Brand 1 stores kinds 4 and 5 under the
    // same indexes, 1 and 2, as kinds 1 and 2, so the index alone does not tell them apart. Brands
    // 3 and 4 share indexes 4 to 6, while brands 5 and 6 have ranges of their own. Brand 2 allows
    // no kind at all.
    const int expected[8][10] = {
        // kinds 0-8, then 9
        {0, X, X, X, X, X, X, X, X, X},
        {X, 1, 2, 3, 1, 2, X, X, X, X},
        {X, X, X, X, X, X, X, X, X, X},
        {X, X, X, X, X, X, 4, 5, 6, X},
        {X, X, X, X, X, X, 4, 5, 6, X},
        {X, X, X, X, X, X, 7, 8, 9, X},
        {X, X, X, X, X, X, 10, 11, 12, X},
        {X, X, X, X, X, X, X, X, X, X},  // brand 7
    };
    // Brand 7 and kind 9 lie just past the valid values, so both table edges are checked against a
    // refused answer.
    for (int brand = 0; brand < 8; ++brand) {
        for (int kind = 0; kind < 10; ++kind) {
            EXPECT_EQ(GetConnectionIndex(static_cast<std::uint8_t>(brand),
                                         static_cast<std::uint8_t>(kind)),
                      expected[brand][kind])
                << "brand " << brand << " kind " << kind;
        }
    }
    EXPECT_EQ(GetConnectionIndex(255, 255), 255);
}

TEST(ConsoleConnection, KindOfEveryIndexWithTheConsoleCardCase) {
    // Inverse of the index table. The three MADI ranges each map back to kinds 6, 7 and 8, which
    // drops the brand. The last element stands for index 13 and up, all of which answer kind 0.
    const int kinds[14] = {0, 1, 2, 3, 6, 7, 8, 6, 7, 8, 6, 7, 8, 0};
    for (int index = 0; index <= 255; ++index) {
        const int expected = kinds[index < 13 ? index : 13];
        EXPECT_EQ(GetConnectionKind(static_cast<std::uint8_t>(index), 9), expected) << index;
    }
    // On type 15, the UB5, indexes 1 and 2 mean the console-card kinds 4 and 5, while index 3
    // stays kind 3. The same index 1 on type 9 is kind 1.
    EXPECT_EQ(GetConnectionKind(1, 15), 4);
    EXPECT_EQ(GetConnectionKind(2, 15), 5);
    EXPECT_EQ(GetConnectionKind(3, 15), 3);
    EXPECT_EQ(GetConnectionKind(1, 9), 1);

    // Every kind a brand may use comes back from its stored index (on a UB5 for the
    // console-card RS485 kinds).
    for (int brand = 0; brand <= 6; ++brand) {
        for (int kind = 0; kind <= 8; ++kind) {
            const auto index = GetConnectionIndex(static_cast<std::uint8_t>(brand),
                                                  static_cast<std::uint8_t>(kind));
            // A refused pair cannot round-trip: index 255 would come back as kind 0, whatever kind
            // was asked for.
            if (index == kConnectionNotAllowed) continue;
            // The device type must be chosen to suit the kind. Brand 1 with kind 5 is stored as
            // index 2, which reads back as 5 on type 15 but as 2 on type 9.
            const DeviceTypeCode type = (kind == 4 || kind == 5) ? 15 : 9;
            EXPECT_EQ(GetConnectionKind(index, type), kind) << "brand " << brand;
        }
    }
}

// Eight groups of four channels cover channels 0 to 31, and 255 means no group or no channel.
// Running through all byte values shows that a group from 8 up gives 255 from each function
// instead of a channel past the end.
TEST(ConsoleChannelGroups, GroupsChannelsAndTheirNames) {
    for (int group = 0; group <= 255; ++group) {
        const auto g = static_cast<std::uint8_t>(group);
        const bool valid = group < 8;
        EXPECT_EQ(ValidateChannelGroup(g), valid ? group : 255) << group;
        EXPECT_EQ(ChannelGroupToChannel(g, 0), valid ? 4 * group : 255) << group;
        // The first argument is accepted as 1 or 3 and is then added to the group's start: group 2
        // gives 9 or 11. With 2, and with 0 further down, the answer is 255 even for a valid
        // group.
        EXPECT_EQ(ChannelGroupFirstChannel(1, g), valid ? 4 * group + 1 : 255) << group;
        EXPECT_EQ(ChannelGroupFirstChannel(3, g), valid ? 4 * group + 3 : 255) << group;
        EXPECT_EQ(ChannelGroupFirstChannel(2, g), 255) << group;
    }
    EXPECT_EQ(ChannelGroupToChannel(7, 3), 31);
    // 4 * 2 + 9 = 17, which lies in group 4.
    EXPECT_EQ(ChannelGroupToChannel(2, 9), 17);  // the offset is not limited to a group
    // 4 * 7 + 250 = 278 does not fit a byte. The sum has to be tested before narrowing, or the
    // result would look like an ordinary channel.
    EXPECT_EQ(ChannelGroupToChannel(7, 250), 255);  // would wrap to 22
    EXPECT_EQ(ChannelGroupFirstChannel(0, 0), 255);

    // Names count from 1 while codes count from 0. For groups, all the codes tested past 7 read
    // "Disabled"; for channels just 255 does, and 32 and 254 are "Undefined".
    ExpectNames({
        {"GetChannelGroupName", GetChannelGroupName, 0, "Channel 1-4"},
        {"GetChannelGroupName", GetChannelGroupName, 1, "Channel 5-8"},
        {"GetChannelGroupName", GetChannelGroupName, 2, "Channel 9-12"},
        {"GetChannelGroupName", GetChannelGroupName, 7, "Channel 29-32"},
        {"GetChannelGroupName", GetChannelGroupName, 8, "Disabled"},
        {"GetChannelGroupName", GetChannelGroupName, 255, "Disabled"},
        {"GetChannelName", GetChannelName, 0, "Channel 1"},
        {"GetChannelName", GetChannelName, 9, "Channel 10"},
        {"GetChannelName", GetChannelName, 31, "Channel 32"},
        {"GetChannelName", GetChannelName, 32, "Undefined"},
        {"GetChannelName", GetChannelName, 254, "Undefined"},
        {"GetChannelName", GetChannelName, 255, "Disabled"},
    });
}

}  // namespace
}  // namespace silta
