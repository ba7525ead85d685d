/*
 * Keeps a list of small top-level windows, keyed by macro index and owning document, and turns
 * them into macro-file lines and back. The windows pass clicks and menu choices to the list's
 * std::function hooks, where set, and the list records which owners have changed buttons. A button
 * its file had hidden holds the file's show command until the first show uses it and clears the
 * pending mark. The shown and topmost states belong to the whole list.
 */
#include "client/window/floaters/macro_buttons.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "client/core/app/app_command_ids.h"
#include "client/core/pages/colour_words.h"
#include "client/widgets/color_buttons.h"
#include "client/widgets/colour_word_qt.h"
#include "client/widgets/qt_text.h"
#include "client/window/pages/page_key_commands.h"
#include "client/window/floaters/window_placement_qt.h"
#include "script/framework/window_script_lines.h"

namespace silta {

namespace {
// The full caption must stay reachable when a file's rectangle is clamped.
constexpr int kCaptionHeight = 24;
}  // namespace

// The parameter `owner` is the parent widget, whereas the member owner_ is the document set later
// through SetOwner. macroIndex counts from 0 and titles count from 1, so index 4 is named
// MacroButton5.
CSiltaMacroDlg::CSiltaMacroDlg(CSiltaMacroButtonWindows& list, uint32_t macroIndex, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint),
      list_(list), index_(macroIndex), button_(new CSiltaColorButton(QStringLiteral("Void"), this)) {
    setObjectName(QStringLiteral("MacroButton%1").arg(macroIndex + 1));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    button_->setObjectName(QStringLiteral("c177"));
    button_->setDefault(true);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(30);
    resize(150, 130);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (list_.execute) list_.execute(index_, owner_);
    });
    connect(button_, &CSiltaColorButton::menuCommand, this, &CSiltaMacroDlg::OnMenuCommand);
}

void CSiltaMacroDlg::SetTitle(const QString& name, bool enabled) {
    setWindowTitle(QStringLiteral("Macro %1 %2").arg(index_ + 1).arg(name));
    button_->setText(WithoutMnemonic(name));
    button_->setEnabled(enabled);
}

void CSiltaMacroDlg::ApplyShowCommand(int32_t command) { silta::ApplyShowCommand(*this, command); }

MacroButtonFromScript CSiltaMacroDlg::ScriptLine() const {
    MacroButtonFromScript line;
    line.macroIndex = index_;
    line.firstColorDefault = button_->ThemeLook();
    line.firstColor = FileRgbFromQColor(button_->TextColor());
    line.secondColor = FileRgbFromQColor(button_->FaceColor());
    line.fontSizeDefault = !button_->CaptionPointSize().has_value();
    line.fontSize = button_->ChosenPointSize();
    const WindowRect r = ToWindowRect(geometry());
    line.placement = {r.left, r.top, r.right, r.bottom, minimized_.x, minimized_.y};
    // A button still waiting for its first show has no window state worth saving, so the stored
    // command goes back out instead of the current state.
    const int32_t command = pending_ ? showCommand_ : CurrentShowCommand(*this);
    line.showCommand = ShowCommandForFile(command);
    // Both tests count: hidden_ is the list's own mark, and isHidden also catches a window hidden
    // by show command 0.
    line.shown = !hidden_ && !isHidden();
    return line;
}

void CSiltaMacroDlg::OnMenuCommand(int command) {
    switch (command) {
    case kCmdMacroButtonTextColor:
    case kCmdMacroButtonBackgroundColor: {
        if (!list_.chooseColor) return;
        const bool text = command == kCmdMacroButtonTextColor;
        const std::optional<QColor> chosen = list_.chooseColor(text ? button_->TextColor() : button_->FaceColor());
        if (!chosen) return;
        if (text) button_->SetTextColor(*chosen);
        else button_->SetFaceColor(*chosen);
        // ScriptLine writes this flag as firstColorDefault, and the loader skips both colours when
        // it is set. Left on, the chosen colour would be lost at the next load.
        button_->SetThemeLook(false);
        break;
    }
    case kCmdMacroButtonDefaultColors: button_->SetDefaultColors(); break;
    case kCmdMacroButtonFontSize: {
        if (!list_.chooseFontSize) return;
        const std::optional<int> size = list_.chooseFontSize(button_->ChosenPointSize());
        if (!size) return;
        button_->SetCaptionPointSize(ClampFontSize(*size));
        break;
    }
    case kCmdMacroButtonDefaultFontSize: button_->SetCaptionPointSize(std::nullopt); break;
    default: return;
    }
    button_->update();
    list_.SetChanged(owner_);
}

