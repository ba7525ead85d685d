/*
 * Keeps a name-sorted view of the offered channels and moves one mark through it. Sorting happens
 * once in the constructor and yields entry indexes by row, with the names copied in the same row
 * order, so searches need no access to the caller's entries. Searching, key moves and clicks all
 * change the same mark, and the choice is translated back to an index into the caller's unsorted
 * list, which must therefore keep its order.
 */
#include "client/core/pages/matrix_by_name.h"

#include <algorithm>
#include <numeric>

namespace silta {

namespace {

// Latin-1 upper case to lower case (not the multiplication sign).
char16_t FoldCase(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 0x20);
    return c;
}

bool LessIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Compares code units, not numbers or a locale's order: "Out 10" comes before "Out 2".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}

}  // namespace

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    // Needed before std::equal, which would otherwise read past the end of a shorter text.
    if (prefix.size() > text.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char16_t a, char16_t b) { return FoldCase(a) == FoldCase(b); });
}

MatrixByNameTexts GetMatrixByNameTexts(const CSiltaMatrixByNameRequest& request) {
    // The patched channel and the listed channels are always opposite kinds, so one flag settles
    // both sets of captions.
    const bool outputs = request.searchOutputs;
    const std::u16string own = outputs ? u"Input" : u"Output";
    MatrixByNameTexts t;
    t.channelGroup = own;
    t.deviceLine = u"Device " + request.deviceText;
    t.channelLine = own + u" " + request.channelText;
    t.searchGroup = outputs ? u"Output" : u"Input";
    t.nameColumn = outputs ? u"Output name" : u"Input name";
    t.numberColumn = outputs ? u"Out" : u"In";
    t.deviceColumn = u"Device";
    return t;
}

CSiltaMatrixByNameList::CSiltaMatrixByNameList(const std::vector<MatrixByNameEntry>& entries)
    : order_(entries.size()) {
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&entries](int a, int b) {
        return LessIgnoringCase(entries[size_t(a)].name, entries[size_t(b)].name);
    });
    names_.reserve(order_.size());
    for (int e : order_) names_.push_back(entries[size_t(e)].name);
}

int CSiltaMatrixByNameList::EntryOfRow(int row) const {
    return row >= 0 && row < RowCount() ? order_[size_t(row)] : -1;
}

int CSiltaMatrixByNameList::Search(std::u16string_view text) {
    // Cleared first, so a failed search drops the old mark instead of leaving a row that no longer
    // fits the text.
    marked_ = -1;
    if (text.empty()) return marked_;
    const auto it = std::find_if(names_.begin(), names_.end(),
                                 [text](const std::u16string& name) { return StartsWithIgnoringCase(name, text); });
    if (it != names_.end()) marked_ = int(it - names_.begin());
    return marked_;
}

int CSiltaMatrixByNameList::MoveMark(int delta) {
    // Leaves early because std::clamp needs its upper bound, here RowCount() - 1, not to be below
    // 0.
    if (RowCount() == 0) return marked_ = -1;
    // With no mark, Down by 3 gives -1 + 3 = row 2, and Up by 1 starts at 0 and is clamped back to
    // row 0.
    const int from = marked_ < 0 && delta < 0 ? 0 : marked_;
    marked_ = std::clamp(from + delta, 0, RowCount() - 1);
    return marked_;
}

int CSiltaMatrixByNameList::Mark(int row) {
    marked_ = row >= 0 && row < RowCount() ? row : -1;
    return marked_;
}

}  // namespace silta
