/*
 * Runs the floating level meters of a document: small tool windows, each around one meter widget,
 * kept in a list that creates, places, refreshes and destroys them. Model data flows out through
 * ConfigureFloatLevel, which sets scale, gain and name, and UpdateFloaterLevels, which brings the
 * shown values up to date. An operator's edit flows back from a widget signal through the floater
 * to the list, where EditChannel checks it, writes the device under the network lock and tells the
 * views. Bind must supply a host first, since without one edits and refreshes do nothing. Two
 * flags steer the windows: placementPending_ says the stored show commands still apply, and
 * groupMove_ stops moves made by the list from dragging groups along.
 */
#include "client/window/floaters/floaters.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QMenu>
#include <QWindow>

#include <algorithm>

#include "client/window/pages/page_key_commands.h"
#include "client/core/app/view_hints.h"
#include "client/core/document/document_tqs.h"
#include "client/core/options/options.h"
#include "client/core/pages/gain_lists.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/window_placement_qt.h"
#include "client/window/view.h"
#include "model/device/device.h"
#include "model/traits/device_type_traits.h"
#include "script/framework/window_script_lines.h"

namespace silta {

namespace {
// The caption strip that must stay reachable when a rectangle from a file is clamped.
constexpr int kSmallCaptionHeight = 18;

// Slot and channel count from 0 and are shown from 1: slot 0, channel 4, input gives "ID 1 : In
// 5".
QString FloaterTitle(uint8_t slot, int channel, bool input) {
    return QStringLiteral("ID %1 : %2 %3").arg(slot + 1).arg(input ? QStringLiteral("In") : QStringLiteral("Out")).arg(channel + 1);
}

}  // namespace

// ---- One floater window

CSiltaFloater::CSiltaFloater(CSiltaFloaters& list, uint8_t slot, int channel, bool input, bool horizontal,
                             QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      list_(list), slot_(slot), channel_(channel), input_(input), level_(new CSiltaFloatLevel(this)) {
    setObjectName(QStringLiteral("Floater"));
    setWindowTitle(FloaterTitle(slot, channel, input));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(level_);
    level_->SetFloatLevelOrientation(horizontal);
    // While locked the widget ignores SetFloatLevelOrientation, so a resizeEvent during the resize
    // below cannot replace the requested orientation with one taken from width and height.
    level_->LockOrientation(true);
    resize(level_->PreferredSize(level_->MinimumSizeFor(horizontal)));
    level_->LockOrientation(false);
    connect(level_, &CSiltaFloatLevel::gainEdited, this, [this](int gain) { list_.OnGainEdited(*this, gain); });
    connect(level_, &CSiltaFloatLevel::phantomEdited, this, [this](bool on) { list_.OnPhantomEdited(*this, on); });
    connect(level_, &CSiltaFloatLevel::padEdited, this, [this](bool on) { list_.OnPadEdited(*this, on); });
    connect(level_, &CSiltaFloatLevel::menuRequested, this, [this](const QPoint& at) { list_.OnMenu(*this, at); });
    // The widget has already changed its own selection. Passing this floater as the one to keep
    // leaves that choice alone and deselects the others.
    connect(level_, &CSiltaFloatLevel::selectionClicked, this, [this](bool keep) {
        if (!keep) list_.ClearFloaterSelection(this);
    });
    connect(level_, &CSiltaFloatLevel::leverToggled, this, [this](const QSize& delta) {
        // The new minimum comes before the resize: hiding the lever shrinks the window, and a
        // minimum left from the shown lever would hold it at the larger size.
        setMinimumSize(level_->MinimumSizeFor(level_->Horizontal()));
        resize(size() + delta);
    });
}

// The client rectangle without the window frame. It is what the file records hold, while stacking
// and automatic placement reckon with FrameRect.
WindowRect CSiltaFloater::Rect() const { return ToWindowRect(geometry()); }
void CSiltaFloater::SetRect(const WindowRect& rect) { setGeometry(ToQRect(rect)); }

// The silta:: qualifier is needed: inside the class the plain name finds the member, which hides
// the free function.
void CSiltaFloater::ApplyShowCommand(int32_t command) { silta::ApplyShowCommand(*this, command); }

int32_t CSiltaFloater::CurrentShowCommand() const { return silta::CurrentShowCommand(*this); }

void CSiltaFloater::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A floater placed before it is shown, as on loading, neither drags its group nor marks the
    // document modified.
    if (!isVisible()) return;
    list_.OnFloaterMoved(*this, event->pos() - event->oldPos());
    list_.SetModified();
}

void CSiltaFloater::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The shape decides the orientation: 200 by 60 is horizontal, 60 by 200 vertical, and an exact
    // square counts as vertical. The minimum is set afterwards because it depends on the
    // orientation just chosen.
    level_->SetFloatLevelOrientation(width() > height());
    setMinimumSize(level_->MinimumSizeFor(level_->Horizontal()));
    if (isVisible()) list_.SetModified();
}

