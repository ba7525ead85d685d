#pragma once
// Model texts (UTF-16) as QStrings.

#include <QString>

#include <string_view>

namespace silta {

inline QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

}  // namespace silta
