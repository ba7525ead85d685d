#pragma once
// The local settings editor: one model per device family serves the device and network modes
// (read from and written to the server) and the offline mode (a row of the configuration
// plan). The framework runs the common flow and calls the family's hooks; rules run only on
// user actions, which the form's binder forwards through the User* methods.

#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/localsettings/logic/changed_elsewhere.h"
#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/ls_control_ids.h"
#include "client/localsettings/logic/ls_controls.h"
#include "client/localsettings/logic/ls_host.h"
#include "client/localsettings/logic/ls_write_table.h"
#include "model/network/network.h"
#include "model/settings/local_settings.h"

namespace silta {

class CLsEthernetGroup;

class CSiltaLocalSettingsEditorModel {
public:
    struct Inputs {
        CSiltaLocalSettings settings;
        LsMode mode = LsMode::kDevice;
        CSiltaNetwork* configuration = nullptr;           // the active document's, or none
        std::optional<CSiltaConnectionPoint> returnedPoint;  // from a network read
    };

    CSiltaLocalSettingsEditorModel();
    virtual ~CSiltaLocalSettingsEditorModel();
    CSiltaLocalSettingsEditorModel(const CSiltaLocalSettingsEditorModel&) = delete;
    CSiltaLocalSettingsEditorModel& operator=(const CSiltaLocalSettingsEditorModel&) = delete;

    // ---- The online flow.
    // Global setup, repairs, filling, info texts, network locks; the repair box last.
    void Open(ISiltaLsHost& host, Inputs in);
    // "Set device ID", the family checks, the fibre speed a device-mode write carries,
    // "Overwrite existing settings?", gathering, the device read again and the person's
    // changes put onto what it holds (a value changed here and elsewhere is named: overwrite,
    // reload or neither), the bandwidth split, the request, the device read back (a change
    // that crossed the write is named). True when written (changed is then cleared).
    bool Write();
    // The device's record when the person chose to reload it at Write: the editor is to close
    // without asking and open again on it. Taken once.
    bool ReloadPending() const { return reload_.has_value(); }
    std::optional<LocalSettingsReply> TakeReload() { return std::exchange(reload_, std::nullopt); }
    // Copies a device of the same type from the configuration into the controls.
    void Paste();
    // Close or Escape: true when the editor may close. Never while a Write is under way: the
    // request would go on after the editor closed, so closing would write.
    bool Cancel();
    // A Write is under way (from its first question to the read after it).
    bool writing() const { return writing_; }

    // ---- The offline flow: the row's settings record, stored into only by a passing Ok.
    void OpenOffline(ISiltaLsHost& host, CSiltaLocalSettings& row, bool tova, int inputCount);
    // The family checks (the first failing one's warning); then stores. True: close.
    bool Ok();

    // ---- User actions (the binder's only entry points): the control takes the value,
    // the editor is marked changed (not by a pick of a list whose pick only changes the view),
    // then the family's handler runs.
    void UserSelect(int id, int index);
    void UserCheck(int id, bool on);
    void UserEdit(int id, const std::u16string& text);
    void UserClick(int id);

    // ---- Controls, for the binder and the tests.
    const std::vector<CLsControl*>& Controls() const { return controls_; }
    CLsControl* Find(int id) const;
    CLsList* List(int id) const;
    CLsCheck* Check(int id) const;
    CLsText* Text(int id) const;
    CLsByteEdit* ByteEdit(int id) const;
    CLsButton* Button(int id) const;

