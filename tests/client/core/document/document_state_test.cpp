// The document's own state: construction, the view selection, the title and the
// question before closing.

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/document/document_tqs.h"
#include "model/channels/level_settings.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/support/text.h"
#include "tests/support/temp_folder.h"

namespace silta {
namespace {

TEST(DocumentState, ANewDocumentTakesTheSystemColoursAndTheLevelOptions) {
    test::RecordingDocumentHost host;
    // The colours must be set before the document is constructed, since the constructor reads
    // them.
    host.window.buttonFace = 0x00112233;
    host.window.buttonText = 0x00445566;
    CSiltaDocTqs doc(host, CSiltaDocumentLevelOptions{7, 5});
    for (const CSiltaDeviceColor& entry : doc.deviceColors)
        EXPECT_EQ(entry, (CSiltaDeviceColor{0x00445566, 0x00112233, 1}));
    EXPECT_EQ(doc.network.levelWindow, 7);
    // The threshold is read through a free function and not from the document: it is shared state
    // that outlives this test.
    EXPECT_EQ(GetOverThreshold(), 5);
    // 255 stands for no selected device.
    EXPECT_EQ(doc.selectedDevice, 255);
    EXPECT_EQ(doc.network.GetDeviceCount(), 0u);
    // Puts the shared level settings back, so that tests run later in the same process do not see
    // the 5.
    ResetLevelSettings();
}

// Returns the lowest type code below 120 that passes the test, or kNoDeviceType if none does. It
// takes a plain function pointer, so a lambda passed here cannot capture anything.
DeviceTypeCode FirstType(bool (*test)(DeviceTypeCode)) {
    for (int t = 0; t < 120; ++t)
        if (test(DeviceTypeCode(t))) return DeviceTypeCode(t);
    return kNoDeviceType;
}

using Setter = bool (CSiltaDocTqs::*)(int32_t);

// Pairs a setter with the member it writes, both as member pointers, so that one loop can run the
// different selections. The flag fits gives both the expected return value and whether the value
// is stored.
struct SelectionCase {
    const char* what;
    DeviceTypeCode type;
    Setter set;
    int32_t CSiltaDocTqs::*member;
    int32_t value;
    bool fits;
};

TEST(DocumentState, SelectionSettersStoreWhatFitsTheSelectedDevice) {
    // More than one slot is required so that ports - 1 is a group other than 0, while ports itself
    // is the first number out of range.
    const DeviceTypeCode portType = FirstType([](DeviceTypeCode t) { return GetPortSlotCount(t) > 1; });
    const int32_t ports = GetPortSlotCount(portType);
    const DeviceTypeCode rax55 = FirstType(IsRax55Type);
    // These codes are chosen for what they have or lack: kPlain, for instance, is refused for the
    // card port, MADI CAT, video page and status page cases.
    constexpr DeviceTypeCode kFx = 32, kPlain = 12, kMadi = 9, kCard = 15, kVideo = 69;
    const SelectionCase cases[] = {
        {"port group in range", portType, &CSiltaDocTqs::SelectPortGroup, &CSiltaDocTqs::portGroup, ports - 1, true},
        {"port group past the slots", portType, &CSiltaDocTqs::SelectPortGroup, &CSiltaDocTqs::portGroup, ports, false},
        {"port group negative", portType, &CSiltaDocTqs::SelectPortGroup, &CSiltaDocTqs::portGroup, -2, false},
        {"card port", kCard, &CSiltaDocTqs::SelectCardPort, &CSiltaDocTqs::cardPort, 3, true},
        {"card port of another type", kPlain, &CSiltaDocTqs::SelectCardPort, &CSiltaDocTqs::cardPort, 3, false},
        {"MADI port", kMadi, &CSiltaDocTqs::SelectMadiPort, &CSiltaDocTqs::madiPort, 1, true},
        {"MADI port past the streams", kMadi, &CSiltaDocTqs::SelectViewMadiPort, &CSiltaDocTqs::viewMadiPort, 2, false},
        {"MADI CAT port", kFx, &CSiltaDocTqs::SelectViewMadiCatPort, &CSiltaDocTqs::viewMadiCatPort, 1, true},
        {"MADI CAT port 2", kFx, &CSiltaDocTqs::SelectMadiCatPort, &CSiltaDocTqs::madiCatPort, 2, false},
        {"MADI CAT without", kPlain, &CSiltaDocTqs::SelectMadiCatPort, &CSiltaDocTqs::madiCatPort, 0, false},
        {"video matrix", kVideo, &CSiltaDocTqs::SelectVideoMatrix, &CSiltaDocTqs::videoMatrixSelected, 1, true},
        {"video matrix without", rax55, &CSiltaDocTqs::SelectVideoMatrix, &CSiltaDocTqs::videoMatrixSelected, 1, false},
        {"video page of Rax55", rax55, &CSiltaDocTqs::SelectViewVideoPage, &CSiltaDocTqs::videoPageSelected, 1, true},
        {"video page without", kPlain, &CSiltaDocTqs::SelectViewVideoPage, &CSiltaDocTqs::videoPageSelected, 1, false},
        {"status page", kFx, &CSiltaDocTqs::SelectDeviceStatus, &CSiltaDocTqs::deviceStatusSelected, 1, true},
        {"status page without", kPlain, &CSiltaDocTqs::SelectDeviceStatus, &CSiltaDocTqs::deviceStatusSelected, 1, false},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingDocumentHost host;
        CSiltaDocTqs doc(host);
        ASSERT_TRUE(doc.network.SetDevice(c.type, 6));
        // The unselected value is read from the member because it is not the same for each:
        // madiCatPort rests at -1, deviceStatusSelected at 0.
        const int32_t none = doc.*c.member;
        ASSERT_TRUE(doc.SelectDevice(6));
        EXPECT_EQ((doc.*c.set)(c.value), c.fits);
        EXPECT_EQ(doc.*c.member, c.fits ? c.value : none);
        // Without a selected device nothing fits.
        doc.selectedDevice = 255;
        EXPECT_FALSE((doc.*c.set)(c.value));
        // A refused call does not leave the old value: where c.value was stored a moment ago, as
        // with card port 3, the setter has put the member back to its unselected value.
        EXPECT_EQ(doc.*c.member, none);
    }
}

TEST(DocumentState, SelectingADeviceResetsThePagesAndAnEmptySlotSelectsNone) {
    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    ASSERT_TRUE(doc.network.SetDevice(32, 2));
    ASSERT_TRUE(doc.SelectDevice(2));
    ASSERT_TRUE(doc.SelectMadiCatPort(1));
    ASSERT_TRUE(doc.SelectDeviceStatus(1));

    // Slot 3 is empty, so the call fails and also drops the earlier selection of slot 2.
    EXPECT_FALSE(doc.SelectDevice(3));
    EXPECT_EQ(doc.selectedDevice, 255);
    EXPECT_EQ(doc.madiCatPort, 1);  // the pages stay
    // 24 is one past the last slot.
    EXPECT_FALSE(doc.SelectDevice(24));

    // Selecting slot 2 again is what resets the pages; losing the selection did not.
    ASSERT_TRUE(doc.SelectDevice(2));
    EXPECT_EQ(doc.selectedDevice, 2);
    EXPECT_EQ(doc.madiCatPort, -1);
    EXPECT_EQ(doc.deviceStatusSelected, 0);
}

TEST(DocumentState, TheTitleNamesTheMacroFile) {
    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    doc.SetTitle(u"Show.tqs");
    EXPECT_EQ(host.shownTitle, u"Show.tqs");
    doc.macroFileName = u"Cues.tqm";
    // Assigning the macro name does not change the shown title by itself, so UpdateTitle has to
    // follow. The combined text goes to the window, and GetTitle still returns the document's own
    // part.
    doc.UpdateTitle();
    EXPECT_EQ(host.shownTitle, u"Show.tqs + Cues.tqm");
    EXPECT_EQ(doc.GetTitle(), u"Show.tqs");
}

// One way of closing: the state beforehand, the replies the host will give, and the result with
// the number of questions and saves expected.
struct CloseCase {
    const char* what;
    bool synchronizing;
    bool modified;
    std::vector<DocumentAnswer> answers;
    bool saveSucceeds;
    bool frameworkAllowsClose;
    bool result;
    int questions;
    int saves;
};

TEST(DocumentState, SaveModifiedAsksAsTheStateRequires) {
    using A = DocumentAnswer;
    const CloseCase cases[] = {
        {"synchronizing, unchanged", true, false, {}, true, true, true, 0, 0},
        {"synchronizing, cancel", true, true, {A::kCancel}, true, true, false, 1, 0},
        {"synchronizing, yes and saved", true, true, {A::kYes}, true, true, true, 1, 1},
        {"synchronizing, yes but not saved", true, true, {A::kYes}, false, true, false, 1, 1},
        {"synchronizing, no", true, true, {A::kNo}, true, true, true, 1, 0},
        {"closing, the framework cancels", false, true, {}, true, false, false, 0, 0},
        {"closing", false, true, {}, true, true, true, 0, 0},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingDocumentHost host;
        CSiltaDocTqs doc(host);
        doc.synchronizing = c.synchronizing;
        // Starts at 1 so that a stored 0 can only be a value worked out on closing.
        doc.autoload = 1;
        host.modified = c.modified;
        host.answers.assign(c.answers.begin(), c.answers.end());
        host.saveSucceeds = c.saveSucceeds;
        host.frameworkAllowsClose = c.frameworkAllowsClose;
        // While synchronizing, the document asks its own question: yes closes only if the save
        // succeeds, no closes without saving. Otherwise the framework's answer is the result.
        EXPECT_EQ(doc.SaveModified(), c.result);
        // Counts the document's own questions; the host counts the framework's separately, so the
        // closing cases expect 0 here.
        EXPECT_EQ(int(host.questions.size()), c.questions);
        EXPECT_EQ(host.saves, c.saves);
        // The profile gets the autoload choice only when the document really closes; with no
        // macros to close it is 0, whatever it was before.
        const bool stored = !c.synchronizing && c.result;
        EXPECT_EQ(host.storedAutoload, stored ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    }
}

TEST(DocumentState, TheSynchronizingQuestionNamesTheFileOrTheTitle) {
    const std::u16string head =
        u"Software is now synchronizing with network.\nYour software settings will be overwritten.\nSave changes to ";
    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    doc.synchronizing = 1;
    // No answers are queued, so the host replies Cancel each time. Nothing is saved and the flag
    // stays set for the second call.
    host.modified = true;
    (void)doc.SaveModified();
    doc.SetTitle(u"Plan");
    (void)doc.SaveModified();
    const test::TempFolder folder;
    const auto path = folder.Path() / "Named.tqs";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The save has just cleared the flag, and an unchanged document asks nothing, so it must be
    // set again.
    host.modified = true;
    (void)doc.SaveModified();
    ASSERT_EQ(host.questions.size(), 3u);
    EXPECT_EQ(host.questions[0], head + u"Untitled before going online?");
    // The name comes from the saved file if there is one, then from the title, and is Untitled
    // when both are missing.
    EXPECT_EQ(host.questions[1], head + u"Plan before going online?");
    EXPECT_EQ(host.questions[2], head + u"Named.tqs before going online?");
}

}  // namespace
}  // namespace silta
