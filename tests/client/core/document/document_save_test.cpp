// Saving: the file's frame and the order of its parts, the autocalibration and colour
// lines, and a save that fails.

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/document/autocalibrate_setup_script.h"
#include "client/core/document/device_color_script.h"
#include "client/core/document/document_tqs.h"
#include "platform/atomic_file.h"
#include "script/writers/script_file_frames.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/support/text.h"
#include "tests/support/temp_folder.h"

namespace silta {
namespace {

TEST(DocumentSave, TheFileIsTheFramedScriptWithItsPartsInOrder) {
    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    ASSERT_TRUE(doc.network.SetDevice(12, 0));
    // The last member, isDefault, has to be 0 for the colour lines to appear in the file at all.
    doc.deviceColors[0] = CSiltaDeviceColor{1, 2, 0};
    // A meter with default values is written as ID 1, Out 1, because its zero-based numbers go out
    // counted from 1.
    host.window.meters.push_back(FloatingMeterFromScript{});
    const test::TempFolder folder;
    const auto path = folder.Path() / "framed.tqs";
    // Set beforehand, so that the check after the save proves that saving cleared it.
    host.modified = true;
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(host.modified);
    EXPECT_EQ(doc.GetPathName(), path);

    const auto bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    std::u16string text;
    // Generates the script a second time; the comparison needs both runs to give identical text.
    doc.StoreScript(text);
    EXPECT_EQ(*bytes, EncodeScriptText(text));  // UTF-16 little-endian, no terminator

    const std::u16string head = u"\uFEFF/*   Siltavox configuration script. Created in " + GetProductVersionText() +
                                u" QJ.   */\r\n\r\n#define SCRIPTVERSION 1.1.1\r\n\r\ndefault Configuration(\"Siltavox\")"
                                u"\r\n{\r\n   //   Configration";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_TRUE(text.ends_with(u"\r\n}\r\n"));
    // Each part must be found beyond the one before it. Starting from 0 works because the file's
    // head comes before the first part.
    size_t last = 0;
    for (std::u16string_view part : {u"SetDevice(ID 1", u"//   Matrix visibility", u"SetFloatLevelMeter(ID 1, Out 1",
                                     u"//   Autocalibration", u"//   GUI", u"SetDeviceTextColor(ID 1"}) {
        const size_t at = text.find(part);
        ASSERT_NE(at, std::u16string::npos) << test::Narrow(part);
        EXPECT_GT(at, last) << test::Narrow(part);
        last = at;
    }
}

TEST(DocumentSave, AFailedSaveKeepsThePathAndTheModifiedFlag) {
    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    host.modified = true;
    // The folder does not exist and saving does not create it, so the write fails.
    EXPECT_FALSE(doc.OnSaveDocument(std::filesystem::path(::testing::TempDir()) / "no-such-folder" / "x.tqs"));
    EXPECT_TRUE(host.modified);
    // A successful save would have taken over the path; after a failed one the document stays
    // without a file.
    EXPECT_TRUE(doc.GetPathName().empty());
}

TEST(DocumentSave, AutocalibrationLines) {
    CSiltaAutocalibrateSetup setup;
    std::u16string text;
    // The parameter line is written even for untouched defaults, while empty ranges give no line.
    WriteAutocalibrateSetupScript(setup, text);
    EXPECT_EQ(text, u"\r\n   //   Autocalibration\r\n   SetAutocalibrateParameters(10 dB, -30 dBFS, 10 sec, 1 dB);");

    // The member is unsigned, so -5 is held as 4294967291; the writer has to turn it back into a
    // signed number to print -5 dB.
    setup.headroom = static_cast<uint32_t>(-5);  // as a script's "-5 dB" leaves it
    setup.ignorePeaksThreshold = -40;
    setup.updatePeriod = 60;
    setup.gainDecrease = 10;
    setup.ranges[0] = u"1-8, 12";
    // Index 23 is ID 24. Quotes and backslashes each get a backslash in front, so the single one
    // at the end becomes two and cannot escape the closing quote.
    setup.ranges[23] = u"2 \"x\" \\";
    text.clear();
    WriteAutocalibrateSetupScript(setup, text);
    EXPECT_EQ(text,
              u"\r\n   //   Autocalibration\r\n   SetAutocalibrateParameters(-5 dB, -40 dBFS, 60 sec, 10 dB);"
              u"\r\n   SetAutocalibrateRange(ID 1, \"1-8, 12\");"
              u"\r\n   SetAutocalibrateRange(ID 24, \"2 \\\"x\\\" \\\\\");");
}

TEST(DocumentSave, ColourLinesOfTheEntriesThatLeftTheDefaults) {
    CSiltaDeviceColorTable colors;
    std::u16string text;
    // Entries of a fresh table count as defaults, so just the heading is written.
    WriteDeviceColorScript(colors, text);
    EXPECT_EQ(text, u"\r\n   //   GUI");

    colors[2] = CSiltaDeviceColor{0x00563412, 0x00FFEEDD, 0};
    // Has the same colours as entry 2 but is marked default, and gives no line: the flag decides,
    // not the colours. For entry 2 the bytes are swapped on writing, so 0x00FFEEDD comes out as
    // 0xddeeff.
    colors[5] = CSiltaDeviceColor{0x00563412, 0x00FFEEDD, 1};
    text.clear();
    WriteDeviceColorScript(colors, text);
    EXPECT_EQ(text, u"\r\n   //   GUI\r\n   SetDeviceTextColor(ID 3, 0x123456);\r\n   SetDeviceBackgroundColor(ID 3, 0xddeeff);");
}

}  // namespace
}  // namespace silta
