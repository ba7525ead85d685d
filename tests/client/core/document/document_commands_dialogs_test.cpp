// The document commands that open dialogs or change the view: configuration and the
// device writing dialog, matrix visibility and its toolbar, set multiple in both forms,
// reset, graphics size, autocalibration, floating meters and the page accelerators.

#include <gtest/gtest.h>

#include "client/core/document/document_commands_ids.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/core/document/document_commands_fixture.h"

namespace silta::test {
namespace {

class DocumentDialogCommands : public DocumentCommandsTest {};

// One run of the configuration command. The result holds ok, changed and the wish to write, in
// that order; without ok the other two count for nothing, as the cancelled case shows. Hint 21
// joins hint 4 only when the network had no devices before.
struct ConfigurationCase {
    const char* what;
    bool emptyBefore;
    CSiltaNetworkConfigResult result;
    bool removeSelected;  // the dialog empties the selected slot
    std::vector<uint32_t> hints;
    bool modified;
    int refreshes;
    int writes;
};

TEST_F(DocumentDialogCommands, Configuration) {
    const ConfigurationCase cases[] = {
        {"changed", false, {true, true, false}, false, {4}, true, 1, 0},
        {"changed, first devices", true, {true, true, false}, false, {4, 21}, true, 1, 0},
        {"changed, selected slot emptied", false, {true, true, false}, true, {4}, true, 1, 0},
        {"OK && Write", false, {true, true, true}, false, {4}, true, 1, 1},
        {"OK && Write without changes", false, {true, false, true}, false, {}, false, 0, 1},
        {"cancelled", false, {false, true, true}, true, {}, false, 0, 0},
    };
    for (const ConfigurationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The host records add up, so each case starts with an empty one.
        docHost = RecordingDocumentHost{};
        {
            // This lock ends with the block, before the command runs and the dialog stub takes its
            // own.
            CSiltaNetworkLock lock(doc.network);
            doc.network.DeleteDevices();
            if (!c.emptyBefore) {
                // The first argument is the device type and the second the slot, so slots 2 and 5
                // both hold type 5.
                ASSERT_TRUE(doc.network.SetDevice(5, 2) && doc.network.SetDevice(5, 5));
            }
        }
        doc.selectedDevice = c.emptyBefore ? CSiltaDocTqs::kNoDevice : 5;
        int writes = 0;
        dialogs.configure = [&](CSiltaNetwork& n) {
            CSiltaNetworkLock lock(n);
            if (c.emptyBefore) {
                EXPECT_TRUE(n.SetDevice(5, 0));
            }
            if (c.removeSelected) {
                // Emptying a slot returns false although it works, so false is the expected answer
                // here.
                EXPECT_FALSE(n.SetDevice(kNoDeviceType, 5));
            }
            return c.result;
        };
        dialogs.writeDevices = [&](CSiltaNetwork& n) {
            EXPECT_EQ(&n, &doc.network);
            ++writes;
        };
        CSiltaDocumentCommands commands(doc, options, host, dialogs);

        EXPECT_TRUE(commands.OnCommand(kCmdConfiguration));

        EXPECT_EQ(docHost.hints, c.hints);
        EXPECT_EQ(docHost.modified, c.modified);
        EXPECT_EQ(docHost.floaterRefreshes, c.refreshes);
        EXPECT_EQ(writes, c.writes);
        // The selection is dropped only after an accepted change. The cancelled case empties the
        // slot too, yet 5 stays selected.
        const bool emptied = c.result.ok && c.result.changed && c.removeSelected;
        EXPECT_EQ(doc.selectedDevice, emptied ? CSiltaDocTqs::kNoDevice : c.emptyBefore ? 255 : 5);
    }
}

TEST_F(DocumentDialogCommands, MatrixToggleInvertsOneBitOfTheSelectedMask) {
    {
        CSiltaNetworkLock lock(doc.network);
        ASSERT_TRUE(doc.network.SetDevice(5, 3));
    }
    doc.selectedDevice = 5;
    auto before = doc.network.matrixVisibility;
    // Starts with 24 bits set except bit 5. Toggling slot 3 flips bit 3, so 0xFFFFDF becomes
    // 0xFFFFD7, and a second press brings 0xFFFFDF back. Comparing the whole array also proves
    // that no other device's mask moved.
    doc.network.matrixVisibility[5] = before[5] = 0xFFFFFFu & ~(1u << 5);

    EXPECT_TRUE(Commands().OnCommand(kCmdMatrixToggleFirst + 3));
    before[5] ^= 1u << 3;
    EXPECT_EQ(doc.network.matrixVisibility, before);
    EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{22}));
    EXPECT_TRUE(docHost.modified);

