// The legacy document: a file opens into the document's network, colours, autocalibration
// setup and floating meters, then the script document's fix-ups run; refused files open
// nothing; saving writes a script that reads back to the same configuration.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <filesystem>
#include <tuple>
#include <string>
#include <vector>

#include "client/core/document/legacy_configuration_reader.h"
#include "client/core/document/legacy_document.h"
#include "model/device/channel_identity.h"
#include "model/factory/device_factory.h"
#include "tests/support/temp_folder.h"
#include "legacy_tqc_writer.h"
#include "platform/atomic_file.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/support/text.h"

namespace silta {
namespace {

namespace fs = std::filesystem;

// Test configurations are built in memory, written to a temporary folder and opened through
// CSiltaDocTqc, whose public state is then compared with what was written. The document reports to
// two hosts passed to its constructor: a RecordingDocumentHost gathers messages, the modified flag
// and floater calls, and FakeLegacyHost gathers the floaters and the file-name prompts. The tests
// read both hosts after the document has acted. Where saving is covered, the script is opened
// again by a separate CSiltaDocTqs with its own host, so its messages are not mixed with those of
// the first opening.
class FakeLegacyHost : public ISiltaLegacyDocumentHost {
public:
    // The span only views the caller's storage, so the elements are copied. The counter is kept
    // apart from the list because a call with no floaters would leave the list empty too.
    void LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) override {
        loaded.assign(floaters.begin(), floaters.end());
        ++loads;
    }
    // fileName carries the proposal in and the answer out. Returning true without touching it acts
    // like an operator who accepts the suggested name.
    bool PromptScriptFileName(ScriptSaveTitle title, std::u16string& fileName) override {
        titles.push_back(title);
        proposals.push_back(fileName);
        return true;  // keeps the proposal
    }

    std::vector<CSiltaLegacyFloater> loaded;
    int loads = 0;
    std::vector<ScriptSaveTitle> titles;
    std::vector<std::u16string> proposals;
};

class LegacyDocument : public ::testing::Test {
protected:
    // A failed ASSERT in this helper returns from Write only; the calling test is marked failed
    // but carries on.
    void Write(const std::vector<uint8_t>& bytes) { ASSERT_TRUE(WriteFileAtomic(path, bytes)); }

    // Two devices whose sample rates disagree (legacy codes 0 and 3: 48 and 44.1 kHz).
    static test::TqcFile File() {
        test::TqcFile f;
        // The map comes first because MakeTqcDevice may count a device's inputs from it. For
        // version 211029 it holds the early map divided by eight: 8 becomes 1, 16 becomes 2, and
        // 64 becomes 8.
        const CSiltaAudioInputMap map = f.MapBeforeDevices();
        f.devices = {test::MakeTqcDevice(0, 0, 0, 1, map), test::MakeTqcDevice(3, 6, 4, 2, map)};
        // The rates are set by hand because the maker derives them as (slot + seed) % 6, which
        // would give 1 for the first device and 0 for the second.
        f.devices[0].sampleRate = 0;
        f.devices[1].sampleRate = 3;
        f.floaters = {{{10, 20, 110, 40, 1, 2}, 1, 4, 3, 1}};
        // Each slot gets its own pair, for example 0x12 and 0x22 in slot 2, so a colour read into
        // the wrong slot or with its halves swapped fails the comparison.
        for (size_t i = 0; i < f.colors.size(); ++i) f.colors[i] = {uint32_t(0x10 + i), uint32_t(0x20 + i), 0};
        return f;
    }

