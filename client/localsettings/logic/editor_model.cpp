/*
 * Runs a local-settings editor from opening to write: a record is read into settings_, repaired,
 * shown in the controls the derived models register, gathered again and sent. Show fills
 * everything, at opening and again with what is read back after a write; Paste and the user
 * actions change the controls in between. Write puts the person's changes, measured against base_,
 * onto a fresh read of the device. Offline has its own path: OpenOffline works on a copy of a
 * planned row, and Ok stores it. One of the two openings must come first, as it sets the host that
 * shows the messages.
 */
#include "client/localsettings/logic/editor_model.h"

#include <algorithm>

#include "client/core/dialogs/emulation_mode_rules.h"
#include "client/core/dialogs/fibre_speed_rule.h"
#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/rules/repair_lines.h"
#include "client/localsettings/logic/write_messages.h"
#include "model/device/device.h"
#include "model/settings/revision.h"
#include "model/settings/system_setup.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

// The global setup a configuration hands an editor: the input map and every system byte but
// System Ethernet and the sample-rate index, which stay as read. A type that cannot carry the
// configuration's fibre speed takes none of it (the speed's counts would not fit it either)
// and keeps its own: the line to show, none when taken.
std::optional<std::u16string> LsTakeGlobalSetup(CSiltaLocalSettings& s, const CSiltaNetwork& configuration) {
    // Held to the return, so the fibre speed tested and the bytes copied belong to one state of
    // the configuration. A refusal goes back as text and is shown after the lock is released.
    CSiltaNetworkLock lock(configuration);
    const CSiltaSystemSetup& from = configuration.globalSetup.system;
    if (!CarriesFibreSpeed(s.typeCode, from.fibreSpeed))
        return FibreSpeedRefusal({std::u16string(GetDeviceTypeName(s.typeCode))}) +
               u" The configuration's ring settings are at 2 Gb, so the device keeps its own and a Write "
               u"leaves them as they are. To plan the ring at 1 Gb, change the fibre speed in Set > "
               u"Configuration...";
    CSiltaSystemSetup& to = s.globalSetup.system;
    // The assignment of the whole struct below would overwrite these two bytes, so they are kept
    // aside and put back.
    const uint8_t systemEthernet = to.systemEthernet;
    const uint8_t sampleRate = to.sampleRate;
    to = from;
    to.systemEthernet = systemEthernet;
    to.sampleRate = sampleRate;
    s.globalSetup.inputMap = configuration.globalSetup.inputMap;
    return std::nullopt;
}

// Why the split leaves System Ethernet off: the audio takes more than the ring's total minus 24.
std::u16string LsNoRoomForSystemEthernet(const CSiltaSystemSetup& system) {
    return u"Audio takes " + Utf16FromAscii(std::to_string(system.audioChannels)) + u" of the ring's " +
           Utf16FromAscii(std::to_string(GetRingChannelTotal(system))) +
           u" channels, which leaves no room for System Ethernet.";
}

// The caller holds the configuration's lock, because the device pointer is read here. A slot of
// kSlotCount or more gives false without reaching GetDevice.
bool LsSlotHoldsType(const CSiltaNetwork& network, uint8_t slot, DeviceTypeCode type) {
    const CSiltaDevice* device = slot < CSiltaNetwork::kSlotCount ? network.GetDevice(slot) : nullptr;
    return device && device->typeCode == type;
}

}  // namespace

CSiltaLocalSettingsEditorModel::CSiltaLocalSettingsEditorModel() {
    Register(typeText, hardwareText, firmwareText, serialText, pasteButton);
}

CSiltaLocalSettingsEditorModel::~CSiltaLocalSettingsEditorModel() = default;

// The list keeps pointers, so a control must live as long as the model. A control with an ID
// already registered takes the earlier one's place, which keeps the order and lets a family
// replace a base control.
void CSiltaLocalSettingsEditorModel::Register(CLsControl& control) {
    auto same = [&](const CLsControl* c) { return c->id == control.id; };
    std::replace_if(controls_.begin(), controls_.end(), same, &control);
    if (std::none_of(controls_.begin(), controls_.end(), same)) controls_.push_back(&control);
}

CLsControl* CSiltaLocalSettingsEditorModel::Find(int id) const {
    for (CLsControl* c : controls_)
        if (c->id == id) return c;
    return nullptr;
}

namespace {
// The cast is unchecked, so a control's kind must match its class. Null or another kind gives
// null, which lets callers try the typed lookups on each control in turn.
template <class T>
T* LsFindAs(CLsControl* c, LsControlKind kind) {
    return c && c->kind == kind ? static_cast<T*>(c) : nullptr;
}
}  // namespace

