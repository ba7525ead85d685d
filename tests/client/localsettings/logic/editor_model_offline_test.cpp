/*
 * Drives the editor model through OpenOffline on a settings row that the test owns, with a
 * scripted host that records message boxes. Selections go in through UserSelect and stay in the
 * model, so the row is read back after Ok or Cancel to see whether they reached it. A passing Ok
 * stores them, while a refused Ok and Cancel leave the row as it was.
 */
#include <gtest/gtest.h>

#include "client/localsettings/logic/editor_model.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {
namespace {

TEST(LsEditorOffline, OpensWithoutRepairsShowsTheOwnedIdAndMarksConflicts) {
    CSiltaLocalSettings row = ProbeSettings();
    row.id = 255;
    row.madiStreams.entries[0].standard = 255;
    row.firmwareRevision = 777;
    ProbeLsModel model;
    ScriptedLsHost host;
    model.OpenOffline(host, row, false, 32);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(model.changed());
    EXPECT_EQ(model.title(), u"Software local settings");
    ASSERT_EQ(model.ids.items.size(), 1u);
    EXPECT_EQ(model.ids.items[0].text, u"Undefined");
    EXPECT_FALSE(model.ids.enabled);
    EXPECT_EQ(model.firmwareText.text, u"2.21");
    EXPECT_FALSE(model.pasteButton.visible);
    EXPECT_EQ(model.inputCount(), 32);
    // The conflict is marked on opening, but the tip stays empty until the marked item is
    // selected. Tips count channels from 1, so data 3 reads as channel 4.
    EXPECT_TRUE(model.rs485.items[size_t(model.rs485.IndexOfData(3))].marked);
    EXPECT_TRUE(model.rs485.tip.empty());
    model.UserSelect(kProbeRs485List, model.rs485.IndexOfData(3));
    EXPECT_EQ(model.rs485.tip, u"Channel 4 is not available.");
}

TEST(LsEditorOffline, OkRefusesWithTheCheckThenStoresOnlyWhenItPasses) {
    CSiltaLocalSettings row = ProbeSettings();
    const CSiltaLocalSettings before = row;
    ProbeLsModel model;
    ScriptedLsHost host;
    model.OpenOffline(host, row, false, 0);
    model.UserSelect(kProbeRs485List, model.rs485.IndexOfData(0));
    model.offlineRefusal = u"Selected video channel is not available.";
    // While offlineRefusal holds text, Ok shows one warning box, returns false and leaves the
    // row's input alone. The selection of 0 stays pending, so the second Ok stores it without a
    // new choice.
    EXPECT_FALSE(model.Ok());
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].style, kLsOk | kLsIconWarning);
    EXPECT_EQ(row.rs485.input, before.rs485.input);
    model.offlineRefusal.reset();
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(row.rs485.input, 0);
    EXPECT_EQ(row.id, before.id);
}

TEST(LsEditorOffline, CancelAsksNothingAndLeavesTheRow) {
    CSiltaLocalSettings row = ProbeSettings();
    ProbeLsModel model;
    ScriptedLsHost host;
    model.OpenOffline(host, row, true, 0);
    EXPECT_TRUE(model.tova());
    model.UserSelect(kProbeRs485List, 0);
    EXPECT_TRUE(model.Cancel());
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(row.rs485.input, 1);
}

}  // namespace
}  // namespace silta::test