    // Members are initialised in the order they are declared: dir needs temp, and path needs dir.
    test::TempFolder temp;
    fs::path dir = temp.Path();
    fs::path path = dir / "net.tqc";
    test::RecordingDocumentHost host;
    FakeLegacyHost legacy;
};

TEST_F(LegacyDocument, OpensIntoTheDocumentAndRunsTheFixUps) {
    const test::TqcFile f = File();
    Write(test::WriteTqc(f));
    CSiltaDocTqc doc(host, legacy);
    // The file carries eight ranges and eight colours. Entries 12 and 9 lie beyond them and must
    // come through the opening unchanged.
    doc.autocalibrateSetup.ranges[12] = u"3-4";
    const CSiltaDeviceColor slot9 = doc.deviceColors[9];
    ASSERT_TRUE(doc.OnOpenDocument(path));

    EXPECT_EQ(doc.configurationValid, 1u);
    EXPECT_EQ(doc.fileVersion, u"2.11.029");
    // The number packs the three parts of the version text: 2 * 100000 + 11 * 1000 + 29.
    EXPECT_EQ(doc.GetFileVersion(), 211029);
    EXPECT_EQ(doc.GetDocumentPath(), path);
    EXPECT_EQ(doc.network.name, f.name);
    EXPECT_EQ(doc.network.GetDeviceCount(), 2u);
    // GetDevice takes the slot, not the position in the file, so the second record is found at 4.
    EXPECT_EQ(doc.network.GetDevice(4)->GetDeviceName(), f.devices[1].name);
    EXPECT_EQ(doc.network.GetDevice(0)->GetName(5), f.devices[0].channels[5].name);
    EXPECT_EQ(doc.network.matrixVisibility[3], uint32_t(f.masks[3]));
    // The file brings eight masks; an entry past them keeps the value of a newly constructed
    // network.
    EXPECT_EQ(doc.network.matrixVisibility[20], CSiltaNetwork().matrixVisibility[20]);
    // The file holds 0x101 here and only its low byte counts, which gives 1 rather than 257.
    EXPECT_EQ(doc.network.connectionPointPresent, 1);
    EXPECT_EQ(doc.deviceColors[2], f.colors[2]);
    EXPECT_EQ(doc.deviceColors[9], slot9);
    EXPECT_EQ(doc.autocalibrateSetup.ranges[0], f.autocalibrate.ranges[0]);
    EXPECT_EQ(doc.autocalibrateSetup.ranges[12], u"3-4");
    EXPECT_EQ(doc.autocalibrateSetup.headroom, uint32_t(f.autocalibrate.headroom));
    EXPECT_EQ(legacy.loaded, f.floaters);
    EXPECT_EQ(host.floaterRefreshes, 1);
    EXPECT_EQ(host.floaterShows, 1);

    // The rate conflict is fixed and reported, and the document is modified by it.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(u"sample rate"), std::u16string::npos) << test::Narrow(host.messages[0].text);
    // The records hold codes 0 and 3, so finding 1 in both devices shows that opening set them and
    // did not merely copy one to the other.
    EXPECT_EQ(doc.network.GetDevice(0)->globalSetup.system.sampleRate, 1);
    EXPECT_EQ(doc.network.GetDevice(4)->globalSetup.system.sampleRate, 1);
    EXPECT_TRUE(host.modified);
}

// Values no list offers (a route from ring slot 24 to 254, a video value other than the
// three channels and "Disabled") are set to "None" and "Disabled" at opening and said,
// and the document is modified: the pages show what it holds, and a save keeps it.
TEST_F(LegacyDocument, ValuesOutsideTheListsAreSetAndSaidAtOpening) {
    test::TqcFile f = File();
    f.devices[1].sampleRate = f.devices[0].sampleRate;  // no other fix-up to say
    // This 2 is still a listed value and has to survive to the end of the test, while the 3 given
    // to the other device is the first value past the three channels.
    f.devices[0].firstVideo = 2;
    f.devices[1].firstVideo = 3;
    f.devices[1].secondVideo = 254;
    // The first three outputs of device 0 name slots 24, 200 and 254; the rest stay.
    std::vector<int> outputs;
    {
        // The file's channel records do not say which of them are outputs, so a device of the same
        // type is created to find their positions.
        const std::unique_ptr<CSiltaDevice> probe = CreateDevice(f.devices[0].type);
        ASSERT_NE(probe, nullptr);
        const std::vector<ChannelIdentity> ids = ChannelIdentities(*probe);
        for (size_t c = 0; c < ids.size(); ++c)
            if (ids[c].role == 2) outputs.push_back(int(c));
    }
    // Three outputs are spoiled, so a fourth is needed to show that valid routes are kept.
    ASSERT_GE(outputs.size(), 4u);
    // The maker takes slots modulo 24, giving 0 to 23, so 24 is the first value outside the ring
    // and 254 the last one tested.
    const int32_t bad[] = {24, 200, 254};
    for (size_t i = 0; i < 3; ++i) f.devices[0].channels[size_t(outputs[i])].sourceDevice = bad[i];
    Write(test::WriteTqc(f));
    CSiltaDocTqc doc(host, legacy);
    ASSERT_TRUE(doc.OnOpenDocument(path));

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].icon, DocumentMessageIcon::kInformation);
    const std::u16string& said = host.messages[0].text;
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // the message starts with this text.
    EXPECT_EQ(said.rfind(u"The following values of the file are outside their lists and were set when loading "
                         u"configuration:\n     - ID 1 output 1: routing source slot 24, set to \"None\";",
                         0),
              0u)
        << test::Narrow(said);
    // Entries end in a semicolon and the last one in a full stop, so the final line also fixes the
    // order. Slot 4 is shown to the operator as ID 5.
    for (const std::u16string_view line : {u"slot 200, set to \"None\";", u"slot 254, set to \"None\";",
                                           u"\n     - ID 5: first video value 3, set to \"Disabled\";",
                                           u"\n     - ID 5: second video value 254, set to \"Disabled\"."})
        EXPECT_NE(said.find(line), std::u16string::npos) << test::Narrow(std::u16string(line));
    EXPECT_TRUE(host.modified);

    // What a save writes and a fresh open reads: no route for those three, the others kept.
    const fs::path saved = dir / "net.tqs";
    ASSERT_TRUE(doc.DoSave(saved.u16string(), false));
    test::RecordingDocumentHost reread;
    CSiltaDocTqs fresh(reread);
    ASSERT_TRUE(fresh.OnOpenDocument(saved));
    // The lock is declared after the document that owns the network, so it is released before that
    // document is destroyed.
    CSiltaNetworkLock lock(fresh.network);
    const CSiltaDevice& first = *fresh.network.GetDevice(0);
    for (size_t i = 0; i < outputs.size(); ++i) {
        CSiltaChannelSource source;
        first.GetSource(outputs[i], source);
        const test::TqcChannel& written = f.devices[0].channels[size_t(outputs[i])];
        // A default source stands for "None". For the others the channel is cut to 16 bits as the
        // format requires: 0x10005 in the file means channel 5.
        const CSiltaChannelSource expected =
            i < 3 ? CSiltaChannelSource{}
                  : CSiltaChannelSource{uint8_t(written.sourceDevice), uint16_t(written.sourceChannel & 0xFFFF)};
        EXPECT_EQ(source, expected) << "output " << i;
    }
    EXPECT_EQ(first.videoA, 2);
    EXPECT_EQ(fresh.network.GetDevice(4)->videoA, CSiltaLocalSettings::kVideoDisabled);
    EXPECT_EQ(fresh.network.GetDevice(4)->videoB, CSiltaLocalSettings::kVideoDisabled);
}