    // ---- State.
    bool changed() const { return changed_; }
    bool initialising() const { return initialising_; }
    const CSiltaLocalSettings& settings() const { return settings_; }
    LsMode mode() const { return mode_; }
    bool tova() const { return tova_; }
    int inputCount() const { return inputCount_; }
    CSiltaNetwork* configuration() const { return configuration_; }
    const std::optional<CSiltaConnectionPoint>& returnedPoint() const { return returnedPoint_; }
    // "Local settings", "Network local settings" or "Software local settings".
    std::u16string title() const;
    // The repair lines shown (or to be shown) when the editor opened.
    const std::u16string& repairText() const { return repairText_; }
    // The lines the last Paste showed: the pasted values the editor cannot write as pasted.
    const std::u16string& pasteText() const { return pasteText_; }
    // A Paste copied the emulation-mode setup, which the next Write sends.
    bool emulationPasted() const { return emulationPasted_; }
    // The field each of those lines repaired, in line order (kNone: several).
    const std::vector<LsField>& repairFields() const { return repairFields_; }
    LsEditorKind kind() const { return kind_; }
    // The values this family's write carries.
    const CLsWriteTable& writes() const { return writeTable; }
    void SetKind(LsEditorKind kind) { kind_ = kind; }
    // Paste offered at all (the UF5 editor has none).
    bool hasPasteButton() const { return hasPaste; }
    // The control that should take the keyboard focus (a refused byte); 0 none. The form
    // takes it after each action.
    int TakeFocusRequest() { return std::exchange(focusRequest_, 0); }

    // The framework's own controls.
    CLsText typeText{kLsIdTypeText};
    CLsText hardwareText{kLsIdHardwareText};
    CLsText firmwareText{kLsIdFirmwareText};
    CLsText serialText{kLsIdSerialText};
    CLsButton pasteButton{kLsIdPaste};

protected:
    // ---- Family hooks, online, in the order the flow calls them.
    // Whether the opened type (s().typeCode) gets the undefined-ID and undefined-port repairs.
    virtual bool HasUndefinedRepairs() const { return hasUndefinedRepairs; }
    // The values that replace an undefined ID (the ID itself is already 0).
    virtual void SetUndefinedIdDefaults() {}
    // Resets every undefined port or stream setup and appends its item (" MADI 1 IN").
    virtual void CollectUndefinedPorts(std::vector<std::u16string>& items) { (void)items; }
    // Fills the lists (SelectDeviceId, SelectSampleRate, Repair), shows s().
    virtual void FillControls() = 0;
    // Hides or disables what network mode locks beyond the field table.
    virtual void ApplyNetworkMode() {}
    // Family checks with their own messages (host().Message); false stops the write.
    virtual bool CheckBeforeWrite() { return true; }
    // Copies the controls into s() (the ID from the ID list is taken by the framework first).
    virtual void GatherControls() = 0;
    // Copies a configuration device's fields into the controls (network mode: only the fields
    // whose controls stay enabled; use PasteAllowed(field)). In device mode the framework has
    // already selected the pasted ID in the ID list.
    virtual void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
        (void)source;
        (void)sourcePortCount;
    }

    // ---- Family hooks, offline.
    // Default: FillControls, then MarkOffline, then RefreshTips.
    virtual void FillOffline();
    // Marks the conflicting items of the lists.
    virtual void MarkOffline() {}
    // Sets or clears each colour list's tip; also called after every user action offline.
    virtual void RefreshTips() {}
    // The first failing check's message, none when OK may store; an empty message when the
    // family has shown its own.
    virtual std::optional<std::u16string> ValidateOffline() { return std::nullopt; }
    // The icon that message is shown with; ValidateOffline may set it (the port budgets use the
    // information icon). Back to the warning icon before every check.
    uint32_t offlineRefusalIcon = kLsIconWarning;
    // Stores the editable controls into s(); the framework then copies s() into the row.
    // Default: GatherControls.
    virtual void StoreOffline() { GatherControls(); }

    // ---- Per-control handlers after a user action (the editor is already marked changed).
    virtual void OnSelect(int id) { (void)id; }
    virtual void OnCheck(int id) { (void)id; }
    virtual void OnEdit(int id) { (void)id; }
    virtual void OnClick(int id) { (void)id; }