CLsList* CSiltaLocalSettingsEditorModel::List(int id) const { return LsFindAs<CLsList>(Find(id), LsControlKind::kList); }
CLsCheck* CSiltaLocalSettingsEditorModel::Check(int id) const {
    return LsFindAs<CLsCheck>(Find(id), LsControlKind::kCheck);
}
CLsText* CSiltaLocalSettingsEditorModel::Text(int id) const { return LsFindAs<CLsText>(Find(id), LsControlKind::kText); }
CLsByteEdit* CSiltaLocalSettingsEditorModel::ByteEdit(int id) const {
    return LsFindAs<CLsByteEdit>(Find(id), LsControlKind::kByteEdit);
}
CLsButton* CSiltaLocalSettingsEditorModel::Button(int id) const {
    return LsFindAs<CLsButton>(Find(id), LsControlKind::kButton);
}

std::u16string CSiltaLocalSettingsEditorModel::title() const {
    switch (mode_) {
    case LsMode::kNetwork: return u"Network local settings";
    case LsMode::kOffline: return u"Software local settings";
    default: return u"Local settings";
    }
}

// ---- Online.

void CSiltaLocalSettingsEditorModel::Open(ISiltaLsHost& host, Inputs in) {
    host_ = &host;
    // Offline editing goes through OpenOffline; an offline mode handed in here is treated as
    // device mode.
    mode_ = in.mode == LsMode::kOffline ? LsMode::kDevice : in.mode;
    configuration_ = in.configuration;
    returnedPoint_ = in.returnedPoint;
    reload_.reset();
    row_ = nullptr;
    // Taken once, at the first Open, because later the controls carry what a filling did to them.
    // The entries pair with controls_ by position, so all registering must be done by then.
    if (pristine_.empty())
        for (CLsControl* c : controls_) {
            const CLsByteEdit* edit = ByteEdit(c->id);
            pristine_.push_back({c->enabled, c->visible, edit && edit->readOnly});
        }
    Show(std::move(in.settings), true);
}

// The controls as the family made them, so that a second filling decides afresh what it
// enables and shows.
void CSiltaLocalSettingsEditorModel::RestorePristine() {
    for (size_t i = 0; i < controls_.size() && i < pristine_.size(); ++i) {
        controls_[i]->enabled = pristine_[i].enabled;
        controls_[i]->visible = pristine_[i].visible;
        controls_[i]->marked = false;
        controls_[i]->tip.clear();
        if (CLsByteEdit* edit = ByteEdit(controls_[i]->id)) edit->readOnly = pristine_[i].readOnly;
    }
}

// Order matters here: the base is taken from the record as read, then the configuration's setup
// and the repairs go into settings_, then the controls are filled from it, and only then are the
// network locks applied, since a filling may enable controls.
void CSiltaLocalSettingsEditorModel::Show(CSiltaLocalSettings read, bool opening) {
    RestorePristine();
    // While the read-back is shown no repair is made, so the editor shows what the device really
    // holds. The flag drops at the end, so a later Paste may repair again.
    readBack_ = !opening;
    settings_ = std::move(read);
    // Taken before settings_ is altered below, so a repaired value differs from what was shown.
    // Where its field is editable, the merge then counts it as a change to send and not as a value
    // to take from the device.
    base_.emplace(settings_);
    changed_ = false;
    emulationPasted_ = false;
    repairText_.clear();
    repairFields_.clear();
    showRepairs_ = false;
    // Keeps MarkChanged silent while the controls are filled. Repair sets changed_ directly, so a
    // repair at opening still makes Cancel ask.
    initialising_ = true;
    // Must come before the filling, because in network mode Repairs answers from the set of fields
    // this builds.
    if (mode_ == LsMode::kNetwork) FindNetworkFields();

    const std::optional<std::u16string> ringKept =
        configuration_ ? LsTakeGlobalSetup(settings_, *configuration_) : std::nullopt;
    // Only a line is added and changed_ stays as it is: keeping the device's own ring is no edit,
    // so Cancel need not ask about it.
    if (ringKept && opening) AddRepairLine(LsField::kNone, *ringKept);

    if (opening && mode_ != LsMode::kNetwork && HasUndefinedRepairs()) {
        if (settings_.id == CSiltaLocalSettings::kNoId) {
            AddRepairLine(LsField::kId, u"Undefined ID found - using default values.");
            settings_.id = 0;
            SetUndefinedIdDefaults();
            changed_ = true;
        }
        std::vector<std::u16string> items;
        // This names the undefined ports and also repairs them in settings_, so it has to run
        // before the controls are filled from there.
        CollectUndefinedPorts(items);
        if (!items.empty()) {
            AddRepairLine(LsField::kNone, UndefinedPortsLine(items));
            changed_ = true;
        }
    }

    // Needs the configuration's ring settings in place, because the split is computed from them,
    // and has to precede the filling. The line is held until the family's own repair lines are in.
    const std::optional<std::u16string> systemEthernetOff = SwitchSystemEthernetOff();

    pasteButton.enabled = hasPaste;
    pasteButton.visible = hasPaste;
    opened_ = settings_;
    FillControls();
    // The box, where the family shows one, shows what a write sends; the repair box says why.
    AddRepair(LsField::kSystemEthernet, systemEthernetOff);
    FormatDeviceInfo();
    if (mode_ == LsMode::kNetwork) {
        ApplyNetworkMode();
        DisableNetworkLockedControls();
    }
    // UpdatePasteButton returns early without a configuration, so the enabling done before the
    // filling would otherwise stay.
    if (!configuration_) pasteButton.enabled = false;

    initialising_ = false;
    readBack_ = false;
    // The box comes last, when the controls are complete and the flags are down, and it shows all
    // lines of the opening in one message.
    if (showRepairs_) host_->Message(repairText_, kLsOk | kLsIconInformation);
}

