/*
 * Paints the selected device's box and the session banner, and lets the user change the device's
 * colours. ReadShown copies what is needed under the network lock, and both the painting and the
 * accessible texts work from such a copy, so the lock is not held while drawing. OnUpdate decides
 * which hints deserve a repaint. A right click goes through PrepareColorMenu and the popup to
 * OnCommand, which changes the colour entry in the document, marks the document modified and
 * repaints.
 */
#include "client/window/tree/info_form.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <qdrawutil.h>

#include "client/core/document/document_tqs.h"
#include "client/core/pages/view_marks.h"
#include "client/window/tree/entry_menu.h"
#include "controls/common/control_font.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

// The packed form keeps red in the lowest byte, unlike QRgb: 0xFF8000 gives red 0, green 128, blue
// 255.
QColor FromColorRef(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The inverse of FromColorRef. The alpha part is dropped.
uint32_t ToColorRef(const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }

QFont PaneFont(bool bold) { return controls::ControlFont(CSiltaInfoForm::kFontCellHeight, bold); }

// A line of text inside `line`: centred when it fits, else from the left.
void DrawLine(QPainter& p, const QRect& line, const QString& text) {
    // Centring a text wider than the line would push its beginning out past the left edge; aligned
    // left, it loses only its end.
    const bool fits = p.fontMetrics().horizontalAdvance(text) <= line.width();
    p.drawText(line, Qt::AlignVCenter | (fits ? Qt::AlignHCenter : Qt::AlignLeft), text);
}

void DrawButtonFrame(QPainter& p, const QRect& rect, const QPalette& palette) {
    qDrawWinButton(&p, rect, palette, false, &palette.brush(QPalette::Button));
}

}  // namespace

CSiltaInfoForm::CSiltaInfoForm(ISiltaViewHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget, which its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateAccessibleTexts();
}

CSiltaInfoForm::Shown CSiltaInfoForm::ReadShown() const {
    const CSiltaDocTqs& document = host_.Document();
    const QPalette& pal = palette();
    // The palette colours stay in place when no device is found, and the texts stay empty.
    Shown shown{.back = pal.color(QPalette::Button), .fore = pal.color(QPalette::ButtonText)};
    {
        CSiltaNetworkLock lock(document.network);
        shown.networkOnline = document.network.online != 0;
        const uint8_t slot = document.selectedDevice;
        // The range test comes first because the value for no selection, 255, is not a slot. It
        // also guards the index into deviceColors below.
        if (const CSiltaDevice* device = slot < CSiltaNetwork::kSlotCount ? document.network.GetDevice(slot) : nullptr) {
            shown.idText = QString::fromStdU16String(std::u16string(GetDeviceIdName(slot)));
            shown.name = QString::fromStdU16String(device->name);
            const CSiltaDeviceColor& color = document.deviceColors[slot];
            shown.back = FromColorRef(ShownBackgroundColor(color, ToColorRef(shown.back)));
            shown.fore = FromColorRef(ShownTextColor(color, ToColorRef(shown.fore)));
        }
    }
    shown.session = host_.SessionRunning();
    return shown;
}

// Runs on every update, also on those that repaint nothing. Without a device, in a running session
// whose network is offline, the texts are "No device selected" and "ONLINE, network not online".
void CSiltaInfoForm::UpdateAccessibleTexts() {
    const Shown shown = ReadShown();
    QString info = shown.idText.isEmpty() ? QStringLiteral("No device selected") : shown.idText;
    if (!shown.name.isEmpty()) info += QStringLiteral(", ") + shown.name;
    QString banner = shown.session ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE");
    // The red corner, in words.
    if (shown.session && !shown.networkOnline) banner += QStringLiteral(", network not online");
    // Each set tells an active screen reader; the values poll sets nothing new.
    if (accessibleName() != info) setAccessibleName(info);
    if (accessibleDescription() != banner) setAccessibleDescription(banner);
}

int CSiltaInfoForm::BoxHeight() const {
    // Measured with the regular font even while the banner is bold, so the boxes do not change
    // height when a session starts or ends.
    const QFontMetrics metrics(PaneFont(false));
    // Two lines of text plus 12 pixels of padding: with an ascent of 21 and a descent of 5 this is
    // 2 * 26 + 12 = 64. The text starts 5 pixels down, which leaves 7 below it.
    return 2 * (metrics.ascent() + metrics.descent()) + 12;
}

QRect CSiltaInfoForm::InfoBoxRect() const { return QRect(0, 0, width(), BoxHeight()); }

QRect CSiltaInfoForm::BannerRect() const {
    const int h = BoxHeight();
    // Leaves room for the frame between the boxes: with a box height of 64 the banner starts at 64
    // + 6 = 70.
    return QRect(0, h + kFrameHeight, width(), h);
}

uint8_t CSiltaInfoForm::SelectedSlot() const {
    const CSiltaDocTqs& document = host_.Document();
    CSiltaNetworkLock lock(document.network);
    const uint8_t slot = document.selectedDevice;
    return slot < CSiltaNetwork::kSlotCount && document.network.GetDevice(slot) != nullptr ? slot
                                                                                             : CSiltaNetwork::kNone;
}