void CSiltaFloater::closeEvent(QCloseEvent* event) {
    event->accept();
    list_.OnFloaterClosed(*this);
}

void CSiltaFloater::keyPressEvent(QKeyEvent* event) {
    if (!RunTable160Key(*this, *event)) QWidget::keyPressEvent(event);
}

// ---- The list

CSiltaFloaters::CSiltaFloaters(QWidget* owner) : owner_(owner) {}

CSiltaFloaters::~CSiltaFloaters() {
    // The windows may outlive the list only inside Qt's own teardown; cut them loose.
    for (CSiltaFloater* f : list_) delete f;
}

// Null destroys the floaters, and another host first hands them as records to the earlier items
// object. Binding the same host again keeps the windows and renews just items_ and the PFL
// targets.
void CSiltaFloaters::Bind(ISiltaViewHost* host, CSiltaKeptWindowItems* items) {
    if (host == nullptr) {
        DestroyAllFloaters();
    } else if (host != host_ && host_ != nullptr) {
        // The floaters are the earlier document's: it keeps them, unchanged, as lines.
        if (items_ != nullptr) items_->KeepFloaters(FloaterRecords());
        // Cleared before the windows go: DestroyAllFloaters calls SetModified per window, which
        // would otherwise mark the earlier document as changed.
        host_ = nullptr;
        DestroyAllFloaters();
    }
    host_ = host;
    items_ = host != nullptr ? items : nullptr;
    // The targets were collected from the earlier network. Once the list is empty, RouteToPfl
    // refuses an index from a menu that is still open.
    pflTargets_.clear();
}

std::vector<WindowRect> CSiltaFloaters::WorkAreas() const {
    // A work area function, when set, takes the place of the screen query; placement, loading and
    // stacking come through here.
    return workAreas_ ? workAreas_() : ScreenWorkAreas();
}

CSiltaPageRightsContext CSiltaFloaters::RightsContext() const {
    if (host_ == nullptr) return {};
    return {host_->SessionRunning(), host_->Options().GUIEnableFlags, host_->Privileges()};
}

void CSiltaFloaters::SetModified() {
    if (host_ != nullptr) host_->SetModified();
}

// Slot, direction and channel together identify a floater, so input 3 and output 3 of one slot are
// two different ones. Null when there is none.
CSiltaFloater* CSiltaFloaters::FindFloater(uint8_t slot, bool input, int channel) const {
    for (CSiltaFloater* f : list_)
        if (f->Slot() == slot && f->Input() == input && f->Channel() == channel) return f;
    return nullptr;
}

// Without autoPlace the new floater is returned hidden, at its preferred size, and the caller sets
// its rectangle. With it, the window is placed with regard to the other floaters' frames and then
// shown. In both cases it is already in list_, so a caller that gives it up must take it out
// again.
CSiltaFloater* CSiltaFloaters::CreateFloater(uint8_t slot, int channel, bool input, bool autoPlace, bool horizontal) {
    auto* floater = new CSiltaFloater(*this, slot, channel, input, horizontal, owner_);
    list_.push_back(floater);
    (void)floater->Level().SetSizeIndex(sizeIndex_);
    if (topmost_) floater->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!autoPlace) return floater;
    std::vector<WindowRect> others;
    for (CSiltaFloater* f : list_)
        if (f != floater) others.push_back(FrameRect(*f));
    AutoPlaceWindow(*floater, owner_, others, WorkAreas());
    floater->show();
    return floater;
}