// Device mode: System Ethernet as read that the split of a write would switch off is off from
// the start, so that every family fills its box and lists as the write will send them. The
// line names it also where no box shows it.
std::optional<std::u16string> CSiltaLocalSettingsEditorModel::SwitchSystemEthernetOff() {
    CSiltaSystemSetup& system = settings_.globalSetup.system;
    if (mode_ != LsMode::kDevice || readBack_ || !runsSplit || !system.systemEthernet) return std::nullopt;
    // The split is tried on a copy. If the audio leaves no room it clears the System Ethernet byte
    // there, and that byte alone is then cleared in settings_; the channel counts stay as they
    // were until a write.
    CSiltaSystemSetup split = system;
    AllocateSystemSetupChannels(split);
    if (split.systemEthernet) return std::nullopt;
    system.systemEthernet = 0;
    return LsNoRoomForSystemEthernet(system) + u" Switching it off.";
}

void CSiltaLocalSettingsEditorModel::DisableNetworkLockedControls() {
    for (CLsControl* c : controls_)
        if (!writeTable.Editable(c->field, mode_)) c->enabled = false;
}

// The controls the family locks for a running ring, tried on the controls as the family made
// them; the filling then starts afresh.
void CSiltaLocalSettingsEditorModel::FindNetworkFields() {
    ApplyNetworkMode();
    DisableNetworkLockedControls();
    networkFields_.reset();
    // A field counts when at least one of its controls is left enabled and visible and the write
    // carries it. A bad value behind a locked or hidden control is thus left as read in network
    // mode, with no repair line.
    for (const CLsControl* c : controls_)
        if (c->enabled && c->visible && writeTable.Carries(c->field, mode_)) networkFields_.set(size_t(c->field));
    RestorePristine();
}

bool CSiltaLocalSettingsEditorModel::Repairs(LsField field) const {
    if (readBack_) return false;
    return mode_ != LsMode::kNetwork || networkFields_.test(size_t(field));
}

// Collects a line in one of two texts: during a Paste in the one shown at its end, otherwise in
// the one shown at opening, where the field is noted too. It does not set changed_, so a caller
// that alters a value must do so itself or go through Repair.
void CSiltaLocalSettingsEditorModel::AddRepairLine(LsField field, const std::u16string& line) {
    if (pasting_) {
        if (!pasteText_.empty()) pasteText_ += u'\n';
        pasteText_ += line;
        return;
    }
    if (!repairText_.empty()) repairText_ += u'\n';
    repairText_ += line;
    repairFields_.push_back(field);
    showRepairs_ = true;
}

// False means the field may not be repaired now, and the caller must then leave the value alone.
// True means the line is noted and the record counts as changed, so the caller puts in the
// replacement.
bool CSiltaLocalSettingsEditorModel::Repair(LsField field, const std::u16string& line) {
    if (!Repairs(field)) return false;
    AddRepairLine(field, line);
    changed_ = true;
    return true;
}

// True only when the value itself was in the list. After a repair the fallback is selected but the
// result is still false, so a family can tell the two apart.
bool CSiltaLocalSettingsEditorModel::SelectOrRepair(CLsList& list, uint8_t value, uint8_t fallback,
                                                    const std::u16string& line) {
    if (list.SelectByData(value)) return true;
    if (Repair(list.field, line)) list.SelectByData(fallback);
    return false;
}

void CSiltaLocalSettingsEditorModel::AddRepair(LsField field, const std::optional<std::u16string>& line) {
    if (line) (void)Repair(field, *line);
}

void CSiltaLocalSettingsEditorModel::PasteSampleRate(CLsList& rates, uint8_t value) {
    // Looked up before selecting, so that a rate the list lacks leaves the present selection
    // standing.
    if (rates.IndexOfData(value) >= 0) {
        rates.SelectByData(value);
        return;
    }
    (void)Repair(rates.field, u"Unsupportable sample rate value found. Keeping the selected value.");
}

