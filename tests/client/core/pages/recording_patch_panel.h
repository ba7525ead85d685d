/*
 * Lets a test check which calls were made, with which arguments and in what order. The overrides
 * turn their arguments into text with N or S and hand them to Add, which appends one line to
 * calls. Setting the dimensions or field data also changes state that the getters read back, so
 * code that writes a word and reads it later sees its own value. The other setters leave nothing
 * but their line.
 */
#pragma once
// A patch panel that records every call as text ("bSetTarget(0, 0, 3)") and keeps the
// field data words, as the control does: the matrix rules' tests drive it in place of
// the control.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/pages/matrix_rules.h"

namespace silta::test {

// Converts UTF-16 to UTF-8 so that labels can stand in the narrow strings of calls. The size of
// the code point picks one to four bytes: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
inline std::string Utf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A high surrogate takes the next unit with it, and ++i keeps that unit from being encoded
        // again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Records every call as text and keeps the field data words, as the control does.
class RecordingPatchPanel : public ISiltaPatchPanelCalls {
public:
    std::vector<std::string> calls;
    std::map<int32_t, int32_t> data;
    int32_t fields = 0;

    // The calls of the named methods, in order.
    std::vector<std::string> Of(std::set<std::string> methods) const {
        std::vector<std::string> out;
        // The whole name before the parenthesis must match, so asking for bSetTarget leaves out
        // bSetTargetDisabled and bSetTargetImplicit.
        for (const auto& c : calls)
            if (methods.contains(c.substr(0, c.find('(')))) out.push_back(c);
        return out;
    }

    bool bSetDimensions(int32_t rows, int32_t f) override {
        fields = f;
        // New dimensions drop the stored words, so lGetFieldData answers -1 for a field until
        // bSetFieldData sets it again.
        data.clear();
        return Add("bSetDimensions", {N(rows), N(f)});
    }
    int32_t lGetFieldData(int32_t field) override {
        Add("lGetFieldData", {N(field)});
        // Unlike operator[], find adds no entry, so a read leaves data as it was, though the read
        // itself is recorded in calls.
        const auto it = data.find(field);
        return it == data.end() ? -1 : it->second;
    }
    bool bSetTarget(int32_t row, int32_t field, int32_t column) override {
        return Add("bSetTarget", {N(row), N(field), N(column)});
    }
    bool bSetColumnLabel(int32_t field, int32_t column, std::u16string_view label) override {
        return Add("bSetColumnLabel", {N(field), N(column), S(label)});
    }
    bool bSetFieldLabel(int32_t field, std::u16string_view label) override {
        return Add("bSetFieldLabel", {N(field), S(label)});
    }
    // The comma operator records the call first and then yields the fixed size, 400 by 300.
    int32_t lGetWidth() override { return Add("lGetWidth", {}), 400; }
    int32_t lGetHeight() override { return Add("lGetHeight", {}), 300; }
    void vSetEnabled(bool enabled) override { Add("vSetEnabled", {N(enabled)}); }
    bool bSetSize(int32_t index) override { return Add("bSetSize", {N(index)}); }
    bool bSetFieldData(int32_t field, int32_t d) override {
        data[field] = d;
        return Add("bSetFieldData", {N(field), N(d)});
    }
    bool bSetFieldColumns(int32_t field, int32_t columns) override {
        return Add("bSetFieldColumns", {N(field), N(columns)});
    }
    int32_t lGetFields() override { return Add("lGetFields", {}), fields; }
    bool bSetRowLabel(int32_t row, std::u16string_view label) override {
        return Add("bSetRowLabel", {N(row), S(label)});
    }
    bool bSetTargetImplicit(int32_t row, std::u16string_view text) override {
        return Add("bSetTargetImplicit", {N(row), S(text)});
    }
    bool bSetFieldTTText(int32_t field, std::u16string_view text) override {
        return Add("bSetFieldTTText", {N(field), S(text)});
    }
    void vSetTTText(std::u16string_view text) override { Add("vSetTTText", {S(text)}); }
    bool bSetFieldSplitter(int32_t field, int32_t position) override {
        return Add("bSetFieldSplitter", {N(field), N(position)});
    }
    bool bSetFieldStripe(int32_t field, int32_t width, std::u16string_view text) override {
        return Add("bSetFieldStripe", {N(field), N(width), S(text)});
    }
    void vSetProtection(bool enabled) override { Add("vSetProtection", {N(enabled)}); }
    void vSetNightMode(bool enabled) override { Add("vSetNightMode", {N(enabled)}); }
    bool bSetTargetDisabled(int32_t row, int32_t field, int32_t column) override {
        return Add("bSetTargetDisabled", {N(row), N(field), N(column)});
    }
    void vSetVertical(bool enabled) override { Add("vSetVertical", {N(enabled)}); }

private:
    static std::string N(int32_t v) { return std::to_string(v); }
    static std::string S(std::u16string_view s) { return "\"" + Utf8(s) + "\""; }
    // Returns true, which the bool setters pass on, so a test never sees one of them refuse. An
    // empty list gives "lGetWidth()", and flags arrive through N as 0 or 1, as in
    // "vSetEnabled(1)".
    bool Add(const char* method, std::initializer_list<std::string> args) {
        std::string line = std::string(method) + "(";
        bool first = true;
        for (const auto& a : args) {
            line += (first ? "" : ", ") + a;
            first = false;
        }
        calls.push_back(line + ")");
        return true;
    }
};

}  // namespace silta::test