// Returns false when there is no host, no device in the slot or no such channel on the device, and
// then leaves the widget untouched. RefreshFloaters closes a floater on false; the loaders ignore
// the result and keep theirs.
bool CSiltaFloaters::ConfigureFloatLevel(CSiltaFloater& floater) {
    if (host_ == nullptr) return false;
    const CSiltaNetwork& network = host_->Document().network;
    // RefreshFloaters calls this with the lock already held, so the network lock must allow
    // nesting on one thread.
    CSiltaNetworkLock lock(host_->Document().network);
    const CSiltaDevice* device = floater.Slot() < CSiltaNetwork::kSlotCount ? network.GetDevice(floater.Slot()) : nullptr;
    if (device == nullptr) return false;
    // Translates the floater's direction and channel into the device's own channel index. The
    // device calls below need ch, not floater.Channel().
    const int ch = FloaterChannelIndex(*device, floater.Channel(), floater.Input());
    if (ch < 0) return false;
    CSiltaFloatLevel& level = floater.Level();
    // The scale goes first, because the gain below asks the new scale whether there is a lever;
    // without one the gain is -1.
    level.SetScale(GetFloatLeverScale(device->GetConnectorKind(ch), host_->Options().GUIEnableFlags));
    FloatLevelValues values = level.Values();
    // The model's gain even outside the lever: the widget shows what the channel holds.
    values.gain = level.Scale().lever ? device->GetGain(ch) : -1;
    // Outputs and device types without the switch keep the phantom and PAD values the widget
    // already had.
    if (floater.Input() && HasPhantomSwitch(device->typeCode)) values.phantom = device->GetPhantom(ch) != 0;
    if (floater.Input() && HasPadSwitch(device->typeCode)) values.pad = device->GetPad(ch) != 0;
    level.SetValues(values);
    level.SetFloatLevelName(QString::fromStdU16String(device->GetName(ch)));
    return true;
}

void CSiltaFloaters::ShowFloatingMeter(bool inputs, int slot, int channel) {
    // The slot is checked as an int before it is narrowed: as a uint8_t, 256 would turn into slot
    // 0 and open the wrong device's meter.
    if (slot < 0 || slot >= CSiltaNetwork::kSlotCount || channel < 0) return;
    if (CSiltaFloater* existing = FindFloater(uint8_t(slot), inputs, channel)) {
        existing->show();
        existing->raise();
        existing->activateWindow();
    } else {
        CSiltaFloater* floater = CreateFloater(uint8_t(slot), channel, inputs, true, false);
        // A channel the device lacks opens nothing (the next refresh would close it).
        if (!ConfigureFloatLevel(*floater)) {
            // Deleting a floater does not take it out of list_, so it is removed first; otherwise
            // the list would keep a dangling pointer.
            Remove(*floater);
            delete floater;
            return;
        }
        FloatLevelValues values = floater->Level().Values();
        if (host_ != nullptr) values.warning = std::clamp(int(host_->Options().WarningLevel), 0, kFloatLevelRange);
        floater->Level().SetValues(values);
        UpdateFloaterLevels();
        SetModified();
    }
    // Opening one meter while they are hidden brings the whole list on screen.
    if (!shown_) ShowAllFloaters();
}

// ---- Files

void CSiltaFloaters::CreateFloaterFromScript(const FloatingMeterFromScript& m) {
    // A slot no keyword names would be written back unreadable.
    if (m.deviceSlot >= CSiltaNetwork::kSlotCount) return;
    const WindowRect read{m.placement.left, m.placement.top, m.placement.right, m.placement.bottom};
    // The caller's rectangle sets the orientation: wider than high is horizontal, anything else
    // vertical.
    CSiltaFloater* floater = CreateFloater(m.deviceSlot, int(m.channel), m.input, false, read.Width() > read.Height());
    floater->SetRect(PlaceFileRect(read, floater->width(), floater->height(), WorkAreas(), kSmallCaptionHeight));
    floater->SetMinimizedPosition({m.placement.minimizedX, m.placement.minimizedY});
    // In this record meterValue holds the show command and lastValue the group, the same places
    // FloaterRecords fills.
    floater->SetStoredShowCommand(m.meterValue);
    floater->SetGroup(m.lastValue);
    (void)ConfigureFloatLevel(*floater);
    if (shown_) {
        // A macro's line while the meters are on screen: the new one joins them at once.
        const WindowRect rect = floater->Rect();
        floater->ApplyShowCommand(floater->StoredShowCommand());
        floater->SetRect(rect);
    } else {
        // Until ShowAllFloaters runs, the stored show command stands for the window's state, and
        // FloaterRecords writes it back instead of asking a window that is still hidden.
        placementPending_ = true;
    }
    // Rights and warning level as an opened floater has them.
    UpdateFloaterLevels();
}

