#pragma once
// The straightforward reader the fast one must equal: the preprocessing steps, each a
// pass over the whole text, and the parser that splits the result with finds and one
// std::u16string per token, kept as they were before the reader became one fused pass.
// Tests and the differential fuzz target compare TokenizeScript and ParseScript with it;
// do not speed it up.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/reader/parsed_script.h"
#include "script/reader/script_version.h"

namespace silta::reference_reader {

class CReferenceParser {
public:
    [[nodiscard]] bool Parse(ParsedScript& output, std::u16string_view text, uint32_t& version);

private:
    [[nodiscard]] bool ParseBlock();
    [[nodiscard]] bool ParseStatement(ScriptBlock& block, size_t end);
    [[nodiscard]] bool ParseName(std::u16string_view part, std::u16string& name) const;
    [[nodiscard]] bool ParseArguments(std::u16string_view part, std::vector<std::u16string>& arguments,
                                      std::vector<bool>* literal = nullptr);
    [[nodiscard]] bool ParseArgument(std::u16string_view token, std::u16string& argument, bool& literal);

    std::u16string text_;
    std::vector<std::u16string> literals_;
    std::vector<const std::u16string*> literalHomes_;
    size_t position_ = 0;
    ParsedScript* output_ = nullptr;
};


constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';

inline void AppendPlaceholder(std::u16string& out, size_t number) {
    const size_t start = out.size();
    do {
        out += char16_t(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    std::reverse(out.begin() + std::ptrdiff_t(start), out.end());
}

// Index of the quotation mark that closes the literal opened at `open`, or npos. A
// mark behind an odd number of backslashes is escaped.
inline size_t FindClosingQuote(std::u16string_view text, size_t open) {
    for (size_t q = text.find(kQuote, open + 1); q != std::u16string_view::npos; q = text.find(kQuote, q + 1)) {
        size_t backslashes = 0;
        while (q - backslashes > open + 1 && text[q - backslashes - 1] == kBackslash) ++backslashes;
        if (backslashes % 2 == 0) return q;
    }
    return std::u16string_view::npos;
}

inline bool RemoveByteOrderMark(std::u16string& text) {
    const size_t first = text.find(kByteOrderMark);
    if (first == std::u16string::npos) return false;
    if (text.find(kByteOrderMark, first + 1) != std::u16string::npos) {
        std::erase(text, kByteOrderMark);
        return false;
    }
    text.erase(first, 1);
    return true;
}


inline bool IsPreprocessUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }

// Unescapes `content` into `out` (replaced): the quote pass straight into `out`, the
// backslash pass in place behind it.
inline void UnescapeLiteralInto(std::u16string_view content, std::u16string& out) {
    if (content.find(kBackslash) == std::u16string_view::npos) {
        out.assign(content);
        return;
    }
    out.clear();
    out.reserve(content.size());
    for (size_t i = 0; i < content.size(); ++i) {
        if (content[i] == kBackslash && i + 1 < content.size() && content[i + 1] == kQuote) continue;
        out += content[i];
    }
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == kBackslash && i + 1 < out.size() && out[i + 1] == kBackslash) ++i;
        out[kept++] = out[i];
    }
    out.resize(kept);
}