// A file with many such values names the first twelve and counts the rest.
TEST_F(LegacyDocument, ManyValuesOutsideTheListsAreCounted) {
    test::TqcFile f = File();
    f.devices[1].sampleRate = f.devices[0].sampleRate;
    // Inputs get the bad slot as well, yet the expected total below counts outputs alone.
    for (test::TqcChannel& c : f.devices[0].channels) c.sourceDevice = 99;
    Write(test::WriteTqc(f));
    CSiltaDocTqc doc(host, legacy);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    size_t outputs = 0;
    {
        CSiltaNetworkLock lock(doc.network);
        for (const ChannelIdentity& id : ChannelIdentities(*doc.network.GetDevice(0))) outputs += id.role == 2;
    }
    // With twelve or fewer there would be nothing left to count, and the unsigned subtraction
    // below would wrap.
    ASSERT_GT(outputs, 12u);
    ASSERT_EQ(host.messages.size(), 1u);
    const std::u16string& said = host.messages[0].text;
    // Twelve named values and the closing count each start on a new line, which makes thirteen
    // breaks. With 16 outputs the last line would read "4 more."
    EXPECT_EQ(std::count(said.begin(), said.end(), u'\n'), 13);
    const std::string more = "\n     - " + std::to_string(outputs - 12) + " more.";
    EXPECT_TRUE(test::Narrow(said).ends_with(more)) << test::Narrow(said);
}