// Moves made while the window is invisible are not counted, so placing a hidden button from its
// file leaves the owner unmarked.
void CSiltaMacroDlg::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) list_.SetChanged(owner_);
}

void CSiltaMacroDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) list_.SetChanged(owner_);
}

void CSiltaMacroDlg::closeEvent(QCloseEvent* event) {
    event->accept();
    list_.OnClosed(*this);
}

void CSiltaMacroDlg::keyPressEvent(QKeyEvent* event) {
    if (!RunTable160Key(*this, *event)) QWidget::keyPressEvent(event);
}

// ---- The list

CSiltaMacroButtonWindows::~CSiltaMacroButtonWindows() {
    for (CSiltaMacroDlg* w : list_) delete w;
}

std::vector<WindowRect> CSiltaMacroButtonWindows::WorkAreas() const {
    return workAreas ? workAreas() : ScreenWorkAreas();
}

bool CSiltaMacroButtonWindows::Changed(CSiltaMacroButtonOwner owner) const {
    return std::find(changed_.begin(), changed_.end(), owner) != changed_.end();
}

// changed_ is used as a set: an owner enters once however many buttons change. nullptr, the owner
// of buttons without a document, is a key like the others.
void CSiltaMacroButtonWindows::SetChanged(CSiltaMacroButtonOwner owner) {
    if (!Changed(owner)) changed_.push_back(owner);
}

void CSiltaMacroButtonWindows::ClearChanged(CSiltaMacroButtonOwner owner) {
    changed_.erase(std::remove(changed_.begin(), changed_.end(), owner), changed_.end());
}

CSiltaMacroDlg* CSiltaMacroButtonWindows::FindMacroButton(uint32_t index, CSiltaMacroButtonOwner owner) const {
    for (CSiltaMacroDlg* w : list_)
        if (w->MacroIndex() == index && w->Owner() == owner) return w;
    return nullptr;
}

// Does not look for an existing button with the same index and owner; the callers here check first
// with FindMacroButton. With `show` false the window stays hidden with its hidden and pending
// marks at their initial true, for the caller to settle.
CSiltaMacroDlg* CSiltaMacroButtonWindows::CreateMacroButton(uint32_t index, const QString& name, bool enabled, bool show,
                                                            CSiltaMacroButtonOwner owner) {
    auto* window = new CSiltaMacroDlg(*this, index, owner_);
    window->SetOwner(owner);
    list_.push_back(window);
    window->SetTitle(name, enabled);
    // Set before the show: changing a window flag on a visible QWidget hides it.
    if (topmost_) window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (show) {
        // Where a new floating meter opens, clear of the other buttons where it can be.
        std::vector<WindowRect> others;
        // The new window is already in list_, so it must be left out or it would be placed clear
        // of itself.
        for (const CSiltaMacroDlg* w : list_)
            if (w != window) others.push_back(FrameRect(*w));
        AutoPlaceWindow(*window, owner_, others, WorkAreas());
        window->show();
        window->SetHiddenByList(false);
        window->SetPlacementPending(false);
    }
    return window;
}

void CSiltaMacroButtonWindows::ShowMacroButton(uint32_t index, const QString& name, bool enabled,
                                               CSiltaMacroButtonOwner owner) {
    if (CSiltaMacroDlg* window = FindMacroButton(index, owner)) {
        window->ApplyShowCommand(window->PlacementPending() ? window->StoredShowCommand() : show_command::kShow);
        window->SetHiddenByList(false);
        window->SetPlacementPending(false);
        window->raise();
        window->activateWindow();
        return;
    }
    CreateMacroButton(index, name, enabled, true, owner);
    SetChanged(owner);
}

void CSiltaMacroButtonWindows::SetMacroButtonTitle(uint32_t index, const QString& name, bool enabled,
                                                   CSiltaMacroButtonOwner owner) {
    CSiltaMacroDlg* window = FindMacroButton(index, owner);
    if (window == nullptr) return;
    window->SetTitle(name, enabled);
    SetChanged(owner);
}