    // ---- Common operations.
    void Register(CLsControl& control);
    void Register(const std::vector<CLsControl*>& controls) {
        for (CLsControl* c : controls) Register(*c);
    }
    template <class... C>
    void Register(CLsControl& first, C&... rest) {
        Register(first);
        (Register(rest), ...);
    }
    // The family's ID list (item data = device ID): Write, Paste and the Paste test use it.
    void UseIdList(CLsList& ids) { idList_ = &ids; }
    CLsList* idList() const { return idList_; }
    // Whether the editor repairs an undefined or inconsistent value of `field` as it fills: in
    // network mode only a value the write takes from this editor (carried, with a control the
    // person can use); any other is written as the device holds it, so it is shown as read.
    bool Repairs(LsField field) const;
    // A value of `field` found undefined or inconsistent while filling: true when the caller is
    // to replace it (the line is added and the editor counts as changed, so that Close asks and
    // the shown value is what Write sends); false leaves it shown as read.
    [[nodiscard]] bool Repair(LsField field, const std::u16string& line);
    // Selects `value` in `list`; one it lacks is repaired to `fallback` with `line`, or shown as
    // read without a selection. True when `value` was there.
    bool SelectOrRepair(CLsList& list, uint8_t value, uint8_t fallback, const std::u16string& line);
    // A value of `field` replaced while filling, when there is one (network mode: only a value
    // the write takes from this editor reaches here).
    void AddRepair(LsField field, const std::optional<std::u16string>& line);
    // Paste into a list whose Gather keeps `held` when the list cannot show it: the pasted value
    // is selected, or, where the list lacks it, held and shown without a selection, so that
    // Write sends what was pasted.
    static void PasteValue(CLsList& list, uint8_t& held, uint8_t value) {
        held = value;
        list.SelectByData(value);
    }
    // A pasted sample-rate index the list lacks: the list keeps its selection, and the line
    // says so before any Write.
    void PasteSampleRate(CLsList& rates, uint8_t value);
    // A pasted box byte this editor shows but never writes (the write keeps `kept`): the box is
    // left as it is, and named before any Write where it shows other than was pasted.
    void PasteUnwritten(LsField field, std::u16string_view name, uint8_t pasted, uint8_t kept);
    // Device mode: the source's emulation-mode setup into the settings copy; the next Write
    // asks the server to write it too (a read never carries it, so only a Paste sends it).
    void PasteEmulation(const CSiltaEmulationModeSetup& setup);
    // Device mode: pasted codes of `ports` that opening would call undefined become what the
    // family's opening repairs them to, and opening's line names them at the Paste, so that
    // no Write sends what the next opening replaces.
    using CSiltaModuleCodes = decltype(CSiltaLocalSettings::modules);
    void RepairUndefinedPastedPorts(CSiltaModuleCodes& codes, const std::vector<int>& ports);
    void SelectDeviceId(CLsList& ids);
    void SelectSampleRate(CLsList& rates,
                          const std::u16string& line = u"Unsupportable sample rate value found. Using default value.");
    void UpdatePasteButton();
    void FormatDeviceInfo();
    void RequestFocus(int id) { focusRequest_ = id; }
    // The byte check before "Overwrite existing settings?" (and before an offline store):
    // false after "Please enter an integer between 0 and 255." with the focus on the byte.
    bool CheckEthernetBytes(const CLsEthernetGroup& ethernet);
    // The same check offline: the refusal for ValidateOffline, the focus on the byte.
    std::optional<std::u16string> EthernetBytesRefusal(const CLsEthernetGroup& ethernet);
    // System Ethernet changed online: the settings copy takes the box with the channel split a
    // write makes, so that the lists filtered by the system setup offer what the write will send;
    // then ShowSplitSystemEthernet.
    void TakeSystemEthernet(CLsCheck& box);
    // After the split ran on the person's System Ethernet click: the box shows what it left, and
    // when it left none the person is told why.
    void ShowSplitSystemEthernet(CLsCheck& box);
    // A device-mode Paste, before the lists System Ethernet filters (RS485, video) are pasted:
    // `box` shows the pasted byte as the Write sends it (PasteSystemEthernet) and the settings
    // copy takes it, with the box's own step (OnCheck) where `step`: an editor whose opening
    // splits the ring by the box. Those lists then offer what a fresh open after the Write
    // offers, and a pasted channel they lack is named at the Paste.
    void PasteSystemEthernetFirst(CLsCheck& box, uint8_t pasted, bool step = true);
    // Sets changed unless initialising.
    void MarkChanged();
    // Sets changed even while initialising (check boxes that raise no notification while filled).
    void SetChanged() { changed_ = true; }
    // True when the person may change `field` in this mode (always outside network mode).
    bool PasteAllowed(LsField field) const { return writeTable.Editable(field, mode_); }
    CSiltaLocalSettings& s() { return settings_; }
    // Online: the record as the filling started (global setup taken, undefined values
    // repaired), for naming what the lists cannot show.
    const CSiltaLocalSettings& opened() const { return opened_; }
    // Offline: the row itself, for the corrections a family makes to it when it opens.
    CSiltaLocalSettings* offlineRow() const { return row_; }
    ISiltaLsHost& host() { return *host_; }
    bool HasHost() const { return host_ != nullptr; }

