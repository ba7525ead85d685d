// The page view's rules: page sets per device type, tree entry and channel counts; the
// port each tab names; navigation; the tab of a channel; the port-change test; what the
// view remembers per device; the pending refreshes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/pages/page_sets.h"
#include "model/device/device.h"
#include "model/factory/device_factory.h"

namespace silta {
namespace {

// A stream that is on, with 64 channels.
constexpr CSiltaStreamEntry kOn{1, 64};

// A device of `type` whose MADI stream entries `madi` and MADI CAT stream entries `cat`
// are on (entry 2k the IN, 2k + 1 the OUT stream of port k), every other stream off.
std::unique_ptr<CSiltaDevice> MakeDevice(DeviceTypeCode type, const std::vector<int>& madi = {},
                                         const std::vector<int>& cat = {}) {
    std::unique_ptr<CSiltaDevice> d = CreateDevice(type);
    // A type that cannot be created gives null, which the caller has to check before use.
    if (!d) return d;
    CSiltaLocalSettings s = d->Settings();
    // Both stream tables are emptied first, so only the listed entries count and not what the new
    // device came with.
    s.madiStreams = {};
    s.madiCatStreams = {};
    for (int e : madi) s.madiStreams.entries[size_t(e)] = kOn;
    for (int e : cat) s.madiCatStreams.entries[size_t(e)] = kOn;
    d->ApplyLocalSettings(s);
    return d;
}

const std::vector<int> kAllMadi = {0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<int> kAllCat = {0, 1, 2, 3};

CSiltaTreeEntry Device() { return {}; }
CSiltaTreeEntry Status() { return {-1, -1, -1, false, true}; }
CSiltaTreeEntry Video() { return {-1, -1, -1, true, false}; }
// Takes the port index counted from zero, so Port(1) is port B.
CSiltaTreeEntry Port(int n) { return {n, -1, -1, false, false}; }
// Unlike Port, this and MadiCat take the number as it appears in the tab texts and store it one
// lower, so Madi(2) holds port 1.
CSiltaTreeEntry Madi(int n) { return {-1, n - 1, -1, false, false}; }
CSiltaTreeEntry MadiCat(int n) { return {-1, -1, n - 1, false, false}; }

// "text" or, in the flag-built sets, "text(code)", joined by '|'.
std::string Describe(const std::vector<CSiltaPageTab>& tabs) {
    std::string out;
    for (const CSiltaPageTab& t : tabs) {
        if (!out.empty()) out += '|';
        // Copies UTF-16 units into chars one by one, which keeps the text intact only because the
        // tab texts are plain ASCII.
        out += std::string(t.text.begin(), t.text.end());
        if (t.code >= 0) out += "(" + std::to_string(t.code) + ")";
    }
    return out;
}

// Codes 0 to 3 are the status and video pages. Then come three blocks of six, for inputs, outputs
// and matrix, each with four MADI ports and two MADI CAT ports, ending at code 21.
const char* const kSet7All =
    "Status(0)|Video inputs(1)|Video outputs(2)|Video matrix(3)|"
    "Inputs MADI 1(4)|Inputs MADI 2(5)|Inputs MADI 3(6)|Inputs MADI 4(7)|Inputs MADI CAT 1(8)|Inputs MADI CAT 2(9)|"
    "Outputs MADI 1(10)|Outputs MADI 2(11)|Outputs MADI 3(12)|Outputs MADI 4(13)|Outputs MADI CAT 1(14)|"
    "Outputs MADI CAT 2(15)|Matrix MADI 1(16)|Matrix MADI 2(17)|Matrix MADI 3(18)|Matrix MADI 4(19)|"
    "Matrix MADI CAT 1(20)|Matrix MADI CAT 2(21)";
// Has the same three blocks of six as set 7, but they start at code 2 because only one video page
// precedes them. The last code is therefore 19.
const char* const kSet4All =
    "Status(0)|Video(1)|Inputs MADI 1(2)|Inputs MADI 2(3)|Inputs MADI 3(4)|Inputs MADI 4(5)|Inputs MADI CAT 1(6)|"
    "Inputs MADI CAT 2(7)|Outputs MADI 1(8)|Outputs MADI 2(9)|Outputs MADI 3(10)|Outputs MADI 4(11)|"
    "Outputs MADI CAT 1(12)|Outputs MADI CAT 2(13)|Matrix MADI 1(14)|Matrix MADI 2(15)|Matrix MADI 3(16)|"
    "Matrix MADI 4(17)|Matrix MADI CAT 1(18)|Matrix MADI CAT 2(19)";
const char* const kSet2 = "Inputs MADI 1|Inputs MADI 2|Outputs MADI 1|Outputs MADI 2|Matrix MADI 1|Matrix MADI 2";
const char* const kSet0 = "Inputs|Outputs|Matrix";
const char* const kSet5 = "Video inputs|Video outputs|Video matrix";

struct SetCase {
    const char* what;
    int type;  // -1 no device
    CSiltaTreeEntry entry;
    // Lists the stream entries to switch on for MakeDevice: even numbers are IN streams, odd ones
    // OUT streams, so {0, 3} is MADI 1 IN and MADI 2 OUT.
    std::vector<int> madi;
    std::vector<int> cat;
    int set;
    std::string tabs;
};

TEST(PageSets, SetAndTabsByTypeEntryAndCounts) {
    // A page's code is fixed within its set, and a missing page leaves a gap instead of moving the
    // others: the FX card without MADI CAT has 0, 2, 5 and 8, and MADI CAT 2 IN adds just 4.
    // Matrix tabs follow the OUT streams, since a matrix has a row per output, so MADI 2 OUT on
    // type 61 brings codes 9 and 15.
    const std::vector<SetCase> cases = {
        {"no device", -1, Device(), {}, {}, -1, ""},
        {"TN6A", 0, Device(), {}, {}, 0, kSet0},
        {"TN6A port B", 0, Port(1), {}, {}, 0, kSet0},
        {"KW1NE has no pages", 8, Device(), {}, {}, -1, ""},
        {"KW8ME", 9, Device(), kAllMadi, {}, 2, kSet2},
        {"KW8ME without streams", 9, Device(), {}, {}, 2, kSet2},
        {"KW8ME MADI 2", 9, Madi(2), kAllMadi, {}, 0, kSet0},
        {"Z4 satellite", 12, Device(), {}, {}, 1, "Inputs|Outputs"},
        {"KW9FE", 17, Device(), kAllMadi, {}, 2, kSet2},
        {"FX card, no MADI CAT", 32, Device(), {}, {}, 3, "Status(0)|Inputs(2)|Outputs(5)|Matrix(8)"},
        {"FX card, MADI CAT 2 IN only", 32, Device(), {}, {2}, 3,
         "Status(0)|Inputs(2)|Inputs MADI CAT 2(4)|Outputs(5)|Matrix(8)"},
        {"FX card Status", 32, Status(), {}, kAllCat, 8, "Status"},
        {"FX card port 1", 32, Port(0), {}, kAllCat, 0, kSet0},
        {"FX card MADI CAT 2", 32, MadiCat(2), {}, kAllCat, 0, kSet0},
        {"FX card has no video entry", 32, Video(), {}, {}, 3, "Status(0)|Inputs(2)|Outputs(5)|Matrix(8)"},
        {"KW57R-FX", 46, Device(), {}, kAllCat, 3,
         "Status(0)|Inputs(2)|Inputs MADI CAT 2(4)|Outputs(5)|Outputs MADI CAT 2(7)|Matrix(8)|Matrix MADI CAT 2(10)"},
        {"KW8MR-FX, MADI 1 IN and MADI 2 OUT", 61, Device(), {0, 3}, {}, 4,
         "Status(0)|Inputs MADI 1(2)|Inputs MADI CAT 1(6)|Outputs MADI 2(9)|Outputs MADI CAT 1(12)|"
         "Matrix MADI 2(15)|Matrix MADI CAT 1(18)"},
        {"KW8MR-FX MADI 2", 61, Madi(2), kAllMadi, kAllCat, 0, kSet0},
        {"KW8MR-FX MADI CAT 1", 61, MadiCat(1), kAllMadi, kAllCat, 0, kSet0},
        {"KW8MR-FX Status", 61, Status(), kAllMadi, kAllCat, 8, "Status"},
        {"video FX", 69, Device(), {}, {}, 6,
         "Status(0)|Video inputs(1)|Video outputs(2)|Video matrix(3)|Inputs(4)|Outputs(6)|Matrix(8)"},
        {"video FX Video", 69, Video(), {}, {}, 5, kSet5},
        {"video FX with MADI CAT 2", 110, Device(), {}, kAllCat, 6,
         "Status(0)|Video inputs(1)|Video outputs(2)|Video matrix(3)|Inputs(4)|Inputs MADI CAT 2(5)|Outputs(6)|"
         "Outputs MADI CAT 2(7)|Matrix(8)|Matrix MADI CAT 2(9)"},
        {"video FX port 1", 110, Port(0), {}, kAllCat, 0, kSet0},
        {"video FX Status", 110, Status(), {}, kAllCat, 8, "Status"},
        {"Rax55 MADI with video", 103, Device(), kAllMadi, kAllCat, 4, kSet4All},
        {"type 113", 113, Device(), kAllMadi, kAllCat, 7, kSet7All},
        {"type 113 Video", 113, Video(), kAllMadi, kAllCat, 5, kSet5},
        {"type 113 MADI 3", 113, Madi(3), kAllMadi, kAllCat, 0, kSet0},
        {"J47", 119, Device(), kAllMadi, kAllCat, 8, "Status"},
        {"J47 MADI 1", 119, Madi(1), kAllMadi, kAllCat, 0, kSet0},
        {"J47 MADI CAT 2", 119, MadiCat(2), kAllMadi, kAllCat, 0, kSet0},
        {"J47 Status", 119, Status(), kAllMadi, kAllCat, 8, "Status"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CSiltaDevice> device;
        CSiltaPageDeviceQueries queries;
        // The case without a device leaves the pointer empty and the queries at their defaults,
        // and the null passed below is what stands for no device.
        if (c.type >= 0) {
            device = MakeDevice(DeviceTypeCode(c.type), c.madi, c.cat);
            ASSERT_TRUE(device);
            queries = ReadPageDeviceQueries(*device);
        }
        const CSiltaPageSetChoice choice = ChoosePageSet(c.type >= 0 ? &queries : nullptr, c.entry);
        EXPECT_EQ(choice.set, c.set);
        EXPECT_EQ(Describe(PageSetTabs(choice.set, choice.flags)), c.tabs);
        // Flags mean something only in the flag-built sets. The plain sets must report 0, because
        // flags take part when a saved page state is compared.
        if (!IsFlagBuiltSet(choice.set)) {
            EXPECT_EQ(choice.flags, 0u);
        }
    }
}

TEST(PageSets, TypesWithoutModelShowTheThreePortPages) {
    CSiltaPageDeviceQueries queries;
    // Only the type is filled in, with no device behind it, so the choice must be made from the
    // defaults of the other answers.
    queries.type = 120;
    EXPECT_EQ(ChoosePageSet(&queries, Device()), (CSiltaPageSetChoice{0, 0}));
}

// The prefixes do not collide, because the video pages start with Video and never with Inputs or
// Outputs. Any text not recognised ends up as the video matrix, so a new page needs its own line
// here.
PageKind KindOfText(const std::u16string& text) {
    if (text.starts_with(u"Inputs")) return PageKind::kInputs;
    if (text.starts_with(u"Outputs")) return PageKind::kOutputs;
    if (text.starts_with(u"Matrix")) return PageKind::kMatrix;
    if (text == u"Status") return PageKind::kStatus;
    if (text == u"Video") return PageKind::kVideoStatus;
    if (text == u"Video inputs") return PageKind::kVideoInputs;
    if (text == u"Video outputs") return PageKind::kVideoOutputs;
    return PageKind::kVideoMatrix;
}

// Every tab of every set names the port its text says and shows the page its text says.
TEST(PageSets, SelectionsAndPagesAgreeWithTheTabTexts) {
    for (int set = 0; set <= 8; ++set) {
        // All flag bits are set so that the flag-built sets return every tab they can have. The
        // plain sets have fixed tabs, whose code is negative.
        const std::vector<CSiltaPageTab> tabs = PageSetTabs(set, ~0u);
        for (size_t tab = 0; tab < tabs.size(); ++tab) {
            const std::u16string& text = tabs[tab].text;
            SCOPED_TRACE(std::string(text.begin(), text.end()) + " of set " + std::to_string(set));
            const int code = tabs[tab].code;
            const std::optional<PageKind> kind = PageKindOf(set, int(tab), code);
            ASSERT_TRUE(kind);
            EXPECT_EQ(*kind, KindOfText(text));

            // Sets 0, 1, 5 and 8 have no port in their tabs, so choosing a tab there must leave
            // the view's selections alone.
            if (set != 2 && !IsFlagBuiltSet(set)) {
                EXPECT_EQ(ViewSelectionsFor(set, int(tab)), CSiltaViewSelections{});
                continue;
            }
            // Set 2 names its port by tab position, the flag-built sets by page code. Passing the
            // wrong one would pick another port.
            const CSiltaViewSelections s = ViewSelectionsFor(set, set == 2 ? int(tab) : code);
            // The MADI CAT case is tested before the MADI one below, because the shorter search
            // text is also found inside the longer one.
            const size_t cat = text.find(u"MADI CAT ");
            const size_t madi = text.find(u"MADI ");
            if (text.starts_with(u"Video")) {
                EXPECT_EQ(s, (CSiltaViewSelections{std::nullopt, std::nullopt, 1}));
            } else if (text == u"Status") {
                EXPECT_EQ(s, CSiltaViewSelections{});
            } else if (cat != std::u16string::npos) {
                // The digit stands 9 characters after the match. For MADI CAT 2 this gives '2' -
                // '1' = 1, the port counted from zero.
                EXPECT_EQ(s.madiCatPort, text[cat + 9] - u'1');
                // Sets 4 and 7 also have MADI ports, so a MADI CAT tab has to deselect the MADI
                // port with -1. Elsewhere the empty value means that it is not touched.
                EXPECT_EQ(s.madiPort, set == 4 || set == 7 ? std::optional<int32_t>(-1) : std::nullopt);
            } else if (madi != std::u16string::npos) {
                EXPECT_EQ(s.madiPort, text[madi + 5] - u'1');
                // The mirror case: a MADI tab deselects the MADI CAT port, except in set 2, which
                // has no such tabs and leaves that selection alone.
                EXPECT_EQ(s.madiCatPort, set == 2 ? std::nullopt : std::optional<int32_t>(-1));
            } else {
                // The plain Inputs, Outputs and Matrix tabs of the flag-built sets show the
                // device's own ports, so they deselect any MADI CAT port.
                EXPECT_EQ(s, (CSiltaViewSelections{std::nullopt, -1, std::nullopt}));
            }
        }
    }
}

TEST(PageSets, VideoPageSelectionFollowsTheShownPage) {
    // Set, code, selection: the video status page of sets 3 and 4, the video inputs and
    // outputs pages of sets 6 and 7.
    const int cases[][3] = {{3, 1, 1}, {4, 1, 1}, {6, 1, 1}, {7, 2, 1}, {7, 3, 0}, {3, 2, 0}, {5, -1, 0}, {0, 1, 0}};
    // Each case is set, code and expected selection. The video matrix, code 3 of set 7, expects 0
    // like the audio pages do, and so does set 5, whose tabs have no code.
    for (const auto& c : cases) EXPECT_EQ(VideoPageFor(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(PageSets, NextAndPreviousTabWrapAround) {
    const std::vector<CSiltaPageTab> video = PageSetTabs(5, 0);
    // Going back from the first of three tabs must land on index 2, and reading the text proves
    // that the index fits the real set.
    const int previous = PreviousTab(0, int(video.size()));
    EXPECT_EQ(video[size_t(previous)].text, u"Video matrix");
    EXPECT_EQ(NextTab(2, 3), 0);
    EXPECT_EQ(NextTab(0, 2), 1);
    EXPECT_EQ(NextTab(1, 2), 0);
    EXPECT_EQ(PreviousTab(1, 2), 0);
    EXPECT_EQ(NextTab(5, 6), 0);
    EXPECT_EQ(PreviousTab(0, 11), 10);
    EXPECT_EQ(NextTab(0, 1), 0);  // set 8
    EXPECT_EQ(PreviousTab(0, 1), 0);
    // A view without pages has a count of 0 and no current tab. The answer must still be 0, not a
    // negative index or a division by the count.
    EXPECT_EQ(NextTab(-1, 0), 0);  // no pages
    EXPECT_EQ(PreviousTab(-1, 0), 0);
}

TEST(PageSets, PageCodeToTabCountsTheFlagsBelow) {
    // Four pages with gaps between their codes, shown as tabs 0 to 3.
    const uint32_t sparse = (1u << 0) | (1u << 2) | (1u << 5) | (1u << 8);
    EXPECT_EQ(PageCodeToTab(3, sparse, 0), 0);
    // The tab is the number of set flags below the code. Below code 2 only bit 0 is set, so the
    // tab is 1, and code 8 has bits 0, 2 and 5 below it, so it is tab 3.
    EXPECT_EQ(PageCodeToTab(3, sparse, 2), 1);
    EXPECT_EQ(PageCodeToTab(3, sparse, 5), 2);
    EXPECT_EQ(PageCodeToTab(3, sparse, 8), 3);
    EXPECT_EQ(PageCodeToTab(3, sparse, 4), kNoTab);  // not in the set
    EXPECT_EQ(PageCodeToTab(3, sparse, -1), kNoTab);
    EXPECT_EQ(PageCodeToTab(7, (1u << 0) | (1u << 3) | (1u << 15), 15), 2);
    // In the plain sets 0 and 2 the given code is the tab itself, and the flags play no part.
    EXPECT_EQ(PageCodeToTab(0, 0, 2), 2);
    EXPECT_EQ(PageCodeToTab(2, 0, 4), 4);
    // Sets 1, 5 and 8 give no tab here even for a position they do have.
    EXPECT_EQ(PageCodeToTab(1, 0, 1), kNoTab);
    EXPECT_EQ(PageCodeToTab(5, 0, 1), kNoTab);
    EXPECT_EQ(PageCodeToTab(8, 0, 0), kNoTab);
}

TEST(PageSets, GoToAnOutputOnMadiCatPort2OfType113) {
    std::unique_ptr<CSiltaDevice> d = MakeDevice(113, kAllMadi, kAllCat);
    ASSERT_TRUE(d);
    const CSiltaPageDeviceQueries queries = ReadPageDeviceQueries(*d);
    const CSiltaPageSetChoice choice = ChoosePageSet(&queries, Device());
    // Starts from output 3 of the second MADI CAT group, counted from zero, and converts it to the
    // device's own output number. A negative result would mean that the group has no such output.
    const int output = d->GroupOutputToOutput(3, 1);
    ASSERT_GE(output, 0);
    // Stream and group are both read back from the output number, so this checks the way from a
    // channel to its tab as a whole, not just the final table.
    const int tab = GoToChannelTab(choice.set, choice.flags, d->MadiStreamOfOutput(output), d->GroupOfOutput(output),
                                   false);
    const std::vector<CSiltaPageTab> tabs = PageSetTabs(choice.set, choice.flags);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(tabs[size_t(tab)].text, u"Outputs MADI CAT 2");
    // An input on MADI 3 of the same device.
    const int input = d->MadiInputToInput(0, 2);
    const int inTab =
        GoToChannelTab(choice.set, choice.flags, d->MadiStreamOfInput(input), d->GroupOfInput(input), true);
    // A missing tab is negative, and used as an index it would become a huge size_t, so the check
    // has to stop the test first.
    ASSERT_GE(inTab, 0);
    EXPECT_EQ(tabs[size_t(inTab)].text, u"Inputs MADI 3");
}

TEST(PageSets, GoToChannelTabPerSet) {
    struct Case {
        int set;
        uint32_t flags;
        // The stream is the MADI port and cat the MADI CAT port, both counted from zero, with -1
        // for a channel on neither.
        int stream;
        int cat;
        bool input;
        std::u16string text;  // empty: no tab
    };
    const uint32_t all = ~0u;
    // Sets 2 and 4 hold only port pages for channels, so a channel without a port has no tab
    // there. In set 3 with only codes 0 and 5, an output on MADI CAT 2 must give no tab and not
    // fall back to the plain Outputs page.
    const std::vector<Case> cases = {
        {0, 0, -1, -1, true, u"Inputs"},
        {0, 0, -1, -1, false, u"Outputs"},
        {1, 0, -1, -1, false, u"Outputs"},
        {2, 0, 1, -1, false, u"Outputs MADI 2"},
        {2, 0, 0, -1, true, u"Inputs MADI 1"},
        {2, 0, -1, -1, true, u""},
        {3, all, -1, 0, true, u"Inputs MADI CAT 1"},
        {3, all, -1, 1, false, u"Outputs MADI CAT 2"},
        {3, all, -1, -1, false, u"Outputs"},
        {3, (1u << 0) | (1u << 5), -1, 1, false, u""},  // the page is not in the set
        {4, all, 3, -1, true, u"Inputs MADI 4"},
        {4, all, -1, 0, false, u"Outputs MADI CAT 1"},
        {4, all, -1, -1, false, u""},
        {6, all, -1, 1, true, u"Inputs MADI CAT 2"},
        {6, all, -1, -1, false, u"Outputs"},
        {7, all, 2, -1, false, u"Outputs MADI 3"},
        {7, all, -1, 0, true, u"Inputs MADI CAT 1"},
        {5, 0, -1, -1, true, u""},
        {8, 0, -1, -1, true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set) + " stream " + std::to_string(c.stream) + " cat " +
                     std::to_string(c.cat) + (c.input ? " input" : " output"));
        const int tab = GoToChannelTab(c.set, c.flags, c.stream, c.cat, c.input);
        // An empty text stands for no tab, and skipping the rest avoids indexing the tabs with
        // kNoTab.
        if (c.text.empty()) {
            EXPECT_EQ(tab, kNoTab);
            continue;
        }
        const std::vector<CSiltaPageTab> tabs = PageSetTabs(c.set, c.flags);
        ASSERT_GE(tab, 0);
        ASSERT_LT(size_t(tab), tabs.size());
        EXPECT_EQ(tabs[size_t(tab)].text, c.text);
    }
}

// A walk over the tabs of one set: each step's new tab and code, and whether the port changes.
TEST(PageSets, PortChangesByResidue) {
    struct Step {
        int tab;
        int code;
        bool changes;
    };
    struct Walk {
        int set;
        std::vector<Step> steps;
    };
    // Pages of one port repeat at a fixed distance: 3 codes in set 3, 6 in sets 4 and 7, 2 in set
    // 6, and 2 tabs in set 2. In set 3, codes 2, 5 and 8 share remainder 2, so moving between them
    // changes nothing, while going from 5 to 6 does. In set 7, codes 21 and 9 both leave 3 when
    // divided by 6, which is the same port.
    const std::vector<Walk> walks = {
        // Status, then Inputs (no port page yet), Outputs (same port), Outputs MADI CAT 1,
        // Video, Matrix MADI CAT 1 (the port before Video), Matrix.
        {3, {{0, 0, false}, {1, 2, true}, {2, 5, false}, {3, 6, true}, {4, 1, false}, {5, 9, false}, {6, 8, true}}},
        {4, {{0, 2, true}, {1, 14, false}, {2, 3, true}, {3, 7, true}, {4, 19, false}}},
        {6, {{0, 0, false}, {1, 4, true}, {2, 8, false}, {3, 5, true}, {4, 3, false}, {5, 9, false}}},
        {7, {{0, 4, true}, {1, 10, false}, {2, 16, false}, {3, 21, true}, {4, 9, false}}},
        {2, {{0, -1, true}, {2, -1, false}, {5, -1, true}, {1, -1, false}, {4, -1, true}}},
        {0, {{0, -1, false}, {2, -1, false}}},
    };
    for (const Walk& w : walks) {
        // Kept for the whole walk and passed to every call, so that a port can be remembered
        // across a page that has none. In the set 3 walk, Video (1) comes between codes 6 and 9,
        // and 9 must still count as the port of 6.
        int lastPort = kNoPageCode;
        int tab = kNoTab;
        int code = kNoPageCode;
        for (size_t i = 0; i < w.steps.size(); ++i) {
            SCOPED_TRACE("set " + std::to_string(w.set) + " step " + std::to_string(i));
            const Step& s = w.steps[i];
            EXPECT_EQ(PortChanges(w.set, tab, s.tab, code, s.code, lastPort), s.changes);
            // The step just taken becomes the old position for the next call, so the steps of a
            // walk cannot be reordered.
            tab = s.tab;
            code = s.code;
        }
    }
}

TEST(PageSets, DeviceStateRestoresOnlyTheSameSetAndFlags) {
    const uint32_t flags = (1u << 0) | (1u << 2) | (1u << 5) | (1u << 8);
    // The two structures order their members differently: the current state is set, flags, tab,
    // code, while the record is set, tab, code, flags and then the two values passed alongside.
    const CSiltaDevicePageState saved = SavedDeviceState({3, flags, 2, 5}, 40, 70);
    EXPECT_EQ(saved, (CSiltaDevicePageState{3, 2, 5, flags, 40, 70}));
    EXPECT_EQ(RestoredTab(saved, 3, flags), (CSiltaTabAndCode{2, 5}));
    // With bit 4 added, the tabs would be codes 0, 2, 4, 5 and 8, and the saved tab 2 would now be
    // another page than Outputs. The restore therefore starts over at tab 0 with code 0.
    EXPECT_EQ(RestoredTab(saved, 3, flags | (1u << 4)), (CSiltaTabAndCode{0, 0}));  // flags changed
    EXPECT_EQ(RestoredTab(saved, 4, flags), (CSiltaTabAndCode{0, 0}));
    EXPECT_EQ(RestoredTab(saved, 0, 0), (CSiltaTabAndCode{0, kNoPageCode}));
    // Code 5 is the plain Outputs page, so the selection sets the MADI CAT port to -1. When flags
    // or set differ, as on the next two lines, there is no selection to restore.
    EXPECT_EQ(*SavedPortSelection(saved, 3, flags), (CSiltaViewSelections{std::nullopt, -1, std::nullopt}));
    EXPECT_FALSE(SavedPortSelection(saved, 3, 1u));
    EXPECT_FALSE(SavedPortSelection(saved, 0, 0));

    // The plain sets keep no code or flags, and match by set alone.
    const CSiltaDevicePageState plain = SavedDeviceState({2, 77, 3, 9}, 0, 0);
    // The flags 77 and the code 9 are dropped on saving. If they were kept, the record could fail
    // to match the same set later on.
    EXPECT_EQ(plain, (CSiltaDevicePageState{2, 3, kNoPageCode, 0, 0, 0}));
    EXPECT_EQ(RestoredTab(plain, 2, 0), (CSiltaTabAndCode{3, kNoPageCode}));
    // Tab 3 of set 2 is Outputs MADI 2, hence MADI port 1.
    EXPECT_EQ(*SavedPortSelection(plain, 2, 0), (CSiltaViewSelections{1, std::nullopt, std::nullopt}));
    // Another set's record: set 2 starts on MADI 1.
    EXPECT_EQ(*SavedPortSelection(CSiltaDevicePageState{}, 2, 0), (CSiltaViewSelections{0, std::nullopt, std::nullopt}));
    // A tab the set does not have.
    EXPECT_EQ(RestoredTab(CSiltaDevicePageState{1, 4, -1, 0, 0, 0}, 1, 0), (CSiltaTabAndCode{0, kNoPageCode}));
    // The record of a device never shown.
    EXPECT_EQ(RestoredTab(CSiltaDevicePageState{}, 0, 0), (CSiltaTabAndCode{0, kNoPageCode}));
}

TEST(PageSets, ScrollIsClampedToTheContent) {
    // The largest offset is content minus view, 800 - 600 = 200, so 500 is pulled back to that.
    EXPECT_EQ(ClampScroll(500, 800, 600), 200);
    EXPECT_EQ(ClampScroll(150, 800, 600), 150);
    // Content smaller than the view would give a negative limit, and the result has to be 0.
    EXPECT_EQ(ClampScroll(50, 300, 600), 0);
    EXPECT_EQ(ClampScroll(-3, 800, 600), 0);
}

TEST(PageSets, PendingRefreshesRunInOrderOnce) {
    CSiltaPendingRefreshes p;
    // Marks every refresh, so that each Take below shows exactly which ones belong to its page.
    for (int r = 0; r < kPendingRefreshCount; ++r) p.Set(PendingRefresh(r));
    // Take returns the page's marks in their fixed order and clears them, which is why the same
    // call right after it comes back empty.
    EXPECT_EQ(p.Take(PageKind::kMatrix),
              (std::vector<PendingRefresh>{PendingRefresh::kMatrixColumnLabels, PendingRefresh::kMatrixRowLabels,
                                           PendingRefresh::kMatrixTargets}));
    EXPECT_TRUE(p.Take(PageKind::kMatrix).empty());
    EXPECT_TRUE(p.Take(PageKind::kStatus).empty());
    EXPECT_EQ(p.Take(PageKind::kVideoMatrix),
              (std::vector<PendingRefresh>{PendingRefresh::kVideoMatrixColumnLabels,
                                           PendingRefresh::kVideoMatrixRowLabels,
                                           PendingRefresh::kVideoMatrixTargets}));
    EXPECT_EQ(p.Take(PageKind::kOutputs), std::vector<PendingRefresh>{PendingRefresh::kOutputsSources});
    // Taking the refreshes of one page must leave the marks of pages not yet shown, or those pages
    // would come up with old contents.
    EXPECT_TRUE(p.IsSet(PendingRefresh::kInputsOutputLabels));
    EXPECT_TRUE(p.IsSet(PendingRefresh::kVideoInputsLabels));
    EXPECT_TRUE(p.IsSet(PendingRefresh::kVideoOutputsRouting));
    p.ClearAll();
    EXPECT_FALSE(p.Any());
}

TEST(PageSets, PagesThatSizeTheArea) {
    // Writes the eight answers as a string of 0 and 1, one per page kind, so that a mismatch is
    // easy to read.
    auto sizing = [](int set, uint32_t flags) {
        std::string out;
        const auto p = PagesSizingSet(set, flags);
        for (bool b : p) out += b ? '1' : '0';
        return out;
    };
    // Status, Inputs, Outputs, Matrix, Video, Video inputs, Video outputs, Video matrix.
    EXPECT_EQ(sizing(-1, 0), "00000000");
    EXPECT_EQ(sizing(0, 0), "01110000");
    EXPECT_EQ(sizing(1, 0), "01100000");
    // Inputs, Outputs and Matrix count in set 3 even though only the Status flag is set. The next
    // line shows that Video does depend on its flag, bit 1.
    EXPECT_EQ(sizing(3, 1u), "11110000");
    EXPECT_EQ(sizing(3, 3u), "11111000");
    EXPECT_EQ(sizing(5, 0), "00000111");
    // Set 7 has no single Video page, so that position stays 0 even with every flag bit set.
    EXPECT_EQ(sizing(7, ~0u), "11110111");
    EXPECT_EQ(sizing(8, 0), "11110000");  // the status page it shows counts too
}

}  // namespace
}  // namespace silta