void CSiltaInfoForm::OnUpdate(ISiltaView*, uint32_t hint, const CSiltaViewHintInfo*) {
    UpdateAccessibleTexts();
    if (ViewMarksOf(hint).Has(ViewMark::kInfoPane)) {
        update();
        return;
    }
    switch (hint) {
        // Values arrive often, and of them only the online flag shows in this pane, so it is
        // compared with the remembered one and other changes cause no repaint.
        case kHintValuesChanged: {
            const CSiltaNetwork& network = host_.Document().network;
            uint8_t online;
            {
                CSiltaNetworkLock lock(network);
                online = network.online;
            }
            if (online != lastOnline_) {
                lastOnline_ = online;
                update();
            }
            break;
        }
        case kHintTreeSelection:
        case kHintOnlineModeStarted:
            update();
            break;
        default:
            break;
    }
}

void CSiltaInfoForm::paintEvent(QPaintEvent*) {
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor buttonText = pal.color(QPalette::ButtonText);
    const Shown shown = ReadShown();
    const QString& idText = shown.idText;
    const QString& name = shown.name;
    const bool session = shown.session;
    const bool networkOnline = shown.networkOnline;

    QPainter p(this);
    p.fillRect(rect(), face);
    p.setFont(PaneFont(false));
    const int lineHeight = p.fontMetrics().ascent() + p.fontMetrics().descent();
    const QRect box = InfoBoxRect();
    p.fillRect(box, shown.back);
    p.setPen(shown.fore);
    if (!name.isEmpty()) {
        DrawLine(p, QRect(5, 5, box.width() - 10, lineHeight), idText);
        DrawLine(p, QRect(5, 5 + lineHeight, box.width() - 10, lineHeight), name);
    } else if (!idText.isEmpty()) {
        // Without a name the ID is centred over the height of both lines.
        p.drawText(box, Qt::AlignCenter, idText);
    }

    const QRect banner = BannerRect();
    // Starting at -2 and reaching 4 pixels wider puts the frame's left and right edges outside the
    // widget, so it looks like a bar running through. The + 1 is there because QRect::bottom() is
    // the last row inside the box.
    DrawButtonFrame(p, QRect(-2, box.bottom() + 1, box.width() + 4, kFrameHeight), pal);
    if (session) {
        p.fillRect(banner, QColor::fromRgb(kBannerOnline));
        if (!networkOnline) {
            // The session runs but the network is not online: a red corner.
            const QRectF b(banner);
            QPainterPath triangle;
            triangle.moveTo(b.bottomLeft());
            triangle.lineTo(b.bottomRight());
            triangle.lineTo(b.topRight());
            triangle.closeSubpath();
            // Keeps the antialiasing to the slanted edge; the frame drawn later gets the plain
            // settings back.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(triangle, QColor(255, 0, 0));
            p.restore();
        }
    } else {
        p.fillRect(banner, face);
    }
    p.setFont(PaneFont(session));
    p.setPen(buttonText);
    // Drawn after the fill and the red corner so that the word stays on top of both.
    p.drawText(banner, Qt::AlignCenter, session ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
    DrawButtonFrame(p, QRect(-2, banner.bottom() + 1, banner.width() + 4, kFrameHeight), pal);
}

std::vector<CSiltaContextMenuEntry> CSiltaInfoForm::PrepareColorMenu() const {
    if (SelectedSlot() == CSiltaNetwork::kNone) return {};
    return ComposeColorCommands(bool(host_.Dialogs().chooseColor));
}

void CSiltaInfoForm::contextMenuEvent(QContextMenuEvent* event) {
    // The colours belong to the info box, so a click on the banner opens no menu.
    if (!InfoBoxRect().contains(event->pos())) return;
    const std::vector<CSiltaContextMenuEntry> entries = PrepareColorMenu();
    if (entries.empty()) return;
    if (const std::optional<uint16_t> id = TrackEntryMenu(this, entries, event->globalPos())) OnCommand(*id);
}

void CSiltaInfoForm::OnCommand(uint16_t id) {
    // The slot is looked up again because the device may have gone while the menu was open.
    const uint8_t slot = SelectedSlot();
    if (slot == CSiltaNetwork::kNone) return;
    CSiltaDeviceColor& color = host_.Document().deviceColors[slot];
    const uint32_t face = ToColorRef(palette().color(QPalette::Button));
    const uint32_t buttonText = ToColorRef(palette().color(QPalette::ButtonText));
    const auto& choose = host_.Dialogs().chooseColor;
    switch (id) {
        case kCmdInfoTextColor: {
            // The host may have no colour dialog. This return, a cancelled choice and an unknown
            // id all skip SetModified below, so an untouched document is not marked.
            if (!choose) return;
            const std::optional<QColor> chosen = choose(FromColorRef(ShownTextColor(color, buttonText)));
            if (!chosen) return;
            ApplyTextColor(color, ToColorRef(*chosen), face);
            break;
        }
        case kCmdInfoBackgroundColor: {
            if (!choose) return;
            const std::optional<QColor> chosen = choose(FromColorRef(ShownBackgroundColor(color, face)));
            if (!chosen) return;
            ApplyBackgroundColor(color, ToColorRef(*chosen), buttonText);
            break;
        }
        case kCmdInfoDefaultColors:
            SetDefaultColors(color);
            break;
        default:
            return;
    }
    host_.SetModified();
    update();
}

}  // namespace silta