void CSiltaLocalSettingsEditorModel::PasteUnwritten(LsField field, std::u16string_view name, uint8_t pasted,
                                                    uint8_t kept) {
    // Named where the box shows other than was pasted: a byte of 2-255 against 1 shows alike.
    if ((pasted != 0) == (kept != 0)) return;
    (void)Repair(field, u"The pasted " + std::u16string(name) +
                            u" is not written to this device: the box shows the device's own setting (" +
                            (kept != 0 ? u"on" : u"off") + u").");
}

// Runs after the pasted values are in. Only a ticked box that the person could change is tried,
// because a locked or hidden one does not carry a pasted value to the device.
void CSiltaLocalSettingsEditorModel::PasteSystemEthernet() {
    if (mode_ != LsMode::kDevice || !runsSplit) return;
    for (CLsControl* c : controls_) {
        CLsCheck* box = Check(c->id);
        if (!box || box->field != LsField::kSystemEthernet || !box->enabled || !box->visible || !box->checked) continue;
        CSiltaSystemSetup split = settings_.globalSetup.system;
        // The pasted tick is so far only in the box and settings_ may still hold the old byte, so
        // the copy is switched on before the split is tried. If the split keeps it on, the box is
        // right as it stands.
        split.systemEthernet = 1;
        AllocateSystemSetupChannels(split);
        if (split.systemEthernet) return;
        box->Show(0);
        (void)Repair(box->field, LsNoRoomForSystemEthernet(split) + u" Switching it off.");
        return;
    }
}

// There are three outcomes. An ID in the list is selected. If the list has other IDs, its first
// one replaces the ID as a repair. If the list is empty, the record's own ID becomes the single
// entry.
void CSiltaLocalSettingsEditorModel::SelectDeviceId(CLsList& ids) {
    if (ids.SelectByData(settings_.id)) return;
    if (!ids.items.empty()) {
        if (Repair(ids.field, u"Discrepancy between device ID and audio input map. Changing ID.")) ids.selected = 0;
        return;
    }
    // Only a line is added, not a repair, because the ID does not change in this case.
    if (Repairs(ids.field)) AddRepairLine(ids.field, u"Discrepancy between device type and audio input map.");
    // An ID outside the slots is not offered. The list then stays empty with selected at -1, and
    // in device mode Write stops with "Set device ID".
    if (settings_.id < CSiltaNetwork::kSlotCount) ids.Add(std::u16string(GetDeviceIdNumberText(settings_.id)), settings_.id);
    ids.selected = ids.items.empty() ? -1 : 0;
}

void CSiltaLocalSettingsEditorModel::SelectSampleRate(CLsList& rates, const std::u16string& line) {
    SelectOrRepair(rates, settings_.globalSetup.system.sampleRate, 1, line);
}

void CSiltaLocalSettingsEditorModel::UpdatePasteButton() {
    if (!configuration_ || !hasPaste) return;
    bool found = false;
    {
        CSiltaNetworkLock lock(*configuration_);
        // Network mode pastes only from the slot with the record's own ID, and the button stays
        // off while the host is online. Device mode can paste from any slot in the ID list that
        // holds the same type, so one match is enough.
        if (mode_ == LsMode::kNetwork) {
            found = !host_->Online() && LsSlotHoldsType(*configuration_, settings_.id, settings_.typeCode);
        } else if (idList_) {
            for (const CLsItem& item : idList_->items)
                if (item.data < CSiltaNetwork::kSlotCount &&
                    LsSlotHoldsType(*configuration_, item.data, settings_.typeCode))
                    found = true;
        }
    }
    pasteButton.enabled = found;
}

void CSiltaLocalSettingsEditorModel::FormatDeviceInfo() {
    hardwareText.text = FormatRevision(settings_.hardwareRevision);
    firmwareText.text = FormatRevision(settings_.firmwareRevision);
    // The serial number is held as a connection point, the same one a device-mode write is
    // addressed by.
    serialText.text = FormatConnectionPoint(settings_.serialNumber);
}

bool CSiltaLocalSettingsEditorModel::CheckEthernetBytes(const CLsEthernetGroup& ethernet) {
    const std::optional<int> invalid = ethernet.FirstInvalidByte();
    if (!invalid) return true;
    RequestFocus(*invalid);
    host_->Message(kLsByteRangeMessage, kLsOk | kLsIconWarning);
    return false;
}

// The same test as CheckEthernetBytes for a caller that hands its refusal on, as ValidateOffline
// does to Ok. The focus still goes to the bad byte, but no message is shown here.
std::optional<std::u16string> CSiltaLocalSettingsEditorModel::EthernetBytesRefusal(const CLsEthernetGroup& ethernet) {
    const std::optional<int> invalid = ethernet.FirstInvalidByte();
    if (!invalid) return std::nullopt;
    RequestFocus(*invalid);
    return std::u16string(kLsByteRangeMessage);
}

