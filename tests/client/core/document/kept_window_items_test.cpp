/*
 * Tests for a holder of floating meters and macro buttons that works in two modes. Without a sink,
 * items stay in the holder, which writes their script lines from its own lists. After
 * SetWindowSink, items go to the sink instead, the holder's lists stay empty and the lines are
 * asked of the sink. A recording sink in the tests tells the two paths apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/document/kept_window_items.h"

namespace silta {
namespace {

// Records what reaches the windows.
class RecordingWindowSink final : public ISiltaWindowItemSink {
public:
    void CreateFloaterFromScript(const FloatingMeterFromScript& meter) override { meters.push_back(meter); }
    void LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) override {
        archive.assign(floaters.begin(), floaters.end());
    }
    void CreateMacroButtonFromScript(const MacroButtonFromScript& button) override { buttons.push_back(button); }
    void WriteFloaterLines(std::u16string& out) const override { out += lines; }
    void WriteMacroButtonLines(std::u16string& out) const override { out += u"B"; }
    void ClearMacroButtons() override { ++clears; }

    std::vector<FloatingMeterFromScript> meters;
    std::vector<CSiltaLegacyFloater> archive;
    std::vector<MacroButtonFromScript> buttons;
    std::u16string lines;
    int clears = 0;
};

TEST(KeptWindowItems, FloaterLinesWithTheHeaderOnceAndNothingWhenEmpty) {
    CSiltaKeptWindowItems kept;
    std::u16string out;
    kept.WriteFloaterLines(out);
    EXPECT_TRUE(out.empty());
    // Slots and channels are zero-based here and one-based in the script, so slot 0 with input 3
    // is written as "ID 1, In 4". The last value is optional: -1 leaves it out, while the second
    // meter's 2 is written.
    kept.CreateFloaterFromScript({0, 3, true, {10, 20, 110, 220, -1, -1}, 8, -1});
    kept.CreateFloaterFromScript({23, 0, false, {1, 2, 3, 4, 5, 6}, 7, 2});
    kept.WriteFloaterLines(out);
    EXPECT_EQ(out, u"\r\n   //   Float level meters"
                   u"\r\n   SetFloatLevelMeter(ID 1, In 4, 10, 20, 110, 220, -1, -1, 8);"
                   u"\r\n   SetFloatLevelMeter(ID 24, Out 1, 1, 2, 3, 4, 5, 6, 7, 2);");
}

TEST(KeptWindowItems, ALegacyFilesFloatersAreKeptAsScriptLines) {
    CSiltaKeptWindowItems kept;
    // Legacy fields come in another order: after the rectangle, 1 is the meter's fifth value, and
    // 4, 3, 1 become slot 4, channel 3, input. Slot 30 is dropped, which leaves two meters of
    // three.
    const std::vector<CSiltaLegacyFloater> floaters{{{10, 20, 110, 40, 1, 2}, 1, 4, 3, 1},
                                                    {{0, 0, 50, 50, -1, -1}, 5, 30, 0, 1},  // no such slot
                                                    {{5, 6, 7, 8, 9, 10}, 2, 0, 1, 0}};
    kept.LoadFloatersFromArchive(floaters);
    ASSERT_EQ(kept.Meters().size(), 2u);
    EXPECT_EQ(kept.Meters()[0], (FloatingMeterFromScript{4, 3, true, {10, 20, 110, 40, 1, 2}, 1, -1}));
    EXPECT_FALSE(kept.Meters()[1].input);
}

TEST(KeptWindowItems, WithWindowsTheItemsGoToThemAndAreWrittenFromThem) {
    CSiltaKeptWindowItems kept;
    RecordingWindowSink windows;
    kept.SetWindowSink(&windows);
    kept.CreateFloaterFromScript({0, 3, true, {}, 8, -1});
    kept.CreateMacroButtonFromScript({});
    const std::vector<CSiltaLegacyFloater> floaters{{{10, 20, 110, 40, 1, 2}, 1, 4, 3, 1}};
    kept.LoadFloatersFromArchive(floaters);
    EXPECT_TRUE(kept.Meters().empty());
    EXPECT_TRUE(kept.Buttons().empty());
    EXPECT_EQ(windows.meters.size(), 1u);
    EXPECT_EQ(windows.buttons.size(), 1u);
    EXPECT_EQ(windows.archive, floaters);
    windows.lines = u"\r\n   L";
    std::u16string out;
    // The header comes from the holder even when the sink supplies the lines, as this sink appends
    // nothing but its own text.
    kept.WriteFloaterLines(out);
    kept.WriteMacroButtonLines(out);
    EXPECT_EQ(out, u"\r\n   //   Float level meters\r\n   LB");
    kept.ClearMacroButtons();
    EXPECT_EQ(windows.clears, 1);
}

}  // namespace
}  // namespace silta