void CSiltaMacroButtonWindows::CreateMacroButtonFromScript(const MacroButtonFromScript& b,
                                                           CSiltaMacroButtonOwner owner) {
    if (b.macroIndex >= 40) return;
    if (CSiltaMacroDlg* earlier = FindMacroButton(b.macroIndex, owner)) {
        list_.erase(std::remove(list_.begin(), list_.end(), earlier), list_.end());
        delete earlier;
    }
    // One hidden button in the file is enough to make the whole list count as not shown.
    if (!b.shown) shown_ = false;
    CSiltaMacroDlg* window = CreateMacroButton(b.macroIndex, QStringLiteral("Void"), false, false, owner);
    const ScriptWindowPlacement& p = b.placement;
    const WindowRect rect = PlaceFileRect({p.left, p.top, p.right, p.bottom}, window->width(), window->height(),
                                          WorkAreas(), kCaptionHeight);
    if (!b.firstColorDefault) {
        window->Button().SetTextColor(QColorFromFileRgb(b.firstColor));
        window->Button().SetFaceColor(QColorFromFileRgb(b.secondColor));
        window->Button().SetThemeLook(false);
    }
    if (!b.fontSizeDefault) window->Button().SetCaptionPointSize(ClampFontSize(b.fontSize));
    window->SetMinimizedPosition({p.minimizedX, p.minimizedY});
    window->SetStoredShowCommand(b.showCommand);
    window->SetHiddenByList(!b.shown);
    window->SetPlacementPending(!b.shown);
    // The geometry goes in before the show command, so the window opens in its place and a
    // minimised or maximised one has a normal rectangle to return to.
    window->setGeometry(ToQRect(rect));
    if (b.shown) window->ApplyShowCommand(b.showCommand);
}

void CSiltaMacroButtonWindows::WriteMacroButtonLines(std::u16string& out, CSiltaMacroButtonOwner owner) const {
    for (const CSiltaMacroDlg* w : list_)
        if (w->Owner() == owner) AppendMacroButtonScriptLine(out, w->ScriptLine());
}

void CSiltaMacroButtonWindows::ShowAllMacroButtons() {
    for (CSiltaMacroDlg* w : list_) {
        // kShowNa shows without activating, so the focus does not jump through the buttons as they
        // appear; pending ones use their stored command.
        w->ApplyShowCommand(w->PlacementPending() ? w->StoredShowCommand() : show_command::kShowNa);
        w->SetHiddenByList(false);
        w->SetPlacementPending(false);
    }
    shown_ = true;
}

// Pending marks are left alone, so a button that has yet to be shown keeps its file's command.
// With no buttons shown_ comes out true, the state an emptied list has elsewhere.
void CSiltaMacroButtonWindows::HideAllMacroButtons() {
    for (CSiltaMacroDlg* w : list_) {
        w->hide();
        w->SetHiddenByList(true);
    }
    shown_ = list_.empty();
}

void CSiltaMacroButtonWindows::DestroyAllMacroButtons() {
    std::vector<CSiltaMacroDlg*> gone;
    gone.swap(list_);
    for (CSiltaMacroDlg* w : gone) delete w;
    shown_ = true;
}

void CSiltaMacroButtonWindows::DestroyMacroButtons(CSiltaMacroButtonOwner owner) {
    // The owner's windows move to the back while the rest keep their order, which is also the
    // order WriteMacroButtonLines writes. They are copied out before the erase because it
    // invalidates `mine`.
    const auto mine = std::stable_partition(list_.begin(), list_.end(),
                                            [owner](const CSiltaMacroDlg* w) { return w->Owner() != owner; });
    const std::vector<CSiltaMacroDlg*> gone(mine, list_.end());
    list_.erase(mine, list_.end());
    for (CSiltaMacroDlg* w : gone) delete w;
    if (list_.empty()) shown_ = true;
}

void CSiltaMacroButtonWindows::SetMacroButtonsTopmost(bool on) {
    topmost_ = on;
    for (CSiltaMacroDlg* w : list_) {
        // A native window takes the flag in place; QWidget::setWindowFlag would hide a visible
        // one. topmost_ covers buttons created later.
        if (QWindow* window = w->windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, on);
        else w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    }
}

// Runs inside the window's own closeEvent, so the object must outlive this call: it leaves the
// list at once and is deleted when control returns to the event loop.
void CSiltaMacroButtonWindows::OnClosed(CSiltaMacroDlg& window) {
    list_.erase(std::remove(list_.begin(), list_.end(), &window), list_.end());
    if (list_.empty()) shown_ = true;
    window.hide();
    window.deleteLater();
}

}  // namespace silta