// The value makes a round trip: the box goes into settings_, the split may clear it there, and the
// box then follows settings_. After the call both agree, and the channel counts fit the choice.
void CSiltaLocalSettingsEditorModel::TakeSystemEthernet(CLsCheck& box) {
    settings_.globalSetup.system.systemEthernet = box.Byte();
    if (runsSplit) AllocateSystemSetupChannels(settings_.globalSetup.system);
    ShowSplitSystemEthernet(box);
}

void CSiltaLocalSettingsEditorModel::ShowSplitSystemEthernet(CLsCheck& box) {
    // Read before Follow overwrites the box. The message is for a tick that was refused; a box
    // that was off already stays silent.
    const bool asked = box.checked;
    box.Follow(settings_.globalSetup.system.systemEthernet);
    if (asked && !box.checked)
        host_->Message(LsNoRoomForSystemEthernet(settings_.globalSetup.system), kLsOk | kLsIconInformation);
}

// Settles System Ethernet before a family pastes the rest, so that lists depending on the split
// are already right for it. The trial may untick the box, so the byte is taken from the box
// afterwards and not from the pasted value. With step set, the family's own reaction to the box
// runs as well.
void CSiltaLocalSettingsEditorModel::PasteSystemEthernetFirst(CLsCheck& box, uint8_t pasted, bool step) {
    box.Show(pasted);
    PasteSystemEthernet();
    settings_.globalSetup.system.systemEthernet = box.Byte();
    if (step) OnCheck(box.id);
}

void CSiltaLocalSettingsEditorModel::MarkChanged() {
    if (!initialising_) changed_ = true;
}

bool CSiltaLocalSettingsEditorModel::Write() {
    if (!host_ || mode_ == LsMode::kOffline || writing_) return false;
    // Set while the steps ask questions and wait for the device, so that a second Write is refused
    // and Cancel does not close the editor in between.
    writing_ = true;
    const bool written = WriteSteps();
    writing_ = false;
    return written;
}

// No return before the send changes the device. Gathering does change settings_, but base_ stays,
// so after a refusal or a failure the next Write still sees the person's changes.
bool CSiltaLocalSettingsEditorModel::WriteSteps() {
    // A network write is addressed by the ID read, which the list may lack.
    if (idList_ && !idList_->HasSelection() && mode_ != LsMode::kNetwork) {
        host_->Message(u"Set device ID", kLsOk | kLsIconWarning);
        return false;
    }
    if (!CheckBeforeWrite()) return false;
    if (host_->Message(u"Overwrite existing settings?", kLsYesNo | kLsIconQuestion) != RunnerAnswer::kYes)
        return false;
    // A network write is addressed by the record's ID: it stays the slot that was read.
    const uint8_t readId = settings_.id;
    // The chosen ID goes in first, so that the family gathers its controls with that ID in the
    // record.
    if (idList_) settings_.id = idList_->SelectedData();
    GatherControls();
    if (mode_ == LsMode::kNetwork) settings_.id = readId;
    // From here there are two records: settings_ keeps what the editor shows, while this copy
    // takes the device's values wherever the person changed nothing.
    CSiltaLocalSettings record = settings_;
    std::optional<CSiltaLocalSettings> found;
    if (!PutOntoDevice(record, found)) return false;
    if (runsSplit) {
        // The merge may have brought another rate into the copy, so its channel split is computed
        // afresh just before sending. settings_ gets its own split, since ReadBack takes it as the
        // values shown.
        AllocateSystemSetupChannels(settings_.globalSetup.system);
        AllocateSystemSetupChannels(record.globalSetup.system);
    }
    const CSiltaConnectionPoint* point = nullptr;
    if (mode_ == LsMode::kNetwork)
        point = returnedPoint_ ? &*returnedPoint_ : nullptr;
    else
        point = &settings_.serialNumber;
    // The order of the tests keeps the question away unless a setup was pasted in device mode. The
    // merge compares no emulation setup, so the copy still holds the pasted one.
    const bool withEmulation = emulationPasted_ && mode_ == LsMode::kDevice && WritesPastedEmulation(record.emulation);
    // On failure changed_ and the pasted setup are kept, so Cancel still asks and another Write
    // sends the same again.
    if (!host_->WriteSettings(record, mode_, point, withEmulation)) return false;
    changed_ = false;
    emulationPasted_ = false;
    // What a split displaced before the Write is no longer held: the device holds "Disabled".
    for (CLsControl* c : controls_)
        if (CLsList* list = List(c->id)) list->displaced.reset();
    ReadBack(record, found);
    return true;
}

