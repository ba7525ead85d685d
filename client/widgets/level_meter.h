#pragma once
// The small horizontal level meter of a page row: it stores, clamps and draws the level
// the page gives it. A meter bound to a channel opens that channel's floating meter from
// its context menu or a double click, through the window's floaters.

#include <QWidget>

#include <cstdint>
#include <string_view>
#include <vector>

#include "client/core/pages/level_meter_rules.h"
#include "client/core/session/log_window_commands.h"

class QMenu;

namespace silta {

// What a meter needs of the floating level meters; the window implements it.
class ISiltaLevelFloaters {
public:
    virtual ~ISiltaLevelFloaters() = default;
    // Brings up the floating meter of the channel, or makes one.
    virtual void ShowFloatingMeter(bool inputs, int slot, int channel) = 0;
    // The pages report an edit of a channel (its number among the inputs or outputs) to
    // its floating meter; false when it has none.
    virtual bool SetFloaterName(int /*channel*/, bool /*input*/, uint8_t /*slot*/, std::u16string_view /*name*/) {
        return false;
    }
    virtual bool SetFloaterPhantom(int /*channel*/, uint8_t /*slot*/, bool /*on*/) { return false; }
    virtual bool SetFloaterPad(int /*channel*/, uint8_t /*slot*/, bool /*on*/) { return false; }
    virtual bool SetFloaterGain(int /*channel*/, bool /*input*/, uint8_t /*slot*/, int /*gain*/) { return false; }
};

inline constexpr uint16_t kCmdShowAsFloatingMeter = 150;

class CSiltaLevel : public QWidget {
    Q_OBJECT
public:
    explicit CSiltaLevel(QWidget* parent = nullptr);

    // Stores the pair, the value clamped to 0..60 (false when it had to be), and repaints;
    // true and nothing else when both equal the stored ones.
    [[nodiscard]] bool SetLevel(bool over, int value);
    int Value() const { return state_.value; }
    bool Over() const { return state_.over; }

    // Display units, 50 = -10 dB.
    void SetWarningLevel(int warning);
    int WarningLevel() const { return state_.warning; }

    // The channel the meter shows: its device's ring slot, the device-wide input or
    // output index, and which of the two; -1 unbinds.
    void Bind(int slot, int channel, bool inputs);
    int Slot() const { return slot_; }
    int Channel() const { return channel_; }
    bool Inputs() const { return inputs_; }
    bool IsBound() const { return slot_ != -1 && channel_ != -1; }

    // Not owned; null: no menu and no double click.
    void SetFloaters(ISiltaLevelFloaters* floaters) { floaters_ = floaters; }

    // The context menu ("LevelCommands") as data; empty while unbound or without floaters.
    std::vector<CSiltaMenuCommand> ContextMenuCommands() const;
    // A command of the context menu.
    void OnCommand(uint16_t id);

    // Paints done so far; tests tell a repaint from none.
    int PaintCount() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    LevelMeterState state_;
    int slot_ = -1;
    int channel_ = -1;
    bool inputs_ = true;
    ISiltaLevelFloaters* floaters_ = nullptr;
    QMenu* menu_ = nullptr;
    int paints_ = 0;
};

}  // namespace silta
