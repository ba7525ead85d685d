// The CSV export: whole files for small networks, the rows of each table group, the
// field texts, quoting, UTF-8 and the file itself.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "client/core/document/csv_export.h"
#include "model/network/network.h"
#include "model/traits/device_type_names.h"
#include "platform/atomic_file.h"
#include "tests/support/temp_folder.h"

namespace silta {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kFourthOfDecember = 1796375107;  // 2026-12-04 09:05:07 UTC, a Friday
// The leading CR LF makes the empty line between title and date. The date stands in quotes, as the
// export writes it.
const std::string kDateLine = "\r\n\"4 Dec 2026, Fri, 09:05:07\"\r\n";

class CsvExport : public ::testing::Test {
protected:
    // The export prints local time, so the zone is fixed to UTC to match the expected date. tzset
    // makes the C library read the changed variable.
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    std::string Text(std::u16string_view title = u"Plan.tqs") const {
        return CSiltaCSVExporter(title).BuildText(network_, kFourthOfDecember);
    }
    // The lines of the text, without their CR LF.
    std::vector<std::string> Lines() const {
        // Splits at every CR LF, also one inside a quoted field, so tests that count lines must
        // not use names with line breaks.
        std::vector<std::string> lines;
        const std::string text = Text();
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. The
    // reference points at the device held by network_.
    CSiltaDevice& Place(DeviceTypeCode type, uint8_t slot) {
        EXPECT_TRUE(network_.SetDevice(type, slot));
        return *network_.GetDevice(slot);
    }
    // Takes the name from the type table, so the expected texts follow a renamed device type.
    static std::string TypeName(DeviceTypeCode type) { return CsvTextFromUtf16(GetDeviceTypeName(type)); }

    CSiltaNetwork network_;
};

TEST_F(CsvExport, AnEmptyNetworkGivesTheTitleAndTheDate) {
    // Only the last extension is replaced, so Plan.v2.tqs becomes Plan.v2.tqc. Siltavox in the
    // middle is the name a new network starts with.
    EXPECT_EQ(Text(u"Plan.v2.tqs"), "Siltavox Configuration - Siltavox - Plan.v2.tqc\r\n" + kDateLine);
    // Without a network name its separator goes too, and a title without an extension still gets
    // .tqc.
    network_.name.clear();
    EXPECT_EQ(Text(u"Plan"), "Siltavox Configuration - Plan.tqc\r\n" + kDateLine);
}

// A group C device (an analog satellite: no routing column) and a device without a table.
TEST_F(CsvExport, SmallNetworkGolden) {
    // The semicolon is the field separator, so this name forces quotes around the whole title
    // line.
    network_.name = u"Show; 1";
    CSiltaDevice& box = Place(12, 0);
    box.SetName(u"Stage");
    ASSERT_EQ(box.GetInputCount(kAllChannelsKind), 8u);
    ASSERT_EQ(box.GetOutputCount(kAllChannelsKind), 8u);
    // Inputs rise by 2 dB and outputs fall by 1 dB, so swapped columns or rows cannot pass. Index
    // 1 gives row 2: +2 dB, phantom On, and -1 dB on the output.
    for (int i = 0; i < 8; ++i) {
        const int in = box.InputToChannel(i);
        const int out = box.OutputToChannel(i);
        box.SetGain(in, int8_t(i * 2));
        box.SetPhantom(in, uint8_t(i % 2));
        box.SetGain(out, int8_t(-i));
    }
    // Each of the three names needs quoting for another reason: a quote, which is also doubled, a
    // separator and a line break.
    box.SetName(box.InputToChannel(0), u"Kick \"in\"");
    box.SetName(box.OutputToChannel(1), u"Mon;L");
    box.SetName(box.OutputToChannel(2), u"Two\r\nlines");
    // This type gets a heading but no table. The heading counts from 1, so slot 3 is device ID 4.
    Place(8, 3);

    const std::string expected =
        "\"Siltavox Configuration - Show; 1 - Plan.tqc\"\r\n" + kDateLine +
        "\r\nDevice ID 1 - Stage - " + TypeName(12) + "\r\n"
        "\r\nInput;Name;Gain;Phantom;;Output;Name;;Gain\r\n"
        "1;\"Kick \"\"in\"\"\";0 dB;Off;;1;;;0 dB\r\n"
        "2;;+2 dB;On;;2;\"Mon;L\";;-1 dB\r\n"
        "3;;+4 dB;Off;;3;\"Two\r\nlines\";;-2 dB\r\n"
        "4;;+6 dB;On;;4;;;-3 dB\r\n"
        "5;;+8 dB;Off;;5;;;-4 dB\r\n"
        "6;;+10 dB;On;;6;;;-5 dB\r\n"
        "7;;+12 dB;Off;;7;;;-6 dB\r\n"
        "8;;+14 dB;On;;8;;;-7 dB\r\n"
        "\r\nDevice ID 4 - " + TypeName(8) + "\r\n";
    EXPECT_EQ(Text(), expected);
}

// Group A with 48 inputs and 16 outputs: 16 paired rows, then inputs 17 to 48 alone; the
// patch column names each kind of source.
TEST_F(CsvExport, GroupARowsAndPatchTexts) {
    CSiltaDevice& d = Place(0, 0);
    ASSERT_EQ(d.GetInputCount(kAllChannelsKind), 48u);
    ASSERT_EQ(d.GetOutputCount(kAllChannelsKind), 16u);
    d.SetName(d.InputToChannel(0), u"Vox \"1\"");
    // Device and input count from 0 here and from 1 in the text. {4, 2} is ID 5, input 3, and slot
    // 4 is empty; {0, 60} is input 61 of a device with 48; {0, 0} is the input named above; the
    // last pair is no source at all.
    const CSiltaChannelSource sources[] = {{4, 2}, {0, 60}, {0, 0}, {255, 0xFFFF}};
    for (int o = 0; o < 4; ++o) d.SetSource(d.OutputToChannel(o), sources[o]);

    const std::vector<std::string> lines = Lines();
    const std::vector<std::string> head = {"Siltavox Configuration - Siltavox - Plan.tqc", "", "\"4 Dec 2026, Fri, 09:05:07\"",
                                           "", "Device ID 1 - " + TypeName(0), "",
                                           "Input;Name;Gain;Phantom;;Output;Name;Patch;Gain"};
    ASSERT_EQ(lines.size(), head.size() + 48);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(head.size())), head);
    // Takes the row number as printed, so row(1) is the first line after the head.
    const auto row = [&](int k) { return lines[head.size() + size_t(k) - 1]; };
    EXPECT_TRUE(row(1).starts_with("1;\"Vox \"\"1\"\"\";")) << row(1);
    EXPECT_TRUE(row(1).find(";;1;;ID 5 : Input 3 : device is absent;") != std::string::npos) << row(1);
    EXPECT_TRUE(row(2).find(";;2;;ID 1 : Input 61 : input is absent;") != std::string::npos) << row(2);
    // The patch text puts the name in plain quotes, giving Vox "1" inside another pair. Quoting
    // the field then doubles all four inner quotes and adds the outer two, which is why five stand
    // at the end.
    EXPECT_TRUE(row(3).find(";;3;;\"ID 1 : Input 1 : \"\"Vox \"\"1\"\"\"\"\";") != std::string::npos) << row(3);
    EXPECT_TRUE(row(4).find(";;4;;Undefined;") != std::string::npos) << row(4);
    EXPECT_TRUE(row(16).starts_with("16;")) << row(16);
    // Input-only rows: number, name, gain, phantom.
    for (int k = 17; k <= 48; ++k) {
        const std::string r = row(k);
        EXPECT_TRUE(r.starts_with(std::to_string(k) + ";;")) << r;
        // Three separators make four fields: a row without an output ends there and is not padded
        // to the header's width.
        EXPECT_EQ(std::count(r.begin(), r.end(), ';'), 3) << r;
    }
}

