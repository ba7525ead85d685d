#pragma once
// Model texts (UTF-16) as QStrings.

#include <QString>

#include <string_view>

namespace silta {

inline QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

// A user's text (a macro name) for a button: each "&" doubled, so it shows as typed
// and makes no keyboard shortcut.
inline QString WithoutMnemonic(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace silta
