// The device tree as data: labels, sub-entries and images against a golden dump, the
// image and blink rules, and the item data word.
#include <gtest/gtest.h>

#include "client/core/pages/device_tree.h"
#include "client/core/pages/device_tree_commands.h"
#include "tests/support/device_helpers.h"
#include "tests/support/text.h"

namespace silta {
namespace {

// Fills the zero-based slot and returns the device held by the network, so what a caller writes
// through the reference is what ComposeDeviceTree later reads. Labels show slot + 1, so slot 2
// reads "ID 3". An empty name drops out of the label and leaves the ID and the model text.
CSiltaDevice& Add(CSiltaNetwork& network, DeviceTypeCode type, uint8_t slot, std::u16string_view name = {}) {
    EXPECT_TRUE(network.SetDevice(type, slot));
    CSiltaDevice& device = *network.GetDevice(slot);
    device.SetName(name);
    return device;
}

// Codes go to ports 0, 1, 2 and so on in list order; ports past the end of the list are not
// touched.
void SetModules(CSiltaDevice& device, std::initializer_list<CSiltaModuleCode> codes) {
    int i = 0;
    for (const CSiltaModuleCode& code : codes) device.SetPortModule(i++, code);
}

// One device of each kind of tree entry, in the states the images depend on.
void BuildMixedNetwork(CSiltaNetwork& network) {
    network.name = u"Main hall";
    CSiltaDevice& pc = Add(network, 8, 0, u"Studio PC");
    pc.linkState = 2;
    // Slot 1 stays empty, so ID 1 is followed by ID 3 in the tree, and from here on a device's
    // position in the list is no longer its slot number.
    CSiltaDevice& tp = Add(network, 47, 2);
    tp.linkState = 1;
    SetModules(tp, {{7, 0}, {3, 2}, {3, 4}});
    CSiltaDevice& fx = Add(network, 32, 3, u"Stage left");
    // The port without a card gives no entry, but the one after it keeps its own number and data:
    // it is listed as "4" with FFF303, not as "3".
    SetModules(fx, {{7, 0}, {3, 2}, {CSiltaModuleCode::kNoCard, 2}, {16, 3}});
    fx.onlineFlag = 0;
    fx.alertCount = 2;
    CSiltaDevice& madi = Add(network, 9, 4);
    madi.linkState = 3;  // more than the two loops: drawn as 2
    // The alarm does not alter the node's image, which stays 4 in the dump; the alternation is
    // carried by the blink state alone.
    madi.alertFlag = 1;
    CSiltaDevice& console = Add(network, 15, 5);
    console.consoleCard = {0, 1};
    // Type 12 gets no link text, and its image does not follow the link count: one link gives
    // image 3 on other types, but 4 here.
    Add(network, 12, 6, u"Drums").linkState = 1;
    CSiltaDevice& big = Add(network, 119, 7);
    big.linkState = 2;
    big.alertCount = 1;
    Add(network, 110, 8).linkState = 2;
    // Port labels depend on the device type: port 0 reads "A" here, while port 4 reads "5". The
    // three ports without a card between them are left out.
    CSiltaDevice& mixed = Add(network, 70, 9);
    SetModules(mixed, {{3, 2}, {CSiltaModuleCode::kNoCard, 2}, {CSiltaModuleCode::kNoCard, 2},
                       {CSiltaModuleCode::kNoCard, 2}, {7, 0}});
}

// Data words are hex, with the slot in the lowest byte and one digit per kind of sub-entry above
// it; a digit F means "not this kind". Reading up from the slot, the digits are port, console
// slot, MADI port and MADI CAT. FFF103 is port 1 of slot 3, FF1F05 console slot 1 of slot 5,
// F1FF07 MADI port 1 of slot 7. Video and Status set a bit above these digits, hence 1FFFF08 and
// 2FFFF08. Indices are zero-based although the labels count from 1.
constexpr std::u16string_view kOnlineGolden = uR"(Main hall  [data FFFFFF, image 0]
  ID 1 - Studio PC - KW1NE (2 links)  [data FFFF00, image 4]
  ID 3 - Z4R-TP-16MicIn (1 link)  [data FFFF02, image 3]
    Device - 16MicIn 16 In  [data FFF002, image 9]
    AES A - 16AES 8/8 Standard  [data FFF102, image 9]
    AES B - 16AES 8 In Standard  [data FFF202, image 9]
  ID 4 - Stage left - Z4R-FX-16MicIn (0 links)  [data FFFF03, image 6]
    Status  [data 2FFFF03, image 15]
    1 - 16MicIn 16 In  [data FFF003, image 9]
    2 - 16AES 8/8 Standard  [data FFF103, image 9]
    4 - 8LineOut 8/8 Reverse  [data FFF303, image 9]
  ID 5 - KW8ME (3 links)  [data FFFF04, image 4]
    MADI 1  [data F0FF04, image 9]
    MADI 2  [data F1FF04, image 9]
  ID 6 - UB5 (0 links)  [data FFFF05, image 2]
    1 - UB5  [data FF0F05, image 9]
    2 - UF5  [data FF1F05, image 9]
  ID 7 - Drums - Z4-8/8  [data FFFF06, image 4]
  ID 8 - J47 (2 links)  [data FFFF07, image 4]
    Status  [data 2FFFF07, image 13]
    MADI 1  [data F0FF07, image 9]
    MADI 2  [data F1FF07, image 9]
    MADI 3  [data F2FF07, image 9]
    MADI 4  [data F3FF07, image 9]
    MADI 5  [data F4FF07, image 9]
    MADI 6  [data F5FF07, image 9]
    MADI 7  [data F6FF07, image 9]
    MADI 8  [data F7FF07, image 9]
    MADI CAT 1  [data 0FFF07, image 9]
  ID 9 - Rax55-BH (2 links)  [data FFFF08, image 4]
    Status  [data 2FFFF08, image 12]
    Video  [data 1FFFF08, image 9]
    2 - Generic 8/8 Standard  [data FFF108, image 9]
    3 - Generic 8/8 Standard  [data FFF208, image 9]
    4 - Generic 8/8 Standard  [data FFF308, image 9]
  ID 10 - WD70-AES-FX (0 links)  [data FFFF09, image 2]
    Status  [data 2FFFF09, image 12]
    A - 16AES 8/8 Standard  [data FFF009, image 9]
    5 - 16MicIn 16 In  [data FFF409, image 9]
)";

TEST(DeviceTree, OnlineTreeMatchesTheGoldenDump) {
    CSiltaNetwork network;
    BuildMixedNetwork(network);
    const std::u16string dump = DumpDeviceTree(ComposeDeviceTree(network, true));
    EXPECT_EQ(test::Narrow(dump), test::Narrow(kOnlineGolden));
}

// Uses the same network as the online test, alarms and the absent device included, so a difference
// in the result comes only from the online argument being false.
TEST(DeviceTree, OfflineTreeHasNoLinkTextSteadyImagesAndNoBlink) {
    CSiltaNetwork network;
    BuildMixedNetwork(network);
    const CSiltaDeviceTree tree = ComposeDeviceTree(network, false);
    for (const CSiltaTreeDevice& device : tree.devices) {
        SCOPED_TRACE(test::Narrow(device.node.text));
        EXPECT_EQ(device.node.text.find(u" link"), std::u16string::npos);
        // Holds even for slot 3, whose onlineFlag is 0 and which shows image 6 online.
        EXPECT_EQ(device.node.image, kTreeImagePresent + 2);
        EXPECT_EQ(device.blinkState, kNoBlink);
        for (const CSiltaTreeNode& entry : device.entries)
            if (entry.text == u"Status") {
                // Slots 3 and 7 have alerts and show status images 15 and 13 online; offline the
                // alerts are ignored.
                EXPECT_EQ(entry.image, kTreeImageStatusGood);
            }
    }
    // The devices list holds occupied slots only, so index 1 is slot 2, labelled ID 3.
    EXPECT_EQ(tree.devices[0].node.text, u"ID 1 - Studio PC - KW1NE");
    EXPECT_EQ(tree.devices[1].node.text, u"ID 3 - Z4R-TP-16MicIn");
    for (int state : tree.blinkStates) EXPECT_EQ(state, kNoBlink);
}

// A twisted-pair device with a fourth port, which the models do not have.
class CFourPortTp final : public test::CTestDeviceModel {
public:
    CFourPortTp() : CTestDeviceModel(47, 2, 2) { id = 2; }
    int GetPortCount() const override { return 4; }
};

// Labels follow the port index: 0 is "Device", 1 and 2 are "AES A" and "AES B", and an index
// beyond those must still give a text. Every port holds the same module, so the prefixes are the
// only difference between the entries.
TEST(DeviceTree, TwistedPairPortsAfterTheThirdAreUndefined) {
    CFourPortTp device;
    for (int p = 0; p < 4; ++p) device.modules[size_t(p)] = {3, 2};
    std::vector<std::u16string> texts;
    for (const CSiltaTreeNode& entry : DeviceSubEntries(device, 2, false)) texts.push_back(entry.text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Device - 16AES 8/8 Standard", u"AES A - 16AES 8/8 Standard",
                                                   u"AES B - 16AES 8/8 Standard", u"Undefined - 16AES 8/8 Standard"}));
}

