// The main window's macro toolbars, the lock-key panes of the status bar and the log
// bar's kept sizes.
#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <utility>

#include "client/core/app/dlg_bar_sizes.h"
#include "client/core/app/macro_toolbar_commands.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/document/document_macros.h"
#include "client/window/frame/application.h"
#include "client/window/log/log_window.h"
#include "client/window/floaters/macro_toolbars.h"
#include "client/window/frame/main_frame.h"
#include "client/widgets/qt_text.h"

#include "client/core/document/document_commands_ids.h"
#include "platform/settings_store.h"

#ifdef SILTA_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace silta {

namespace {
constexpr int kLogBarId = 141;
}  // namespace

void CSiltaMainFrame::BuildMatrixBar() {
    matrixBar_ = addToolBar(QStringLiteral("Matrix visibility"));
    matrixBar_->setObjectName(QStringLiteral("MatrixVisibilityToolBar"));
    // The buttons are the IDs' numbers.
    matrixBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (uint32_t id = kCmdMatrixToggleFirst; id <= kCmdMatrixToggleLast; ++id) {
        const uint32_t slot = id - kCmdMatrixToggleFirst;
        QAction* action = MakeAction(id, QString::number(slot + 1));
        action->setIcon(QIcon());
        action->setToolTip(QStringLiteral("Show or hide ID %1").arg(slot + 1));
        matrixBar_->addAction(action);
    }
}

void CSiltaMainFrame::BuildMacroToolBars() {
    for (int bar = 0; bar < int(macroBars_.size()); ++bar) {
        // The first macro bar opens a row, the extended bars share the row below it.
        if (bar <= 1) addToolBarBreak();
        auto* toolBar = new CSiltaMacroToolBar(bar - 1, this);
        macroBars_[size_t(bar)] = toolBar;
        if (bar == 0) {
            toolBar->addAction(MakeAction(kCmdRecordMacro, QStringLiteral("Record")));
            toolBar->addSeparator();
        }
        for (int place = 0; place < 8; ++place) {
            const uint32_t macro = toolBar->MacroIndex(place);
            QAction* action = MakeAction(MacroCommandOfButton(macro), QString());
            action->setToolTip(QStringLiteral("Execute macro %1").arg(macro + 1));
            toolBar->AddMacroAction(place, action);
            SetMacroCaption(macro, ToQString(kVoidMacroCaption));
        }
        connect(toolBar, &CSiltaMacroToolBar::macroMenuCommand, this, &CSiltaMainFrame::OnMacroMenuCommand);
        addToolBar(Qt::TopToolBarArea, toolBar);
    }
}

void CSiltaMainFrame::SetMacroCaption(uint32_t button, const QString& caption) {
    if (button >= 40) return;
    QAction* action = macroBars_[button / 8]->MacroAction(int(button % 8));
    // The button shows the icon text, which Qt would otherwise derive from the text with
    // its blanks, "..." and "&" taken out.
    action->setText(WithoutMnemonic(caption));
    action->setIconText(WithoutMnemonic(caption));
}

void CSiltaMainFrame::SetRecordButton(uint32_t image, const QString& text) {
    if (QAction* record = Action(kCmdRecordMacro)) {
        record->setText(text);
        record->setChecked(image != 0);
    }
}

void CSiltaMainFrame::OnMacroMenuCommand(uint16_t command, uint32_t macroIndex) {
    app_.OnMacroToolbarCommand(command, macroIndex);
    UpdateCommandUi();
}

// ---- Lock-key panes

void CSiltaMainFrame::BuildLockPanes() {
    const char* texts[] = {"CAP", "NUM", "SCRL"};
    for (size_t i = 0; i < lockPanes_.size(); ++i) {
        auto* pane = new QLabel(QString::fromLatin1(texts[i]), this);
        pane->setObjectName(QStringLiteral("LockPane%1").arg(i));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setMinimumWidth(pane->sizeHint().width() + 6);
        pane->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(pane);
        lockPanes_[i] = pane;
    }
    UpdateLockPanes();
    // The lock keys change outside the window's keyboard focus too.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CSiltaMainFrame::UpdateLockPanes);
    timer->start(500);
}

void CSiltaMainFrame::UpdateLockPanes() {
    unsigned state = 0;
#ifdef SILTA_HAVE_X11
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display* display = x11->display()) XkbGetIndicatorState(display, XkbUseCoreKbd, &state);
#endif
    // Indicator bits: caps lock, num lock, scroll lock.
    for (size_t i = 0; i < lockPanes_.size(); ++i)
        lockPanes_[i]->setEnabled((state & (1u << i)) != 0);
}

