/*
 * Runs the part that the channel row pages share, for inputs or outputs by inputs_: filling rows
 * from the device, committing typed gains, and tracking which row has the focus. Derived pages
 * supply the row widgets and the ApplyRowName and ApplyRowGain steps. Row controls carry their row
 * number and send their events through eventFilter, which moves the highlight and opens and ends a
 * gain edit. While updating_ is set, changes to the controls come from the model and are not
 * applied back to it. A rebuild of the rows is framed by BeginRowsRebuild and EndRowsRebuild, and
 * the last focused row is remembered per device slot and channel group.
 */
#include "client/window/pages/channel_rows_page.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "client/core/app/control_ids.h"
#include "client/core/options/options.h"
#include "client/widgets/combo_helpers.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/level_meter.h"
#include "client/widgets/name_validator.h"
#include "client/widgets/page_keys.h"
#include "client/window/pages/name_edit_rule.h"

namespace silta {
namespace {

// Dynamic property holding a control's row number. WatchRowControls sets it; eventFilter and
// RowWithFocus treat a widget without it as no row control.
constexpr const char* kRowProperty = "pageRow";

}  // namespace

void CSiltaChannelRowsPage::LimitNameTyping(QLineEdit& edit) {
    edit.setValidator(new CSiltaNameValidator(&edit, kNameLength));
}

// The gain panel is a child of the page, so Qt deletes it with the page.
CSiltaChannelRowsPage::CSiltaChannelRowsPage(ISiltaViewHost& host, bool inputs, QWidget* parent)
    : QWidget(parent), host_(host), panel_(new CSiltaGainPanel(this)), inputs_(inputs) {
    panel_->setObjectName(QString::number(kControlIdGainPanel));
    panel_->setAccessibleName(inputs ? QStringLiteral("Input gain levers") : QStringLiteral("Output gain levers"));
}

// Puts the device's gains into both the row lists and the lever panel, under one lock so that all
// rows come from the same state. Does nothing when the rows no longer match the device in the
// slot.
void CSiltaChannelRowsPage::RefreshRowGains() {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    const CSiltaChannelGroupView view = GroupView(*device);
    for (int i = 0; i < cache_.rowCount; ++i) {
        const int gain = device->GetGain(view.RowToChannel(i));
        SelectGain(i, gain);
        (void)panel_->bSetGain(i, gain);
    }
}

void CSiltaChannelRowsPage::PushNightMode(bool on) { panel_->vSetNightMode(on); }

// Covers all kRows rows, not just the rowCount in use, so rows that come into use later already
// have the floaters.
void CSiltaChannelRowsPage::SetLevelFloaters(ISiltaLevelFloaters* floaters) {
    levelFloaters_ = floaters;
    for (int row = 0; row < kRows; ++row) RowLevel(row)->SetFloaters(floaters);
}

// Passes on the properties whose flags are set in bit, which may hold several. Phantom and pad
// exist for inputs only: kChannelFlagGainPad on an output sends the gain and no pad. The floaters
// are addressed by shownSlot_, so device must be the one in that slot.
void CSiltaChannelRowsPage::SyncFloater(const CSiltaDevice& device, int channel, uint8_t bit) {
    if (levelFloaters_ == nullptr) return;
    const bool input = device.IsInput(channel);
    const int number = device.GetIndexInGroup(channel);
    if (number < 0) return;
    const uint8_t slot = shownSlot_;
    if ((bit & kChannelFlagName) != 0) (void)levelFloaters_->SetFloaterName(number, input, slot, device.GetName(channel));
    if ((bit & kChannelFlagPhantom) != 0 && input)
        (void)levelFloaters_->SetFloaterPhantom(number, slot, device.GetPhantom(channel) != 0);
    if ((bit & kChannelFlagGainPad) != 0) {
        (void)levelFloaters_->SetFloaterGain(number, input, slot, device.GetGain(channel));
        if (input) (void)levelFloaters_->SetFloaterPad(number, slot, device.GetPad(channel) != 0);
    }
}

// Sets updating_ so that the names shown are not taken for typing and written back. The old value
// is restored, not false, because a caller may already have set the flag.
void CSiltaChannelRowsPage::RefreshNames() {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    const CSiltaChannelGroupView view = GroupView(*device);
    const bool updating = updating_;
    updating_ = true;
    for (int i = 0; i < cache_.rowCount; ++i)
        ShowModelName(*RowName(i), QString::fromStdU16String(device->GetName(view.RowToChannel(i))));
    updating_ = updating;
}

void CSiltaChannelRowsPage::MarkNameRefreshes() {
    // The matrix page shows the device the rows do.
    if (view_ != nullptr)
        for (PendingRefresh r : ChannelNameRefreshes(inputs_, true)) view_->MarkPending(r);
}

CSiltaChannelRowsPage::~CSiltaChannelRowsPage() = default;

// Null controls are skipped, so a page can pass a control that a row does not have.
void CSiltaChannelRowsPage::WatchRowControls(int row, std::initializer_list<QObject*> controls) {
    for (QObject* o : controls) {
        if (o == nullptr) continue;
        o->setProperty(kRowProperty, row);
        o->installEventFilter(this);
    }
}

// An enabled edit writes its text to the model; a disabled one gets the model's name put back. The
// lambda keeps a reference to the edit, which must therefore live as long as its connection.
void CSiltaChannelRowsPage::WatchRowName(int row) {
    QLineEdit& edit = *RowName(row);
    ApplyNameOnEveryChange(edit, *this, updating_, [this, row, &edit] {
        if (edit.isEnabled()) {
            ApplyRowName(row);
            return;
        }
        // The accessibility interface sets the text of a disabled edit too.
        CSiltaNetworkLock lock(host_.Document().network);
        // A row beyond rowCount gets no device, hence channel -1, and ends at the next check
        // without touching the edit.
        const CSiltaDevice* device = row < cache_.rowCount ? ShownDevice() : nullptr;
        const int channel = device != nullptr ? GroupView(*device).RowToChannel(row) : -1;
        if (channel < 0) return;
        const bool updating = updating_;
        updating_ = true;
        ShowModelName(edit, QString::fromStdU16String(device->GetName(channel)));
        updating_ = updating;
    });
}

// Rows count from 0 but are named from 1: row 0 of an inputs page with "gain" becomes "Input 1
// gain".
void CSiltaChannelRowsPage::NameRowControl(QWidget& control, int row, const QString& what) {
    const QString name = (inputs_ ? QStringLiteral("Input %1 %2") : QStringLiteral("Output %1 %2")).arg(row + 1).arg(what);
    control.setAccessibleName(name);
    // A list's name is its current item on Linux; screen readers take its label from a
    // label whose buddy it is. This one is never shown.
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        auto* label = new QLabel(name, this);
        label->hide();
        label->setBuddy(combo);
    }
}

