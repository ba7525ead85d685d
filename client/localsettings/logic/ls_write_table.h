#pragma once
// Which values an editor's write carries, one table per family. A device-mode write carries
// every field but the emulation-mode setup, which goes only after a Paste copied it (the
// framework sets request 9's trailing byte then). A network write
// carries the fields of the family's table: the controls of every other field are disabled
// in network mode. A field the table carries locked goes out with the network write but
// keeps its controls disabled: it is always written as the device holds it.

#include <bitset>

#include "client/localsettings/logic/ls_controls.h"

namespace silta {

class CLsWriteTable {
public:
    // What every network write carries: the Local Ethernet flag, RS485, video and the clock
    // record (source, master priority, 75 Ohm, clock output and phase, converter mask).
    static CLsWriteTable Common();

    // `field` goes out with a network write too; `locked`: its controls stay disabled.
    CLsWriteTable& Carry(LsField field, bool locked = false);

    // Whether a write in `mode` carries `field`.
    bool Carries(LsField field, LsMode mode) const;
    // Whether the person may change `field` in `mode`: a control without a field always.
    bool Editable(LsField field, LsMode mode) const;

private:
    std::bitset<kLsFieldCount> network_;
    std::bitset<kLsFieldCount> locked_;
};

}  // namespace silta
