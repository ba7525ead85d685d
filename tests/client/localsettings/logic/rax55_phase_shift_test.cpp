// The Rax55 phase box: what a typed text means, what the five unit items show for each clock
// output, and that a value nobody edits is written back exactly as read.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "client/localsettings/logic/rax55/rax55_phase_shift.h"

namespace silta {
namespace {

constexpr uint8_t kRax55Disabled = 0;
constexpr uint8_t kRax55Bnc1Vpp = 1;
constexpr uint8_t kRax55Ntsc = 4;
constexpr uint8_t kRax55Pal = 5;

struct Rax55ParseCase {
    std::u16string text;
    uint32_t currentUnit;
    double value;
    uint32_t unit;
};

TEST(Rax55PhaseParse, AcceptsNumbersWithUnitWords) {
    const Rax55ParseCase cases[] = {
        {u"+1,5 fr", 1, 1.5, 0},
        {u"\u221290 deg", 1, -90, 4},
        {u"50 Percent", 0, 50, 3},
        {u"12", 2, 12, 2},                 // a bare number keeps the unit in force
        {u" 1 2 . 5 LINES ", 0, 12.5, 1},  // spaces anywhere
        {u".5px", 1, 0.5, 2},
        {u"7.", 1, 7, 1},
        {u"-0,25frame", 1, -0.25, 0},
        {u"30\u00B0", 1, 30, 4},
        {u"3 furlongs", 3, 3, 3},          // an unknown word keeps the unit in force
        {u"2 line s", 0, 2, 1},            // spaces go before the word is read
        {u",5", 0, 0.5, 0},
        {u"1.", 3, 1, 3},
        {u"1e999", 2, 1, 2},               // no exponents: "e999" is an unknown word
        {u"1e5 frame", 4, 1, 4},
    };
    for (const Rax55ParseCase& c : cases) {
        const auto input = ParsePhaseShift(c.text, c.currentUnit);
        ASSERT_TRUE(input) << std::string(c.text.begin(), c.text.end());
        EXPECT_DOUBLE_EQ(input->value, c.value);
        EXPECT_EQ(input->unit, c.unit);
    }
}

TEST(Rax55PhaseParse, RefusesWhatIsNoNumber) {
    const std::u16string refused[] = {
        u"1.2.3 line", u"--1 line", u"abc", u"", u"   ", u"-", u".", u"+-1", u"line 5",
        u"e5", u".e5", u"-e5 line", u",", u"inf", u"nan", u"-inf frame",
        u"1" + std::u16string(400, u'0'),  // does not fit a double
    };
    for (const std::u16string& text : refused)
        EXPECT_FALSE(ParsePhaseShift(text, 1)) << std::string(text.begin(), text.end());
}

TEST(Rax55PhaseParse, TooSmallANumberReadsAsZero) {
    const auto input = ParsePhaseShift(u"0." + std::u16string(400, u'0') + u"1 px", 1);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->value, 0);
    EXPECT_EQ(input->unit, 2u);
}

TEST(Rax55PhaseFormat, ItemTextsPerUnit) {
    EXPECT_EQ(FormatPhaseShift(0.5, 0), u"0.5000000 frame");
    EXPECT_EQ(FormatPhaseShift(312.5, 1), u"312.5000 line");
    EXPECT_EQ(FormatPhaseShift(1716, 2), u"1716 pixel");
    EXPECT_EQ(FormatPhaseShift(0.190476, 3), u"0.19048 %");
    EXPECT_EQ(FormatPhaseShift(-90, 4), u"-90.0000\u00B0");
    EXPECT_EQ(FormatPhaseShift(1, 5), u"");
}

struct Rax55ConvertCase {
    uint8_t standard;
    std::u16string typed;
    std::u16string items[kRax55PhaseUnitCount];
};

TEST(Rax55PhaseShift, TypedValueIsListedInEveryUnit) {
    const Rax55ConvertCase cases[] = {
        {kRax55Ntsc, u"1 line",
         {u"0.0019048 frame", u"1.0000 line", u"1716 pixel", u"0.19048 %", u"0.6857\u00B0"}},
        {kRax55Ntsc, u"525 line",
         {u"0.0000000 frame", u"0.0000 line", u"0 pixel", u"0.00000 %", u"0.0000\u00B0"}},
        {kRax55Ntsc, u"+1,5 fr",
         {u"0.5000000 frame", u"262.5000 line", u"450450 pixel", u"50.00000 %", u"180.0000\u00B0"}},
        {kRax55Bnc1Vpp, u"0.25 px",
         {u"0.2500000 frame", u"0.2500 line", u"0 pixel", u"0.25000 %", u"0.2500\u00B0"}},
        {kRax55Bnc1Vpp, u"25 px",
         {u"0.0000000 frame", u"0.0000 line", u"0 pixel", u"0.00000 %", u"0.0000\u00B0"}},
        {kRax55Bnc1Vpp, u"50 %",
         {u"0.0000000 frame", u"0.0000 line", u"0 pixel", u"50.00000 %", u"0.0000\u00B0"}},
    };
    for (const Rax55ConvertCase& c : cases) {
        CRax55PhaseShift phase;
        phase.Open(c.standard, 0, 1);
        phase.Edit(c.typed);
        EXPECT_TRUE(phase.Parse(c.standard));
        for (int i = 0; i < kRax55PhaseUnitCount; ++i)
            EXPECT_EQ(phase.items()[std::size_t(i)], c.items[i]) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_FALSE(phase.edited());
        EXPECT_EQ(phase.text(), phase.items()[std::size_t(phase.selected())]);
    }
}

TEST(Rax55PhaseShift, InvalidTextShowsTheValueInForceAgainAndStaysPending) {
    CRax55PhaseShift phase;
    phase.Open(kRax55Ntsc, 0.123456789, 1);
    phase.Edit(u"1.2.3 line");
    EXPECT_FALSE(phase.Parse(kRax55Ntsc));
    EXPECT_EQ(phase.text(), u"0.1235 line");
    EXPECT_TRUE(phase.edited());
    // The restored text is the shown item: reading it again must not round the value.
    EXPECT_TRUE(phase.Parse(kRax55Ntsc));
    CSiltaClockOutputSetup clock;
    phase.Store(clock);
    EXPECT_EQ(clock.phase, 0.123456789);
    EXPECT_EQ(clock.unit, 1u);
}

TEST(Rax55PhaseShift, UntouchedValueIsStoredAsRead) {
    for (const uint32_t unit : {0u, 1u, 2u, 3u, 4u}) {
        CRax55PhaseShift phase;
        phase.Open(kRax55Pal, 0.000123456789, unit);
        EXPECT_EQ(phase.selected(), int(unit));
        phase.Convert(kRax55Pal);  // the clock-output rule on the same standard
        CSiltaClockOutputSetup clock;
        phase.Store(clock);
        EXPECT_EQ(clock.phase, 0.000123456789);
        EXPECT_EQ(clock.unit, unit);
    }
}

TEST(Rax55PhaseShift, ChoosingAnItemChangesOnlyTheUnit) {
    CRax55PhaseShift phase;
    phase.Open(kRax55Ntsc, 0.5, 0);
    phase.Choose(1);
    CSiltaClockOutputSetup clock;
    phase.Store(clock);
    EXPECT_EQ(clock.phase, 262.5);
    EXPECT_EQ(clock.unit, 1u);
    EXPECT_FALSE(phase.edited());
}

TEST(Rax55PhaseShift, NewStandardConvertsTheValueInForce) {
    CRax55PhaseShift phase;
    phase.Open(kRax55Ntsc, 0.5, 0);
    phase.Convert(kRax55Pal);
    EXPECT_EQ(phase.items()[1], u"312.5000 line");
    // A pending text is read first, then converted.
    phase.Edit(u"0.25 frame");
    phase.Convert(kRax55Ntsc);
    EXPECT_EQ(phase.items()[1], u"131.2500 line");
    // A pending text that is no number falls back to the value in force.
    phase.Edit(u"abc");
    phase.Convert(kRax55Pal);
    EXPECT_EQ(phase.items()[1], u"156.2500 line");
    EXPECT_EQ(phase.text(), u"0.2500000 frame");
}

// The items show 700 NTSC lines as 175: the offset as read is stored until the phase changes.
struct Rax55HeldCase {
    const char* name;
    std::function<void(CRax55PhaseShift&)> act;
    CSiltaClockOutputSetup stored;  // offset and unit
};

TEST(Rax55PhaseShift, HoldsTheOffsetAsReadUntilThePhaseChanges) {
    const Rax55HeldCase cases[] = {
        {"untouched", [](CRax55PhaseShift&) {}, {0, 700, 1}},
        {"its own text parsed",
         [](CRax55PhaseShift& p) {
             p.Edit(p.items()[1]);
             p.Parse(kRax55Ntsc);
         },
         {0, 700, 1}},
        {"the unit in force chosen", [](CRax55PhaseShift& p) { p.Choose(1); }, {0, 700, 1}},
        {"another unit chosen", [](CRax55PhaseShift& p) { p.Choose(0); }, {0, 175.0 / 525, 0}},
        {"a value typed",
         [](CRax55PhaseShift& p) {
             p.Edit(u"2");
             p.Parse(kRax55Ntsc);
         },
         {0, 2, 1}},
        {"another output", [](CRax55PhaseShift& p) { p.Convert(kRax55Pal); }, {0, 175, 1}},
    };
    for (const Rax55HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRax55PhaseShift phase;
        phase.Open(kRax55Ntsc, 700, 1);
        EXPECT_EQ(phase.text(), u"175.0000 line");
        c.act(phase);
        CSiltaClockOutputSetup clock;
        phase.Store(clock);
        EXPECT_DOUBLE_EQ(clock.phase, c.stored.phase);
        EXPECT_EQ(clock.unit, c.stored.unit);
    }
}

TEST(Rax55PhaseShift, DisabledOutputWritesZeroLines) {
    CRax55PhaseShift phase;
    phase.Open(kRax55Disabled, 0.75, 0);
    phase.SetText(u"0 line");
    EXPECT_TRUE(phase.Parse(kRax55Disabled));
    CSiltaClockOutputSetup clock;
    phase.Store(clock);
    EXPECT_EQ(clock.phase, 0);
    EXPECT_EQ(clock.unit, 1u);
}

TEST(Rax55PhaseShift, UnknownUnitSelectsNothingAndIsWrittenBack) {
    CRax55PhaseShift phase;
    phase.Open(kRax55Ntsc, 12.5, 7);
    EXPECT_EQ(phase.selected(), -1);
    EXPECT_EQ(phase.text(), u"");
    phase.Convert(kRax55Pal);
    phase.Edit(u"x");
    EXPECT_FALSE(phase.Parse(kRax55Pal));
    CSiltaClockOutputSetup clock;
    phase.Store(clock);
    EXPECT_EQ(clock.phase, 12.5);
    EXPECT_EQ(clock.unit, 7u);
    // A unit far above 4 is not cut to a byte on the way.
    phase.Open(kRax55Ntsc, 3, 256 + 1);
    phase.Store(clock);
    EXPECT_EQ(clock.unit, 257u);
    EXPECT_EQ(clock.phase, 3);
    // A bare number typed then is taken in lines.
    phase.Edit(u"2");
    EXPECT_TRUE(phase.Parse(kRax55Ntsc));
    phase.Store(clock);
    EXPECT_EQ(clock.unit, 1u);
    EXPECT_EQ(clock.phase, 2);
}

// Shown as no offset, and written back as read until the person types a value.
TEST(Rax55PhaseShift, NonFiniteStoredOffsetOpensAsZero) {
    CRax55PhaseShift phase;
    phase.Open(kRax55Ntsc, std::nan(""), 1);
    EXPECT_EQ(phase.text(), u"0.0000 line");
    CSiltaClockOutputSetup clock;
    phase.Store(clock);
    EXPECT_TRUE(std::isnan(clock.phase));
    phase.Edit(u"2");
    EXPECT_TRUE(phase.Parse(kRax55Ntsc));
    phase.Store(clock);
    EXPECT_EQ(clock.phase, 2);
}

}  // namespace
}  // namespace silta
