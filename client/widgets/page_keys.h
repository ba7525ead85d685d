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

#include "client/core/app/accelerator_tables.h"

class QKeyEvent;
class QWidget;

namespace silta {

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
