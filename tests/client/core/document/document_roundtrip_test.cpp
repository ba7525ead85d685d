// A configuration of every buildable device type, with hostile names, colours,
// autocalibration ranges and floating meters, saves, opens and saves to the same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "client/core/document/document_tqs.h"
#include "model/factory/device_factory.h"
#include "platform/atomic_file.h"
#include "script/writers/script_file_frames.h"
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
    // The last digit of n tells neighbouring slots apart, though not all of them: 7 and 17 both
    // end in 7.
    s += char16_t(u'0' + n % 10);
    return s;
}


// Puts types[i] into slot i, so the list must not be longer than the slots. The meters are kept by
// the host and not by the document, so host must be the one doc was constructed with. A failed
// ASSERT leaves this function only; the caller goes on.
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
        // The seed differs by batch and by slot: the first batch uses 1000 to 1023, the next, with
        // seed 25, starts at 25000.
        test::FillDeviceValues(d, seed * 1000 + slot, options);
        // Addresses already set: the fix-up on opening leaves them.
        d.ethernetSetup.mac[4] = uint8_t(slot + 1);
        d.ethernetSetup.mac[5] = 7;
        d.SetName(Hostile(u"Device", slot));
        // Some types have no inputs or no outputs, so the first channel is named only where there
        // is one.
        if (d.GetInputCount(kAllChannelsKind) > 0) d.SetName(d.InputToChannel(0), Hostile(u"In", slot));
        if (d.GetOutputCount(kAllChannelsKind) > 0) d.SetName(d.OutputToChannel(0), Hostile(u"Out", slot));
        // The final 0 is isDefault, which makes the entry one that is written. Slot 3, for
        // example, gets 0x00123459 and 0x00ABCDEC; two slots out of three keep the system colours
        // and produce no line.
        if (slot % 3 == 0) doc.deviceColors[slot] = CSiltaDeviceColor{0x00123456u + slot, 0x00ABCDEFu - slot, 0};
        // Odd slots get a range, even ones stay empty, so both a written and an omitted line have
        // to come back right.
        doc.autocalibrateSetup.ranges[slot] = slot % 2 ? Hostile(u"1-4, 7", slot) : u"";
        // Odd slots end in -1 and the placement holds a -5, so negative numbers have to survive
        // the text too.
        host.window.meters.push_back(FloatingMeterFromScript{
            slot, slot, slot % 2 == 0, ScriptWindowPlacement{10, 20, 300, 400, -5, 6}, 3, slot % 2 ? -1 : int32_t(slot)});
    }
    // The value stays within the low 24 bits, one for each slot, so saving drops none of it.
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
    // Without a lower limit, an empty list would let the loop below pass with nothing tested.
    ASSERT_GE(types.size(), 110u);
    for (size_t first = 0; first < types.size(); first += CSiltaNetwork::kSlotCount) {
        SCOPED_TRACE("types from " + std::to_string(int(types[first])));
        // The 24 here and the loop's step both have to be the slot count, or types would be
        // skipped or tested twice. The last slice may be shorter: with 110 types it starts at 96
        // and holds 14.
        const std::vector<DeviceTypeCode> part(types.begin() + long(first),
                                               types.begin() + long(std::min(types.size(), first + 24)));
        test::RecordingDocumentHost writerHost;
        CSiltaDocTqs original(writerHost);
        FillDocument(original, writerHost, part, uint32_t(first + 1));
        const auto saved = folder / "first.tqs";
        ASSERT_TRUE(original.OnSaveDocument(saved));

        // A host of its own, so that the meters found in it can only have come from the file.
        test::RecordingDocumentHost readerHost;
        CSiltaDocTqs reopened(readerHost);
        ASSERT_TRUE(reopened.OnOpenDocument(saved));
        // The streamed text is evaluated only when the assertion fails, so front() is not called
        // on an empty list.
        ASSERT_TRUE(readerHost.messages.empty()) << test::Narrow(readerHost.messages.front().text);
        EXPECT_FALSE(readerHost.modified);
        EXPECT_EQ(reopened.GetPathName(), saved);
        EXPECT_EQ(reopened.network.GetDeviceCount(), part.size());
        // Entries left at their defaults are not in the file; they match because both hosts start
        // with the same system colours.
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

        // Comparing the bytes of a second save covers what the checks above do not look at, such
        // as the device settings from FillDeviceValues.
        const auto again = folder / "second.tqs";
        ASSERT_TRUE(reopened.OnSaveDocument(again));
        const auto a = ReadWholeFile(saved);
        const auto b = ReadWholeFile(again);
        // Both reads must have succeeded before the results are dereferenced.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(*a, *b);
    }
}

