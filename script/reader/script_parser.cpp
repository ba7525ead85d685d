#include "script/reader/script_parser.h"

#include <algorithm>

#include "script/reader/script_preprocessor.h"

namespace silta {
namespace {

constexpr auto npos = std::u16string_view::npos;

bool IsParserDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool CSiltaScriptParser::Parse(ParsedScript& output, std::u16string_view text, uint32_t& version) {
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

bool CSiltaScriptParser::ParseBlock() {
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

bool CSiltaScriptParser::ParseStatement(ScriptBlock& block, size_t end) {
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

bool CSiltaScriptParser::ParseName(std::u16string_view part, std::u16string& name) const {
    const size_t paren = part.find(u'(');
    if (paren == npos || paren == 0) return false;
    name.assign(part.substr(0, paren));
    return true;
}

bool CSiltaScriptParser::ParseArguments(std::u16string_view part, std::vector<std::u16string>& arguments,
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

bool CSiltaScriptParser::ParseArgument(std::u16string_view token, std::u16string& argument, bool& literal) {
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

bool ParseScript(std::u16string_view text, ParsedScript& output, uint32_t& version) {
    CSiltaScriptParser parser;
    return parser.Parse(output, text, version);
}

}  // namespace silta