void CSiltaChannelRowsPage::NameRowControls(int row) {
    NameRowControl(*RowName(row), row, QStringLiteral("name"));
    QComboBox& gain = *RowGain(row);
    NameRowControl(gain, row, QStringLiteral("gain"));
    // The line edit of an editable list is a widget of its own, so it needs the name as well.
    if (gain.lineEdit() != nullptr) NameRowControl(*gain.lineEdit(), row, QStringLiteral("gain"));
    NameRowControl(*RowLevel(row), row, QStringLiteral("level"));
}

CSiltaPageRightsContext CSiltaChannelRowsPage::RightsContext() const {
    return {.online = host_.SessionRunning(), .guiEnableFlags = host_.Options().GUIEnableFlags,
            .user = host_.Privileges()};
}

// The MADI ports fall back to the document's view ports while their own value is kNoPage; the port
// group and card port are taken as they are.
ChannelGroup CSiltaChannelRowsPage::SelectedGroup() const {
    const CSiltaDocTqs& d = host_.Document();
    return {.portGroup = d.portGroup,
            .madiPort = d.madiPort != CSiltaDocTqs::kNoPage ? d.madiPort : d.viewMadiPort,
            .madiCatPort = d.madiCatPort != CSiltaDocTqs::kNoPage ? d.madiCatPort : d.viewMadiCatPort,
            .cardPort = d.cardPort};
}

// Gives null when the slot is empty or now holds a device of another type than the rows were built
// for, as cache_ would not fit it. The callers here take the network lock first and use the
// pointer only under it.
CSiltaDevice* CSiltaChannelRowsPage::ShownDevice() const {
    if (shownSlot_ == kNoSlot) return nullptr;
    CSiltaDevice* device = host_.Document().network.GetDevice(shownSlot_);
    return device != nullptr && device->typeCode == cache_.typeCode ? device : nullptr;
}

// Uses the group the rows were built for, not SelectedGroup, which may already have moved on.
CSiltaChannelGroupView CSiltaChannelRowsPage::GroupView(const CSiltaDevice& device) const {
    return CSiltaChannelGroupView(device, cache_.group, inputs_);
}

// Shows a gain without applying it: updating_ is set around the selection and then put back to
// what it was.
void CSiltaChannelRowsPage::SelectGain(int row, int gain) {
    const bool updating = updating_;
    updating_ = true;
    (void)SelectComboItemByData(*RowGain(row), gain);
    updating_ = updating;
}