    EXPECT_TRUE(Commands().OnCommand(kCmdMatrixToggleFirst + 3));
    before[5] ^= 1u << 3;
    EXPECT_EQ(doc.network.matrixVisibility, before) << "a second press restores the bit";

    EXPECT_FALSE(Commands().OnCommand(kCmdMatrixToggleFirst + 4)) << "slot 4 holds no device";
    doc.selectedDevice = CSiltaDocTqs::kNoDevice;
    // Without a selected device there is no mask to change, so neither the masks nor the two
    // recorded hints may differ afterwards.
    Commands().OnMatrixToggle(3);  // the handler itself, without the enable rule
    EXPECT_EQ(doc.network.matrixVisibility, before);
    EXPECT_EQ(docHost.hints.size(), 2u);
}

TEST_F(DocumentDialogCommands, MatrixVisibilityAndResetMarkOnlyWhenTheDialogChangedSomething) {
    struct Case {
        uint32_t id;
        bool changed;
        std::vector<uint32_t> hints;
    };
    const Case cases[] = {{kCmdMatrixVisibility, true, {4}}, {kCmdMatrixVisibility, false, {}},
                          {kCmdReset, true, {5}},            {kCmdReset, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << c.changed);
        docHost = RecordingDocumentHost{};
        CSiltaNetwork* given = nullptr;
        // One stub serves both commands, as both dialogs take the network and return whether they
        // changed it. The hint tells the commands apart: 4 for visibility, 5 for reset.
        auto dialog = [&](CSiltaNetwork& n) {
            given = &n;
            return c.changed;
        };
        dialogs.matrixVisibility = dialog;
        dialogs.reset = dialog;
        CSiltaDocumentCommands commands(doc, options, host, dialogs);
        EXPECT_TRUE(commands.OnCommand(c.id));
        EXPECT_EQ(given, &doc.network);
        EXPECT_EQ(docHost.hints, c.hints);
        EXPECT_EQ(docHost.modified, c.changed);
    }
}

// Finds the first matching type code below 120, so the test does not depend on a fixed number. If
// there is none, the result is kNoDeviceType, and placing that returns false and stops the test at
// its ASSERT.
DeviceTypeCode Rax55() {
    for (int t = 0; t < 120; ++t)
        if (IsRax55Type(DeviceTypeCode(t))) return DeviceTypeCode(t);
    return kNoDeviceType;
}

