/*
 * Turns plain text into a titled rich-text tooltip, escaping it before line breaks become tags so
 * those tags survive.
 */
#include "client/offline/ui/offline_tips.h"

namespace silta {

QString IncompatibleTip(const std::u16string& text) {
    if (text.empty()) return {};
    QString body = QString::fromStdU16String(text).toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return QStringLiteral("<b>Incompatible settings</b><br/>") + body;
}

}  // namespace silta