// Group B: no phantom column; an input without gain control blanks both gains of its row.
TEST_F(CsvExport, GroupBRows) {
    CSiltaDevice& noGain = Place(5, 0);  // 32 inputs, none with a gain control
    ASSERT_FALSE(noGain.HasGain(noGain.InputToChannel(0)));
    CSiltaDevice& moreOutputs = Place(3, 1);  // 16 inputs, 48 outputs
    ASSERT_EQ(moreOutputs.GetInputCount(kAllChannelsKind), 16u);
    ASSERT_EQ(moreOutputs.GetOutputCount(kAllChannelsKind), 48u);
    moreOutputs.SetName(moreOutputs.OutputToChannel(20), u"Far");

    const std::vector<std::string> lines = Lines();
    // Returns the first match, which belongs to the device in the lowest slot. A miss returns a
    // text naming what was sought, so the failed comparison explains itself.
    const auto find = [&](const std::string& start) {
        for (const std::string& l : lines)
            if (l.starts_with(start)) return l;
        return std::string("missing: ") + start;
    };
    EXPECT_EQ(find("Device ID 1"), "Device ID 1 - " + TypeName(5));
    EXPECT_EQ(find("Input;"), "Input;Name;Gain;;;Output;Name;Patch;Gain");
    EXPECT_EQ(find("1;"), "1;;;;;1;;Undefined;");
    // Five empty fields stand in for the input side, keeping the output under its heading. Only
    // the second device can give this row, as its inputs end at 16 while the first has 32.
    const std::string far = find(";;;;;21;");
    EXPECT_TRUE(far.starts_with(";;;;;21;Far;Undefined;")) << far;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Input;Name;Gain;;;Output;Name;Patch;Gain")), 2);
}

