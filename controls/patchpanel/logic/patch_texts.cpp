/*
 * Builds the strings drawn around the grid and in the hover box, keeping no state between calls. A
 * column's caption takes two steps: ColumnNumber finds the position inside a splitter segment,
 * then ColumnDigits turns that position into stacked lines. HoverValues indexes the model's
 * vectors without range checks, so its caller has to pass a cell that exists.
 */
#include "controls/patchpanel/logic/patch_texts.h"

#include <charconv>

namespace silta::patchpanel {

namespace {

constexpr std::u16string_view kDash = u" \u2014 ";

std::u16string Number(std::int64_t value, int minDigits = 1) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::u16string text(buffer, result.ptr);
    if (text.size() < static_cast<std::size_t>(minDigits)) {
        text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), u'0');
    }
    return text;
}

// "<prefix> <n>", then ": label" and " - extra" where they are not empty.
std::u16string Line(std::u16string_view prefix, std::int64_t n, std::u16string_view label, std::u16string_view extra) {
    std::u16string text(prefix);
    text += Number(n);
    if (!label.empty()) {
        text += u": ";
        text += label;
    }
    if (!extra.empty()) {
        text += kDash;
        text += extra;
    }
    return text;
}

}  // namespace

std::int64_t ColumnNumber(const std::vector<std::int32_t>& splitters, std::int64_t column) {
    std::int64_t sum = 0;
    for (const std::int32_t length : splitters) {
        // With splitters {8, 4}, column 9 stops at the second segment with sum 8 and gives 2. Past
        // the last segment the count runs on from its end, so column 13 gives 2 as well.
        if (sum + length > column) {
            break;
        }
        sum += length;
    }
    return column - sum + 1;
}

std::vector<std::u16string> ColumnDigits(std::int64_t number) {
    std::vector<std::u16string> lines{Number(number % 10)};
    // 12 gives just "2", 20 gives "0", "2", and 100 gives "0", "0", "1".
    if (number % 10 == 0) {
        lines.push_back(Number((number % 100) / 10));
        if (number / 100 != 0) {
            lines.push_back(Number(number / 100));
        }
    }
    return lines;
}

std::u16string RowMarginText(std::int32_t row, std::u16string_view targetLabel) {
    const std::u16string number = Number(std::int64_t{row} + 1, 2);
    if (targetLabel.empty()) {
        return number;
    }
    std::u16string text;
    if (row % 2 == 0) {
        text.append(targetLabel).append(kDash).append(number);
    } else {
        text.append(number).append(kDash).append(targetLabel);
    }
    return text;
}

std::array<std::u16string, 3> HoverValues(const PatchPanelModel& model, const PatchCell& hover) {
    const PatchField& field = model.Fields()[hover.field];
    std::array<std::u16string, 3> values{
        Line(u"Output ", std::int64_t{hover.row} + 1, model.RowLabels()[hover.row], model.TTText()),
        Line(u"Input ", std::int64_t{hover.column} + 1, field.columnLabels[hover.column], field.hoverText),
        {}};
    const PatchRow& row = model.Rows()[hover.row];
    // Implicit text wins over an explicit target. HasTarget guards the indexing below, since both
    // target indexes are -1 by default.
    if (row.implicit == 1) {
        values[2] = row.implicitText;
    } else if (model.HasTarget(hover.row)) {
        const PatchField& target = model.Fields()[row.targetField];
        values[2] = Line(u"Input ", std::int64_t{row.targetColumn} + 1, target.columnLabels[row.targetColumn],
                         target.hoverText);
    } else {
        values[2] = u"Not connected ID ?: ?";
    }
    return values;
}

}  // namespace silta::patchpanel