// The console slot has a single hex digit in the data word, and F already means "none", so the
// highest usable index is 14. A card value of 255 must therefore stop at 15 entries, numbered 0 to
// 14, or an index would spill into the neighbouring digit.
TEST(DeviceTree, ConsoleSlotsStayInsideTheDataWord) {
    CSiltaNetwork network;
    Add(network, 15, 0).consoleCard = {0, 255};
    const std::vector<CSiltaTreeNode> entries = DeviceSubEntries(*network.GetDevice(0), 0, false);
    // Has to be an ASSERT, because back() below needs a non-empty list.
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(TreeDataIndex(entries.back().data, kTreeConsoleSlotShift), 14);
}

struct ImageCase {
    const char* what;
    DeviceTypeCode type;
    uint8_t present;
    uint8_t links;
    // Either of these two being non-zero is enough to make an online tree's device blink.
    uint8_t alertFlag;
    int32_t alertCount;
    // Expected DeviceImage, which does not depend on the two alert fields.
    int steady;
    int blinkState;
    // Images for the two blink phases; both are -1 when the device does not blink.
    int phase0;
    int phase1;
};

TEST(DeviceTree, ImageAndBlinkTable) {
    // With links capped at 2, the steady image is 2 + links when present and 6 + links when
    // absent. An alarm gives blink state 3 + links when present, alternating the steady image with
    // 5, and state links when absent, alternating 2 + links with 6 + links. For example, absent
    // with 1 link is image 7, state 1, phases 3 and 7. Type 12 has steady image 4 or 8 whatever
    // its links.
    const ImageCase cases[] = {
        {"present, 0 links", 8, 1, 0, 0, 0, 2, kNoBlink, -1, -1},
        {"present, 1 link", 8, 1, 1, 0, 0, 3, kNoBlink, -1, -1},
        {"present, 2 links", 8, 1, 2, 0, 0, 4, kNoBlink, -1, -1},
        {"present, 3 links drawn as 2", 8, 1, 3, 0, 0, 4, kNoBlink, -1, -1},
        {"absent, 0 links", 8, 0, 0, 0, 0, 6, kNoBlink, -1, -1},
        {"absent, 1 link", 8, 0, 1, 0, 0, 7, kNoBlink, -1, -1},
        {"absent, 2 links", 8, 0, 2, 0, 0, 8, kNoBlink, -1, -1},
        {"absent, 3 links drawn as 2", 8, 0, 3, 0, 0, 8, kNoBlink, -1, -1},
        {"present, 0 links, connection alarm", 8, 1, 0, 1, 0, 2, 3, 2, 5},
        {"present, 1 link, health warning", 8, 1, 1, 0, 1, 3, 4, 3, 5},
        {"present, 2 links, health fault", 8, 1, 2, 0, 2, 4, 5, 4, 5},
        {"present, 3 links, alarm", 8, 1, 3, 1, 0, 4, 5, 4, 5},
        {"absent, 0 links, alarm", 8, 0, 0, 1, 0, 6, 0, 2, 6},
        {"absent, 1 link, alarm", 8, 0, 1, 1, 0, 7, 1, 3, 7},
        {"absent, 2 links, alarm", 8, 0, 2, 0, 2, 8, 2, 4, 8},
        {"absent, 3 links, alarm", 8, 0, 3, 1, 0, 8, 2, 4, 8},
        {"analog satellite present", 12, 1, 0, 0, 0, 4, kNoBlink, -1, -1},
        {"analog satellite absent", 12, 0, 1, 0, 0, 8, kNoBlink, -1, -1},
        {"analog satellite absent, alarm", 12, 0, 0, 1, 0, 8, 2, 4, 8},
        {"analog satellite present, alarm", 12, 1, 0, 1, 0, 4, 3, 2, 5},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new network for each case keeps flags from one row out of the next.
        CSiltaNetwork network;
        CSiltaDevice& device = Add(network, c.type, 0);
        device.onlineFlag = c.present;
        device.linkState = c.links;
        device.alertFlag = c.alertFlag;
        device.alertCount = c.alertCount;
        EXPECT_EQ(DeviceImage(device, true), c.steady);
        EXPECT_EQ(DeviceBlinkState(device, true), c.blinkState);
        // Fed from the table and not from DeviceBlinkState, so a wrong state above does not also
        // fail the phase checks.
        EXPECT_EQ(BlinkImage(c.blinkState, 0), c.phase0);
        EXPECT_EQ(BlinkImage(c.blinkState, 1), c.phase1);
        // Offline nothing blinks and every device shows the green image.
        EXPECT_EQ(DeviceImage(device, false), kTreeImagePresent + 2);
        EXPECT_EQ(DeviceBlinkState(device, false), kNoBlink);
    }
}

