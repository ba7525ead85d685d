/*
 * Decides what the KW8 lists offer under a given system setup, and turns the same tests into item
 * marks, refusal texts, port counts and Ethernet byte edits. The functions keep no state: callers
 * pass in lists and setups, which are changed in place. A rebuild reads the selection first, then
 * clears and refills the list and looks for the old value again. Channel data is zero-based while
 * the shown text counts from 1, and 255 is the "Disabled" item.
 */
#include "client/localsettings/logic/kw8me/kw8_interim_rules.h"

#include <string>

#include "model/traits/ethernet_auto_address.h"

namespace silta::kw8interim {
namespace {

std::u16string Kw8Number(unsigned n) {
    std::string a = std::to_string(n);
    return std::u16string(a.begin(), a.end());
}

// Channels are granted from the top in blocks of four: serialChannels 2 lets groups 6 and 7 pass,
// shown as 25-28 and 29-32. Under digicoControl that count is ignored and only group 6 can pass.
bool Kw8InputGroupAllowed(const CSiltaSystemSetup& setup, uint8_t g) {
    if (setup.digicoControl) return setup.systemEthernet && g == 6;
    return setup.serialChannels >= 8 - g;
}

bool Kw8PortChannelAllowed(const CSiltaSystemSetup& setup, uint8_t c, int port, uint8_t inputGroup) {
    // A port is refused the channel at its own place in the input group: with group 6, port 1
    // loses c 25, shown as "Channel 26".
    if (inputGroup != 255 && c == 4 * inputGroup + port) return false;
    if (setup.digicoControl) return setup.systemEthernet && c >= 24 && c <= 27;
    // The group limit counted in single channels: serialChannels 2 admits c 24 to 31, and 0 admits
    // none.
    return 4 * setup.serialChannels >= 32 - c;
}

}  // namespace

void FillRs485InputList(CLsList& list, const CSiltaSystemSetup& setup) {
    list.Clear();
    for (uint8_t g = 0; g < 8; ++g)
        if (Kw8InputGroupAllowed(setup, g))
            list.Add(u"Channel " + Kw8Number(4u * g + 1) + u"-" + Kw8Number(4u * g + 4), g);
    list.Add(u"Disabled", 255);
}

void FillRs485ChannelListFull(CLsList& list) {
    list.Clear();
    for (uint8_t c = 0; c < 32; ++c) list.Add(u"Channel " + Kw8Number(c + 1u), c);
    list.Add(u"Disabled", 255);
}

void FillRs485ModeList(CLsList& list) {
    list.Clear();
    list.Add(u"RS485", 0);
    list.Add(u"RS422", 1);
}

bool RefreshRs485Ports(Rs485Lists& channels, Rs485Lists& modes, const CSiltaSystemSetup& setup, uint8_t inputGroup) {
    bool fellBack = false;
    for (int n = 0; n < 4; ++n) {
        CLsList& list = channels[size_t(n)];
        const bool had = list.HasSelection();
        const uint8_t old = list.SelectedData();
        list.Clear();
        for (uint8_t c = 0; c < 32; ++c)
            if (Kw8PortChannelAllowed(setup, c, n, inputGroup)) list.Add(u"Channel " + Kw8Number(c + 1u), c);
        list.Add(u"Disabled", 255);
        // A port already on "Disabled" finds 255 again, so it is no fallback and its mode list
        // stays untouched. A list that had no selection does count as one.
        if (!had || !list.SelectByData(old)) {
            list.SelectByData(255);
            modes[size_t(n)].enabled = false;
            fellBack = true;
        }
    }
    return fellBack;
}

void FillVideoList(CLsList& list, const CSiltaSystemSetup& setup, bool filter) {
    list.Clear();
    for (uint8_t v = 0; v < 3; ++v)
        if (!filter || IsVideoChannelAllowed(setup, v)) list.Add(u"Channel " + Kw8Number(v + 1u), v);
    list.Add(u"Disabled", 255);
}

void SystemEthernetStep(CSiltaLocalSettings& s, bool on, CLsList& videoIn, CLsList& videoOut) {
    // The flag must be stored before the split, which is given only the system setup, and the
    // lists come last because they are filtered by the result.
    s.globalSetup.system.systemEthernet = on ? 1 : 0;
    AllocateSystemSetupChannels(s.globalSetup.system);
    s.Normalize();
    for (CLsList* list : {&videoIn, &videoOut}) {
        const bool had = list->HasSelection();
        const uint8_t old = list->SelectedData();
        FillVideoList(*list, s.globalSetup.system, true);
        if (!had || !list->SelectByData(old)) list->SelectByData(255);
    }
}

void FillMadiStandardList(CLsList& list) {
    list.Clear();
    list.Add(u"AES10-1991 (56/28 channels)", 0);
    list.Add(u"AES10-2003 (64/32 channels)", 1);
    list.Add(u"Disabled", 255);
}

void FillMadiChannelList(CLsList& list, uint8_t standard) {
    list.Clear();
    const uint8_t top = standard == 0 ? 56 : 64;
    for (uint8_t n = 8; n <= top; n += 8) list.Add(Kw8Number(n), n);
}

// The item count shows which standard the list was built for: seven items up to 56 for standard 0,
// eight up to 64 otherwise. Going from 1 to 0 with 64 selected, eight differs from seven, so 64 is
// lowered to 56 and selected in the new list. Going back keeps 56.
void MadiStandardChanged(uint8_t standard, CLsList& channels, bool rebuildOnDisabled) {
    const size_t wanted = standard == 0 ? 7 : 8;
    if ((standard != 255 || rebuildOnDisabled) && channels.items.size() != wanted) {
        const bool had = channels.HasSelection();
        uint8_t old = channels.SelectedData();
        if (standard == 0 && old == 64) old = 56;
        FillMadiChannelList(channels, standard);
        if (had) channels.SelectByData(old);
    }
    channels.enabled = standard != 255;
}

std::u16string InputBudgetText(unsigned limit, unsigned selected) {
    std::u16string text = u"Number of inputs restricted to " + Kw8Number(limit);
    if (selected > 0) text += u", currently selected " + Kw8Number(selected);
    return text;
}

std::optional<std::u16string> ClockRefusal(bool masterPriority, uint8_t clock) {
    if (!masterPriority && clock == 2) return u"Clock source BNC is not compatible with not set master priority flag.";
    return std::nullopt;
}

std::u16string ClockTip(bool masterPriority, uint8_t clock) {
    if (!masterPriority && clock == 2) return u"Clock source BNC is not available if 'Master priority' flag is not set.";
    return {};
}

void MarkClockList(CLsList& clock, bool masterPriority) {
    if (!masterPriority) clock.MarkItem(2);
}

std::optional<std::u16string> VideoRefusal(const CSiltaSystemSetup& setup, uint8_t video) {
    if (IsVideoChannelAllowed(setup, video)) return std::nullopt;
    // Values 1 and 2 are the channels the text calls 2 and 3. This reason is reached only for a
    // channel already refused above.
    if (setup.systemEthernet && (video == 1 || video == 2))
        return u"Video channels 2 and 3 are disabled if System Ethernet is on.";
    return u"Selected video channel is not available.";
}

std::u16string VideoTip(const CSiltaSystemSetup& setup, uint8_t video) {
    if (IsVideoChannelAllowed(setup, video)) return {};
    if (setup.systemEthernet && (video == 1 || video == 2))
        return u"For enabled System Ethernet video channels 2 and 3 are not available.";
    return u"Video channel is not available.";
}

void MarkVideoList(CLsList& list, const CSiltaSystemSetup& setup) {
    for (CLsItem& item : list.items) item.marked = !IsVideoChannelAllowed(setup, item.data);
}

// Layout 0 counts 16, layouts 2 to 5 count 8 and the rest none. The kind is tested first because a
// port without a card can still hold a layout such as 2.
unsigned PortInputs(const CSiltaModuleCode& code) {
    if (code.kind == CSiltaModuleCode::kNoCard) return 0;
    if (code.layout == 0) return 16;
    return code.layout >= 2 && code.layout <= 5 ? 8 : 0;
}

unsigned PortOutputs(const CSiltaModuleCode& code) {
    if (code.kind == CSiltaModuleCode::kNoCard) return 0;
    if (code.layout == 1) return 16;
    return code.layout == 2 || code.layout == 3 || code.layout == 6 || code.layout == 7 ? 8 : 0;
}

std::u16string PortTovaBudgetMessage(bool inputs, unsigned limit, unsigned selected) {
    const std::u16string what = inputs ? u"inputs" : u"outputs";
    return u"Port Tova setup is restricted to " + Kw8Number(limit) + u" " + what + u".\n" + Kw8Number(selected) + u" " +
           what + u" is selected in total.\nPlease, change the setup the number of " + what + u" is in range.";
}

namespace {

// The order ties each edit to its byte: 0-3 address, 4-7 mask, 8-13 MAC. The pointers lead into
// the caller's setup and are valid only while it lives.
std::array<uint8_t*, 14> Kw8EthernetBytes(CSiltaEthernetSetup& e) {
    return {&e.address[0], &e.address[1], &e.address[2], &e.address[3], &e.mask[0], &e.mask[1], &e.mask[2],
            &e.mask[3],    &e.mac[0],     &e.mac[1],     &e.mac[2],     &e.mac[3],  &e.mac[4],  &e.mac[5]};
}

std::optional<uint8_t> Kw8ParseByte(const std::u16string& text) {
    // Three digits cap the value at 999, so it cannot overflow; "007" gives 7, while "256" and
    // "+5" are refused.
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned v = 0;
    for (char16_t ch : text) {
        if (ch < u'0' || ch > u'9') return std::nullopt;
        v = v * 10 + unsigned(ch - u'0');
    }
    if (v > 255) return std::nullopt;
    return uint8_t(v);
}

}  // namespace

void ShowEthernet(EthernetEdits& edits, const CSiltaEthernetSetup& e) {
    CSiltaEthernetSetup copy = e;
    const auto bytes = Kw8EthernetBytes(copy);
    for (size_t i = 0; i < edits.size(); ++i) edits[i].text = Kw8Number(*bytes[i]);
}

bool ReadEthernet(const EthernetEdits& edits, CSiltaEthernetSetup& e) {
    const auto bytes = Kw8EthernetBytes(e);
    bool valid = true;
    // The loop goes on after a bad text, so the valid bytes are stored even when the result is
    // false.
    for (size_t i = 0; i < edits.size(); ++i) {
        if (std::optional<uint8_t> v = Kw8ParseByte(edits[i].text))
            *bytes[i] = *v;
        else
            valid = false;
    }
    return valid;
}

// The order matters: mode 2 reopens address byte 4 and mask byte 4 after the first statement has
// locked them. Edits 12 and 13 stay locked in every mode, and a mode above 2 leaves edits 2 and 6
// as they were.
void LockEthernet(EthernetEdits& edits, uint8_t mode) {
    // Address byte 4, mask byte 4 and MAC bytes 5-6 are always derived.
    edits[3].readOnly = edits[7].readOnly = edits[12].readOnly = edits[13].readOnly = true;
    if (mode == 0) edits[2].readOnly = edits[6].readOnly = true;
    if (mode == 1) edits[2].readOnly = edits[6].readOnly = false;
    if (mode == 2) edits[2].readOnly = edits[6].readOnly = edits[3].readOnly = edits[7].readOnly = false;
}

void DeriveEthernet(CSiltaEthernetSetup& e, uint8_t mode, uint8_t id, DeviceTypeCode type) {
    if (mode == 0) FillAutoEthernetAddress24x24(id, type, 255, &e.address, &e.mask, &e.mac);
    if (mode == 1) FillAutoEthernetAddress24x8(id, type, 255, &e.address, &e.mask, &e.mac);
    // Address and mask stay as entered; only the two MAC bytes that LockEthernet keeps read-only
    // are set. ID 4 gives 5 and 0.
    if (mode == 2) {
        e.mac[4] = uint8_t(id + 1);
        e.mac[5] = 0;
    }
}

void FillEthernetModeList(CLsList& list) {
    list.Clear();
    list.Add(u"Auto 24x24", 0);
    list.Add(u"Auto 24x8", 1);
    list.Add(u"Manual", 2);
}

}  // namespace silta::kw8interim
