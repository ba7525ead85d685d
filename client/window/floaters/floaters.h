#pragma once
// The floating level meters: small tool windows each showing one channel's level and,
// where it has them, its lever, 48V and PAD. One list belongs to the application and
// serves the document bound last; it forgets that document when the document goes. The
// placement rules are client/core/pages/floater_placement.h, the meter's
// client/core/pages/float_level_rules.h.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

#include "client/core/document/kept_window_items.h"
#include "client/core/pages/float_level_rules.h"
#include "client/core/pages/floater_placement.h"
#include "client/widgets/level_meter.h"
#include "client/window/pages/page.h"

class QMenu;

namespace silta {

class CSiltaFloatLevel;
class ISiltaViewHost;
class CSiltaFloaters;

class CSiltaFloater final : public QWidget {
    Q_OBJECT
public:
    CSiltaFloater(CSiltaFloaters& list, uint8_t slot, int channel, bool input, bool horizontal, QWidget* owner);

    uint8_t Slot() const { return slot_; }
    int Channel() const { return channel_; }
    bool Input() const { return input_; }
    int Group() const { return group_; }
    void SetGroup(int group) { group_ = group; }
    int32_t StoredShowCommand() const { return showCommand_; }
    void SetStoredShowCommand(int32_t command) { showCommand_ = command; }
    // The minimised position a file gave, written back as read.
    WindowPoint MinimizedPosition() const { return minimized_; }
    void SetMinimizedPosition(WindowPoint point) { minimized_ = point; }
    CSiltaFloatLevel& Level() const { return *level_; }
    // The window's rectangle on the desktop (frame excluded).
    WindowRect Rect() const;
    void SetRect(const WindowRect& rect);
    // Shows the window by a show command (0 hides it).
    void ApplyShowCommand(int32_t command);
    // The show command the window is in now.
    int32_t CurrentShowCommand() const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CSiltaFloaters& list_;
    const uint8_t slot_;
    const int channel_;
    const bool input_;
    int group_ = -1;
    int32_t showCommand_ = 5;
    WindowPoint minimized_{-1, -1};
    CSiltaFloatLevel* level_;
};

class CSiltaFloaters final : public ISiltaLevelFloaters, public ISiltaFloaters {
public:
    // `owner` is the main window (the floaters' transient parent); none in headless use.
    explicit CSiltaFloaters(QWidget* owner);
    ~CSiltaFloaters() override;
    CSiltaFloaters(const CSiltaFloaters&) = delete;
    CSiltaFloaters& operator=(const CSiltaFloaters&) = delete;

    // The document the floaters read and write, and where it keeps its window items; none
    // forgets it (its floaters go first). The document bound before keeps its floaters as
    // lines, so that it saves its own.
    void Bind(ISiltaViewHost* host, CSiltaKeptWindowItems* items = nullptr);
    ISiltaViewHost* Host() const { return host_; }
    // The work areas of the screens; tests give their own.
    void SetWorkAreas(std::function<std::vector<WindowRect>()> workAreas) { workAreas_ = std::move(workAreas); }
    std::vector<WindowRect> WorkAreas() const;
    // Runs a lever menu and returns the command chosen (0 none); none: QMenu::exec.
    void SetMenuRunner(std::function<uint16_t(QMenu&, const QPoint&)> runner) { menuRunner_ = std::move(runner); }

    const std::vector<CSiltaFloater*>& List() const { return list_; }
    bool Shown() const { return shown_; }

    // ---- ISiltaLevelFloaters: a meter's "Show As Floating Meter" and the pages' edits.
    void ShowFloatingMeter(bool inputs, int slot, int channel) override;
    bool SetFloaterName(int channel, bool input, uint8_t slot, std::u16string_view name) override;
    bool SetFloaterPhantom(int channel, uint8_t slot, bool on) override;
    bool SetFloaterPad(int channel, uint8_t slot, bool on) override;
    bool SetFloaterGain(int channel, bool input, uint8_t slot, int gain) override;

    // ---- ISiltaFloaters: the page view's hints.
    void RefreshFloaters() override;
    void UpdateFloaterLevels() override;
    void RefreshFloaterSettings() override;
    void ApplyPadFunctionLimits(bool padFunction) override;
    void RefreshFloaterNames() override;

    // ---- Files.
    void CreateFloaterFromScript(const FloatingMeterFromScript& meter);
    void LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters);
    void WriteFloaterLines(std::u16string& out) const;
    // The floaters as the lines of a file keep them.
    std::vector<FloatingMeterFromScript> FloaterRecords() const;

    CSiltaFloater* CreateFloater(uint8_t slot, int channel, bool input, bool autoPlace, bool horizontal);
    CSiltaFloater* FindFloater(uint8_t slot, bool input, int channel) const;
    void ShowAllFloaters();
    void HideAllFloaters();
    void DestroyAllFloaters();
    [[nodiscard]] bool SetFloatersSize(int index);
    void SetFloatersTopmost(bool on);
    bool Topmost() const { return topmost_; }

    // The lever menu's group commands for the floater whose menu was used.
    void GroupSelectedFloaters();
    void UngroupSelectedFloaters();
    void UnisizeFloaters(CSiltaFloater& from);
    void StackFloaters(CSiltaFloater& from);
    // Deselects every floater but `keep`.
    void ClearFloaterSelection(const CSiltaFloater* keep);

    // ---- From the floater windows.
    void OnFloaterMoved(CSiltaFloater& floater, const QPoint& delta);
    void OnFloaterClosed(CSiltaFloater& floater);
    void SetModified();
    void OnMenu(CSiltaFloater& floater, const QPoint& globalPos);
    // The widget's edits into the model.
    void OnGainEdited(CSiltaFloater& floater, int gain);
    void OnPhantomEdited(CSiltaFloater& floater, bool on);
    void OnPadEdited(CSiltaFloater& floater, bool on);
    void RouteToPfl(CSiltaFloater& floater, size_t target);
    void GoToChannel(const CSiltaFloater& floater);

private:
    // Configures the widget from the channel (kind, name, switches); false without one.
    bool ConfigureFloatLevel(CSiltaFloater& floater);
    // Writes a channel of the floater's device under the lock, while the control `enabled`
    // names is enabled by the rights and the device as they are now (a press that began
    // enabled may outlive them); then the pages follow.
    template <class Write>
    bool EditChannel(CSiltaFloater& floater, bool FloatLevelValues::*enabled, Write&& write);
    CSiltaPageRightsContext RightsContext() const;
    void Remove(CSiltaFloater& floater);

    QWidget* owner_;
    ISiltaViewHost* host_ = nullptr;
    CSiltaKeptWindowItems* items_ = nullptr;
    std::vector<CSiltaFloater*> list_;
    bool shown_ = false;
    bool placementPending_ = true;
    int sizeIndex_ = 4;
    bool topmost_ = false;
    bool groupMove_ = false;
    std::vector<PflTarget> pflTargets_;
    std::function<std::vector<WindowRect>()> workAreas_;
    std::function<uint16_t(QMenu&, const QPoint&)> menuRunner_;
};

}  // namespace silta