TEST_F(LegacyDocument, RefusedFilesOpenNothing) {
    test::TqcFile typeEighteen = File();
    typeEighteen.devices[1].legacyType = 18;
    std::vector<uint8_t> cut = test::WriteTqc(File());
    // Half the file still has its version and magic, so it is recognised and then ends too early.
    cut.resize(cut.size() / 2);
    const std::vector<std::tuple<const char*, std::vector<uint8_t>, std::u16string, DocumentMessageIcon>> cases = {
        {"future", test::TqcBytes().Text(u"3.00.001").Text(u"TQC").bytes,
         u"Cannot open file.\nThe file created by the future generation of Siltavox.\nYou need at least 3.0.1 Siltavox "
         u"version to open it.\nCreating default configuration.",
         DocumentMessageIcon::kInformation},
        {"foreign", test::TqcBytes().Text(u"1.2.3").bytes, std::u16string(kLegacyNotConfigurationText),
         DocumentMessageIcon::kError},
        {"cut", cut, std::u16string(kLegacyFileEndedText), DocumentMessageIcon::kError},
        {"legacy_type_18", test::WriteTqc(typeEighteen),
         u"Cannot open file.\nDevice 2 of the file (ID 5) has legacy type code 18, which names no device this "
         u"version can open.",
         DocumentMessageIcon::kError},
    };
    for (const auto& [label, bytes, text, icon] : cases) {
        SCOPED_TRACE(label);
        Write(bytes);
        test::RecordingDocumentHost h;
        CSiltaDocTqc doc(h, legacy);
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.configurationValid, 0u);
        // In the type 18 case the first device is valid, so a count of zero shows that nothing
        // from a partly read file stays in the document.
        EXPECT_EQ(doc.network.GetDeviceCount(), 0u);
        ASSERT_EQ(h.messages.size(), 1u);
        EXPECT_EQ(h.messages[0].text, text);
        EXPECT_EQ(h.messages[0].icon, icon);
        EXPECT_EQ(h.floaterShows, 0);
    }
    test::RecordingDocumentHost h;
    CSiltaDocTqc missing(h, legacy);
    EXPECT_FALSE(missing.OnOpenDocument(dir / "absent.tqc"));
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text, kLegacyUnreadableText);
    EXPECT_EQ(h.messages[0].icon, DocumentMessageIcon::kError);
    // The legacy host is shared by all the openings above, so one check at the end covers every
    // refusal.
    EXPECT_EQ(legacy.loads, 0);
}