TEST_F(DocumentDialogCommands, SetMultipleGetsThePageSelections) {
    std::vector<CSiltaSetMultipleArgs> plain;
    std::vector<uint8_t> video;
    dialogs.setMultiple = [&](CSiltaNetwork& n, const CSiltaSetMultipleArgs& a) {
        EXPECT_EQ(&n, &doc.network);
        plain.push_back(a);
        return true;
    };
    dialogs.setMultipleVideo = [&](uint8_t slot, CSiltaNetwork&) {
        video.push_back(slot);
        return true;
    };
    doc.selectedDevice = 5;
    doc.portGroup = 1;
    doc.madiPort = CSiltaDocTqs::kNoPage;  // the tree's none: the view's
    doc.viewMadiPort = 2;
    doc.madiCatPort = 3;                   // the tree's wins
    doc.viewMadiCatPort = 4;
    doc.cardPort = 6;
    doc.videoPageSelected = 1;
    EXPECT_TRUE(Commands().OnCommand(kCmdSetMultiple));
    ASSERT_EQ(plain.size(), 1u);
    // In order: slot 5, port group 1, MADI port 2 from the view because the tree has none, port 3
    // from the tree although the view says 4, card port 6, and the video page flag.
    EXPECT_EQ(plain[0], (CSiltaSetMultipleArgs{5, 1, 2, 3, 6, 1}));
    EXPECT_TRUE(docHost.modified);
    EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{5}));
    EXPECT_TRUE(host.events.empty()) << "offline: no session to wake";

    {
        CSiltaNetworkLock lock(doc.network);
        ASSERT_TRUE(doc.network.SetDevice(Rax55(), 7));
    }
    doc.selectedDevice = 7;
    doc.videoPageSelected = 0;
    // With a Rax55 type in the selected slot and the video matrix selected, the command opens the
    // video form, which gets the slot and the network but no page selections. The plain form's
    // count stays at one.
    doc.videoMatrixSelected = 1;
    EXPECT_TRUE(Commands().OnCommand(kCmdSetMultiple));
    EXPECT_EQ(video, (std::vector<uint8_t>{7}));
    EXPECT_EQ(plain.size(), 1u);
}

TEST_F(DocumentDialogCommands, SetMultipleWakesThePushThreadWhileOnline) {
    int calls = 0;
    // The stub reads this by reference, so changing it later alters what the next press returns.
    bool changed = true;
    dialogs.setMultiple = [&](CSiltaNetwork&, const CSiltaSetMultipleArgs&) {
        ++calls;
        return changed;
    };
    GoOnline();
    doc.selectedDevice = 1;  // the server's TN6
    EXPECT_TRUE(Commands().OnCommand(kCmdSetMultiple));
    // The changes are already in the network when the dialog returns; the wake tells the push
    // thread that there is something to send.
    EXPECT_EQ(host.events, (std::vector<std::string>{"wake"}));
    EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{5}));

    changed = false;
    EXPECT_TRUE(Commands().OnCommand(kCmdSetMultiple));
    EXPECT_EQ(host.events.size(), 1u) << "nothing changed, nothing to send";
    EXPECT_EQ(calls, 2);
}

TEST_F(DocumentDialogCommands, GraphicsSizeFromTheSelectorAndFromTheDialog) {
    // A value is the size picked in the dialog, and an empty optional is a cancelled dialog.
    std::optional<int> chosen = 3;
    dialogs.setSize = [&] { return chosen; };
    doc.selectedDevice = 5;
    Commands().OnGraphicsSizeSelected(1);
    EXPECT_TRUE(Commands().OnCommand(kCmdGraphicsSize));
    chosen.reset();
    EXPECT_TRUE(Commands().OnCommand(kCmdGraphicsSize));
    // Three actions leave two hints: the selector's size 1 and the dialog's size 3. The cancelled
    // dialog sends nothing, and a size never marks the document as modified.
    EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{6, 6}));
    EXPECT_EQ(host.events, (std::vector<std::string>{"floaters size 1", "floaters size 3"}));
    EXPECT_FALSE(docHost.modified);
}

// Stands in for the modeless dialog and counts the living instances, so the test sees when the
// commands create and destroy it.
class CountedAutocalibrate : public ISiltaAutocalibrateDialog {
public:
    CountedAutocalibrate(bool changes, int& alive, std::function<void()> onDestroy = {})
        : changes_(changes), alive_(alive), onDestroy_(std::move(onDestroy)) {
        ++alive_;
    }
    ~CountedAutocalibrate() override {
        // Counted down before the callback, so a nested close already finds this dialog counted as
        // gone.
        --alive_;
        if (onDestroy_) onDestroy_();
    }
    bool HasChanges() const override { return changes_; }

private:
    bool changes_;
    int& alive_;
    std::function<void()> onDestroy_;
};