// A connection point set by a script line, or taken from a device or an older file as
// four bytes, is saved in a form that opens again as the same point with the devices
// after it; an ordinary one keeps its plain line.
TEST(DocumentRoundTrip, EveryConnectionPointReopensAsItWasSet) {
    const test::TempFolder temp;
    // A lower-case letter in a script line is read as upper case, so u07 and U07 give the same
    // point. A lower-case letter that came from a device therefore cannot use the plain line: it
    // would reopen as a capital.
    const struct {
        const char* what;
        std::u16string line;  // as written in the opened script, or empty: `point` set
        // The bytes are the first character, the number after it, and the serial split by 200. In
        // U07-1234, 1234 = 6 * 200 + 34 gives 6 and 34. Negative numbers wrap to a byte: -999
        // divides into -4 and -199, stored as 252 and 57. A wide character keeps its low byte, so
        // U+0161 becomes 0x61.
        CSiltaConnectionPoint point;
        std::u16string saved;  // the argument the saved line carries
    } cases[] = {
        {"ordinary", u"SetConnectionPoint(\"U07-1234\");", {'U', 7, 6, 34}, u"U07-1234"},
        {"bare, as written", u"SetConnectionPoint(u07-1234);", {'U', 7, 6, 34}, u"U07-1234"},
        {"a digit for the letter", u"SetConnectionPoint(\"707-1234\");", {'7', 7, 6, 34}, u"707-1234"},
        {"seven characters", u"SetConnectionPoint(u7-1234);", {0, 0, 0, 0}, u"\"#000.000.000.000\""},
        {"semicolon", u"SetConnectionPoint(\";12-3456\");", {';', 12, 17, 56}, u"\"#059.012.017.056\""},
        {"comma", u"SetConnectionPoint(\",12-3456\");", {',', 12, 17, 56}, u"\"#044.012.017.056\""},
        {"quotation mark", u"SetConnectionPoint(\"\\\"12-3456\");", {'"', 12, 17, 56}, u"\"#034.012.017.056\""},
        {"a negative number", u"SetConnectionPoint(\"A-5-1234\");", {'A', 251, 6, 34}, u"\"#065.251.006.034\""},
        {"a negative serial", u"SetConnectionPoint(\"A12--999\");", {'A', 12, 252, 57}, u"\"#065.012.252.057\""},
        {"a wide character", u"SetConnectionPoint(\"\u016112-3456\");", {0x61, 12, 17, 56}, u"\"#097.012.017.056\""},
        {"a lower-case letter from a device", u"", {'u', 7, 6, 34}, u"\"#117.007.006.034\""},
        {"no plain form", u"", {0xFF, 150, 200, 250}, u"\"#255.150.200.250\""},
        {"the exact form as written", u"SetConnectionPoint(\"#255.150.200.250\");", {0xFF, 150, 200, 250},
         u"\"#255.150.200.250\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingDocumentHost host;
        CSiltaDocTqs doc(host);
        if (c.line.empty()) {
            // Slot 2 is ID 3 in the script of the other branch, so the checks below hold for both.
            ASSERT_TRUE(doc.network.SetDevice(5, 2));
            doc.network.connectionPoint = c.point;
            // A point assigned directly needs its flag set by hand, which the script line does in
            // the other branch.
            doc.network.connectionPointPresent = 1;
        } else {
            // The point stands before SetDevice, so a line read wrongly could also cost the device
            // that follows.
            const std::u16string text =
                u"\uFEFF#define SCRIPTVERSION 1.1.1\r\ndefault Configuration(\"x\")\r\n{\r\n   " + c.line +
                u"\r\n   SetDevice(ID 3, KW57);\r\n}\r\n";
            const auto opened = temp.Path() / "opened.tqs";
            ASSERT_TRUE(WriteScriptTextFile(opened, text));
            ASSERT_TRUE(doc.OnOpenDocument(opened));
            ASSERT_TRUE(host.messages.empty()) << test::Narrow(host.messages.front().text);
        }
        // A recognisable name shows at the end that the text after the point was read in full.
        doc.network.GetDevice(2)->SetName(u"after the point");
        // Checked before saving: a point misread on opening would otherwise be saved and reopened
        // consistently, and the comparison at the end might not notice.
        EXPECT_EQ(doc.network.connectionPoint, c.point);
        const auto saved = temp.Path() / "saved.tqs";
        ASSERT_TRUE(doc.OnSaveDocument(saved));
        std::u16string written;
        // Asks the network for its line directly, which spares decoding the saved file to search
        // it.
        doc.network.WriteConnectionPointScript(written);
        EXPECT_NE(written.find(u"SetConnectionPoint(" + c.saved + u");"), std::u16string::npos)
            << test::Narrow(written);

        test::RecordingDocumentHost readerHost;
        CSiltaDocTqs reopened(readerHost);
        ASSERT_TRUE(reopened.OnOpenDocument(saved));
        ASSERT_TRUE(readerHost.messages.empty()) << test::Narrow(readerHost.messages.front().text);
        EXPECT_EQ(reopened.network.connectionPoint, c.point);
        EXPECT_EQ(reopened.network.connectionPointPresent, 1);
        ASSERT_EQ(reopened.network.GetDeviceCount(), 1u);
        ASSERT_NE(reopened.network.GetDevice(2), nullptr);
        EXPECT_EQ(reopened.network.GetDevice(2)->GetDeviceName(), u"after the point");
    }
}

}  // namespace
}  // namespace silta