    // Traits a family sets in its constructor.
    bool hasUndefinedRepairs = true;  // the undefined-ID and undefined-port repairs
    bool runsSplit = true;            // AllocateSystemSetupChannels before a write
    bool hasPaste = true;
    // The values this family's write carries; the controls of a field the person may not
    // change in network mode are disabled.
    CLsWriteTable writeTable = CLsWriteTable::Common();

private:
    // The record read at opening, or back after a write, taken and shown; the base of the next
    // write. The repairs of an opening run only at opening: after a write the editor shows
    // what the device holds, a value no control offers as read, and counts as unchanged.
    void Show(CSiltaLocalSettings read, bool opening);
    void RestorePristine();
    bool WriteSteps();
    // Network mode, before filling: the fields whose value the write takes from a control the
    // person can use once the network locks are on.
    void FindNetworkFields();
    void AddRepairLine(LsField field, const std::u16string& line);
    // Before and after the family's paste: pasted System Ethernet the write's channel split
    // would switch off is shown off and named.
    void PasteSystemEthernet();

    void DisableNetworkLockedControls();
    std::optional<std::u16string> SwitchSystemEthernetOff();
    void ShowOfflineId();
    // The record to write: the person's changes put onto what the device holds now (`found`,
    // none where the host cannot read it). False when the write is not to go on (the read
    // failed, or the person did not choose to overwrite someone else's change).
    bool PutOntoDevice(CSiltaLocalSettings& record, std::optional<CSiltaLocalSettings>& found);
    // Whether the pasted emulation-mode `setup` goes with the write (the person may refuse a
    // setup that ends the server's link to the device).
    bool WritesPastedEmulation(const CSiltaEmulationModeSetup& setup);
    // The device read once after writing `written` over `found`: a change that crossed the
    // write is named. The base follows what the editor now shows and the device holds.
    void ReadBack(const CSiltaLocalSettings& written, const std::optional<CSiltaLocalSettings>& found);
    // The values a write carries, measured against `base`.
    CLsWriteValues WriteValues(const CLsWriteBase& base) const;

    ISiltaLsHost* host_ = nullptr;
    CSiltaLocalSettings settings_;
    CSiltaLocalSettings opened_;
    LsMode mode_ = LsMode::kDevice;
    CSiltaNetwork* configuration_ = nullptr;
    std::optional<CSiltaConnectionPoint> returnedPoint_;
    std::optional<CLsWriteBase> base_;
    std::optional<LocalSettingsReply> reload_;
    CSiltaLocalSettings* row_ = nullptr;
    bool tova_ = false;
    int inputCount_ = 0;
    bool changed_ = false;
    bool initialising_ = false;
    bool writing_ = false;
    bool readBack_ = false;  // filling with what a write left on the device
    bool showRepairs_ = false;
    bool pasting_ = false;  // lines go to the Paste's box
    bool emulationPasted_ = false;  // the next Write sends the settings copy's emulation setup
    std::u16string repairText_;
    std::u16string pasteText_;
    std::vector<LsField> repairFields_;
    std::bitset<kLsFieldCount> networkFields_;
    std::vector<CLsControl*> controls_;
    struct Pristine {
        bool enabled;
        bool visible;
        bool readOnly;
    };
    std::vector<Pristine> pristine_;  // each control's state before the first filling
    CLsList* idList_ = nullptr;
    int focusRequest_ = 0;
    LsEditorKind kind_ = LsEditorKind::kGeneric;
};

}  // namespace silta