TEST_F(DocumentDialogCommands, AutocalibrateOpensOneModelessDialogUntilItCloses) {
    int alive = 0;
    int created = 0;
    // Copied into the dialog when it is created, so it has to be set before the command that opens
    // it.
    bool changes = false;
    dialogs.autocalibrate = [&](CSiltaAutocalibrateSetup& setup, CSiltaNetwork& n, CSiltaDocTqs& d) {
        EXPECT_EQ(&setup, &doc.autocalibrateSetup);
        EXPECT_EQ(&n, &doc.network);
        EXPECT_EQ(&d, &doc);
        ++created;
        // Its window's close calls back into the commands while it is destroyed.
        return std::make_unique<CountedAutocalibrate>(changes, alive, [&] { Commands().CloseAutocalibrateDlg(); });
    };
    GoOnline();
    // Cleared after going online, so that only closing the dialog can set it from here on.
    docHost.modified = false;
    EXPECT_EQ(Commands().OnUpdateCommand(kCmdAutocalibrate), (CSiltaCommandUi{true, false}));
    EXPECT_TRUE(Commands().OnCommand(kCmdAutocalibrate));
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(Commands().OnUpdateCommand(kCmdAutocalibrate), (CSiltaCommandUi{false, false}));
    // While the dialog is open its command is disabled, and a disabled command returns false
    // without creating a second dialog.
    EXPECT_FALSE(Commands().OnCommand(kCmdAutocalibrate));
    EXPECT_EQ(created, 1);

    Commands().CloseAutocalibrateDlg();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(docHost.modified) << "a dialog without changes leaves the document as it was";

    changes = true;
    EXPECT_TRUE(Commands().OnCommand(kCmdAutocalibrate));
    // HasChanges decides whether closing marks the document: the first dialog had none, this one
    // has.
    Commands().CloseAutocalibrateDlg();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(docHost.modified);
}

TEST_F(DocumentDialogCommands, FloatingMetersToggleAndPageAccelerators) {
    EXPECT_TRUE(Commands().OnCommand(kCmdFloatingMeters));
    EXPECT_EQ(docHost.floaterShows, 1);
    // The command is a toggle that goes by the host's state. With the floaters shown it is
    // checked, and the next press hides them instead of showing them again.
    host.floatersShown = true;
    EXPECT_EQ(Commands().OnUpdateCommand(kCmdFloatingMeters), (CSiltaCommandUi{true, true}));
    EXPECT_TRUE(Commands().OnCommand(kCmdFloatingMeters));
    EXPECT_EQ(host.events, (std::vector<std::string>{"hide floaters"}));

    EXPECT_TRUE(Commands().OnCommand(kCmdNextPage));
    EXPECT_TRUE(Commands().OnCommand(kCmdPreviousPage));
    // Both accelerators only send a hint to the views: 9 for the next page, 10 for the previous
    // one.
    EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{9, 10}));
    EXPECT_FALSE(Commands().OnCommand(32834)) << "macro buttons are not these commands";
}

TEST_F(DocumentDialogCommands, UnpluggedDialogsLeaveTheirCommandsDisabled) {
    // A device is selected so that the missing dialog, and not a missing selection, is what
    // disables the commands.
    doc.selectedDevice = 5;
    for (uint32_t id : {uint32_t(kCmdConfiguration), uint32_t(kCmdMatrixVisibility), uint32_t(kCmdSetMultiple),
                        uint32_t(kCmdReset)}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Commands().OnUpdateCommand(id)->enabled);
        EXPECT_FALSE(Commands().OnCommand(id));
    }
    EXPECT_TRUE(docHost.hints.empty());
}

}  // namespace
}  // namespace silta::test
