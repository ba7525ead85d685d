/*
 * Keeps the destinations in a map keyed by device id and output, shows the first one added as the
 * label's text, and builds the tool tip from the map each time Qt asks for it. A new set has to
 * start with ClearDestinations, because the text is set only while the map is empty.
 */
#include "client/window/inputs_page_destination.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>

namespace silta {
namespace {

// Both numbers are stored from zero and shown from one: device 2, output 4 reads "ID 3:5". The
// name is filled in last, so a "%1" inside it is not taken for a placeholder.
QString DestinationText(uint8_t deviceId, int output, const std::u16string& name) {
    return QStringLiteral("ID %1:%2 %3").arg(int(deviceId) + 1).arg(output + 1).arg(QString::fromStdU16String(name));
}

}  // namespace

CSiltaDestinationLabel::CSiltaDestinationLabel(QWidget* parent) : QLabel(parent) {
    // Keeps a name that contains markup from being shown as rich text.
    setTextFormat(Qt::PlainText);
}

void CSiltaDestinationLabel::ClearDestinations() {
    destinations_.clear();
    setText(QString());
}

void CSiltaDestinationLabel::AddDestination(int output, uint8_t deviceId, const std::u16string& name) {
    if (destinations_.empty()) setText(DestinationText(deviceId, output, name));
    destinations_.emplace(std::make_pair(deviceId, output), name);
}

QString CSiltaDestinationLabel::ToolTipText() const {
    QStringList lines;
    for (const auto& [key, name] : destinations_) {
        // Reached only when another destination follows the tenth: with exactly ten no dots are
        // added, with eleven they go under the tenth line.
        if (lines.size() == kToolTipLines) {
            lines.back() += QStringLiteral("\n...");
            break;
        }
        lines << DestinationText(key.first, key.second, name);
    }
    return lines.join(QLatin1Char('\n'));
}

bool CSiltaDestinationLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip = ToolTipText();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        return true;
    }
    return QLabel::event(event);
}

}  // namespace silta