// StripCommentsAndLiterals, folding letter case on the way when `lowerCase` is set
// (literals keep theirs). Text between comments and literals is copied in runs.
inline bool StripPreprocessText(std::u16string_view in, std::u16string& text, std::vector<std::u16string>& literals,
                         bool lowerCase) {
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        size_t run = i;
        while (run < in.size() && in[run] != u'/' && in[run] != kQuote) ++run;
        if (run > i) {
            const size_t at = out.size();
            out.append(in.substr(i, run - i));
            if (lowerCase)
                for (char16_t* p = out.data() + at; p != out.data() + out.size(); ++p)
                    if (IsPreprocessUpper(*p)) *p = char16_t(*p - u'A' + u'a');
            i = run;
            if (i == in.size()) break;
        }
        const char16_t c = in[i];
        // No comment start can span a removed comment: a slash before "/*" would
        // itself have started a "//" comment.
        if (c == u'/' && i + 1 < in.size() && (in[i + 1] == u'/' || in[i + 1] == u'*')) {
            ++i;  // in[i] is the comment's second character
            if (in[i] == u'/') {
                const size_t lineFeed = in.find(u'\n', i);
                i = lineFeed == std::u16string_view::npos ? in.size() : lineFeed;
            } else {
                const size_t end = in.find(u"*/", i);
                if (end == std::u16string_view::npos) return false;
                i = end + 2;
            }
            continue;
        }
        if (c == kQuote) {
            const size_t close = FindClosingQuote(in, i);
            if (close == std::u16string_view::npos) return false;
            out += u"str";
            AppendPlaceholder(out, literals.size());
            UnescapeLiteralInto(in.substr(i + 1, close - i - 1), literals.emplace_back());
            i = close + 1;
            continue;
        }
        out += c;
        ++i;
    }
    text = std::move(out);
    return true;
}


inline bool StripCommentsAndLiterals(std::u16string& text, std::vector<std::u16string>& literals) {
    return StripPreprocessText(text, text, literals, false);
}

inline std::u16string UnescapeLiteral(std::u16string_view content) {
    std::u16string out;
    UnescapeLiteralInto(content, out);
    return out;
}

inline void LowerCaseAscii(std::u16string& text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
}


// Finds the directive as ReadVersionDirective does and reads it. Its line is blanked
// when `blank` is set (white space goes next anyway), else deleted.
inline bool TakeVersionLine(std::u16string& text, uint32_t& version, bool blank) {
    const size_t start = text.find(u"#define");
    if (start == std::u16string::npos) {
        version = kDefaultScriptVersion;
        return true;
    }
    const size_t lineFeed = text.find(u'\n', start);
    const size_t end = lineFeed == std::u16string::npos ? text.size() : lineFeed;
    const std::u16string line = text.substr(start, end - start);
    if (blank)
        std::fill(text.begin() + std::ptrdiff_t(start), text.begin() + std::ptrdiff_t(end), u' ');
    else
        text.erase(start, end - start);

    // The line itself reads as the fast reader reads it: the table of version lines in
    // reader_preprocess_test.cpp holds what each must give.
    return silta::ReadVersionLine(line, version);
}

inline bool ReadVersionDirective(std::u16string& text, uint32_t& version) { return TakeVersionLine(text, version, false); }