// ---- The log bar's sizes

void CSiltaMainFrame::LoadLogBarSizes() {
    const QSize dialog = log_->sizeHint();
    CSiltaDlgBarSizes s = DlgBarSizesFromDialog(dialog.width(), dialog.height());
    const std::string section = ProfileKey(DlgBarSection("BarState", kLogBarId));
    int32_t* fields[] = {&s.horz.cx, &s.horz.cy, &s.vert.cx, &s.vert.cy, &s.floating.cx, &s.floating.cy};
    for (size_t i = 0; i < kDlgBarSizeKeys.size(); ++i)
        if (const auto v = app_.Profile().ReadDword(section, kDlgBarSizeKeys[i])) *fields[i] = int32_t(*v);
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1 << 15, 1 << 15);
    barSizes_ = ClampDlgBarSizes(s, screen.width(), screen.height());
}

CSiltaBarSize& CSiltaMainFrame::KeptLogBarSize() {
    if (logBar_->isFloating()) return barSizes_.floating;
    const Qt::DockWidgetArea area = dockWidgetArea(logBar_);
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? barSizes_.vert : barSizes_.horz;
}

void CSiltaMainFrame::ApplyLogBarSize() {
    const CSiltaBarSize kept = KeptLogBarSize();
    if (logBar_->isFloating()) {
        floatApplied_ = QSize(kept.cx, kept.cy);
        floatNow_ = *floatApplied_;
        logBar_->resize(*floatApplied_);
        return;
    }
    floatApplied_.reset();
    // A bar the window is taking in is hidden for a moment, and a hidden dock takes no size.
    applyOnShow_ = logBar_->isHidden();
    const Qt::DockWidgetArea area = dockWidgetArea(logBar_);
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
        resizeDocks({logBar_}, {kept.cx}, Qt::Horizontal);
    else
        resizeDocks({logBar_}, {kept.cy}, Qt::Vertical);
}

void CSiltaMainFrame::KeepLogBarSize(QSize size) {
    CSiltaBarSize& kept = KeptLogBarSize();
    kept = {size.width(), size.height()};
}

bool CSiltaMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A floating bar is resized by the window manager; any size but the one applied on
    // floating is the operator's.
    if (watched == logBar_ && event->type() == QEvent::Resize && logBar_->isFloating() && floatApplied_)
        floatNow_ = logBar_->size();
    if (watched == logBar_ && event->type() == QEvent::Show && applyOnShow_) ApplyLogBarSize();
    return QMainWindow::eventFilter(watched, event);
}

void CSiltaMainFrame::OnLogBarMouse(const QEvent& event) {
    if (event.type() == QEvent::MouseButtonPress) {
        if (!logBar_->isFloating() && logBar_->isVisible()) logBarAtPress_ = logBar_->size();
        return;
    }
    const std::optional<QSize> before = std::exchange(logBarAtPress_, std::nullopt);
    if (before && !logBar_->isFloating() && logBar_->size() != *before) KeepLogBarSize(logBar_->size());
}

void CSiltaMainFrame::OnLogBarFloating(bool floating) {
    // Leaving the floating place keeps the size the operator gave it there.
    if (!floating && floatApplied_ && floatNow_ != *floatApplied_)
        barSizes_.floating = {floatNow_.width(), floatNow_.height()};
    if (!floating) floatApplied_.reset();
    ApplyLogBarSize();
}

void CSiltaMainFrame::SaveLogBarSizes() {
    if (logBar_->isFloating() && floatApplied_ && floatNow_ != *floatApplied_) KeepLogBarSize(floatNow_);
    // Docked, the bar spans the window: that length follows it (a bar never laid out
    // has a size of no one's choosing).
    if (logBarShown_ && !logBar_->isFloating()) {
        const Qt::DockWidgetArea area = dockWidgetArea(logBar_);
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) barSizes_.vert.cy = logBar_->height();
        else barSizes_.horz.cx = logBar_->width();
    }
    const std::string section = ProfileKey(DlgBarSection("BarState", kLogBarId));
    const int32_t values[] = {barSizes_.horz.cx, barSizes_.horz.cy,     barSizes_.vert.cx,
                              barSizes_.vert.cy, barSizes_.floating.cx, barSizes_.floating.cy};
    for (size_t i = 0; i < kDlgBarSizeKeys.size(); ++i)
        (void)app_.Profile().WriteDword(section, kDlgBarSizeKeys[i], uint32_t(std::max(1, values[i])));
}

}  // namespace silta
