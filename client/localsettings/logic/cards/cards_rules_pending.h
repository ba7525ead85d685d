/*
 * Filters the RS485 input and port lists by the system setup, words the input budget and handles a
 * group of Ethernet byte edits. The group shows a setup as decimal text, reads it back with range
 * checks and recomputes the bytes its mode derives. Its methods share one index order, which the
 * constructor's ids must follow: 0 to 3 address, 4 to 7 mask, 8 to 13 MAC.
 */
#pragma once
// Stand-ins until the shared rule blocks land.

#include <optional>
#include <string>

#include "client/localsettings/logic/ls_controls.h"
#include "model/settings/system_setup.h"
#include "model/traits/console_emulation.h"

namespace silta {

inline bool CardsPendingInputOffered(const CSiltaSystemSetup& s, uint8_t g) {
    if (s.digicoControl) return s.systemEthernet && g == 6;
    // Serial groups open from the top: `serialChannels` 2 offers groups 6 and 7, and 0 offers
    // none.
    return s.serialChannels >= 8 - g;
}
inline void FillRs485InputList(CLsList& list, const CSiltaSystemSetup& s) {
    list.Clear();
    for (uint8_t g = 0; g < 8; ++g)
        if (CardsPendingInputOffered(s, g)) list.Add(std::u16string(GetChannelGroupName(g)), g);
    list.Add(u"Disabled", 255);
}
inline void FillRs485PortList(CLsList& list, const CSiltaSystemSetup& s, int port, uint8_t group) {
    list.Clear();
    for (uint8_t c = 0; c < 32; ++c) {
        // The same rule in channels, four to a group: `serialChannels` 2 gives 8 >= 32 - c, so 24
        // to 31 are offered. Under `digicoControl` the range 24 to 27 is group 6, matching the
        // input list.
        bool ok = s.digicoControl ? (s.systemEthernet && c >= 24 && c <= 27) : 4 * s.serialChannels >= 32 - c;
        // Withholds the channel the input group itself occupies at this port: group 6 with port 0
        // removes 24. A group of 255 removes nothing.
        if (group < 8 && c == 4 * group + port) ok = false;
        if (ok) list.Add(std::u16string(GetChannelName(c)), c);
    }
    list.Add(u"Disabled", 255);
}
inline std::u16string InputBudgetText(unsigned limit, std::optional<unsigned> selected) {
    auto num = [](unsigned v) {
        std::u16string t;
        for (char ch : std::to_string(v)) t += char16_t(ch);
        return t;
    };
    std::u16string text = u"Number of inputs restricted to " + num(limit);
    // A missing count and a count of 0 both leave just the limit in the text.
    if (selected && *selected > 0) text += u", currently selected " + num(*selected);
    return text;
}

}  // namespace silta

#include <array>
#include "model/settings/device_setup_records.h"
#include "model/traits/ethernet_auto_address.h"

namespace silta {

struct CardsPendingEthernet {
    CardsPendingEthernet(int modeId, const int (&ids)[14]) : mode(modeId, LsField::kEthernetSetup) {
        for (int i = 0; i < 14; ++i) bytes[size_t(i)] = CLsByteEdit(ids[i], LsField::kEthernetSetup);
    }
    CLsList mode;
    std::array<CLsByteEdit, 14> bytes;
    static std::u16string Num(unsigned v) {
        std::u16string t;
        for (char ch : std::to_string(v)) t += char16_t(ch);
        return t;
    }
    void Fill(const CSiltaEthernetSetup& e) {
        mode.Clear();
        mode.Add(u"Auto 24x24", 0);
        mode.Add(u"Auto 24x8", 1);
        mode.Add(u"Manual", 2);
        if (!mode.SelectByData(e.mode)) mode.SelectByData(1);
        Show(e);
        ApplyReadOnly();
    }
    void Show(const CSiltaEthernetSetup& e) {
        for (int i = 0; i < 4; ++i) bytes[size_t(i)].text = Num(e.address[size_t(i)]);
        for (int i = 0; i < 4; ++i) bytes[size_t(4 + i)].text = Num(e.mask[size_t(i)]);
        for (int i = 0; i < 6; ++i) bytes[size_t(8 + i)].text = Num(e.mac[size_t(i)]);
    }
    // Mode 0 locks the last two bytes of address and mask, mode 1 just the last one, and mode 2
    // neither. The final two MAC bytes stay locked in each mode.
    void ApplyReadOnly() {
        const uint8_t m = mode.SelectedData();
        bytes[2].readOnly = bytes[6].readOnly = m == 0;
        bytes[3].readOnly = bytes[7].readOnly = m == 0 || m == 1;
        bytes[12].readOnly = bytes[13].readOnly = true;
    }
    // Fills `e` byte by byte, so after a false return it may be partly overwritten and must not be
    // used. An empty text, a fourth digit, a non-digit or a value above 255 fails; "007" reads as
    // 7.
    bool Read(CSiltaEthernetSetup& e) const {
        auto get = [&](int i, uint8_t& out) {
            const std::u16string& t = bytes[size_t(i)].text;
            if (t.empty() || t.size() > 3) return false;
            unsigned v = 0;
            for (char16_t c : t) {
                if (c < u'0' || c > u'9') return false;
                v = v * 10 + unsigned(c - u'0');
            }
            if (v > 255) return false;
            out = uint8_t(v);
            return true;
        };
        for (int i = 0; i < 4; ++i) if (!get(i, e.address[size_t(i)])) return false;
        for (int i = 0; i < 4; ++i) if (!get(4 + i, e.mask[size_t(i)])) return false;
        for (int i = 0; i < 6; ++i) if (!get(8 + i, e.mac[size_t(i)])) return false;
        e.mode = mode.SelectedData();
        return true;
    }
    void Compute(uint8_t id, DeviceTypeCode type, uint8_t parent) {
        CSiltaEthernetSetup e;
        // The current bytes are loaded first so that those the fill leaves alone are shown again
        // unchanged. If one is not a valid number, the edits stay as typed.
        if (!Read(e)) return;
        const uint8_t m = mode.SelectedData();
        if (m == 0) FillAutoEthernetAddress24x24(id, type, parent, &e.address, &e.mask, &e.mac);
        else if (m == 1) FillAutoEthernetAddress24x8(id, type, parent, &e.address, &e.mask, &e.mac);
        else FillAutoEthernetAddress24x24(id, type, parent, nullptr, nullptr, &e.mac);
        Show(e);
    }
};

}  // namespace silta