// Ends a typed gain: the text is matched against the list's items, the list is set to the
// resulting selection, and the gain is applied only if the commit says so. Needs editedRow_ and
// savedSelection_ from the FocusIn that began the edit.
void CSiltaChannelRowsPage::CommitTypedGain() {
    const int row = editedRow_;
    if (row < 0 || row >= cache_.rowCount || updating_) return;
    QComboBox& combo = *RowGain(row);
    const QString text = combo.lineEdit() != nullptr ? combo.lineEdit()->text() : combo.currentText();
    // The silta:: prefix is needed because this member function hides the free function of the
    // same name.
    const TypedGainCommit commit = silta::CommitTypedGain(text.toStdU16String(), ComboGainItems(combo), savedSelection_,
                                                          inputs_ ? TypedGainRule::Inputs : TypedGainRule::Outputs);
    {
        const bool updating = updating_;
        updating_ = true;
        combo.setCurrentIndex(commit.selection);
        updating_ = updating;
    }
    // Runs after updating_ is restored, so the row's gain is applied as a user's change and not as
    // one from the model.
    if (commit.apply) ApplyRowGain(row);
}

// ---- Focus

bool CSiltaChannelRowsPage::SetFocusRow(int row) {
    // -1 means no row and is accepted even during an update; other rows are refused then, or when
    // they lie outside the rows in use.
    if (row != -1 && (row >= cache_.rowCount || updating_)) return false;
    if (row == focusedRow_) return true;
    // Clears the old rectangle before highlight_ is overwritten. For -1 this is all there is to
    // do, and lastFocusedRow_ stays, so SaveRowFocus can still store the row after the focus has
    // left.
    RemoveHighlight();
    if (row == -1) return true;
    focusedRow_ = row;
    lastFocusedRow_ = row;
    highlight_ = RowHighlight(row);
    repaint(highlight_);
    return true;
}

void CSiltaChannelRowsPage::RemoveHighlight() {
    if (focusedRow_ < 0) return;
    // Must be reset before the repaint, which calls paintEvent at once; with the row still set,
    // the highlight would be drawn again.
    focusedRow_ = -1;
    repaint(highlight_);
}

void CSiltaChannelRowsPage::paintEvent(QPaintEvent*) {
    if (focusedRow_ < 0 || layingOut_) return;
    QPainter painter(this);
    painter.setPen(QColor(0, 128, 0));
    painter.setBrush(QColor(0, 255, 0));
    // drawRect with a one pixel pen covers one pixel more than the rectangle's width and height. A
    // highlight of 100 by 20 is drawn as 99 by 19 and so stays within the area that repaint
    // clears.
    painter.drawRect(highlight_.adjusted(0, 0, -1, -1));
}

// Moves the keyboard focus to a row's name and highlights the row. A row outside those in use is
// ignored, so callers may pass a computed row unchecked.
void CSiltaChannelRowsPage::FocusName(int row, bool keepRowControl) {
    if (row < 0 || row >= cache_.rowCount) return;
    // After a rebuild the focus stays in the row's control the user works in (its name, its
    // gain list with the list open or a gain being typed, its phantom box): the caret, the
    // selection and the typed text stay where the user has them. A row key always moves
    // to the name.
    if (!keepRowControl || RowWithFocus() != row) {
        QLineEdit* name = RowName(row);
        name->setFocus(Qt::OtherFocusReason);
        name->setCursorPosition(0);
    }
    // Focus events do not reach a page that is not shown; the row is still the one.
    SetFocusRow(row);
}

void CSiltaChannelRowsPage::BeginRowsRebuild() {
    // Has to run while shownSlot_ and cache_.group still describe the old rows, because they are
    // the key the row is stored under.
    SaveRowFocus();
    if (focusedRow_ >= 0) SetFocusRow(-1);
}

void CSiltaChannelRowsPage::EndRowsRebuild() {
    // A row control that kept the keyboard focus through the rebuild keeps its row
    // highlighted: the row the user works in stays the selected one.
    const int row = RowWithFocus();
    if (row >= 0) SetFocusRow(row);
}

// Finds the row of the focused widget from the innermost parent that carries a row number. The
// number counts only if the walk reaches this page, so a focused control of another page gives -1.
int CSiltaChannelRowsPage::RowWithFocus() const {
    // Up through the parents, not the windows only: an open gain list is a window of
    // its own, a child of the list's box.
    int row = -1;
    for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (w == this) return row;
        const QVariant property = w->property(kRowProperty);
        if (row < 0 && property.isValid()) row = property.toInt();
    }
    return -1;
}

// Clears lastFocusedRow_ after storing it, so a second call, such as a hide after a rebuild,
// cannot store the same row under another device or group.
void CSiltaChannelRowsPage::SaveRowFocus() {
    if (shownSlot_ == kNoSlot || lastFocusedRow_ < 0) return;
    focusMemory_.Set(shownSlot_, cache_.group, lastFocusedRow_);
    lastFocusedRow_ = -1;
}

