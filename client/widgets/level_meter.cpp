/*
 * Paints a level meter from a plan computed from its size and level state, and offers to show the
 * bound channel as a floating meter. New levels and warning limits change the state and schedule a
 * repaint only when needed. The context menu and the left double click both end in OnCommand,
 * which acts only while the meter is bound and has a floater host.
 */
#include "client/widgets/level_meter.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace silta {

namespace {

constexpr std::array<CSiltaMenuCommand, 1> kLevelCommandsPopup = {{
    {kCmdShowAsFloatingMeter, u"&Show As Floating Meter"},
}};

// Button colours are looked up at each paint, so they follow the widget's palette; every other
// colour is a fixed RGB value.
QColor ColourOf(PaintColour colour, const QPalette& palette) {
    switch (colour) {
    case PaintColour::ButtonFace: return palette.color(QPalette::Button);
    case PaintColour::ButtonShadow: return palette.color(QPalette::Dark);
    case PaintColour::ButtonHighlight: return palette.color(QPalette::Light);
    default: return QColor::fromRgb(FixedColourRgb(colour));
    }
}

}  // namespace

CSiltaLevel::CSiltaLevel(QWidget* parent) : QWidget(parent) {}

bool CSiltaLevel::SetLevel(bool over, int value) {
    // The silta:: prefix is needed: inside the class, the plain name would find this method and
    // not the free function.
    const SetLevelResult result = silta::SetLevel(state_, over, value);
    if (result.repaint) update();
    return result.ok;
}

void CSiltaLevel::SetWarningLevel(int warning) {
    if (warning == state_.warning) return;
    state_.warning = warning;
    update();
}

void CSiltaLevel::Bind(int slot, int channel, bool inputs) {
    slot_ = slot;
    channel_ = channel;
    inputs_ = inputs;
}

std::vector<CSiltaMenuCommand> CSiltaLevel::ContextMenuCommands() const {
    if (!IsBound() || floaters_ == nullptr) return {};
    return {kLevelCommandsPopup.begin(), kLevelCommandsPopup.end()};
}

void CSiltaLevel::OnCommand(uint16_t id) {
    // Checked again here because the menu is not modal, so the binding can change between opening
    // it and choosing.
    if (id != kCmdShowAsFloatingMeter || !IsBound() || floaters_ == nullptr) return;
    floaters_->ShowFloatingMeter(inputs_, slot_, channel_);
}

void CSiltaLevel::paintEvent(QPaintEvent*) {
    ++paints_;
    const PaintPlan plan = PlanLevelMeter(width(), height(), state_);
    QPainter painter(this);
    const QPalette& pal = palette();
    // The plan's right and bottom edges are exclusive, while a QRect made from two points includes
    // both: left 0 and right 10 fill pixels 0 to 9.
    for (const PaintRect& r : plan.fills)
        painter.fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)), ColourOf(r.colour, pal));
    for (const PaintLine& l : plan.lines) {
        painter.setPen(ColourOf(l.colour, pal));
        painter.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
}

void CSiltaLevel::contextMenuEvent(QContextMenuEvent* event) {
    const std::vector<CSiltaMenuCommand> commands = ContextMenuCommands();
    if (commands.empty()) {
        // An ignored event goes on to the parent widget, which may show its own menu.
        event->ignore();
        return;
    }
    // Built once and reused. This holds because the command list is either empty, which returned
    // above, or the complete table.
    if (menu_ == nullptr) {
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("LevelCommands"));
        for (const CSiltaMenuCommand& command : commands) {
            QAction* action = menu_->addAction(QString::fromStdU16String(std::u16string(command.text)));
            connect(action, &QAction::triggered, this, [this, id = command.id] { OnCommand(id); });
        }
    }
    // Not exec(): the popup must not run a modal loop of its own.
    menu_->popup(event->globalPos());
    event->accept();
}

void CSiltaLevel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && IsBound() && floaters_ != nullptr) {
        OnCommand(kCmdShowAsFloatingMeter);
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

}  // namespace silta
