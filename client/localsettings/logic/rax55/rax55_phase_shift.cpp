#include "client/localsettings/logic/rax55/rax55_phase_shift.h"

#include <charconv>
#include <cmath>
#include <string>

#include "model/traits/video_sync_offset.h"

namespace silta {
namespace {

constexpr char16_t kRax55MinusSign = u'\u2212';

struct Rax55UnitWord {
    std::u16string_view word;
    uint32_t unit;
};

constexpr Rax55UnitWord kRax55UnitWords[] = {
    {u"frame", 0}, {u"frames", 0}, {u"fr", 0},
    {u"line", 1}, {u"lines", 1}, {u"ln", 1},
    {u"pixel", 2}, {u"pixels", 2}, {u"px", 2},
    {u"%", 3}, {u"percent", 3},
    {u"\u00B0", 4}, {u"deg", 4}, {u"degree", 4}, {u"degrees", 4},
};

bool Rax55IsNumberChar(char16_t c) {
    return c == u'+' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}

// One sign, then digits with at most one point, and at least one digit.
bool Rax55IsWellFormed(std::u16string_view number) {
    if (!number.empty() && (number.front() == u'-' || number.front() == u'+'))
        number.remove_prefix(1);
    bool point = false;
    bool digit = false;
    for (const char16_t c : number) {
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

// The well-formed number as a double; none when it does not fit one. A number too small for a
// double reads as zero, as a decimal reader rounds it.
std::optional<double> Rax55ReadNumber(std::u16string_view number) {
    std::string ascii;
    ascii.reserve(number.size());
    for (const char16_t c : number) {
        if (c != u'+') ascii.push_back(char(c));  // the reader takes no plus sign
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        const std::size_t point = ascii.find('.');
        const std::string whole = ascii.substr(0, point);
        if (whole.find_first_of("123456789") != std::string::npos) return std::nullopt;
        return ascii.front() == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<CRax55PhaseInput> ParsePhaseShift(std::u16string_view text, uint32_t currentUnit) {
    std::u16string clean;
    clean.reserve(text.size());
    for (char16_t c : text) {
        if (c == u' ') continue;
        if (c == u',') c = u'.';
        if (c == kRax55MinusSign) c = u'-';
        clean.push_back(c);
    }
    std::size_t length = 0;
    while (length < clean.size() && Rax55IsNumberChar(clean[length])) ++length;
    const std::u16string_view number(clean.data(), length);
    if (!Rax55IsWellFormed(number)) return std::nullopt;
    const std::optional<double> value = Rax55ReadNumber(number);
    if (!value) return std::nullopt;

    std::u16string rest = clean.substr(length);
    for (char16_t& c : rest) {
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    }
    CRax55PhaseInput input{*value, currentUnit};
    for (const Rax55UnitWord& word : kRax55UnitWords) {
        if (rest == word.word) input.unit = word.unit;
    }
    return input;
}

std::u16string FormatPhaseShift(double value, uint32_t unit) {
    static constexpr int kPrecision[kRax55PhaseUnitCount] = {7, 4, 0, 5, 4};
    static constexpr std::u16string_view kSuffix[kRax55PhaseUnitCount] = {
        u" frame", u" line", u" pixel", u" %", u"\u00B0"};
    if (unit >= kRax55PhaseUnitCount) return {};
    // Values lie within one frame, so a few hundred characters always suffice.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::fixed, kPrecision[unit]);
    std::u16string text = error == std::errc() ? std::u16string(buffer, end) : u"0";
    text += kSuffix[unit];
    return text;
}

void CRax55PhaseShift::Open(uint8_t standard, double offset, uint32_t unit) {
    unit_ = unit;
    held_ = Held{offset, unit};
    if (unit_ < kRax55PhaseUnitCount) {
        Rebuild(standard, offset);
        return;
    }
    // An unknown unit converts to nothing; the items show zeros and none is selected.
    for (int i = 0; i < kRax55PhaseUnitCount; ++i) {
        values_[std::size_t(i)] = 0;
        items_[std::size_t(i)] = FormatPhaseShift(0, uint32_t(i));
    }
    text_.clear();
    edited_ = false;
}

void CRax55PhaseShift::Edit(std::u16string text) {
    text_ = std::move(text);
    edited_ = true;
}

void CRax55PhaseShift::Choose(int item) {
    if (item < 0 || item >= kRax55PhaseUnitCount) return;
    if (uint32_t(item) != unit_) held_.reset();
    unit_ = uint32_t(item);
    text_ = items_[std::size_t(item)];
    edited_ = false;
}

bool CRax55PhaseShift::Parse(uint8_t standard) {
    if (!edited_) return false;
    // The shown item's own text is the rounded form of the value in force: keep the value.
    if (unit_ < kRax55PhaseUnitCount && text_ == items_[unit_]) {
        Rebuild(standard, values_[unit_]);
        return true;
    }
    std::optional<CRax55PhaseInput> input = ParsePhaseShift(text_, unit_);
    if (!input) {
        ShowSelected();
        return false;
    }
    held_.reset();
    // A bare number while the unit is unknown is taken in lines, the editor's first unit.
    unit_ = input->unit < kRax55PhaseUnitCount ? input->unit : 1;
    Rebuild(standard, input->value);
    return true;
}

void CRax55PhaseShift::Convert(uint8_t standard) {
    // The shown value moves to the new standard's frame; an unknown unit converts nothing.
    if (unit_ < kRax55PhaseUnitCount) held_.reset();
    edited_ = true;
    if (!Parse(standard) && unit_ < kRax55PhaseUnitCount) Rebuild(standard, values_[unit_]);
}

void CRax55PhaseShift::Store(CSiltaClockOutputSetup& clock) const {
    if (held_) {
        clock.phase = held_->offset;
        clock.unit = held_->unit;
        return;
    }
    // Only a value of one of the five units replaces the held one.
    clock.phase = values_[unit_ < kRax55PhaseUnitCount ? unit_ : 1];
    clock.unit = unit_;
}

void CRax55PhaseShift::Rebuild(uint8_t standard, double value) {
    for (int i = 0; i < kRax55PhaseUnitCount; ++i) {
        values_[std::size_t(i)] = ConvertVideoSyncOffset(standard, value, uint8_t(unit_), uint8_t(i));
        items_[std::size_t(i)] = FormatPhaseShift(values_[std::size_t(i)], uint32_t(i));
    }
    ShowSelected();
    edited_ = false;
}

void CRax55PhaseShift::ShowSelected() {
    if (unit_ < kRax55PhaseUnitCount) {
        text_ = items_[unit_];
    } else {
        text_.clear();
    }
}

}  // namespace silta