void CSiltaChannelRowsPage::hideEvent(QHideEvent* event) {
    SaveRowFocus();
    QWidget::hideEvent(event);
}

// With onlyIfFocused, a page without a highlighted row is left alone, so a refresh does not pull
// the focus to it.
void CSiltaChannelRowsPage::RestoreRowFocus(bool onlyIfFocused) {
    if (shownSlot_ == kNoSlot || cache_.rowCount == 0) return;
    if (onlyIfFocused && focusedRow_ < 0) return;
    int row = focusMemory_.Get(shownSlot_, cache_.group);
    // The group may now have fewer rows than when the row was stored: a remembered row 9 with 8
    // rows becomes row 0, and the memory is corrected too.
    if (row >= cache_.rowCount) {
        row = 0;
        focusMemory_.Set(shownSlot_, cache_.group, 0);
    }
    FocusName(row, true);
    update();
}

// Only looks up the edit and moves no focus. The limit is kRows, not rowCount, so the edit may
// belong to a row not in use at the moment.
QWidget* CSiltaChannelRowsPage::RememberedNameEdit() const {
    if (shownSlot_ == kNoSlot) return nullptr;
    const int row = focusMemory_.Get(shownSlot_, cache_.group);
    return row >= 0 && row < kRows ? RowName(row) : nullptr;
}

// Takes a channel's index and finds its row in the group shown; false when it has none there. A
// disabled or hidden gain list cannot take the focus, so the row's name gets it instead.
bool CSiltaChannelRowsPage::FocusRowGain(int index) {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return false;
    const int row = GroupView(*device).IndexToRow(index);
    if (row < 0 || row >= cache_.rowCount) return false;
    QComboBox* gain = RowGain(row);
    if (gain->isEnabled() && !gain->isHidden())
        gain->setFocus(Qt::OtherFocusReason);
    else
        RowName(row)->setFocus(Qt::OtherFocusReason);
    SetFocusRow(row);
    return true;
}

bool CSiltaChannelRowsPage::eventFilter(QObject* watched, QEvent* event) {
    const QVariant property = watched->property(kRowProperty);
    if (!property.isValid()) return QWidget::eventFilter(watched, event);
    const int row = property.toInt();
    QComboBox* gain = RowGain(row);
    // An editable list and its line edit are separate event sources; both count as the row's gain
    // control.
    const bool combo = watched == gain || watched == gain->lineEdit();
    switch (event->type()) {
    case QEvent::FocusIn:
        // The selection is saved only when an edit begins. Coming back from the open list raises
        // FocusIn again with editedRow_ unchanged, and the selection from before the edit must
        // survive that.
        if (combo && editedRow_ != row) {
            editedRow_ = row;
            savedSelection_ = gain->currentIndex();
        }
        SetFocusRow(row);
        break;
    case QEvent::FocusOut:
        // The combo's own list taking the focus is no end of the edit.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
        // The commit comes first, because CommitTypedGain reads editedRow_ and does nothing once
        // it is -1.
        if (combo && editedRow_ == row) {
            CommitTypedGain();
            editedRow_ = -1;
        }
        RemoveHighlight();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return commits the gain but does not end the edit, as editedRow_ stays set. The key is
        // consumed so that neither the list nor the page acts on it.
        if (combo && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (editedRow_ == row) CommitTypedGain();
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true for each row and gain command, even when there is nothing to move or change, so the
// caller does not pass the key on. False means the command is not a row key.
bool CSiltaChannelRowsPage::RunRowKey(uint16_t command) {
    switch (command) {
    case kCmdPageNextRow:
    case kCmdPagePreviousRow:
    case kCmdPageFirstRow:
    case kCmdPageLastRow: {
        const InputsRowMove move = command == kCmdPageNextRow       ? InputsRowMove::Next
                                   : command == kCmdPagePreviousRow ? InputsRowMove::Previous
                                   : command == kCmdPageFirstRow    ? InputsRowMove::First
                                                                    : InputsRowMove::Last;
        FocusName(MoveInputsFocus(move, focusedRow_, cache_.rowCount), false);
        return true;
    }
    case kCmdPageGainUp:
    case kCmdPageGainDown: {
        if (focusedRow_ < 0) return true;
        QComboBox* combo = RowGain(focusedRow_);
        if (!combo->isEnabled() || combo->isHidden()) return true;
        const int next = StepGainSelection(combo->currentIndex(), combo->count(), command == kCmdPageGainUp);
        if (next < 0) return true;
        // ApplyRowGain is given only the row, so the new gain must be selected in the list before
        // the call, as in CommitTypedGain.
        combo->setCurrentIndex(next);
        ApplyRowGain(focusedRow_);
        return true;
    }
    default: return false;
    }
}

}  // namespace silta