void CSiltaFloaters::LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) {
    const WindowRect desktop = DesktopRect(WorkAreas());
    for (const CSiltaLegacyFloater& f : floaters) {
        // Entries with an impossible slot or a negative channel are skipped; the rest are loaded
        // even if the device is absent.
        if (f.deviceSlot < 0 || f.deviceSlot >= CSiltaNetwork::kSlotCount || f.channel < 0) continue;
        const WindowRect read{f.placement.left, f.placement.top, f.placement.right, f.placement.bottom};
        CSiltaFloater* floater =
            CreateFloater(uint8_t(f.deviceSlot), f.channel, f.input != 0, false, read.Width() > read.Height());
        // Applied as read: no clamping, only a rectangle without area repaired.
        floater->SetRect(RepairFileRect(read, floater->width(), floater->height(), desktop));
        floater->SetMinimizedPosition({f.placement.minimizedX, f.placement.minimizedY});
        floater->SetStoredShowCommand(int32_t(f.showCommand));
        (void)ConfigureFloatLevel(*floater);
    }
    placementPending_ = true;
    UpdateFloaterLevels();
}

// Serves both the written lines and the records Bind hands over, so the two agree on what is kept
// of a floater.
std::vector<FloatingMeterFromScript> CSiltaFloaters::FloaterRecords() const {
    std::vector<FloatingMeterFromScript> records;
    records.reserve(list_.size());
    for (const CSiltaFloater* f : list_) {
        const WindowRect r = f->Rect();
        const WindowPoint minimized = f->MinimizedPosition();
        const int32_t command = placementPending_ ? f->StoredShowCommand() : f->CurrentShowCommand();
        // The fields are filled by position, so their order must match FloatingMeterFromScript. A
        // negative group is written as -1, which means no group.
        records.push_back({f->Slot(), uint32_t(f->Channel()), f->Input(),
                           {r.left, r.top, r.right, r.bottom, minimized.x, minimized.y},
                           ShowCommandForFile(command), f->Group() >= 0 ? f->Group() : -1});
    }
    return records;
}

void CSiltaFloaters::WriteFloaterLines(std::u16string& out) const {
    for (const FloatingMeterFromScript& record : FloaterRecords()) AppendFloaterScriptLine(out, record);
}

// ---- Show, hide, destroy

void CSiltaFloaters::ShowAllFloaters() {
    // The first show after loading applies each floater's stored command. Later shows use kShowNa,
    // so the windows do not fall back to the state read from the file.
    for (CSiltaFloater* f : list_) {
        if (placementPending_) {
            // The show command may change the geometry, so the rectangle is taken before it and
            // set again afterwards.
            const WindowRect rect = f->Rect();
            f->ApplyShowCommand(f->StoredShowCommand());
            f->SetRect(rect);
        } else {
            f->ApplyShowCommand(show_command::kShowNa);
        }
    }
    shown_ = true;
    // Cleared after the loop, because the floaters in it must all be treated as pending.
    placementPending_ = false;
}

void CSiltaFloaters::HideAllFloaters() {
    for (CSiltaFloater* f : list_) f->hide();
    // placementPending_ stays as it is, so hiding and showing again does not reapply the stored
    // commands.
    shown_ = false;
}

void CSiltaFloaters::DestroyAllFloaters() {
    std::vector<CSiltaFloater*> gone;
    // list_ is emptied before the first delete, so code reached while a window goes down finds no
    // half-destroyed floaters in it. SetModified runs per deleted window, hence an empty list
    // changes nothing in the document.
    gone.swap(list_);
    for (CSiltaFloater* f : gone) {
        delete f;
        SetModified();
    }
    shown_ = false;
    placementPending_ = true;
}

// Drops the pointer without deleting the window; the caller still owns it and has to dispose of
// it.
void CSiltaFloaters::Remove(CSiltaFloater& floater) {
    list_.erase(std::remove(list_.begin(), list_.end(), &floater), list_.end());
}

