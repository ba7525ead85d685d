/*
 * Checks how a device's routing matrix is laid out on a patch panel, kept up to date, and written
 * back to the model. Each test fills a small network whose slot 0 is normally the destination,
 * lets the matrix rules draw on a recording panel, and compares the recorded calls as text. The
 * rules remember the last build, so a build has to succeed before refreshes, enabling or a
 * selected connection have any effect on the panel. Source slots become fields in slot order, and
 * a field's data value leads back to its slot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/core/pages/matrix_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "tests/client/core/pages/recording_patch_panel.h"
#include "tests/client/core/pages/routing_network_fixture.h"

namespace silta {
namespace {

using test::RecordingPatchPanel;

// Only the calls that shape a field are compared in the stripe test. Row calls and column labels
// are left out, which keeps each expected list down to the structure of one source.
const std::set<std::string> kFieldCalls = {"bSetDimensions", "vSetTTText",       "bSetFieldColumns",
                                           "bSetFieldLabel", "bSetFieldStripe",  "bSetFieldSplitter",
                                           "bSetFieldTTText", "bSetFieldData"};

using test::SetMappedInputs;

// Settings are edited on a copy and handed back whole, because changing the copy alone would leave
// the device as it was. Apply the edit before building, since the stream settings decide how many
// inputs or outputs the device has.
void EditSettings(CSiltaDevice& device, const std::function<void(CSiltaLocalSettings&)>& edit) {
    CSiltaLocalSettings settings = device.Settings();
    edit(settings);
    device.ApplyLocalSettings(settings);
}

// KW8ME and its relatives: MADI port k's IN stream gets `channels` inputs.
void EnableMadiInput(CSiltaDevice& device, int port, uint8_t channels = 64) {
    // Entries alternate IN and OUT, so port 1 uses entry 2 for its IN stream and entry 3 for its
    // OUT stream. The second member is the channel count.
    EditSettings(device, [&](CSiltaLocalSettings& s) {
        s.madiStreams.entries[size_t(2 * port)] = {0, channels};
    });
}

// The destination of every matrix here: a TN6A in slot 0 named "FOH", 16 outputs.
struct MatrixFixture {
    CSiltaNetwork network;
    RecordingPatchPanel panel;
    CSiltaMatrixRules rules;

    MatrixFixture() {
        // SetDevice takes the type first and the slot second. The device has to exist before the
        // next lines can name it and map its 48 inputs.
        EXPECT_TRUE(network.SetDevice(0, 0));
        network.GetDevice(0)->SetName(u"FOH");
        SetMappedInputs(network, 0, 48);
    }
    // Returns the device living in the network, so a test can go on naming channels or switching
    // streams after adding it. This must happen before the build that is meant to show it.
    CSiltaDevice& Add(DeviceTypeCode type, uint8_t slot, uint32_t mapped, std::u16string_view name = {}) {
        return test::AddDevice(network, type, slot, mapped, name);
    }
    // Sources are stored per channel, and inputs have channels as well, so the output number is
    // converted first.
    void Route(int output, CSiltaChannelSource source) {
        CSiltaDevice& d = *network.GetDevice(0);
        d.SetSource(d.OutputToChannel(output), source);
    }
    MatrixBuildOutcome Build() { return rules.BuildMatrix(network, 0, {}, panel); }
};

TEST(MatrixBuild, StripesAndSplittersOfEachSourceKind) {
    // Every source is "Src" in slot 1.
    const auto fieldCalls = [](int columns, std::vector<std::string> stripes) {
        // The expected log has a fixed frame: dimensions, panel tip, columns and label come first,
        // the stripes and splitters follow, and the field's tip and data close it. The data value
        // 1 is the source's slot, while the texts show it one higher, as ID 2.
        std::vector<std::string> log = {"bSetDimensions(16, 1)", "vSetTTText(\"ID 1: FOH\")",
                                        "bSetFieldColumns(0, " + std::to_string(columns) + ")",
                                        "bSetFieldLabel(0, \"ID 2 — Src\")"};
        log.insert(log.end(), stripes.begin(), stripes.end());
        log.push_back("bSetFieldTTText(0, \"ID 2: Src\")");
        log.push_back("bSetFieldData(0, 1)");
        return log;
    };
    const struct {
        const char* what;
        DeviceTypeCode type;
        // The mapped count caps the columns. A TN6A with 40 of its 48 inputs mapped gets stripes
        // of 16, 16 and 8, while a TN6B stays at its own 16 inputs although 128 are allowed.
        uint32_t mapped;
        std::function<void(CSiltaDevice&)> setup;
        std::vector<std::string> expected;
    } cases[] = {
        {"KW8ME, two 64-channel streams", 9, 128, [](CSiltaDevice& d) { EnableMadiInput(d, 0), EnableMadiInput(d, 1); },
         fieldCalls(128,
                    {"bSetFieldStripe(0, 64, \"MADI 1\")", "bSetFieldSplitter(0, 64)", "bSetFieldStripe(0, 64, \"MADI 2\")"})},
        {"KW8MR-FX, a MADI stream and the Tova group", 61, 120, [](CSiltaDevice& d) { EnableMadiInput(d, 0); },
         fieldCalls(120,
                    {"bSetFieldStripe(0, 64, \"MADI 1\")", "bSetFieldSplitter(0, 64)",
                     "bSetFieldStripe(0, 56, \"MADI CAT 1\")"})},
        {"TN6A, 40 of 48 inputs mapped", 0, 40, nullptr,
         fieldCalls(40,
                    {"bSetFieldStripe(0, 16, \"1 — 16\")", "bSetFieldStripe(0, 16, \"17 — 32\")",
                     "bSetFieldStripe(0, 8, \"33 — 40\")"})},
        {"TN6B", 3, 128, nullptr, fieldCalls(16, {"bSetFieldStripe(0, 16, \"\")"})},
        {"UB5 with two UF5 slots", 15, 40,
         [](CSiltaDevice& d) { EditSettings(d, [](CSiltaLocalSettings& s) { s.consoleCard = {0, 2}; }); },
         fieldCalls(40,
                    {"bSetFieldStripe(0, 16, \"UB5\")", "bSetFieldStripe(0, 16, \"UF5 1\")",
                     "bSetFieldStripe(0, 8, \"UF5 2\")"})},
        {"TP device", 47, 128, nullptr,
         fieldCalls(32,
                    {"bSetFieldStripe(0, 16, \"Device\")", "bSetFieldStripe(0, 8, \"AES A\")",
                     "bSetFieldStripe(0, 8, \"AES B\")"})},
        {"FX card device with a MADI CAT stream", 32, 128,
         [](CSiltaDevice& d) {
             // Entry 2 is the IN stream of the second MADI CAT port. Its 32 columns follow the 16
             // + 8 + 8 + 8 = 40 port columns, which is why the splitter sits at 40 and the field
             // has 72 columns.
             EditSettings(d, [](CSiltaLocalSettings& s) { s.madiCatStreams.entries[2] = {0, 32}; });
         },
         fieldCalls(72,
                    {"bSetFieldStripe(0, 16, \"Port 1\")", "bSetFieldStripe(0, 8, \"Port 2\")",
                     "bSetFieldStripe(0, 8, \"Port 3\")", "bSetFieldStripe(0, 8, \"Port 4\")",
                     "bSetFieldSplitter(0, 40)", "bSetFieldStripe(0, 32, \"MADI CAT 2\")"})},
        {"KW57R-FX with a fifth port", 46, 128,
         [](CSiltaDevice& d) { EditSettings(d, [](CSiltaLocalSettings& s) { s.modules[4] = s.modules[0]; }); },
         fieldCalls(40,
                    {"bSetFieldStripe(0, 8, \"Port A\")", "bSetFieldStripe(0, 8, \"Port B\")",
                     "bSetFieldStripe(0, 8, \"Port C\")", "bSetFieldStripe(0, 8, \"Port D\")",
                     "bSetFieldStripe(0, 8, \"Port 5\")"})},
        {"WD70-AES-FX", 70, 128, nullptr,
         fieldCalls(32,
                    {"bSetFieldStripe(0, 8, \"Port A\")", "bSetFieldStripe(0, 8, \"Port B\")",
                     "bSetFieldStripe(0, 8, \"Port C\")", "bSetFieldStripe(0, 8, \"Port D\")"})},
        {"KW57: lettered ports", 5, 128, nullptr,
         fieldCalls(32,
                    {"bSetFieldStripe(0, 8, \"Port A\")", "bSetFieldStripe(0, 8, \"Port B\")",
                     "bSetFieldStripe(0, 8, \"Port C\")", "bSetFieldStripe(0, 8, \"Port D\")"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case keeps one source in the network and one field in the log.
        MatrixFixture f;
        CSiltaDevice& source = f.Add(c.type, 1, c.mapped, u"Src");
        // Runs before the build, because the enabled streams and modules decide the stripes. Cases
        // without a setup hold an empty function, which must not be called.
        if (c.setup) c.setup(source);
        ASSERT_EQ(f.Build(), MatrixBuildOutcome::Built);
        EXPECT_EQ(f.panel.Of(kFieldCalls), c.expected);
    }
}

// Of the five sources added here only slots 2 and 9 become fields. The others drop out because
// nothing is mapped, because they are hidden, or because their streams give no inputs.
TEST(MatrixBuild, FieldsAreTheVisibleMappedSourcesWithInputs) {
    MatrixFixture f;
    f.Add(3, 2, 128, u"B");          // visible, 16 inputs
    f.Add(0, 4, 0);                  // no inputs on the ring
    f.Add(3, 5, 128);                // hidden in slot 0's matrix
    // The array index is the slot whose matrix is shown and the bit is the source slot, so this
    // hides slot 5 in slot 0's matrix only.
    f.network.matrixVisibility[0] &= ~(1u << 5);
    f.Add(9, 7, 128);                // MADI streams off: no inputs
    CSiltaDevice& madi = f.Add(9, 9, 64, u"Stage");  // 70 inputs, 64 mapped
    EnableMadiInput(madi, 0);
    EnableMadiInput(madi, 1, 6);
    // Guards the case itself: 64 + 6 = 70 inputs must exceed the 64 mapped, or the cut to 64
    // columns below would prove nothing.
    ASSERT_EQ(madi.GetInputCount(kAllChannelsKind), 70u);
    madi.SetName(madi.InputToChannel(0), u"Kick & Snare");

    ASSERT_EQ(f.Build(), MatrixBuildOutcome::Built);
    // Field numbers run without gaps while the data keeps the slot: field 0 holds slot 2 and field
    // 1 holds slot 9.
    EXPECT_EQ(f.panel.Of({"bSetDimensions", "bSetFieldColumns", "bSetFieldLabel", "bSetFieldData"}),
              (std::vector<std::string>{"bSetDimensions(16, 2)", "bSetFieldColumns(0, 16)", "bSetFieldLabel(0, \"ID 3 — B\")",
                                        "bSetFieldData(0, 2)", "bSetFieldColumns(1, 64)",
                                        "bSetFieldLabel(1, \"ID 10 — Stage\")", "bSetFieldData(1, 9)"}));
    const auto labels = f.panel.Of({"bSetColumnLabel"});
    // One label per column, 16 for the first field and 64 for the second, so index 16 is the first
    // input of slot 9. An unnamed input still gets an empty label.
    ASSERT_EQ(labels.size(), 80u);
    EXPECT_EQ(labels[16], "bSetColumnLabel(1, 0, \"Kick & Snare\")");
    EXPECT_EQ(labels.back(), "bSetColumnLabel(1, 63, \"\")");

    // A device is not a field of its own matrix unless made visible there.
    f.network.SetMatrixVisible(0, 0);
    f.panel.calls.clear();
    ASSERT_EQ(f.Build(), MatrixBuildOutcome::Built);
    // Slot 0 now joins slots 2 and 9, which makes three fields.
    EXPECT_EQ(f.panel.Of({"bSetDimensions"}), std::vector<std::string>{"bSetDimensions(16, 3)"});
}

// Walks a row's target through its cases: a drawn connection, an input that exists but has no
// column, and sources that are missing in one way or another. The same rows are then checked after
// a refresh of the targets and after an input is renamed.
TEST(MatrixBuild, RowTargetsForEverySourceCase) {
    MatrixFixture f;
    CSiltaDevice& src = f.Add(3, 1, 128, u"Src");
    src.SetName(src.InputToChannel(5), u"Vox");
    CSiltaDevice& madi = f.Add(9, 2, 64, u"Stage");
    EnableMadiInput(madi, 0);
    EnableMadiInput(madi, 1, 6);
    // Input 64 is the first one past the 64 mapped inputs, so it has a name but no column.
    madi.SetName(madi.InputToChannel(64), u"Spare");
    f.Add(3, 3, 128);  // hidden, unnamed
    f.network.matrixVisibility[0] &= ~(1u << 3);
    f.network.GetDevice(0)->SetName(f.network.GetDevice(0)->OutputToChannel(1), u"Main L");

    f.Route(1, {1, 5});      // connection
    f.Route(2, {2, 64});     // beyond the 64 mapped of 70
    f.Route(3, {3, 2});      // a hidden device
    f.Route(4, {1, 200});    // no such input
    f.Route(5, {9, 0});      // empty slot
    f.Route(6, {30, 0});     // no slot at all
    f.Route(7, {255, 3});    // no device
    f.Route(8, {1, 0xFFFF}); // no input

    ASSERT_EQ(f.Build(), MatrixBuildOutcome::Built);
    // Each row gives a label call and then a target call. Slot 1 is field 0, so source {1, 5}
    // becomes bSetTarget(1, 0, 5). Where no column can be marked, the row carries a text with
    // numbers counted from one: {2, 64} reads as Input 65 of ID 3. A device of 255 or an input of
    // 0xFFFF reads as None.
    const std::vector<std::string> built = {
        "bSetRowLabel(0, \"\")",
        "bSetTargetImplicit(0, \"None\")",
        "bSetRowLabel(1, \"Main L\")",
        "bSetTarget(1, 0, 5)",
        "bSetRowLabel(2, \"\")",
        "bSetTargetImplicit(2, \"Input 65: Spare — ID 3: Stage\")",
        "bSetRowLabel(3, \"\")",
        "bSetTargetImplicit(3, \"Input 3 — ID 4\")",
        "bSetRowLabel(4, \"\")",
        "bSetTargetImplicit(4, \"Input 201 — ID 2: Src\")",
        "bSetRowLabel(5, \"\")",
        "bSetTargetImplicit(5, \"Input 1 — ID 10:\")",
        "bSetRowLabel(6, \"\")",
        "bSetTargetImplicit(6, \"Input 1 — Undefined:\")",
        "bSetRowLabel(7, \"\")",
        "bSetTargetImplicit(7, \"None\")",
        "bSetRowLabel(8, \"\")",
        "bSetTargetImplicit(8, \"None\")",
    };
    const std::set<std::string> rowCalls = {"bSetRowLabel", "bSetTarget", "bSetTargetImplicit"};
    auto log = f.panel.Of(rowCalls);
    // Keeps the calls of rows 0 to 8, two for each row, and drops those of the remaining outputs.
    log.resize(built.size());
    EXPECT_EQ(log, built);
    // Rows are placed without asking the panel for field data.
    EXPECT_TRUE(f.panel.Of({"lGetFieldData", "lGetFields"}).empty());

    // The refreshes word a source outside the network their own way; the rest is equal.
    f.panel.calls.clear();
    f.rules.RefreshTargets(f.network, f.panel);
    std::vector<std::string> refreshed = built;
    // Row r has its target call at index 2 * r + 1, so 11 and 13 are rows 5 and 6, the empty slot
    // and the slot that does not exist.
    refreshed[11] = "bSetTargetImplicit(5, \"Input 1: — ID 10:\")";
    refreshed[13] = "bSetTargetImplicit(6, \"Input 1: — Undefined:\")";
    log = f.panel.Of(rowCalls);
    // A refresh rewrites the label and target of all 16 rows, which makes 32 calls.
    ASSERT_EQ(log.size(), 32u);
    log.resize(built.size());
    EXPECT_EQ(log, refreshed);

    // Only rows described by their input's name follow a renamed input.
    madi.SetName(madi.InputToChannel(64), u"Talkback");
    f.panel.calls.clear();
    f.rules.RefreshColumnLabels(f.network, f.panel);
    // Rows 2 and 3 are rewritten because their inputs exist without being columns. Row 1 is a
    // drawn connection, and rows 4 to 8 name no existing input, so a rename cannot alter their
    // text. Row 3 is sent again although its text stays the same.
    EXPECT_EQ(f.panel.Of({"bSetTarget", "bSetTargetImplicit"}),
              (std::vector<std::string>{"bSetTargetImplicit(2, \"Input 65: Talkback — ID 3: Stage\")",
                                        "bSetTargetImplicit(3, \"Input 3 — ID 4\")"}));
    EXPECT_EQ(f.panel.Of({"bSetColumnLabel"}).size(), 16u + 64u);
}

// Separates the two ways of not getting a matrix. A device without outputs gives Hidden, while a
// satellite, slot 255 and an empty slot give NotBuilt. Neither outcome touches the panel.
TEST(MatrixBuild, NoOutputsHidesAndSatellitesKeepThePanel) {
    MatrixFixture f;
    f.Add(3, 1, 128);
    f.Add(9, 2, 64);  // no MADI OUT stream set up: no outputs
    EXPECT_EQ(f.rules.BuildMatrix(f.network, 2, {}, f.panel), MatrixBuildOutcome::Hidden);
    EXPECT_TRUE(f.rules.Layout().hidden);
    f.Add(12, 4, 64);  // an analog satellite (a source all the same)
    EXPECT_EQ(f.rules.BuildMatrix(f.network, 4, {}, f.panel), MatrixBuildOutcome::NotBuilt);
    EXPECT_EQ(f.rules.BuildMatrix(f.network, 255, {}, f.panel), MatrixBuildOutcome::NotBuilt);
    EXPECT_EQ(f.rules.BuildMatrix(f.network, 6, {}, f.panel), MatrixBuildOutcome::NotBuilt);
    EXPECT_TRUE(f.panel.calls.empty());
    // Nothing is refreshed or enabled through a panel the page did not build.
    f.rules.RefreshTargets(f.network, f.panel);
    // The last build attempt produced no panel, so this must not reach the panel even though the
    // default rights would enable it.
    f.rules.UpdatePanelEnable(f.network, {}, f.panel);
    EXPECT_TRUE(f.panel.calls.empty());

    // A whole MADI device routes every output, beyond a page's 64 rows.
    CSiltaDevice& madi = *f.network.GetDevice(2);
    // Entries 1 and 3 are the OUT streams of the first two ports, 2 * 64 = 128 outputs. No IN
    // stream is on, so the device adds no field.
    EditSettings(madi, [](CSiltaLocalSettings& s) { s.madiStreams.entries[1] = {0, 64}, s.madiStreams.entries[3] = {0, 64}; });
    EXPECT_EQ(f.rules.BuildMatrix(f.network, 2, {}, f.panel), MatrixBuildOutcome::Built);
    EXPECT_EQ(f.panel.Of({"bSetDimensions"}), std::vector<std::string>{"bSetDimensions(128, 3)"});
    f.panel.calls.clear();
    // The second member of the selection is the MADI port, counted from zero, and -1 means not
    // selected. Choosing port 1 cuts the rows from 128 to 64, while the three fields from slots 0,
    // 1 and 4 stay.
    EXPECT_EQ(f.rules.BuildMatrix(f.network, 2, {-1, 1, -1, -1}, f.panel), MatrixBuildOutcome::Built);
    EXPECT_EQ(f.panel.Of({"bSetDimensions"}), std::vector<std::string>{"bSetDimensions(64, 3)"});
}

TEST(MatrixEnable, RightsOfThePagesDevice) {
    MatrixFixture f;
    // Needed first, because without a built panel the enable update makes no call at all.
    ASSERT_EQ(f.Build(), MatrixBuildOutcome::Built);
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    CSiltaPrivileges user;
    // Bit n of the matrix mask stands for slot n, so this user may route the page's device in slot
    // 0 and the next one holds only the neighbour's bit.
    user.matrixMask = 1u << 0;
    CSiltaPrivileges otherUser;
    otherUser.matrixMask = 1u << 1;
    // Offline the panel is enabled whatever the flags, rights or presence say. Online the matrix
    // flag, a present device and the right to it are all needed, and even an administrator is
    // refused when the flag or the device is missing.
    const struct {
        bool online;
        uint32_t flags;
        CSiltaPrivileges user;
        uint8_t present;
        bool enabled;
    } cases[] = {
        {false, 0, otherUser, 0, true},
        {true, gui_enable::kMatrix, admin, 1, true},
        {true, 0, admin, 1, false},
        {true, gui_enable::kMatrix, admin, 0, false},
        {true, gui_enable::kMatrix, user, 1, true},
        {true, gui_enable::kMatrix, otherUser, 1, false},
    };
    for (const auto& c : cases) {
        f.network.GetDevice(0)->onlineFlag = c.present;
        f.panel.calls.clear();
        f.rules.UpdatePanelEnable(f.network, {c.online, c.flags, c.user}, f.panel);
        // Comparing the whole log also proves that each update makes exactly one call.
        EXPECT_EQ(f.panel.calls, std::vector<std::string>{c.enabled ? "vSetEnabled(1)" : "vSetEnabled(0)"});
    }
}

TEST(MatrixConnection, WritesTheSourceOnlyForTheBuiltDevice) {
    MatrixFixture f;
    f.Add(3, 1, 128);
    f.Add(3, 2, 128);
    ASSERT_EQ(f.Build(), MatrixBuildOutcome::Built);
    CSiltaDevice& dest = *f.network.GetDevice(0);
    const int out3 = dest.OutputToChannel(3);
    // Looks slot 0 up on each call instead of using dest, so it still reads the current device
    // after the slot takes another type further down.
    const auto sourceOf = [&](int channel) {
        CSiltaChannelSource s;
        f.network.GetDevice(0)->GetSource(channel, s);
        return s;
    };

    // The panel reports row, field and column. Field 1 is slot 2, so the stored source is {2, 7}.
    // With the fifth argument false, the channel gets no flag and the session is not woken.
    CSiltaRoutingWrite write = f.rules.OnConnectionSelected(f.network, 3, 1, 7, false, f.panel);
    EXPECT_TRUE(write.written);
    EXPECT_FALSE(write.wakeSession);
    EXPECT_EQ(sourceOf(out3), (CSiltaChannelSource{2, 7}));
    EXPECT_EQ(dest.GetFlags(out3), 0);
    // The result also names follow-up work: pages that show this routing are marked for a refresh,
    // and the matrix's own label refreshes are withdrawn.
    EXPECT_EQ(write.markPending,
              (std::vector<PendingRefresh>{PendingRefresh::kOutputsSources, PendingRefresh::kInputsOutputLabels}));
    EXPECT_EQ(write.clearPending,
              (std::vector<PendingRefresh>{PendingRefresh::kMatrixColumnLabels, PendingRefresh::kMatrixRowLabels}));

    // Field and column -1 mean that the connection was removed, which is stored as device 255 and
    // input 0xFFFF. With the fifth argument true, the channel is flagged and the session has to be
    // woken.
    write = f.rules.OnConnectionSelected(f.network, 3, -1, -1, true, f.panel);
    EXPECT_TRUE(write.written && write.wakeSession);
    EXPECT_EQ(sourceOf(out3), (CSiltaChannelSource{255, 0xFFFF}));
    EXPECT_EQ(dest.GetFlags(out3), kChannelFlagSource);

    // A row the panel does not have writes nothing.
    EXPECT_FALSE(f.rules.OnConnectionSelected(f.network, 16, 0, 1, false, f.panel).written);

    // The slot took another type meanwhile: nothing is written and the panel's own
    // drawing is undone from the model.
    ASSERT_TRUE(f.network.SetDevice(3, 0));
    // Gives the model a known source that differs from the attempted one, so the redraw below can
    // only have come from the model.
    f.network.GetDevice(0)->SetSource(f.network.GetDevice(0)->OutputToChannel(3), {1, 2});
    f.panel.calls.clear();
    write = f.rules.OnConnectionSelected(f.network, 3, 1, 9, true, f.panel);
    EXPECT_FALSE(write.written);
    // The attempt was field 1, column 9. The single call puts the row back to field 0, column 2,
    // which is the stored source {1, 2}.
    EXPECT_EQ(f.panel.calls, std::vector<std::string>{"bSetTarget(3, 0, 2)"});
    EXPECT_EQ(sourceOf(f.network.GetDevice(0)->OutputToChannel(3)), (CSiltaChannelSource{1, 2}));
}

TEST(MatrixRows, EchoedSourceAndRenamedOutputs) {
    MatrixFixture f;
    f.Add(3, 1, 128);
    ASSERT_EQ(f.rules.BuildMatrix(f.network, 0, {}, f.panel), MatrixBuildOutcome::Built);
    CSiltaDevice& dest = *f.network.GetDevice(0);
    dest.SetSource(dest.OutputToChannel(9), {1, 4});
    dest.SetName(dest.OutputToChannel(9), u"Wedge");
    f.panel.calls.clear();
    f.rules.UpdateRowTarget(f.network, dest.OutputToChannel(9), f.panel);
    f.rules.UpdateRowTarget(f.network, dest.InputToChannel(0), f.panel);  // an input: no row
    f.rules.RefreshRowLabels(f.network, f.panel);
    // One target call plus 16 row labels. The update for an input channel must add nothing, or the
    // count would be 18.
    ASSERT_EQ(f.panel.calls.size(), 17u);
    EXPECT_EQ(f.panel.calls[0], "bSetTarget(9, 0, 4)");
    // Index 0 is the target call, so the label of row 9 is at index 10.
    EXPECT_EQ(f.panel.calls[10], "bSetRowLabel(9, \"Wedge\")");
}

// Slots count from zero and the shown IDs from one. An empty name drops the separator too, so slot
// 0 reads as plain ID 1. The field label separates with a dash, the tip with a colon.
TEST(MatrixTexts, LabelsAndTips) {
    EXPECT_EQ(MatrixFieldLabel(0, u""), u"ID 1");
    EXPECT_EQ(MatrixFieldLabel(23, u"Stage"), u"ID 24 \u2014 Stage");
    EXPECT_EQ(MatrixDeviceTipText(4, u"Stage"), u"ID 5: Stage");
    EXPECT_EQ(MatrixDeviceTipText(4, u""), u"ID 5");
}

}  // namespace
}  // namespace silta