TEST(CsvFields, GainTexts) {
    // 127 gives an empty field instead of a number. Only gains above zero carry a sign of their
    // own, and -128 is the lowest value the type holds.
    const std::pair<int8_t, const char*> cases[] = {{127, ""}, {0, "0 dB"}, {-10, "-10 dB"}, {12, "+12 dB"}, {-128, "-128 dB"}};
    for (const auto& [gain, text] : cases) EXPECT_EQ(FormatGainText(gain), text) << int(gain);
}

TEST(CsvFields, QuotingAndUtf8) {
    const std::pair<const char*, const char*> quoting[] = {
        {"plain", "plain"}, {"a;b", "\"a;b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""}, {"", ""},
    };
    for (const auto& [in, out] : quoting) EXPECT_EQ(QuoteCsvField(in), out) << in;
    // The three characters take two, three and four bytes; the last is a surrogate pair in UTF-16.
    EXPECT_EQ(CsvTextFromUtf16(u"\u00e9\u4e2d\U0001F3B5"), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\xB5");
    // Each unpaired surrogate becomes U+FFFD, and the b after the first one is kept. The expected
    // literal is split because b is a hex digit and would otherwise join the escape before it.
    EXPECT_EQ(CsvTextFromUtf16(std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00)),
              "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(CsvFields, TimeIsEnglishWithoutALeadingZeroWhateverTheLocale) {
    setenv("TZ", "UTC0", 1);
    tzset();
    const char* pattern = "%#d %b %Y, %a, %H:%M:%S";
    EXPECT_EQ(FormatTime(pattern, kFourthOfDecember), "4 Dec 2026, Fri, 09:05:07");
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        // A locale that is not installed is skipped, so the test checks whichever of them the
        // machine has.
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        EXPECT_EQ(FormatTime(pattern, kFourthOfDecember), "4 Dec 2026, Fri, 09:05:07") << name;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
    // The doubled percent sign is a literal one, so the #d after it must stay plain text.
    EXPECT_EQ(FormatTime("%%#d", kFourthOfDecember), "%#d");
    EXPECT_EQ(FormatTime(std::string(200, 'x'), kFourthOfDecember), "");  // does not fit 128 characters
}

TEST_F(CsvExport, TheFileIsReplacedWholeOrNotAtAll) {
    const test::TempFolder temp;
    const fs::path& folder = temp.Path();
    const fs::path path = folder / "plan.csv";
    ASSERT_TRUE(WriteFileAtomic(path, std::string_view("old contents that are longer than the export")));
    Place(12, 0);
    const CSiltaCSVExporter exporter(u"Plan.tqs");
    // The same time goes to Export and to BuildText below; otherwise the date lines could differ.
    ASSERT_TRUE(exporter.Export(path, network_, kFourthOfDecember));
    const auto bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), exporter.BuildText(network_, kFourthOfDecember));
    EXPECT_NE(bytes->at(0), 0xEF) << "no byte-order mark";

    EXPECT_FALSE(exporter.Export(folder / "missing" / "plan.csv", network_));
    // A failed export must not create the missing folder either.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
}  // namespace silta