void CSiltaFloaters::OnFloaterClosed(CSiltaFloater& floater) {
    Remove(floater);
    floater.hide();
    // This can run inside the floater's own closeEvent, so deletion waits for the event loop;
    // deleting here would destroy the object whose handler is running.
    floater.deleteLater();
    SetModified();
}

// ---- From the model

void CSiltaFloaters::RefreshFloaters() {
    if (host_ == nullptr) return;
    CSiltaNetworkLock lock(host_->Document().network);
    // An index is used because OnFloaterClosed erases from list_ during the loop. With A, B, C and
    // B's device gone, i stays 1 and reads C next, while the size drops to 2.
    for (size_t i = 0; i < list_.size();) {
        CSiltaFloater& f = *list_[i];
        if (ConfigureFloatLevel(f)) {
            ++i;
            continue;
        }
        // The device or channel went: the floater goes, the next takes its place.
        OnFloaterClosed(f);
    }
}

void CSiltaFloaters::UpdateFloaterLevels() {
    if (host_ == nullptr) return;
    const CSiltaPageRightsContext context = RightsContext();
    // Clamped as a 64-bit number so that nothing wraps on the way into int: 5000 becomes 1000 and
    // -7 becomes -1.
    const int warning = int(std::clamp<int64_t>(host_->Options().WarningLevel, -1, 1000));
    CSiltaNetworkLock lock(host_->Document().network);
    for (CSiltaFloater* f : list_) {
        CSiltaFloatLevel& level = f->Level();
        // Worked out on a copy and written back when UpdateFloaterValues returns true, which
        // spares unchanged meters the write.
        FloatLevelValues values = level.Values();
        if (UpdateFloaterValues(host_->Document().network, {f->Slot(), f->Channel(), f->Input()}, context, warning,
                                level.Scale(), values))
            level.SetValues(values);
    }
}

void CSiltaFloaters::RefreshFloaterSettings() {
    UpdateFloaterLevels();
    // After a macro: it may have renamed channels.
    RefreshFloaterNames();
}

void CSiltaFloaters::RefreshFloaterNames() {
    if (host_ == nullptr) return;
    const CSiltaNetwork& network = host_->Document().network;
    CSiltaNetworkLock lock(host_->Document().network);
    for (CSiltaFloater* f : list_) {
        const CSiltaDevice* device = f->Slot() < CSiltaNetwork::kSlotCount ? network.GetDevice(f->Slot()) : nullptr;
        const int ch = device != nullptr ? FloaterChannelIndex(*device, f->Channel(), f->Input()) : -1;
        // Without a device or channel the present name stands in, so the comparison below finds no
        // change and the floater keeps its last name.
        const QString name = ch >= 0 ? QString::fromStdU16String(device->GetName(ch)) : f->Level().Name();
        if (name != f->Level().Name()) f->Level().SetFloatLevelName(name);
    }
}

void CSiltaFloaters::ApplyPadFunctionLimits(bool padFunction) {
    for (CSiltaFloater* f : list_) {
        FloatLeverScale scale = f->Level().Scale();
        if (!scale.padBadge) continue;
        // Changes a copy of the scale and sets it whole. ConfigureFloatLevel replaces the scale
        // with one derived from the option flags, so these values last until that floater's next
        // refresh.
        scale.padFunction = padFunction;
        scale.padLower = kPadLimitLower;
        scale.padUpper = kPadLimitUpper;
        f->Level().SetScale(scale);
    }
}

bool CSiltaFloaters::SetFloatersSize(int index) {
    // Checked before anything is touched, so 13 or -1 leaves the sizes as they were. The accepted
    // index is remembered for floaters created later.
    if (index < 0 || index > 12) return false;
    for (CSiltaFloater* f : list_) (void)f->Level().SetSizeIndex(index);
    sizeIndex_ = index;
    return true;
}

void CSiltaFloaters::SetFloatersTopmost(bool on) {
    // Remembered for CreateFloater. A floater that has no native window yet has a null
    // windowHandle() and takes the flag on the widget instead.
    topmost_ = on;
    for (CSiltaFloater* f : list_) {
        // Changing the widget's flags would hide a shown window; the native window keeps it.
        if (QWindow* window = f->windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, on);
        else f->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    }
}

