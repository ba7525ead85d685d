#pragma once
// The RS485/GPIO group: the input list (data-channel groups), four port rows of a channel
// list and a mode list. The lists are filtered by the record's system setup: DiGiCo
// control, System Ethernet and the RS485 data-group count (byte 18); a port never offers the
// channel the selected input group gives it (4 g + port).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/ls_control_ids.h"
#include "client/localsettings/logic/ls_controls.h"
#include "model/settings/device_setup_records.h"
#include "model/settings/system_setup.h"

namespace silta {

bool Rs485InputOffered(const CSiltaSystemSetup& system, uint8_t group);
bool Rs485ChannelOffered(const CSiltaSystemSetup& system, int port, uint8_t channel, uint8_t inputGroup);
// The input list: the offered groups ("Channel 1-4" = 0 ...), then "Disabled" (255).
void FillRs485InputList(CLsList& input, const CSiltaSystemSetup& system);
// The input list filled again, keeping its group when still offered, else "Disabled". True
// when the group fell back. A list that showed no group (a value it cannot show) shows none.
// `split`: the System Ethernet split changed; a group an earlier split displaced comes back.
bool RefillRs485InputList(CLsList& input, const CSiltaSystemSetup& system, bool split = false);
// A port's channel list: every channel ("Channel 1" = 0 ...) when `system` is null, else the
// offered ones; then "Disabled" (255).
void FillRs485ChannelList(CLsList& list, const CSiltaSystemSetup* system, int port, uint8_t inputGroup);
// The port's channel list filled again by the filter, keeping its channel when still offered,
// else "Disabled" (true: it fell back). A list that showed no channel shows none, so the value
// it cannot show is written as read. `split` as for the input list.
bool RefillRs485ChannelList(CLsList& list, const CSiltaSystemSetup& system, int port, uint8_t inputGroup,
                            bool split = false);
// What a port row writes: the channel shown (Gathered: as read when it cannot show it); with
// "Disabled" a port read disabled keeps the mode read, which nobody can see or choose, and any
// other gives `disabledMode`, or the mode shown when that is empty.
CSiltaRs485Port GatheredRs485Port(const CLsList& channel, const CLsList& mode, const CSiltaRs485Port& read,
                                  std::optional<uint8_t> disabledMode);

// A row whose channel list shows a stored RS485 channel, by its caption.
struct CLsRs485StoredRow {
    std::u16string caption;
    CLsList* channels;
    uint8_t stored;
};
// Online, after filling and the refresh: the stored input group and row channels the lists do
// not show are named in the returned repair line (none when all are shown), and those lists
// show "Disabled", as written (`repair` false: they show none and write what was read).
std::optional<std::u16string> NameUnofferedRs485(CLsList& input, uint8_t storedInput,
                                                 const std::vector<CLsRs485StoredRow>& rows, bool repair);

class CLsRs485Group {
public:
    static constexpr int kPorts = CSiltaRs485Setup::kPortCount;
    CLsRs485Group(int inputId = kLsIdRs485Input, std::array<int, kPorts> channelIds = kLsIdRs485Channels,
                  std::array<int, kPorts> modeIds = kLsIdRs485Modes);
    std::vector<CLsControl*> Controls();

    // The input list and every channel list filtered by `system` (`filterPorts` false: all 33
    // items, for rows no refresh filters), and the mode lists, selected from `rs485` (a channel
    // or group not offered shows none); a "Disabled" channel shows mode "RS485" and disables
    // its mode list (`disabledShowsMode`: it shows the stored mode).
    void Fill(const CSiltaSystemSetup& system, const CSiltaRs485Setup& rs485, bool disabledShowsMode = false,
              bool filterPorts = true);
    // Rebuilds each channel list by the filter, keeping its channel when still offered, else
    // "Disabled" with the mode list disabled. True when any port fell back. `split` as for
    // RefillRs485ChannelList.
    bool RefreshPorts(const CSiltaSystemSetup& system, bool split = false);
    // System Ethernet or the split changed: the input list filled again (RefillRs485InputList),
    // then RefreshPorts; what an earlier split displaced comes back where offered. True when the
    // input or any port fell back.
    bool Rebuild(const CSiltaSystemSetup& system);
    // NameUnofferedRs485 over the input and the four ports ("Port 1" ...); a port made
    // "Disabled" locks its mode list.
    std::optional<std::u16string> NameUnoffered(const CSiltaRs485Setup& stored, bool repair);
    // After a user change of port `port`'s channel: its mode list is enabled unless "Disabled".
    void OnChannelChanged(int port);
    // The input group and the ports (GatheredRs485Port). A "Disabled" channel that was not
    // disabled as read gives mode 0, or keeps the shown mode when `disabledKeepsMode` (the
    // offline editors and the families that write it so). A list without a selection gives the
    // value it was filled or pasted with.
    void Gather(CSiltaRs485Setup& rs485, bool disabledKeepsMode = false) const;
    // Paste: the input group, the refresh, then the first `portCount` ports, each where its list
    // is enabled (a list that shows none of it gathers it as pasted).
    void Paste(const CSiltaRs485Setup& source, int portCount, const CSiltaSystemSetup& system);
    // An editor's Paste: Paste, then a group or channel the lists do not offer shows "Disabled"
    // and is named in the returned line, as opening names it (none when all are shown).
    [[nodiscard]] std::optional<std::u16string> PasteNamed(const CSiltaRs485Setup& source, int portCount,
                                                           const CSiltaSystemSetup& system);
    bool IsChannelList(int id) const;
    bool IsModeList(int id) const;
    int PortOf(int id) const;  // -1 for a control of no port row

    CLsList input;
    std::array<CLsList, kPorts> channels;
    std::array<CLsList, kPorts> modes;

private:
    void ShowPort(int port, const CSiltaRs485Port& value, bool disabledShowsMode);

    // What Fill or Paste was given: a list that shows none of it gathers it as it came.
    CSiltaRs485Setup held_;
};

}  // namespace silta
