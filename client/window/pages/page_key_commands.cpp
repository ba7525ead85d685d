/*
 * Runs the key commands that pages share and matches key presses against accelerator table 160.
 * Page and pane moves go out as hints through the view host; the other shared commands look up the
 * main window's QAction by its command id and trigger it. A page reaches that window through
 * window(), a floating window through its parent widget.
 */
#include "client/window/pages/page_key_commands.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include "client/core/app/accelerator_tables.h"
#include "client/core/app/view_hints.h"
#include "client/widgets/page_keys.h"
#include "client/window/pages/page.h"
#include "client/window/view.h"

namespace silta {
namespace {

// The main window's actions carry their command id as data.
bool TriggerCommandOf(QWidget* frame, uint16_t command) {
    if (frame == nullptr) return false;
    for (QAction* action : frame->findChildren<QAction*>()) {
        if (action->data().toUInt() != command || !action->isEnabled()) continue;
        action->trigger();
        return true;
    }
    return false;
}

bool TriggerFrameCommand(QWidget& page, uint16_t command) {
    QWidget* frame = page.window();
    // A page with no window above it gets itself from window(), and then there is no frame to
    // search.
    return frame != &page && TriggerCommandOf(frame, command);
}

}  // namespace

bool RunCommonPageCommand(uint16_t command, ISiltaViewHost& host, ISiltaPageView* view, QWidget& page) {
    switch (command) {
    case kCmdNextPage: host.UpdateAllViews(nullptr, kHintNextPage, nullptr); return true;
    case kCmdPreviousPage: host.UpdateAllViews(nullptr, kHintPreviousPage, nullptr); return true;
    case kCmdNextPane:
    case kCmdPreviousPane:
        // The page view itself does not take the pane hints.
        host.UpdateAllViews(dynamic_cast<ISiltaView*>(view),
                            command == kCmdNextPane ? kHintNextPane : kHintPreviousPane, nullptr);
        return true;
    // True here says that the command belongs to this group, not that it ran: a missing or
    // disabled action still gives true.
    case kCmdFileSave:
    case kCmdToggleLog:
    case kCmdMacroButtons:
    case kCmdFloaters:
    case kCmdFileNew:
    case kCmdFileOpen: TriggerFrameCommand(page, command); return true;
    default: return false;
    }
}

std::optional<uint16_t> Table160Command(const QKeyEvent& key) {
    // Qt marks keypad keys with a modifier of their own; without dropping it, Ctrl and the
    // keypad's plus would not equal a table entry for Ctrl and plus.
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const CSiltaAccelerator& accelerator : kAcceleratorTable160) {
        const QKeySequence wanted = QKeySequence::fromString(
            QString::fromLatin1(accelerator.keys.data(), qsizetype(accelerator.keys.size())), QKeySequence::PortableText);
        if (pressed == wanted) return accelerator.command;
    }
    return std::nullopt;
}

bool RunTable160Key(QWidget& window, const QKeyEvent& key) {
    const std::optional<uint16_t> command = Table160Command(key);
    return command && TriggerCommandOf(window.parentWidget(), *command);
}

void FocusShownPage(QWidget& page) { page.setFocus(Qt::OtherFocusReason); }

void PassFocusFromHiddenPage(QWidget& page) {
    // Focus on a child control of the page is left alone; only focus on the page itself moves.
    if (page.hasFocus() && page.parentWidget() != nullptr) page.parentWidget()->setFocus(Qt::OtherFocusReason);
}

}  // namespace silta