// This and the three setters below change what the meter shows, not the model, and do not mark the
// document modified. False means the channel has no floater.
bool CSiltaFloaters::SetFloaterName(int channel, bool input, uint8_t slot, std::u16string_view name) {
    CSiltaFloater* f = FindFloater(slot, input, channel);
    if (f == nullptr) return false;
    f->Level().SetFloatLevelName(QString::fromUtf16(name.data(), qsizetype(name.size())));
    return true;
}

bool CSiltaFloaters::SetFloaterPhantom(int channel, uint8_t slot, bool on) {
    // Looks among the inputs only, as phantom power and PAD are read from the model for input
    // floaters alone.
    CSiltaFloater* f = FindFloater(slot, true, channel);
    if (f == nullptr) return false;
    FloatLevelValues v = f->Level().Values();
    v.phantom = on;
    f->Level().SetValues(v);
    return true;
}

bool CSiltaFloaters::SetFloaterPad(int channel, uint8_t slot, bool on) {
    CSiltaFloater* f = FindFloater(slot, true, channel);
    if (f == nullptr) return false;
    FloatLevelValues v = f->Level().Values();
    v.pad = on;
    f->Level().SetValues(v);
    return true;
}

bool CSiltaFloaters::SetFloaterGain(int channel, bool input, uint8_t slot, int gain) {
    CSiltaFloater* f = FindFloater(slot, input, channel);
    // False also for a gain outside the lever's range, which the widget refuses.
    return f != nullptr && f->Level().SetFloatLevelGain(gain);
}

// ---- Group, Stack, Unisize, selection, moves

void CSiltaFloaters::GroupSelectedFloaters() {
    std::vector<int> groups;
    // The numbers are gathered before any is changed, so the selected floaters' present groups
    // count as taken. They leave those groups for the new one, and unselected members stay behind.
    for (const CSiltaFloater* f : list_) groups.push_back(f->Group());
    const int group = FirstFreeGroup(groups);
    for (CSiltaFloater* f : list_)
        if (f->Level().Selected()) f->SetGroup(group);
    SetModified();
}

void CSiltaFloaters::UngroupSelectedFloaters() {
    // -1 means no group. Unselected members of the same group stay together.
    for (CSiltaFloater* f : list_)
        if (f->Level().Selected()) f->SetGroup(-1);
    SetModified();
}

void CSiltaFloaters::UnisizeFloaters(CSiltaFloater& from) {
    // Held during the resizing so that a move event arising from it does not drag a group along.
    groupMove_ = true;
    for (CSiltaFloater* f : list_)
        if (f->Level().Selected() && f != &from) f->resize(from.size());
    groupMove_ = false;
}

void CSiltaFloaters::StackFloaters(CSiltaFloater& from) {
    // Whole windows: cells of the used floater's frame, each window's frame filling one.
    std::vector<CSiltaFloater*> selected;
    std::vector<WindowRect> rects;
    for (CSiltaFloater* f : list_)
        if (f->Level().Selected()) {
            // Both lists grow in step, so placed[i] below belongs to selected[i].
            selected.push_back(f);
            rects.push_back(FrameRect(*f));
        }
    const WindowRect cell = FrameRect(from);
    const std::vector<WindowRect> placed = StackRects(rects, cell.Width(), cell.Height(), WorkAreas());
    // Without the flag, placing one member of a group would push its partners by the same
    // distance, including those already put in their cells.
    groupMove_ = true;
    for (size_t i = 0; i < placed.size(); ++i)
        SetFrameRect(*selected[i], placed[i], WindowFrameMargins(*selected[i], owner_));
    groupMove_ = false;
}

void CSiltaFloaters::ClearFloaterSelection(const CSiltaFloater* keep) {
    // With a null keep all floaters are deselected.
    for (CSiltaFloater* f : list_)
        if (f != keep) f->Level().SetSelected(false);
}

void CSiltaFloaters::OnFloaterMoved(CSiltaFloater& floater, const QPoint& delta) {
    // If a grouped floater goes from (100, 100) to (110, 95), delta is (10, -5) and the other
    // members move by it. Their own move events come back here and stop at groupMove_; without
    // that check the members would push one another on and on.
    if (floater.Group() < 0 || groupMove_ || delta.isNull()) return;
    groupMove_ = true;
    for (CSiltaFloater* f : list_)
        if (f != &floater && f->Group() == floater.Group()) f->move(f->pos() + delta);
    groupMove_ = false;
}