TEST_F(LegacyDocument, SavingWritesAScriptThatReadsBackTheSameConfiguration) {
    const test::TqcFile f = File();
    Write(test::WriteTqc(f));
    CSiltaDocTqc doc(host, legacy);
    ASSERT_TRUE(doc.OnOpenDocument(path));

    // A copy keeps the document on its legacy file.
    ASSERT_TRUE(doc.DoSave(u"", false));
    // An empty name makes DoSave ask for one, and false selects the title for a copy.
    EXPECT_EQ(legacy.titles.back(), ScriptSaveTitle::kSaveCopyAs);
    EXPECT_EQ(doc.GetDocumentPath(), path);

    // File > Save asks while the document names the legacy file, then saves in place.
    ASSERT_TRUE(doc.OnFileSave());
    const fs::path script = dir / "net.tqs";
    // Both proposals are the same because the copy left the document on its legacy path, from
    // which the second name was derived again.
    EXPECT_EQ(legacy.proposals, (std::vector<std::u16string>{script.u16string(), script.u16string()}));
    EXPECT_EQ(legacy.titles.back(), ScriptSaveTitle::kSaveAs);
    EXPECT_EQ(doc.GetDocumentPath(), script);
    EXPECT_EQ(doc.GetPathName(), script);
    EXPECT_FALSE(host.modified);
    ASSERT_TRUE(doc.OnFileSave());
    // The count stays at two: once the document names a script, saving no longer asks.
    EXPECT_EQ(legacy.titles.size(), 2u);
    EXPECT_TRUE(fs::exists(path)) << "the legacy file stays";

    test::RecordingDocumentHost scriptHost;
    CSiltaDocTqs reread(scriptHost);
    ASSERT_TRUE(reread.OnOpenDocument(script));
    // The fix-ups made at the first opening are already in the script, so reading it has nothing
    // to report. The streamed text is evaluated only on failure, when a first message exists.
    EXPECT_TRUE(scriptHost.messages.empty()) << test::Narrow(scriptHost.messages[0].text);
    std::u16string expected;
    std::u16string actual;
    // Comparing the generated scripts covers all that the network writes in one step. The
    // autocalibration setup and the colours belong to the document and are compared separately.
    doc.network.WriteScript(expected);
    reread.network.WriteScript(actual);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(reread.autocalibrateSetup, doc.autocalibrateSetup);
    EXPECT_EQ(reread.deviceColors, doc.deviceColors);
}

// The file's connection point is four bytes taken as they are; whatever they hold, the
// script the document is saved as opens again with the same point and devices.
TEST_F(LegacyDocument, EveryConnectionPointOfTheFileReopensFromItsScript) {
    // Zero bytes, a semicolon, a quotation mark and values above 127 are included because such
    // bytes are easily damaged when turned into text.
    const std::array<uint8_t, 4> points[] = {
        {'K', 7, 3, 9}, {0, 0, 0, 0}, {';', 12, 17, 56}, {'"', 1, 2, 3}, {'a', 7, 6, 34}, {'U', 150, 200, 250},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(test::Narrow(FormatConnectionPointArgument({point[0], point[1], point[2], point[3]})));
        test::TqcFile f = File();
        f.connectionPoint = point;
        Write(test::WriteTqc(f));
        test::RecordingDocumentHost openHost;
        CSiltaDocTqc doc(openHost, legacy);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        // The fake accepts the proposed name, so each round overwrites the same net.tqs and the
        // reopening below reads the script just written.
        ASSERT_TRUE(doc.DoSave(u"", false));

        test::RecordingDocumentHost scriptHost;
        CSiltaDocTqs reread(scriptHost);
        ASSERT_TRUE(reread.OnOpenDocument(dir / "net.tqs"));
        ASSERT_TRUE(scriptHost.messages.empty()) << test::Narrow(scriptHost.messages[0].text);
        EXPECT_EQ(reread.network.connectionPoint, (CSiltaConnectionPoint{point[0], point[1], point[2], point[3]}));
        EXPECT_EQ(reread.network.connectionPointPresent, 1);
        // This has to stop the test on failure, because the next line dereferences the device in
        // slot 4.
        ASSERT_EQ(reread.network.GetDeviceCount(), 2u);
        EXPECT_EQ(reread.network.GetDevice(4)->GetDeviceName(), f.devices[1].name);
    }
}

}  // namespace
}  // namespace silta
