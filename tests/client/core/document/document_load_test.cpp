// Opening configuration scripts: what is refused with which message, what a refused file
// leaves behind, and the matrix masks a script starts from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "client/core/document/document_tqs.h"
#include "model/traits/device_type_names.h"
#include "model/traits/ethernet_auto_address.h"
#include "platform/atomic_file.h"
#include "script/writers/script_file_frames.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/support/text.h"
#include "tests/support/temp_folder.h"

namespace silta {
namespace {

namespace fs = std::filesystem;

// Script() writes this type by its name, so a load also has to turn the name back into the code
// that the tests compare.
constexpr DeviceTypeCode kType = 12;

// Builds a small script around one SetDevice line. IDs in a script count from 1 and slots from 0,
// so ID 2 here is the device that the tests read with GetDevice(1). The body comes after SetDevice
// and can therefore refer to ID 2; it must bring its own leading line break. Passing another block
// header yields a script without the default entry block.
std::u16string Script(std::u16string_view version, std::u16string_view body, std::u16string_view block = u"default Configuration") {
    std::u16string text = u"\uFEFF/*   test   */\r\n\r\n#define SCRIPTVERSION ";
    text += version;
    text += u"\r\n\r\n";
    text += block;
    text += u"(\"Siltavox\")\r\n{\r\n   SetDevice(ID 2, ";
    text += GetDeviceTypeName(kType);
    text += u");";
    text += body;
    text += u"\r\n}\r\n";
    return text;
}

class DocumentLoad : public ::testing::Test {
protected:
    // Calls within one test overwrite the same file, so a document has to be opened before the
    // next Write. The check is an EXPECT because an ASSERT returns without a value and would not
    // compile in a function that returns a path.
    fs::path Write(std::u16string_view text) {
        const fs::path path = folder_ / "in.tqs";
        EXPECT_TRUE(WriteScriptTextFile(path, text));
        return path;
    }

    test::TempFolder temp_;
    // Members are initialised in the order of their declaration: temp_ has to stand above this
    // reference to its path, and host_ above doc_, which is constructed from it.
    const fs::path& folder_ = temp_.Path();
    test::RecordingDocumentHost host_;
    CSiltaDocTqs doc_{host_};
};

// The message is a view and the text a string: the messages are literals that live for the whole
// run, while the texts are put together at run time.
struct Refusal {
    const char* what;
    std::u16string text;
    std::u16string_view message;
};

TEST_F(DocumentLoad, RefusedScriptsShowTheirMessageAndLeaveAnEmptyDocumentWithoutThePath) {
    const std::u16string_view corrupted = u"Configuration file corrupted or contains syntax error";
    // The byte-order mark is a single UTF-16 unit, so substr(1) below removes exactly the mark and
    // leaves the rest of a loadable script.
    const std::u16string good = Script(u"1.1.1", u"");
    const Refusal cases[] = {
        {"future version", Script(u"1.1.2", u""),
         u"Cannot process configuration script.\nConfiguration script of the future version."},
        {"old version", Script(u"1.0.9", u""), u"Cannot process configuration script.\nUnsupported script version."},
        {"no byte-order mark", good.substr(1), corrupted},
        {"two byte-order marks", good + u"\uFEFF", corrupted},
        {"unterminated text", Script(u"1.1.1", u"\r\n   SetDeviceName(ID 2, \"abc);"), corrupted},
        {"unknown command", Script(u"1.1.1", u"\r\n   NoSuchCommand(ID 3);"), u"Failed to compile configuration script"},
        {"no entry block", Script(u"1.1.1", u"", u"Other"), u"Failed to process configuration script"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingDocumentHost host;
        CSiltaDocTqs doc(host);
        // A refused script still returns true; the refusal shows in the message and the empty
        // document. False is the result for a file that cannot be read.
        EXPECT_TRUE(doc.OnOpenDocument(Write(c.text)));
        // Stops the test here on a wrong count, since the next checks index messages[0].
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].icon, DocumentMessageIcon::kWarning);
        // The refused texts contain a SetDevice line too, so a count of 0 shows that nothing of
        // the script was kept, even where just a later line was at fault.
        EXPECT_EQ(doc.network.GetDeviceCount(), 0u);
        // A save must not overwrite the refused file unasked.
        EXPECT_TRUE(doc.GetPathName().empty());
        EXPECT_FALSE(host.modified);
    }
}

TEST_F(DocumentLoad, BothConfigurationVersionsLoad) {
    // These are the two versions on the accepted side of the refusal test above, which has 1.0.9
    // as too old and 1.1.2 as too new.
    for (std::u16string_view version : {u"1.1.0", u"1.1.1"}) {
        test::RecordingDocumentHost host;
        CSiltaDocTqs doc(host);
        const fs::path path = Write(Script(version, u""));
        EXPECT_TRUE(doc.OnOpenDocument(path));
        EXPECT_TRUE(host.messages.empty()) << test::Narrow(version);
        ASSERT_NE(doc.network.GetDevice(1), nullptr);
        EXPECT_EQ(doc.network.GetDevice(1)->typeCode, kType);
        // Unlike a refused script, a loaded one gives the document its path.
        EXPECT_EQ(doc.GetPathName(), path);
        // The floating meters are refreshed and shown exactly once per successful open.
        EXPECT_EQ(host.floaterRefreshes, 1);
        EXPECT_EQ(host.floaterShows, 1);
    }
}

TEST_F(DocumentLoad, AFileThatCannotBeReadFailsNamingTheFileAndTheReason) {
    const struct {
        fs::path path;
        // The second case passes the folder itself as the file, which exists but cannot be read as
        // one.
        std::errc reason;
    } cases[] = {{folder_ / "missing.tqs", std::errc::no_such_file_or_directory},
                 {folder_, std::errc::is_a_directory}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        test::RecordingDocumentHost host;
        CSiltaDocTqs doc(host);
        EXPECT_FALSE(doc.OnOpenDocument(c.path));
        ASSERT_EQ(host.messages.size(), 1u);
        // The wording of a system error depends on the platform's library, so the expected text is
        // taken from the same error code. It is widened character by character, which is right for
        // ASCII.
        const std::string reason = std::make_error_code(c.reason).message();
        EXPECT_EQ(host.messages[0].text, u"Cannot open file \"" + c.path.u16string() + u"\".\n" +
                                             std::u16string(reason.begin(), reason.end()) + u".");
        EXPECT_EQ(host.messages[0].icon, DocumentMessageIcon::kError);
    }
}

// The text ends at its first zero unit, so without the bound these would load.
TEST_F(DocumentLoad, FilesAboveTheBoundAreRefusedAsCorrupted) {
    const fs::path path = Write(Script(u"1.1.1", u""));
    // resize_file fills the added part with zero bytes, so the script's own text is unchanged and
    // ends where it did. A file of exactly the bound must still load.
    fs::resize_file(path, CSiltaDocTqs::kMaxScriptFileBytes);
    EXPECT_TRUE(doc_.OnOpenDocument(path));
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(doc_.network.GetDeviceCount(), 1u);

    // Two bytes are one whole UTF-16 unit, so the size is as even or odd as that of the accepted
    // file and just the bound separates the two.
    fs::resize_file(path, CSiltaDocTqs::kMaxScriptFileBytes + 2);
    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, u"Configuration file corrupted or contains syntax error");
    EXPECT_EQ(doc.network.GetDeviceCount(), 0u);
}