// ---- The widget's edits

template <class Write>
bool CSiltaFloaters::EditChannel(CSiltaFloater& floater, bool FloatLevelValues::*enabled, Write&& write) {
    // The common path of the gain, phantom and PAD edits. The enabled argument picks the flag that
    // must allow the edit, and write changes the device and returns the flag bits for the session.
    // True means the model was written.
    if (host_ == nullptr) return false;
    CSiltaDocTqs& document = host_->Document();
    const CSiltaPageRightsContext context = RightsContext();
    CSiltaFloatLevel& level = floater.Level();
    int ch = -1;
    {
        CSiltaNetworkLock lock(document.network);
        CSiltaDevice* device = document.network.GetDevice(floater.Slot());
        if (device == nullptr) return false;
        ch = FloaterChannelIndex(*device, floater.Channel(), floater.Input());
        if (ch < 0) return false;
        // The flags in the widget may be out of date, so they are worked out afresh on a copy,
        // with the present rights, before the edit is judged.
        FloatLevelValues now = level.Values();
        (void)UpdateFloaterValues(document.network, {floater.Slot(), floater.Channel(), floater.Input()}, context, -1,
                                  level.Scale(), now);
        if (!(now.*enabled)) {
            // Refused: the widget shows the channel as it is, and its control disabled.
            level.SetValues(now);
            return false;
        }
        const uint8_t bits = write(*device, ch);
        if (host_->SessionRunning()) {
            // The bits are set before the session is woken, so that it finds them. Without a
            // running session the edit stays in the model alone.
            device->SetFlags(ch, bits);
            host_->WakeSession();
        }
    }
    // The lock ended with the block above, so the views' handlers do not run under it.
    host_->SetModified();
    // The pages' own levers and switches follow.
    const CSiltaChannelSettingsUpdateInfo info(floater.Slot(), ch);
    // The info object is a local, so receivers may use it only during this call.
    host_->UpdateAllViews(nullptr, kHintChannelSettings, &info);
    return true;
}

void CSiltaFloaters::OnGainEdited(CSiltaFloater& floater, int gain) {
    CSiltaFloatLevel& level = floater.Level();
    const FloatLeverScale& scale = level.Scale();
    // Stays empty when the edit is refused or the PAD already fits the gain; the badge is then
    // left alone.
    std::optional<bool> pad;
    (void)EditChannel(floater, &FloatLevelValues::gainEnabled, [&](CSiltaDevice& device, int ch) {
        device.SetGain(ch, int8_t(gain));
        // Without the PAD function the PAD follows the gain.
        if (scale.padBadge && !scale.padFunction) {
            const bool on = AutomaticPadFor(gain);
            if (on != (device.GetPad(ch) != 0)) {
                device.SetPad(ch, on ? 1 : 0);
                pad = on;
            }
        }
        // One flag covers gain and PAD, so a PAD changed along with the gain needs no second one.
        return kChannelFlagGainPad;
    });
    if (pad) {
        // Read again after EditChannel, because the view update in it may have changed the
        // widget's values; an older copy would undo that.
        FloatLevelValues v = level.Values();
        v.pad = *pad;
        level.SetValues(v);
    }
}

void CSiltaFloaters::OnPhantomEdited(CSiltaFloater& floater, bool on) {
    (void)EditChannel(floater, &FloatLevelValues::phantomEnabled, [&](CSiltaDevice& device, int ch) {
        // A refusal needs no handling here: EditChannel has by then put the channel's real state
        // back on the badge.
        device.SetPhantom(ch, on ? 1 : 0);
        return kChannelFlagPhantom;
    });
}

void CSiltaFloaters::OnPadEdited(CSiltaFloater& floater, bool on) {
    int gain = floater.Level().Values().gain;
    // Switching the PAD can also change the gain, so both are written under one lock. The new gain
    // leaves the lambda through the captured variable and reaches the lever only if the edit was
    // carried out; after a refusal EditChannel has already restored the widget.
    const bool written = EditChannel(floater, &FloatLevelValues::padEnabled, [&](CSiltaDevice& device, int ch) {
        device.SetPad(ch, on ? 1 : 0);
        // Kept on the lever's travel, as the inputs page does.
        gain = GainAfterPadSwitch(device.GetGain(ch), on);
        device.SetGain(ch, int8_t(gain));
        return kChannelFlagGainPad;
    });
    if (written) (void)floater.Level().SetFloatLevelGain(gain);
}

