#pragma once
// The keys every page translates before its controls see them (accelerator table 130),
// and the helper that does it for one page. It wins over a focused line edit's own use of
// a key (Ctrl+U on X11) and over the MDI area's window switching (Ctrl+Tab).

#include <QKeyCombination>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "client/core/app/app_command_ids.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/session/log_window_commands.h"

class QKeyEvent;
class QWidget;

namespace silta {

// The commands of the table that the pages carry out themselves.
inline constexpr uint16_t kCmdPageGainUp = 32798;     // Ctrl+Up: the item before
inline constexpr uint16_t kCmdPageGainDown = 32799;   // Ctrl+Down: the item after
inline constexpr uint16_t kCmdPagePhantom = 32800;    // Ctrl+P
inline constexpr uint16_t kCmdPageFirstRow = 32801;   // Ctrl+Home
inline constexpr uint16_t kCmdPageLastRow = 32802;    // Ctrl+End
inline constexpr uint16_t kCmdPagePreviousRow = 32803;  // Ctrl+U
inline constexpr uint16_t kCmdPageNextRow = 32804;    // Ctrl+D
inline constexpr uint16_t kCmdNextPane = 57680;       // F6
inline constexpr uint16_t kCmdPreviousPane = 57681;   // Shift+F6

inline constexpr std::array<CSiltaAccelerator, 19> kAcceleratorTable130 = {{
    {"Ctrl+D", kCmdPageNextRow},
    {"Ctrl+U", kCmdPagePreviousRow},
    {"Ctrl+Home", kCmdPageFirstRow},
    {"Ctrl+End", kCmdPageLastRow},
    {"Ctrl+P", kCmdPagePhantom},
    {"Ctrl+Up", kCmdPageGainUp},
    {"Ctrl+Down", kCmdPageGainDown},
    {"Ctrl+PgDown", kCmdNextPage},
    {"Ctrl+Tab", kCmdNextPage},
    {"Ctrl+PgUp", kCmdPreviousPage},
    {"Ctrl+Shift+Tab", kCmdPreviousPage},
    {"F6", kCmdNextPane},
    {"Shift+F6", kCmdPreviousPane},
    {"Ctrl+S", kCmdFileSave},
    {"Ctrl+L", kCmdToggleLog},
    {"F7", kCmdMacroButtons},
    {"F8", kCmdFloaters},
    {"Ctrl+N", kCmdFileNew},
    {"Ctrl+O", kCmdFileOpen},
}};

// The key of a key event as the tables name it: keypad keys as their plain keys, Backtab
// as Shift+Tab.
QKeyCombination AcceleratorKey(const QKeyEvent& event);
// The command of `key` in `table`; 0 none.
uint16_t TranslateAccelerator(std::span<const CSiltaAccelerator> table, QKeyCombination key);

// Watches the keys of one page and its child widgets (not its popups) and hands each
// key of table 130 to the page as its command; the key then goes nowhere else. Make it
// after the main frame's MDI area: the area watches the keys of the whole application.
class CSiltaPageKeys : public QObject {
public:
    using Handler = std::function<void(uint16_t command)>;

    // The page owns the helper.
    CSiltaPageKeys(QWidget* page, Handler handler);
    ~CSiltaPageKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool WithinPage(QObject* watched) const;

    QWidget* page_;
    Handler handler_;
};

}  // namespace silta