TEST_F(DocumentLoad, OnlyTheScriptsMatrixLinesMakeDevicesVisible) {
    ASSERT_TRUE(doc_.OnOpenDocument(Write(Script(u"1.1.1", u""))));
    // The script has no matrix line, so the masks must be zero and not start with devices made
    // visible.
    for (uint32_t mask : doc_.network.matrixVisibility) EXPECT_EQ(mask, 0u);

    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    ASSERT_TRUE(doc.OnOpenDocument(Write(Script(u"1.1.1", u"\r\n   SetMatrixVisibility(ID 1, ID 3);"))));
    // ID 1 selects the mask at index 0 and ID 3 sets bit 2 in it, which gives 1 << 2 = 4. The
    // remaining masks stay 0.
    for (int i = 0; i < CSiltaNetwork::kSlotCount; ++i)
        EXPECT_EQ(doc.network.matrixVisibility[size_t(i)], i == 0 ? 1u << 2 : 0u) << i;
}

// The script names no addresses: opening gives the device its automatic ones.
TEST_F(DocumentLoad, OpeningFillsMissingEthernetAddresses) {
    ASSERT_TRUE(doc_.OnOpenDocument(Write(Script(u"1.1.1", u""))));
    const CSiltaEthernetSetup& e = doc_.network.GetDevice(1)->ethernetSetup;
    CSiltaEthernetSetup expected;
    // The arguments are those of the opened device: slot 1 for ID 2, and its type.
    FillAutoEthernetAddress24x8(1, kType, CSiltaLocalSettings::kNoId, &expected.address, &expected.mask, &expected.mac);
    ASSERT_EQ(e.mode, 1);
    EXPECT_EQ(e, expected);
    // Equality alone would also hold if the fill wrote nothing on either side, so the last two
    // bytes must not both be zero.
    EXPECT_NE(e.mac[4] | e.mac[5], 0);
    // Addresses filled in on opening do not count as a change by the user.
    EXPECT_FALSE(host_.modified);
}

TEST_F(DocumentLoad, ColoursAndAutocalibrationComeFromTheScript) {
    ASSERT_TRUE(doc_.OnOpenDocument(Write(Script(u"1.1.1",
                                                 u"\r\n   SetDeviceTextColor(ID 2, 0x123456);"
                                                 u"\r\n   SetAutocalibrateParameters(20 dB, -35 dBFS, 5 sec, 3 dB);"
                                                 u"\r\n   SetAutocalibrateRange(ID 2, \"1-4\");"))));
    const CSiltaDeviceColor& entry = doc_.deviceColors[1];
    EXPECT_EQ(entry.isDefault, 0u);
    // The script writes the colour's bytes in the reverse order of the stored value: 0x123456
    // becomes 0x00563412.
    EXPECT_EQ(entry.textColor, 0x00563412u);
    // The script names no background, so that colour stays the window's button face, although the
    // entry as a whole no longer counts as default.
    EXPECT_EQ(entry.backgroundColor, host_.window.buttonFace);
    EXPECT_EQ(doc_.autocalibrateSetup.headroom, 20u);
    EXPECT_EQ(doc_.autocalibrateSetup.ignorePeaksThreshold, -35);
    EXPECT_EQ(doc_.autocalibrateSetup.updatePeriod, 5u);
    EXPECT_EQ(doc_.autocalibrateSetup.gainDecrease, 3u);
    EXPECT_EQ(doc_.autocalibrateSetup.ranges[1], u"1-4");
}

}  // namespace
}  // namespace silta
