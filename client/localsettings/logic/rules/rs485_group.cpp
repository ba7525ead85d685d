/*
 * Decides which RS485 input groups and channels a system setup offers, fills the lists from that,
 * and carries values between the lists and the stored setup. Filling, rebuilding and pasting
 * settle the input list before the port lists, because the channel filter depends on the group
 * selected there. Values given by Fill or Paste stay in held_, and Gather falls back on them for a
 * list without a selection. In the input and channel lists 255 is "Disabled": it passes both
 * filters and ends both lists, so a fallback to it finds an item.
 */
#include "client/localsettings/logic/rules/rs485_group.h"

#include <string>
#include "model/text/script_format.h"

namespace silta {
// Groups open from the top down: with serialChannels 2, groups 6 and 7 are offered, since 8 -
// group must not exceed 2. Under DiGiCo control the count plays no part and just group 6 remains,
// if System Ethernet is on.
bool Rs485InputOffered(const CSiltaSystemSetup& system, uint8_t group) {
    if (group == 255) return true;
    if (group > 7) return false;
    if (system.digicoControl) return group == 6 && system.systemEthernet;
    return system.serialChannels >= 8 - group;
}

// The same count applied per channel: serialChannels 1 gives 4 >= 32 - channel, so channels 28 to
// 31. With input group 7, port 0 then loses channel 28 (4 * 7 + 0) and port 1 loses 29. An input
// group of 255 takes no channel away.
bool Rs485ChannelOffered(const CSiltaSystemSetup& system, int port, uint8_t channel, uint8_t inputGroup) {
    if (channel == 255) return true;
    if (channel > 31) return false;
    if (inputGroup <= 7 && channel == 4 * inputGroup + port) return false;
    if (system.digicoControl) return channel >= 24 && channel <= 27 && system.systemEthernet;
    return 4 * system.serialChannels >= 32 - channel;
}

namespace {

std::u16string Rs485GroupText(uint8_t g) {
    return u"Channel " + Utf16FromAscii(std::to_string(4 * g + 1)) + u"-" + Utf16FromAscii(std::to_string(4 * g + 4));
}

}  // namespace

std::optional<std::u16string> NameUnofferedRs485(CLsList& input, uint8_t storedInput,
                                                 const std::vector<CLsRs485StoredRow>& rows, bool repair) {
    auto number = [](int n) { return Utf16FromAscii(std::to_string(n)); };
    std::u16string named;
    auto name = [&](const std::u16string& row, const std::u16string& value) {
        if (!named.empty()) named += u", ";
        named += row + u": " + value;
    };
    // A stored 255 has nothing to report. Other values are compared with what the list shows now,
    // so the lists must be filled and selected before this call.
    if (storedInput != 255 && input.SelectedData() != storedInput) {
        if (repair) input.SelectByData(255);
        name(u"In", storedInput <= 7 ? Rs485GroupText(storedInput) : u"value " + number(storedInput));
    }
    for (const CLsRs485StoredRow& row : rows) {
        if (row.stored == 255 || row.channels->SelectedData() == row.stored) continue;
        if (repair) row.channels->SelectByData(255);
        name(row.caption, row.stored <= 31 ? u"Channel " + number(row.stored + 1) : u"value " + number(row.stored));
    }
    if (named.empty()) return std::nullopt;
    return u"Unavailable RS485 channel found (" + named + u"). Using \"Disabled\".";
}

void FillRs485InputList(CLsList& input, const CSiltaSystemSetup& system) {
    input.Clear();
    for (uint8_t g = 0; g < 8; ++g)
        if (Rs485InputOffered(system, g)) input.Add(Rs485GroupText(g), g);
    input.Add(u"Disabled", 255);
}

namespace {

// Refills `list` and selects what it showed: still offered, or "Disabled" (true); none when it
// showed none. After the split (`split`) it gives back what an earlier split displaced.
template <class Refill>
bool KeepRs485Selection(CLsList& list, bool split, Refill refill) {
    if (split) return RefillThroughSplit(list, refill);
    // Selection and value are read before the refill, which empties the list. The value is then
    // looked up by its data, since its position may have shifted.
    const bool shown = list.HasSelection();
    const uint8_t kept = list.SelectedData();
    refill();
    if (!shown || list.SelectByData(kept)) return false;
    list.SelectByData(255);
    return true;
}

}  // namespace

bool RefillRs485InputList(CLsList& input, const CSiltaSystemSetup& system, bool split) {
    return KeepRs485Selection(input, split, [&] { FillRs485InputList(input, system); });
}

bool RefillRs485ChannelList(CLsList& list, const CSiltaSystemSetup& system, int port, uint8_t inputGroup, bool split) {
    return KeepRs485Selection(list, split, [&] { FillRs485ChannelList(list, &system, port, inputGroup); });
}

// A port read as {255, 1} and still disabled gives {255, 1} again, even where the mode list shows
// 0. A port read as {5, 1} and now disabled gives {255, 0} with disabledMode 0, or {255, 1} with
// none while the list shows RS422.
CSiltaRs485Port GatheredRs485Port(const CLsList& channel, const CLsList& mode, const CSiltaRs485Port& read,
                                  std::optional<uint8_t> disabledMode) {
    const uint8_t c = channel.Gathered(read.channel);
    const uint8_t shownMode = mode.Gathered(read.mode);
    if (c != 255) return {c, shownMode};
    if (read.channel == 255) return {255, read.mode};
    return {255, disabledMode.value_or(shownMode)};
}

void FillRs485ChannelList(CLsList& list, const CSiltaSystemSetup* system, int port, uint8_t inputGroup) {
    list.Clear();
    for (uint8_t c = 0; c < 32; ++c)
        if (!system || Rs485ChannelOffered(*system, port, c, inputGroup))
            list.Add(u"Channel " + Utf16FromAscii(std::to_string(c + 1)), c);
    list.Add(u"Disabled", 255);
}

CLsRs485Group::CLsRs485Group(int inputId, std::array<int, kPorts> channelIds, std::array<int, kPorts> modeIds)
    : input(inputId, LsField::kRs485) {
    for (int i = 0; i < kPorts; ++i) {
        channels[size_t(i)] = CLsList(channelIds[size_t(i)], LsField::kRs485);
        modes[size_t(i)] = CLsList(modeIds[size_t(i)], LsField::kRs485);
    }
}

std::vector<CLsControl*> CLsRs485Group::Controls() {
    std::vector<CLsControl*> out{&input};
    for (int i = 0; i < kPorts; ++i) {
        out.push_back(&channels[size_t(i)]);
        out.push_back(&modes[size_t(i)]);
    }
    return out;
}

void CLsRs485Group::Fill(const CSiltaSystemSetup& system, const CSiltaRs485Setup& rs485, bool disabledShowsMode,
                         bool filterPorts) {
    held_ = rs485;
    FillRs485InputList(input, system);
    // Selected before the port loop, because each channel list leaves out the channel this group
    // takes on its port.
    input.SelectByData(rs485.input);
    // Filtered now, so that a channel not offered shows none and no refresh makes it "Disabled"
    // unasked: offline it is kept, online NameUnoffered names it.
    for (int i = 0; i < kPorts; ++i) {
        FillRs485ChannelList(channels[size_t(i)], filterPorts ? &system : nullptr, i, input.SelectedData());
        modes[size_t(i)].Clear();
        modes[size_t(i)].Add(u"RS485", 0);
        modes[size_t(i)].Add(u"RS422", 1);
        ShowPort(i, rs485.ports[size_t(i)], disabledShowsMode);
    }
}

void CLsRs485Group::ShowPort(int port, const CSiltaRs485Port& value, bool disabledShowsMode) {
    CLsList& channel = channels[size_t(port)];
    CLsList& mode = modes[size_t(port)];
    channel.SelectByData(value.channel);
    if (value.channel == 255) {
        // Showing 0 here loses nothing: the stored mode stays in held_, and GatheredRs485Port
        // returns it while the channel remains disabled.
        mode.SelectByData(disabledShowsMode ? value.mode : 0);
        mode.enabled = false;
    } else {
        mode.SelectByData(value.mode);
        mode.enabled = true;
    }
}

bool CLsRs485Group::RefreshPorts(const CSiltaSystemSetup& system, bool split) {
    const uint8_t group = input.SelectedData();
    bool fellBack = false;
    for (int i = 0; i < kPorts; ++i) {
        CLsList& channel = channels[size_t(i)];
        // Noted before the refill can change the selection. It tells a port that came back from
        // "Disabled" from one that merely kept its channel, whose mode list is left as it was.
        const bool wasDisabled = channel.SelectedData() == 255;
        if (RefillRs485ChannelList(channel, system, i, group, split)) {
            modes[size_t(i)].enabled = false;
            fellBack = true;
        } else if (wasDisabled && channel.HasSelection() && channel.SelectedData() != 255 && channel.enabled) {
            modes[size_t(i)].enabled = true;  // a channel the split gave back
        }
    }
    return fellBack;
}

bool CLsRs485Group::Rebuild(const CSiltaSystemSetup& system) {
    const bool inputFellBack = RefillRs485InputList(input, system, true);
    // RefreshPorts stands on the left of || so that it runs even when the input fell back;
    // swapped, the channel lists would then stay filtered for the old setup.
    return RefreshPorts(system, true) || inputFellBack;
}

std::optional<std::u16string> CLsRs485Group::NameUnoffered(const CSiltaRs485Setup& stored, bool repair) {
    std::vector<CLsRs485StoredRow> rows;
    for (int i = 0; i < kPorts; ++i)
        rows.push_back({u"Port " + Utf16FromAscii(std::to_string(i + 1)), &channels[size_t(i)],
                        stored.ports[size_t(i)].channel});
    std::optional<std::u16string> line = NameUnofferedRs485(input, stored.input, rows, repair);
    // The repair changes channel selections but not the mode lists, so their locks are brought in
    // line here for each port.
    for (int i = 0; i < kPorts; ++i) OnChannelChanged(i);
    return line;
}

void CLsRs485Group::OnChannelChanged(int port) {
    if (port < 0 || port >= kPorts) return;
    modes[size_t(port)].enabled = channels[size_t(port)].SelectedData() != 255;
}

void CLsRs485Group::Gather(CSiltaRs485Setup& rs485, bool disabledKeepsMode) const {
    rs485.input = input.Gathered(held_.input);
    for (int i = 0; i < kPorts; ++i)
        rs485.ports[size_t(i)] = GatheredRs485Port(channels[size_t(i)], modes[size_t(i)], held_.ports[size_t(i)],
                                                   disabledKeepsMode ? std::nullopt : std::optional<uint8_t>(0));
}

void CLsRs485Group::Paste(const CSiltaRs485Setup& source, int portCount, const CSiltaSystemSetup& system) {
    if (input.enabled) {
        held_.input = source.input;
        input.SelectByData(source.input);
    }
    // Runs after the input group is selected and before the channels are, so that ports are looked
    // up in lists filtered for the group now shown. With group 7 pasted and shown, port 0's list
    // has no channel 28 to select.
    RefreshPorts(system);
    for (int i = 0; i < kPorts && i < portCount; ++i) {
        // A locked row takes neither the pasted selection nor the pasted held_ value, so Gather
        // writes nothing pasted for it.
        if (!channels[size_t(i)].enabled) continue;
        held_.ports[size_t(i)] = source.ports[size_t(i)];
        channels[size_t(i)].SelectByData(source.ports[size_t(i)].channel);
        modes[size_t(i)].SelectByData(source.ports[size_t(i)].mode);
        OnChannelChanged(i);
    }
}

std::optional<std::u16string> CLsRs485Group::PasteNamed(const CSiltaRs485Setup& source, int portCount,
                                                         const CSiltaSystemSetup& system) {
    // What the lists are to show: 255 where nothing was pasted, so nothing else is named.
    CSiltaRs485Setup pasted;
    pasted.input = input.enabled ? source.input : uint8_t(255);
    for (int i = 0; i < kPorts; ++i)
        pasted.ports[size_t(i)].channel = i < portCount && channels[size_t(i)].enabled ? source.ports[size_t(i)].channel
                                                                                     : uint8_t(255);
    Paste(source, portCount, system);
    return NameUnoffered(pasted, true);
}

// PortOf matches a row by either of its lists, so the id is compared again to tell channel from
// mode. Its -1 is ruled out before it can index the array.
bool CLsRs485Group::IsChannelList(int id) const { return PortOf(id) >= 0 && channels[size_t(PortOf(id))].id == id; }
bool CLsRs485Group::IsModeList(int id) const { return PortOf(id) >= 0 && modes[size_t(PortOf(id))].id == id; }

int CLsRs485Group::PortOf(int id) const {
    for (int i = 0; i < kPorts; ++i)
        if (channels[size_t(i)].id == id || modes[size_t(i)].id == id) return i;
    return -1;
}

}  // namespace silta