TEST(DeviceTree, AcknowledgedDeviceShowsItsSteadyImage) {
    CSiltaNetwork network;
    CSiltaDevice& device = Add(network, 9, 1);
    device.linkState = 1;
    device.alertFlag = 1;
    device.alertCount = 2;
    // blinkStates is indexed by slot, unlike the devices list: this device is blinkStates[1] but
    // devices[0]. State 4 is 3 plus its one link.
    ASSERT_EQ(ComposeDeviceTree(network, true).blinkStates[1], 4);
    // Clears both the flag and the count; if either stayed set, the device would go on blinking.
    AcknowledgeDevice(network, 1);
    EXPECT_EQ(device.alertFlag, 0);
    EXPECT_EQ(device.alertCount, 0);
    const CSiltaDeviceTree tree = ComposeDeviceTree(network, true);
    EXPECT_EQ(tree.blinkStates[1], kNoBlink);
    EXPECT_EQ(tree.devices[0].node.image, kTreeImagePresent + 1);
}

TEST(DeviceTree, ItemDataWord) {
    EXPECT_TRUE(IsTreeRootData(kTreeRootData));
    EXPECT_FALSE(IsTreeDeviceData(kTreeRootData));
    EXPECT_TRUE(IsTreeDeviceData(TreeDeviceData(23)));
    // The slot byte still reads 3, but the status bit turns the word into a sub-entry, 2FFFF03.
    EXPECT_FALSE(IsTreeDeviceData(TreeDeviceData(3) | kTreeStatusBit));
    // Only the MADI CAT digit is filled, giving 1FFF05: slot 5, index 1. The port, console and
    // MADI port digits stay F, which TreeDataIndex reports as -1.
    const uint32_t madiCat = TreeEntryData(5, kTreeMadiCatShift, 1);
    EXPECT_FALSE(IsTreeDeviceData(madiCat));
    EXPECT_EQ(TreeDataSlot(madiCat), 5);
    EXPECT_EQ(TreeDataIndex(madiCat, kTreeMadiCatShift), 1);
    for (int shift : {kTreePortShift, kTreeConsoleSlotShift, kTreeMadiPortShift})
        EXPECT_EQ(TreeDataIndex(madiCat, shift), -1);
}

}  // namespace
}  // namespace silta
