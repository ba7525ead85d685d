#pragma once
// The UB5's "HA remote" rows: the remote input (an RS485 input group) and, for the console
// slot and the front-panel RS422 port, a "Transmit" row that edits RS485 pair 0 (slot) or 2
// (front panel) and a "Receive" row that only shows the first channel of the input group.
// Pairs 1 and 3 are never touched.

#include <optional>
#include <string>

#include "client/localsettings/logic/ls_controls.h"
#include "model/settings/local_settings.h"

namespace silta {

class CUb5HaRemote {
public:
    CUb5HaRemote();

    CLsList input;
    CLsList slotTransmit, slotReceive, panelTransmit, panelReceive;
    CLsList slotTransmitPort, slotReceivePort, panelTransmitPort, panelReceivePort;

    // Every control, for registration.
    template <class F>
    void ForEach(F f) {
        for (CLsList* l : {&input, &slotTransmit, &slotReceive, &panelTransmit, &panelReceive, &slotTransmitPort,
                           &slotReceivePort, &panelTransmitPort, &panelReceivePort})
            f(*l);
    }

    // Fills every list from the record: the input filtered by the record's system setup, the
    // device lists with all 33 items, a transmit row on a channel with the pair's port and every
    // other port list on "RS422"; then the refresh. `offline` enables a transmit port list while
    // its channel is not "Disabled" (online the template keeps the port lists disabled).
    void Fill(const CSiltaLocalSettings& s, bool offline);
    // After an input change (and by Paste): the transmit lists filtered again, each keeping
    // its channel when still offered, else "Disabled"; the receive rows show the group's
    // first channels. `split`: after the split, which gives back what it displaced before.
    void Refresh(const CSiltaSystemSetup& setup, bool split = false);
    // System Ethernet or the split changed: the input list filtered again (keeping its group
    // when still offered, else "Disabled", giving back what an earlier split displaced), then
    // the refresh.
    void Rebuild(const CSiltaSystemSetup& setup);
    // Online and offline: the input and the source's transmit rows, then the refresh.
    void Paste(const CSiltaLocalSettings& source, const CSiltaSystemSetup& setup);
    // A transmit device list changed (offline: its port list follows it).
    void OnTransmitChanged();
    // Online, after Fill: the stored input group and transmit channels the lists do not offer,
    // named by their rows (NameUnofferedRs485).
    std::optional<std::u16string> NameUnoffered(const CSiltaRs485Setup& stored, bool repair);
    // The input group and pairs 0 and 2: online a "Disabled" row stores (255, 1); offline it
    // keeps the pair's port, and a row on a channel stores the port as shown.
    void Gather(CSiltaLocalSettings& s, bool offline) const;

private:
    void FillTransmit(CLsList& list, int pair, const CSiltaSystemSetup& setup, bool split);
    void ShowReceive();
    void SelectTransmit(CLsList& device, CLsList& port, const CSiltaRs485Port& pair);

    bool offline_ = false;
};

}  // namespace silta