// Console emulation over RS232 on the device on the server's COM port ends the server's link
// to it: asked first, as the special mode form asks; refused, the rest is written without it.
bool CSiltaLocalSettingsEditorModel::WritesPastedEmulation(const CSiltaEmulationModeSetup& setup) {
    // Only connection 1 to 3 together with channelGroup 0 to 3 can lead to the question.
    // Connection 2 with group 4, for example, is written without asking.
    const bool console = setup.connection >= 1 && setup.connection <= 3 && setup.channelGroup <= 3;
    if (!console || !host_->ServerPortIsCom()) return true;
    if (host_->Message(std::u16string(kSpecialModeComConfirmation), kLsOkCancel | kLsIconInformation) ==
        RunnerAnswer::kOk)
        return true;
    host_->Message(u"The pasted emulation mode setup is not written: the device keeps its own.",
                   kLsOk | kLsIconInformation);
    // This refuses the emulation setup alone; the caller goes on and writes the other settings.
    return false;
}

// Reads the device again and merges onto it. If a value was 3 when read and the device now holds
// 4, an untouched 3 is sent as 4. If the person made it 5, that is a conflict and is asked about,
// but not when the device holds 5 already. False stops the write.
bool CSiltaLocalSettingsEditorModel::PutOntoDevice(CSiltaLocalSettings& record,
                                                   std::optional<CSiltaLocalSettings>& found) {
    LocalSettingsReply reply;
    switch (host_->ReadSettingsAgain(settings_, mode_, ISiltaLsHost::ReadWhy::kBeforeWrite, reply)) {
    // Without a fresh read the record goes out as gathered. found stays empty, which also tells
    // ReadBack not to read again.
    case ISiltaLsHost::ReadAgain::kNotAvailable: return true;
    case ISiltaLsHost::ReadAgain::kFailed: return false;
    case ISiltaLsHost::ReadAgain::kRead: break;
    }
    found = reply.settings;
    CLsMerged merged = MergeOntoDevice(WriteValues(*base_), settings_, reply.settings);
    if (!merged.conflicts.empty()) {
        const RunnerAnswer answer = host_->Message(
            LsChangedElsewhereQuestion(LsDeviceName(settings_, mode_), merged.conflicts), kLsYesNoCancel | kLsIconWarning);
        if (answer == RunnerAnswer::kNo) {
            // A device-mode read never carries a port connection point.
            if (mode_ != LsMode::kNetwork) reply.portConnectionPoint.reset();
            // "No" gives up this write and keeps the fresh reply in reload_ for a new opening.
            // "Yes" sends the person's values over the device's, and any other answer just stops.
            reload_ = std::move(reply);
        }
        if (answer != RunnerAnswer::kYes) return false;
    }
    record = std::move(merged.record);
    return true;
}

// The result refers to base and does not copy it, so base must outlive it. One enabled and visible
// control is enough for its field to count, even if others of the field are locked.
CLsWriteValues CSiltaLocalSettingsEditorModel::WriteValues(const CLsWriteBase& base) const {
    CLsWriteValues values{base, writeTable, mode_, {}};
    for (const CLsControl* c : controls_)
        if (c->enabled && c->visible) values.enabled.set(size_t(c->field));
    return values;
}

void CSiltaLocalSettingsEditorModel::ReadBack(const CSiltaLocalSettings& written,
                                              const std::optional<CSiltaLocalSettings>& found) {
    // From now on the person's changes are measured against what the editor shows.
    const CLsWriteBase measured = *base_;
    base_->shown = settings_;
    // Assumed until a read-back says otherwise. It stands if there was no read before the write or
    // if the read after it fails.
    base_->device = written;
    if (!found) return;
    LocalSettingsReply reply;
    if (host_->ReadSettingsAgain(written, mode_, ISiltaLsHost::ReadWhy::kAfterWrite, reply) !=
        ISiltaLsHost::ReadAgain::kRead)
        return;
    base_->device = reply.settings;
    const std::vector<std::u16string> crossed =
        ValuesCrossingWrite(WriteValues(measured), settings_, written, *found, reply.settings);
    if (!crossed.empty())
        host_->Message(LsChangedWhileWritingNote(LsDeviceName(written, mode_), crossed), kLsOk | kLsIconWarning);
    // The editor shows what the device holds, and the person's next changes are measured
    // from it: a value put back to what this editor once showed is still the person's.
    CSiltaLocalSettings held = std::move(reply.settings);
    // The network write went to this slot, so the slot's ID is kept whatever the device reports,
    // and the next write goes to the same place.
    if (mode_ == LsMode::kNetwork) held.id = written.id;
    Show(std::move(held), false);
}

