#pragma once
// A model text as a QString, for comparing with what widgets show.

#include <QString>

#include <string_view>

namespace silta::test {

inline QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

}  // namespace silta::test