void CSiltaFloaters::RouteToPfl(CSiltaFloater& floater, size_t target) {
    if (host_ == nullptr || target >= pflTargets_.size()) return;
    const PflTarget& t = pflTargets_[target];
    // ch is a channel of the target device, not the floater's own, so the hint below pairs it with
    // t.deviceId. A negative result means nothing was routed, and the document stays unmodified.
    const int ch = RouteToPflTarget(host_->Document().network, t, floater.Slot(), floater.Channel(),
                                    host_->SessionRunning());
    if (ch < 0) return;
    if (host_->SessionRunning()) host_->WakeSession();
    host_->SetModified();
    const CSiltaChannelSettingsUpdateInfo info(t.deviceId, ch);
    host_->UpdateAllViews(nullptr, kHintChannelSource, &info);
}

void CSiltaFloaters::GoToChannel(const CSiltaFloater& floater) {
    if (host_ == nullptr) return;
    const CSiltaSwitchToIOInfo info(floater.Slot(), floater.Channel(), floater.Input() ? 1 : 0);
    // The device hint goes before the channel hint, so the device is chosen by the time the
    // channel is looked for.
    host_->UpdateAllViews(nullptr, kHintGoToDevice, &info);
    host_->UpdateAllViews(nullptr, kHintGoToChannel, &info);
}

void CSiltaFloaters::OnMenu(CSiltaFloater& floater, const QPoint& globalPos) {
    CSiltaFloatLevel& level = floater.Level();
    FloatLevelMenuState state;
    state.hasLeverOrBadge = level.HasLeverOrBadge();
    state.leverShown = level.LeverShown();
    state.selected = level.Selected();
    state.grouped = floater.Group() >= 0;
    for (const CSiltaFloater* f : list_) state.selectedCount += f->Level().Selected() ? 1 : 0;
    pflTargets_.clear();
    if (host_ != nullptr) {
        CSiltaNetworkLock lock(host_->Document().network);
        // Collected anew each time the menu opens. The PFL entries refer to this list by position,
        // so it must stay as it is until RouteToPfl has used it.
        pflTargets_ = CollectPflTargets(host_->Document().network, floater.Slot(), floater.Channel(), floater.Input(),
                                        RightsContext());
    }
    std::vector<std::u16string> names;
    for (const PflTarget& t : pflTargets_) names.push_back(t.name);
    QMenu menu(&floater);
    menu.setObjectName(QStringLiteral("LeverCommands"));
    for (const FloatLevelMenuItem& item : BuildLeverMenu(state, names)) {
        // Id 0 marks a separator, which leaves 0 free to mean below that nothing was chosen.
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdU16String(item.text));
        action->setData(uint(item.id));
        action->setCheckable(item.id == kCmdShowLever);
        action->setChecked(item.checked);
    }
    uint16_t command = 0;
    // The floater can close while the menu runs (a refresh): keep a guard.
    QPointer<CSiltaFloater> guard(&floater);
    // A menu runner, when set, takes the place of exec and returns the chosen command id, or 0 for
    // none.
    if (menuRunner_) {
        command = menuRunner_(menu, globalPos);
    } else if (QAction* chosen = menu.exec(globalPos)) {
        command = uint16_t(chosen->data().toUInt());
    }
    if (guard.isNull() || command == 0) return;
    switch (command) {
    case kCmdShowLever: (void)level.ToggleLever(); break;
    case kCmdGoToChannel: GoToChannel(floater); break;
    case kCmdGroupFloaters: GroupSelectedFloaters(); break;
    case kCmdUngroupFloaters: UngroupSelectedFloaters(); break;
    case kCmdUnisizeFloaters: UnisizeFloaters(floater); break;
    case kCmdStackFloaters: StackFloaters(floater); break;
    default:
        // The distance from kCmdPflFirst is the target's index: kCmdPflFirst + 2 routes to
        // pflTargets_[2]. RouteToPfl checks it against the number of targets.
        if (command >= kCmdPflFirst && command < kCmdPflFirst + kMaxPflTargets) RouteToPfl(floater, command - kCmdPflFirst);
        break;
    }
}

}  // namespace silta