void CSiltaLocalSettingsEditorModel::Paste() {
    if (!host_ || !configuration_ || !hasPaste || mode_ == LsMode::kOffline) return;
    uint8_t source = settings_.id;
    if (mode_ == LsMode::kDevice) {
        std::vector<uint8_t> candidates;
        if (idList_) {
            // The lock covers only the gathering and is released before the person chooses, which
            // may take long.
            CSiltaNetworkLock lock(*configuration_);
            for (const CLsItem& item : idList_->items)
                if (item.data < CSiltaNetwork::kSlotCount &&
                    LsSlotHoldsType(*configuration_, item.data, settings_.typeCode))
                    candidates.push_back(item.data);
        }
        if (candidates.empty()) {
            host_->Message(u"The network configuration was changed.\nCannot find device of appropriate type to paste.",
                           kLsOk | kLsIconInformation);
            pasteButton.enabled = false;
            return;
        }
        const uint8_t preselected = idList_ ? idList_->SelectedData() : settings_.id;
        const std::optional<uint8_t> chosen = host_->ChooseDevice(candidates, preselected);
        if (!chosen) return;
        source = *chosen;
    }
    // The source is copied under the lock; no message box and no control change under it.
    std::optional<CSiltaLocalSettings> copy;
    int portCount = 0;
    bool otherType = false;
    {
        CSiltaNetworkLock lock(*configuration_);
        const CSiltaDevice* device = source < CSiltaNetwork::kSlotCount ? configuration_->GetDevice(source) : nullptr;
        // Tested again, because the configuration was unlocked during the choice: the slot may be
        // empty by now or hold another type, and each case has its own message.
        if (device && device->typeCode == settings_.typeCode) {
            copy.emplace(static_cast<const CSiltaLocalSettings&>(*device));
            portCount = device->GetPortCount();
        } else if (device) {
            otherType = true;
        }
    }
    if (!copy) {
        host_->Message(otherType ? u"Cannot fetch local settings.\nDevice in configuration is of different type."
                                 : kLsDeviceAbsentText,
                       kLsOk | kLsIconError);
        return;
    }
    // The pasted ID first: what the family shows for the ID (the input limit) follows it.
    if (mode_ == LsMode::kDevice && idList_ && idList_->IndexOfData(source) >= 0) idList_->SelectByData(source);
    // What cannot be written as pasted is named now, with the lines opening uses, not after a Write.
    pasteText_.clear();
    // From here repair lines collect in pasteText_, so that everything the device cannot take is
    // told in one message at the end.
    pasting_ = true;
    PasteFrom(*copy, portCount);
    PasteSystemEthernet();
    pasting_ = false;
    // Set even when the pasted values equal the old ones, so Cancel asks after any completed
    // Paste.
    changed_ = true;
    if (!pasteText_.empty()) host_->Message(pasteText_, kLsOk | kLsIconInformation);
}

void CSiltaLocalSettingsEditorModel::PasteEmulation(const CSiltaEmulationModeSetup& setup) {
    if (mode_ != LsMode::kDevice || !HasEmulationModeSettings(settings_.typeCode)) return;
    settings_.emulation = setup;
    // Without this flag the next Write would not send the setup. A successful Write clears it, and
    // so does a new filling.
    emulationPasted_ = true;
}

void CSiltaLocalSettingsEditorModel::RepairUndefinedPastedPorts(CSiltaModuleCodes& codes, const std::vector<int>& ports) {
    if (mode_ != LsMode::kDevice || !HasUndefinedRepairs()) return;
    // The held record, already repaired at opening, with the pasted codes in their ports: what
    // opening would repair there is a pasted port.
    CSiltaLocalSettings scratch = settings_;
    // The codes are put in by position with no range check, so each port must be a valid index
    // into both arrays.
    for (int p : ports) scratch.modules[size_t(p)] = codes[size_t(p)];
    // CollectUndefinedPorts works on settings_, so the trial record takes its place for that one
    // call. After the second swap settings_ is as before and scratch holds the repaired codes.
    std::swap(settings_, scratch);
    std::vector<std::u16string> items;
    CollectUndefinedPorts(items);
    std::swap(settings_, scratch);
    // Only the pasted ports are copied back, so the other codes of the caller stay as they were.
    for (int p : ports) codes[size_t(p)] = scratch.modules[size_t(p)];
    if (!items.empty()) AddRepairLine(LsField::kPortModules, UndefinedPortsLine(items));
}

bool CSiltaLocalSettingsEditorModel::Cancel() {
    if (writing_) return false;
    if (!changed_ || mode_ == LsMode::kOffline) return true;
    // The question's text on the original platform carried a stray "\r" after its line break.
    return host_->Message(u"Local settings were changed.\nExit without writing?", kLsYesNo | kLsIconQuestion) ==
           RunnerAnswer::kYes;
}