inline void RemoveWhiteSpace(std::u16string& text) {
    std::erase_if(text, [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
}

inline bool Preprocess(std::u16string_view in, std::u16string& text, std::vector<std::u16string>& literals,
                uint32_t& version) {
    const size_t mark = in.find(kByteOrderMark);
    if (mark == std::u16string_view::npos || in.find(kByteOrderMark, mark + 1) != std::u16string_view::npos)
        return false;
    // The mark normally opens the text: then the rest is read where it lies.
    std::u16string joined;
    std::u16string_view body = in.substr(mark + 1);
    if (mark != 0) {
        joined.reserve(in.size() - 1);
        joined.append(in.substr(0, mark)).append(body);
        body = joined;
    }
    // Letter case is folded in the same pass; literals keep theirs.
    if (!StripPreprocessText(body, text, literals, true)) return false;
    if (!TakeVersionLine(text, version, true)) return false;
    RemoveWhiteSpace(text);
    return true;
}



constexpr auto npos = std::u16string_view::npos;

inline bool IsParserDigit(char16_t c) { return c >= u'0' && c <= u'9'; }


inline bool CReferenceParser::Parse(ParsedScript& output, std::u16string_view text, uint32_t& version) {
    output_ = &output;
    literals_.clear();
    position_ = 0;
    if (!Preprocess(text.substr(0, text.find(u'\0')), text_, literals_, version)) return false;
    literalHomes_.assign(literals_.size(), nullptr);
    const auto blocks = std::count(text_.begin(), text_.end(), u'{');
    output.blocks.reserve(output.blocks.size() + size_t(blocks));
    for (std::ptrdiff_t b = 0; b < blocks; ++b)
        if (!ParseBlock()) return false;
    return true;
}

inline bool CReferenceParser::ParseBlock() {
    const std::u16string_view text(text_);
    const size_t open = text.find(u'{', position_);
    const size_t close = text.find(u'}', position_);
    // A "}" before the "{" would make the header swallow the end of a block.
    if (open == npos || close == npos || close < open) return false;

    ScriptBlock block;
    const std::u16string_view header = text.substr(position_, open - position_);
    if (!ParseName(header, block.name) || !ParseArguments(header, block.headerArguments)) return false;
    output_->blocks.push_back(std::move(block));

    const auto statements = std::count(text.begin() + std::ptrdiff_t(open) + 1, text.begin() + std::ptrdiff_t(close), u';');
    output_->blocks.back().statements.reserve(size_t(statements));
    position_ = open + 1;
    for (std::ptrdiff_t s = 0; s < statements; ++s)
        if (!ParseStatement(output_->blocks.back(), close)) return false;
    position_ = close + 1;
    return true;
}

inline bool CReferenceParser::ParseStatement(ScriptBlock& block, size_t end) {
    const std::u16string_view text(text_);
    const size_t semicolon = text.find(u';', position_);
    if (semicolon == npos || semicolon > end) return false;
    const std::u16string_view part = text.substr(position_, semicolon - position_);
    // Built in place: the arguments must not move once read (see ParseArgument).
    ScriptStatement& statement = block.statements.emplace_back();
    if (!ParseName(part, statement.name) || !ParseArguments(part, statement.arguments, &statement.literal))
        return false;
    position_ = semicolon + 1;
    return true;
}

inline bool CReferenceParser::ParseName(std::u16string_view part, std::u16string& name) const {
    const size_t paren = part.find(u'(');
    if (paren == npos || paren == 0) return false;
    name.assign(part.substr(0, paren));
    return true;
}

inline bool CReferenceParser::ParseArguments(std::u16string_view part, std::vector<std::u16string>& arguments,
                                        std::vector<bool>* literal) {
    const size_t open = part.find(u'(');
    const size_t close = part.rfind(u')');
    if (open == npos || close == npos || close < open) return false;
    const std::u16string_view list = part.substr(open + 1, close - open - 1);
    // Sized first, so that no argument moves while the list fills.
    const size_t count = size_t(std::count(list.begin(), list.end(), u',')) + 1;
    arguments.reserve(arguments.size() + count);
    if (literal != nullptr) literal->reserve(literal->size() + count);
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(u',', start);
        const std::u16string_view token = list.substr(start, comma == npos ? npos : comma - start);
        bool fromLiteral = false;
        if (!ParseArgument(token, arguments.emplace_back(), fromLiteral)) return false;
        if (literal != nullptr) literal->push_back(fromLiteral);
        if (comma == npos) return true;
        start = comma + 1;
    }
}

inline bool CReferenceParser::ParseArgument(std::u16string_view token, std::u16string& argument, bool& literal) {
    if (token.empty()) return false;
    const bool placeholder = token.starts_with(u"str") && std::all_of(token.begin() + 3, token.end(), IsParserDigit);
    literal = placeholder;
    if (!placeholder) {
        argument.assign(token);
        return true;
    }
    // "str" alone names literal 0; a number too long to be an index names none.
    size_t number = 0;
    for (char16_t c : token.substr(3)) {
        number = number * 10 + size_t(c - u'0');
        if (number >= literals_.size()) return false;
    }
    if (number >= literals_.size()) return false;
    if (const std::u16string* home = literalHomes_[number]) {
        argument = *home;
    } else {
        argument = std::move(literals_[number]);
        literalHomes_[number] = &argument;
    }
    return true;
}

inline bool ReferenceParseScript(std::u16string_view text, ParsedScript& output, uint32_t& version) {
    CReferenceParser parser;
    return parser.Parse(output, text, version);
}


}  // namespace silta::reference_reader
