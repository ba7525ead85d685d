// A configuration of every buildable device type, with hostile names, colours,
// autocalibration ranges and floating meters, saves, opens and saves to the same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "client/core/document/document_tqs.h"
#include "model/factory/device_factory.h"
#include "platform/atomic_file.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/support/device_helpers.h"
#include "tests/support/text.h"
#include "tests/support/temp_folder.h"

namespace silta {
namespace {

// Quotes, semicolons, backslashes, a comment opener, non-ASCII (a surrogate pair too)
// and a line break.
std::u16string Hostile(std::u16string_view base, int n) {
    std::u16string s(base);
    s += u" \"q\"; \\ */ // \u00e9\u4e2d\U0001F3B5\r\nx";
    s += char16_t(u'0' + n % 10);
    return s;
}


void FillDocument(CSiltaDocTqs& doc, test::RecordingDocumentHost& host, const std::vector<DeviceTypeCode>& types,
                  uint32_t seed) {
    CSiltaNetwork& network = doc.network;
    network.name = Hostile(u"Network", int(seed));
    for (size_t i = 0; i < types.size(); ++i) {
        const uint8_t slot = uint8_t(i);
        ASSERT_TRUE(network.SetDevice(types[i], slot)) << "type " << int(types[i]);
        CSiltaDevice& d = *network.GetDevice(slot);
        test::DeviceFillOptions options;
        options.health = false;
        options.state = false;
        options.video = false;
        test::FillDeviceValues(d, seed * 1000 + slot, options);
        // Addresses already set: the fix-up on opening leaves them.
        d.ethernetSetup.mac[4] = uint8_t(slot + 1);
        d.ethernetSetup.mac[5] = 7;
        d.SetName(Hostile(u"Device", slot));
        if (d.GetInputCount(kAllChannelsKind) > 0) d.SetName(d.InputToChannel(0), Hostile(u"In", slot));
        if (d.GetOutputCount(kAllChannelsKind) > 0) d.SetName(d.OutputToChannel(0), Hostile(u"Out", slot));
        if (slot % 3 == 0) doc.deviceColors[slot] = CSiltaDeviceColor{0x00123456u + slot, 0x00ABCDEFu - slot, 0};
        doc.autocalibrateSetup.ranges[slot] = slot % 2 ? Hostile(u"1-4, 7", slot) : u"";
        host.window.meters.push_back(FloatingMeterFromScript{
            slot, slot, slot % 2 == 0, ScriptWindowPlacement{10, 20, 300, 400, -5, 6}, 3, slot % 2 ? -1 : int32_t(slot)});
    }
    network.matrixVisibility[1] = 0x00F0F0F0;
    doc.autocalibrateSetup.headroom = static_cast<uint32_t>(-5);  // sign-extended from the script's byte
    doc.autocalibrateSetup.ignorePeaksThreshold = -40;
    doc.autocalibrateSetup.updatePeriod = 60;
    doc.autocalibrateSetup.gainDecrease = 10;
}

TEST(DocumentRoundTrip, EveryTypeWithHostileNamesSavesOpensAndSavesTheSameBytes) {
    const test::TempFolder temp;
    const auto& folder = temp.Path();
    const std::vector<DeviceTypeCode> types = test::BuildableDeviceTypes();
    ASSERT_GE(types.size(), 110u);
    for (size_t first = 0; first < types.size(); first += CSiltaNetwork::kSlotCount) {
        SCOPED_TRACE("types from " + std::to_string(int(types[first])));
        const std::vector<DeviceTypeCode> part(types.begin() + long(first),
                                               types.begin() + long(std::min(types.size(), first + 24)));
        test::RecordingDocumentHost writerHost;
        CSiltaDocTqs original(writerHost);
        FillDocument(original, writerHost, part, uint32_t(first + 1));
        const auto saved = folder / "first.tqs";
        ASSERT_TRUE(original.OnSaveDocument(saved));

        test::RecordingDocumentHost readerHost;
        CSiltaDocTqs reopened(readerHost);
        ASSERT_TRUE(reopened.OnOpenDocument(saved));
        ASSERT_TRUE(readerHost.messages.empty()) << test::Narrow(readerHost.messages.front().text);
        EXPECT_FALSE(readerHost.modified);
        EXPECT_EQ(reopened.GetPathName(), saved);
        EXPECT_EQ(reopened.network.GetDeviceCount(), part.size());
        EXPECT_EQ(reopened.deviceColors, original.deviceColors);
        EXPECT_EQ(reopened.autocalibrateSetup, original.autocalibrateSetup);
        EXPECT_EQ(readerHost.window.meters, writerHost.window.meters);
        EXPECT_EQ(reopened.network.name, original.network.name);
        for (uint8_t slot = 0; slot < part.size(); ++slot) {
            const CSiltaDevice& a = *original.network.GetDevice(slot);
            const CSiltaDevice* b = reopened.network.GetDevice(slot);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->GetDeviceName(), a.GetDeviceName());
            EXPECT_EQ(b->GetName(b->InputToChannel(0)), a.GetName(a.InputToChannel(0)));
            EXPECT_EQ(b->GetName(b->OutputToChannel(0)), a.GetName(a.OutputToChannel(0)));
        }
        for (int i = 0; i < CSiltaNetwork::kSlotCount; ++i)  // the file holds the 24 slots' bits
            EXPECT_EQ(reopened.network.matrixVisibility[i], original.network.matrixVisibility[i] & 0xFFFFFFu) << i;

        const auto again = folder / "second.tqs";
        ASSERT_TRUE(reopened.OnSaveDocument(again));
        const auto a = ReadWholeFile(saved);
        const auto b = ReadWholeFile(again);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(*a, *b);
    }
}

}  // namespace
}  // namespace silta