// ---- Offline.

void CSiltaLocalSettingsEditorModel::OpenOffline(ISiltaLsHost& host, CSiltaLocalSettings& row, bool tova,
                                                 int inputCount) {
    host_ = &host;
    // Kept as a pointer and written through by Ok, so the row must outlive the editing. Until then
    // all changes stay in the settings_ copy.
    row_ = &row;
    settings_ = row;
    mode_ = LsMode::kOffline;
    configuration_ = nullptr;
    returnedPoint_.reset();
    base_.reset();
    reload_.reset();
    tova_ = tova;
    inputCount_ = inputCount;
    changed_ = false;
    repairText_.clear();
    repairFields_.clear();
    showRepairs_ = false;
    initialising_ = true;
    if (mode_ == LsMode::kNetwork) FindNetworkFields();
    pasteButton.enabled = false;
    pasteButton.visible = false;
    FillOffline();
    // Comes after the filling, which puts the family's choice of IDs into the list that this
    // replaces.
    ShowOfflineId();
    firmwareText.text = u"2.21";
    // A planned row has no device to report a hardware revision or a serial number.
    hardwareText.visible = false;
    serialText.visible = false;
    // Offline the flow repairs nothing: the checks of the filling neither report nor mark.
    repairText_.clear();
    showRepairs_ = false;
    // Values the filling replaced stay in settings_, but they do not count as changes of the
    // person.
    changed_ = false;
    initialising_ = false;
}

// The choices can be marked only once the lists are filled, and the tips come last. The user
// actions refresh the tips again offline.
void CSiltaLocalSettingsEditorModel::FillOffline() {
    FillControls();
    MarkOffline();
    RefreshTips();
}

// The configuration dialog owns the ID: the list shows it alone and cannot change it.
void CSiltaLocalSettingsEditorModel::ShowOfflineId() {
    if (!idList_) return;
    idList_->Clear();
    idList_->Add(std::u16string(GetDeviceIdNumberText(settings_.id)), settings_.id);
    idList_->selected = 0;
    idList_->enabled = false;
}

bool CSiltaLocalSettingsEditorModel::Ok() {
    if (!row_) return true;
    // Set afresh for each attempt, so that an icon a family picked for one refusal does not carry
    // over to the next.
    offlineRefusalIcon = kLsIconWarning;
    if (std::optional<std::u16string> refusal = ValidateOffline()) {
        // An empty refusal: the family has shown its own message.
        if (!refusal->empty()) host_->Message(*refusal, kLsOk | offlineRefusalIcon);
        // The row is still untouched here, since StoreOffline and the copy into it come only after
        // the check has passed.
        return false;
    }
    StoreOffline();
    *row_ = settings_;
    return true;
}

// ---- User actions.

void CSiltaLocalSettingsEditorModel::UserSelect(int id, int index) {
    CLsList* list = List(id);
    if (!list || !list->enabled) return;
    // An index outside the items clears the selection: with five items, 4 selects the last, while
    // 5 and -1 both give -1.
    list->selected = index >= 0 && index < int(list->items.size()) ? index : -1;
    // The person's own pick settles the list, so an entry remembered from before the split is
    // dropped.
    list->displaced.reset();
    if (list->pickMarksChanged) MarkChanged();
    OnSelect(id);
    if (mode_ == LsMode::kOffline) RefreshTips();
}

void CSiltaLocalSettingsEditorModel::UserCheck(int id, bool on) {
    CLsCheck* check = Check(id);
    if (!check || !check->enabled) return;
    // Set before OnCheck, because the family's reaction reads the box and may even untick it
    // again.
    check->checked = on;
    MarkChanged();
    OnCheck(id);
    if (mode_ == LsMode::kOffline) RefreshTips();
}

void CSiltaLocalSettingsEditorModel::UserEdit(int id, const std::u16string& text) {
    if (CLsByteEdit* edit = ByteEdit(id)) {
        // A locked or read-only field returns before MarkChanged, so typing into it does not make
        // Cancel ask.
        if (!edit->enabled || edit->readOnly) return;
        // The text is stored as typed, even if it is no valid byte; the family's check before a
        // write or Ok judges the range.
        edit->text = text;
    } else if (CLsList* list = List(id); list && list->editable && list->enabled) {
        list->editText = text;
    } else {
        return;
    }
    MarkChanged();
    OnEdit(id);
    if (mode_ == LsMode::kOffline) RefreshTips();
}

void CSiltaLocalSettingsEditorModel::UserClick(int id) {
    CLsControl* c = Find(id);
    if (!c || !c->enabled) return;
    // A click on any enabled control counts as a change, whatever OnClick then does.
    MarkChanged();
    OnClick(id);
    if (mode_ == LsMode::kOffline) RefreshTips();
}

}  // namespace silta
