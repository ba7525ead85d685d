#pragma once
// The "Matrix by name" dialog without its widgets: the channels a label offers by name,
// the dialog's captions for the kind of list it shows, and its list in name order with
// the mark that typing, the Up and Down keys and the mouse move.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace silta {

// One named channel a label could route.
struct MatrixByNameEntry {
    std::u16string name;
    std::u16string deviceText;  // "name - ID n", or "ID n" for an unnamed device
    std::u16string numberText;  // the channel's number, from 1
    uint8_t device = 255;
    int32_t index = -1;         // input or output index in that device

    friend bool operator==(const MatrixByNameEntry&, const MatrixByNameEntry&) = default;
};

// What the dialog is opened with.
struct CSiltaMatrixByNameRequest {
    bool searchOutputs = true;  // the list holds outputs for an input; false: inputs for an output
    std::u16string deviceText;  // the channel being patched
    std::u16string channelText;
    std::vector<MatrixByNameEntry> entries;
};

// Whether `text` begins with `prefix`, ignoring the case of ASCII and Latin-1 letters.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);

struct MatrixByNameTexts {
    std::u16string channelGroup;  // "Input" or "Output": the channel being patched
    std::u16string deviceLine;    // "Device " and the device text
    std::u16string channelLine;   // "Input " or "Output " and the channel text
    std::u16string searchGroup;   // "Output" or "Input": the channels listed
    std::u16string nameColumn;    // "Output name" or "Input name"
    std::u16string numberColumn;  // "Out" or "In"
    std::u16string deviceColumn;  // "Device"

    friend bool operator==(const MatrixByNameTexts&, const MatrixByNameTexts&) = default;
};
MatrixByNameTexts GetMatrixByNameTexts(const CSiltaMatrixByNameRequest& request);

// The list in name order (ignoring case, entries of equal names in their own order) and
// its marked row. It keeps its own copy of the names.
class CSiltaMatrixByNameList {
public:
    explicit CSiltaMatrixByNameList(const std::vector<MatrixByNameEntry>& entries);

    int RowCount() const { return int(order_.size()); }
    // The entry a row shows (the row's item data); -1 outside.
    int EntryOfRow(int row) const;
    int Marked() const { return marked_; }

    // The operator changed the search text: the first row whose name begins with it,
    // -1 (and nothing marked) when none does or the text is empty.
    int Search(std::u16string_view text);
    // Up (negative) or Down by the key's repeat count, within the rows; from no mark Down
    // starts before the first row and Up at it. -1 for an empty list.
    int MoveMark(int delta);
    // The operator clicked a row; -1 outside marks nothing.
    int Mark(int row);
    // OK: the marked row's entry, -1 when nothing is marked.
    int Chosen() const { return EntryOfRow(marked_); }

private:
    std::vector<int> order_;            // row to entry
    std::vector<std::u16string> names_;  // by row
    int marked_ = -1;
};

}  // namespace silta
