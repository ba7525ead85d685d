/*
 * Moves the settings both Rax55 models share between the record s() and the form. FillShared loads
 * the record, OnSharedSelect recomputes the controls that depend on a choice, and the Gather
 * functions write the form back; the Paste functions change the form but not s(). The phase value
 * is held by phaseShift_, and ShowPhase copies it into the box. Its standard is read from the
 * clock output list, so that list must have its selection before the phase is opened, parsed or
 * converted.
 */
#include "client/localsettings/logic/rax55/rax55_editor_model.h"

#include <charconv>
#include <cstdio>

#include "client/localsettings/logic/rax55/rax55_ids.h"
#include "model/traits/console_emulation.h"
#include "model/traits/enumeration_names.h"
#include "model/traits/ethernet_auto_address.h"

namespace silta {
namespace {

// The data of "BNC" in kRax55ClockSources, which the offline mark and tip look for.
constexpr uint8_t kRax55Bnc = 2;
// The data of "Disabled" in kRax55Standards; it is not a channel count.
constexpr uint8_t kRax55NoStandard = 255;

struct Rax55Item {
    const char16_t* text;
    uint8_t data;
};

constexpr Rax55Item kRax55ClockSources[] = {
    {u"Auto Int/BNC", 0}, {u"Int", 1}, {u"BNC", 2}, {u"NTSC", 5}, {u"PAL/SECAM", 6},
    {u"720p59.94", 7}, {u"720p50", 8}, {u"1080i29.97", 9}, {u"1080i25", 10},
};
// The codes differ from those of the clock sources: "PAL/SECAM" is 6 as a source but 5 as an
// output, so neither table can stand in for the other.
constexpr Rax55Item kRax55ClockOutputs[] = {
    {u"Disabled", 0}, {u"BNC 1Vpp", 1}, {u"BNC 3Vpp", 2}, {u"NTSC", 4}, {u"PAL/SECAM", 5},
    {u"720p59.94", 6}, {u"720p50", 7}, {u"1080i29.97", 8}, {u"1080i25", 9},
};
constexpr Rax55Item kRax55Standards[] = {
    {u"AES10-1991 (56/28 channels)", 0}, {u"AES10-2003 (64/32 channels)", 1}, {u"Disabled", 255},
};
constexpr Rax55Item kRax55Ports[] = {{u"RS485", 0}, {u"RS422", 1}};
constexpr Rax55Item kRax55EthernetModes[] = {{u"Auto 24x24", 0}, {u"Auto 24x8", 1}, {u"Manual", 2}};

template <std::size_t N>
void Rax55Fill(CLsList& list, const Rax55Item (&items)[N]) {
    list.Clear();
    for (const Rax55Item& item : items) list.Add(item.text, item.data);
}

std::u16string Rax55Number(unsigned value) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // to_chars writes no terminating zero, so the string is built up to the returned end.
    return std::u16string(buffer, end);
}

// Reads a whole decimal byte. "0" to "255" are accepted, also with leading zeros; empty text,
// "12a", "-1" and "256" are refused. A refusal returns 0 like a real "0", so a caller that must
// tell them apart has to pass `ok`.
uint8_t Rax55ByteOf(const CLsByteEdit& edit, bool* ok) {
    unsigned value = 0;
    std::string ascii(edit.text.begin(), edit.text.end());
    // The copy above narrows each character, so a non-ASCII one could turn into a digit: U+0131
    // would become "1". Clearing the text makes the parse fail instead.
    for (const char16_t c : edit.text)
        if (c > 127) ascii.clear();
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    const bool good = !ascii.empty() && error == std::errc() && end == ascii.data() + ascii.size() && value <= 255;
    if (ok) *ok = good;
    return good ? uint8_t(value) : 0;
}

}  // namespace

CSiltaRax55EditorModel::CSiltaRax55EditorModel(bool madi) : madi_(madi) {
    // The array elements start without an ID or field and receive both here, before they are
    // registered.
    for (int r = 0; r < 4; ++r) {
        rs485Channels[std::size_t(r)] = CLsList(rax55::kRs485Channels[std::size_t(r)], LsField::kRs485);
        rs485Ports[std::size_t(r)] = CLsList(rax55::kRs485Ports[std::size_t(r)], LsField::kRs485);
    }
    for (int r = 0; r < 2; ++r) {
        catStandards[std::size_t(r)] = CLsList(rax55::kCatStandards[std::size_t(r)], LsField::kMadiCatStreams);
        catChannels[std::size_t(r)] = CLsList(rax55::kCatChannels[std::size_t(r)], LsField::kMadiCatStreams);
    }
    for (std::size_t b = 0; b < ethernetBytes.size(); ++b)
        ethernetBytes[b] = CLsByteEdit(rax55::kEthernetBytes[b], LsField::kEthernetSetup);
    phase.editable = true;
    Register(ids, rates, clockSource, clockOutput, phase, masterPriority, termination, systemEthernet,
             localEthernet, rs485Input, ethernetMode, inputLabel);
    for (CLsList& list : rs485Channels) Register(list);
    for (CLsList& list : rs485Ports) Register(list);
    for (CLsList& list : catStandards) Register(list);
    for (CLsList& list : catChannels) Register(list);
    for (CLsByteEdit& edit : ethernetBytes) Register(edit);
    UseIdList(ids);
}

// ---- Filling.

void CSiltaRax55EditorModel::FillShared() {
    const bool offline = mode() == LsMode::kOffline;
    rates.Clear();
    for (uint8_t rate = 0; rate <= 5; ++rate) rates.Add(std::u16string(GetSampleRateName(rate)), rate);
    if (offline)
        rates.SelectByData(s().globalSetup.system.sampleRate);
    else
        SelectSampleRate(rates);

    Rax55Fill(clockSource, kRax55ClockSources);
    clockSource.SelectByData(s().clockSource);
    Rax55Fill(clockOutput, kRax55ClockOutputs);
    clockOutput.SelectByData(s().clockOutput.kind);

    masterPriority.checked = s().masterPriority != 0;
    termination.checked = s().termination != 0;
    systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
    localEthernet.checked = s().ethernet != 0;
    // The configuration owns these offline; the termination is set by the device's wiring.
    termination.enabled = false;
    if (offline) {
        rates.enabled = false;
        masterPriority.enabled = false;
        systemEthernet.enabled = false;
    }

    // The clock output is selected by now, so the stored phase opens in the right standard.
    phaseShift_.Open(SelectedStandard(), s().clockOutput.phase, s().clockOutput.unit);
    ShowPhase();

    FillRs485Lists();

    for (std::size_t r = 0; r < 2; ++r) {
        // The two "MADI Cat 2" rows are stream entries 2 and 3; GatherCatRows and PasteCatRows use
        // the same offset.
        const CSiltaStreamEntry& entry = s().madiCatStreams.entries[2 + r];
        Rax55Fill(catStandards[r], kRax55Standards);
        catStandards[r].SelectByData(entry.standard);
        FillMadiChannels(catChannels[r], entry.standard);
        catChannels[r].SelectByData(entry.channels);
        catChannels[r].enabled = entry.standard != kRax55NoStandard;
    }

    Rax55Fill(ethernetMode, kRax55EthernetModes);
    // Online a stored mode the list does not know becomes 1, "Auto 24x8"; offline no replacement
    // is selected. The bytes below are shown as stored either way, since nothing is derived while
    // filling.
    if (!ethernetMode.SelectByData(s().ethernetSetup.mode) && !offline) ethernetMode.SelectByData(1);
    const CSiltaEthernetSetup& e = s().ethernetSetup;
    for (std::size_t b = 0; b < 4; ++b) ethernetBytes[b].text = Rax55Number(e.address[b]);
    for (std::size_t b = 0; b < 4; ++b) ethernetBytes[4 + b].text = Rax55Number(e.mask[b]);
    for (std::size_t b = 0; b < 6; ++b) ethernetBytes[8 + b].text = Rax55Number(e.mac[b]);
    LockEthernetBytes();
}

void CSiltaRax55EditorModel::FillRs485Lists() {
    const CSiltaSystemSetup& system = s().globalSetup.system;
    rs485Input.Clear();
    for (uint8_t group = 0; group < 8; ++group) {
        // Without digicoControl the last serialChannels groups are offered: with 2 these are
        // groups 6 and 7. With it only group 6 is offered, and only while System Ethernet is set.
        const bool offered = system.digicoControl ? system.systemEthernet && group == 6
                                                  : 8 - group <= system.serialChannels;
        if (offered) rs485Input.Add(std::u16string(GetChannelGroupName(group)), group);
    }
    rs485Input.Add(u"Disabled", 255);
    rs485Input.SelectByData(s().rs485.input);
    std::array<uint8_t, 4> stored{};
    for (std::size_t r = 0; r < 4; ++r) {
        stored[r] = s().rs485.ports[r].channel;
        Rax55Fill(rs485Ports[r], kRax55Ports);
        rs485Ports[r].SelectByData(s().rs485.ports[r].mode);
    }
    // Comes after the input is selected, because the rebuild leaves that group's channels out, and
    // after the port lists are filled, because it also enables or disables them.
    RebuildRs485Channels(stored);
}

void CSiltaRax55EditorModel::RebuildRs485Channels() {
    std::array<uint8_t, 4> previous{};
    // The choices are read before the rebuild clears the lists.
    for (std::size_t r = 0; r < 4; ++r) previous[r] = rs485Channels[r].SelectedData();
    RebuildRs485Channels(previous);
}

void CSiltaRax55EditorModel::RebuildRs485Channels(const std::array<uint8_t, 4>& previous) {
    const CSiltaSystemSetup& system = s().globalSetup.system;
    const uint8_t group = rs485Input.SelectedData();
    for (std::size_t r = 0; r < 4; ++r) {
        CLsList& channels = rs485Channels[r];
        channels.Clear();
        for (uint8_t c = 0; c < 32; ++c) {
            // The same rule as for the input groups, at four channels a group: with serialChannels
            // 1 channels 28 to 31 are free, which is group 7. Under digicoControl it is 24 to 27,
            // group 6.
            const bool free = system.digicoControl ? system.systemEthernet && c >= 24 && c <= 27
                                                   : 32 - c <= 4 * system.serialChannels;
            // The input group uses one channel in each row: with group 7 selected, row 2 loses
            // channel 4 * 7 + 2 = 30 but still offers 28, 29 and 31. "Disabled" (255) fails the
            // test against 8 and takes none.
            const bool taken = group < 8 && c == 4 * group + r;
            if (free && !taken) channels.Add(std::u16string(GetChannelName(c)), c);
        }
        channels.Add(u"Disabled", 255);
        if (!channels.SelectByData(previous[r])) {
            channels.SelectByData(255);
            MarkChanged();
        }
        rs485Ports[r].enabled = channels.SelectedData() != 255;
    }
}

// Replaces the whole box from phaseShift_. Typed text that was not passed to it through Edit is
// lost.
void CSiltaRax55EditorModel::ShowPhase() {
    phase.Clear();
    for (int i = 0; i < kRax55PhaseUnitCount; ++i) phase.Add(phaseShift_.items()[std::size_t(i)], uint8_t(i));
    phase.selected = phaseShift_.selected();
    phase.editText = phaseShift_.text();
}

void CSiltaRax55EditorModel::EnablePhaseBox() { phase.enabled = SelectedStandard() != 0; }

void CSiltaRax55EditorModel::ApplyClockOutputRule() {
    EnablePhaseBox();
    // The list already holds the new output here. "Disabled" sets its text and runs it through the
    // same Parse as a typed one; any other output converts the phase held so far.
    if (SelectedStandard() == 0) {
        phaseShift_.SetText(u"0 line");
        phaseShift_.Parse(SelectedStandard());
    } else {
        phaseShift_.Convert(SelectedStandard());
    }
    ShowPhase();
}

void CSiltaRax55EditorModel::ParsePhaseText() {
    phaseShift_.Parse(SelectedStandard());
    ShowPhase();
}

// Standard 0 gives the seven counts 8 to 56, any other adds 64 as the eighth. ApplyMadiStandard
// tells from the sizes 7 and 8 which list is shown, so a change of the counts here must be
// followed there.
void CSiltaRax55EditorModel::FillMadiChannels(CLsList& channels, uint8_t standard) {
    channels.Clear();
    for (uint8_t count = 8; count <= 56; count = uint8_t(count + 8)) channels.Add(Rax55Number(count), count);
    if (standard != 0) channels.Add(u"64", 64);
}

void CSiltaRax55EditorModel::ApplyMadiStandard(const CLsList& standard, CLsList& channels) {
    const uint8_t value = standard.SelectedData();
    // Read before a refill clears the selection.
    const uint8_t previous = channels.SelectedData();
    if (value == 0) {
        // A list that already has the right length is left alone and keeps its selection.
        // Otherwise it is rebuilt, and 64, which standard 0 lacks, becomes 56; going back to
        // standard 1 then stays at 56.
        if (channels.items.size() != 7) {
            FillMadiChannels(channels, 0);
            channels.SelectByData(previous == 64 ? 56 : previous);
        }
        channels.enabled = true;
    } else if (value == 1 || mode() != LsMode::kOffline) {
        if (channels.items.size() != 8) {
            FillMadiChannels(channels, 1);
            channels.SelectByData(previous);
        }
        // Online "Disabled" gets the eight counts as well, but the list cannot be used.
        channels.enabled = value == 1;
    } else {
        channels.enabled = false;  // offline "Disabled" leaves the list as it is
    }
    RefreshInputLabel();
}

void CSiltaRax55EditorModel::RefreshInputLabel() {
    // Online the limit belongs to the ID selected in the list, not the stored one, so the label
    // has to be refreshed when the ID changes.
    const unsigned limit = mode() == LsMode::kOffline
                               ? unsigned(inputCount())
                               : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    std::u16string text = u"Number of inputs restricted to " + Rax55Number(limit);
    const int total = SelectedInputs();
    // The second half of the label is left out while nothing is selected.
    if (total > 0) text += u", currently selected " + Rax55Number(unsigned(total));
    inputLabel.text = std::move(text);
}

// ---- Ethernet.

void CSiltaRax55EditorModel::LockEthernetBytes() {
    const uint8_t mode = ethernetMode.SelectedData();
    // All bytes are released first, so that leaving mode 0 frees the third address and mask bytes
    // again. Indices 0 to 3 are the address, 4 to 7 the mask and 8 to 13 the MAC.
    for (CLsByteEdit& edit : ethernetBytes) edit.readOnly = false;
    // The fourth address and mask bytes and the last two MAC bytes are always derived.
    for (const std::size_t b : {3u, 7u, 12u, 13u}) ethernetBytes[b].readOnly = true;
    if (mode == 0)
        for (const std::size_t b : {2u, 6u}) ethernetBytes[b].readOnly = true;
}

void CSiltaRax55EditorModel::DeriveEthernetBytes() {
    Ipv4Bytes address{}, mask{};
    MacBytes mac{};
    // Starts from the bytes on the form, so "Manual" keeps the address, the mask and the first
    // four MAC bytes. Text that is no byte counts as 0 and is then shown as "0".
    for (std::size_t b = 0; b < 4; ++b) address[b] = Rax55ByteOf(ethernetBytes[b], nullptr);
    for (std::size_t b = 0; b < 4; ++b) mask[b] = Rax55ByteOf(ethernetBytes[4 + b], nullptr);
    for (std::size_t b = 0; b < 6; ++b) mac[b] = Rax55ByteOf(ethernetBytes[8 + b], nullptr);
    const uint8_t id = mode() == LsMode::kOffline ? s().id : ids.SelectedData();
    const uint8_t setupMode = ethernetMode.SelectedData();
    // The card models stand alone on the ring: no parent takes part.
    if (setupMode == 0)
        FillAutoEthernetAddress24x24(id, s().typeCode, CSiltaLocalSettings::kNoId, &address, &mask, &mac);
    else if (setupMode == 1)
        FillAutoEthernetAddress24x8(id, s().typeCode, CSiltaLocalSettings::kNoId, &address, &mask, &mac);
    // Set in every mode, "Manual" included, and after the automatic fill so that these values win:
    // ID 4 gives 5 and 0 as the last two MAC bytes.
    mac[4] = uint8_t(id + 1);
    mac[5] = 0;
    auto show = [](CLsByteEdit& edit, uint8_t value) {
        bool ok = false;
        // Text that already reads as the value stays as typed: "007" is not rewritten to "7".
        if (Rax55ByteOf(edit, &ok) != value || !ok) edit.text = Rax55Number(value);
    };
    for (std::size_t b = 0; b < 4; ++b) show(ethernetBytes[b], address[b]);
    for (std::size_t b = 0; b < 4; ++b) show(ethernetBytes[4 + b], mask[b]);
    for (std::size_t b = 0; b < 6; ++b) show(ethernetBytes[8 + b], mac[b]);
    LockEthernetBytes();
}

bool CSiltaRax55EditorModel::CheckEthernetBytes() {
    // Stops at the first bad byte, so the person sees one message however many are wrong.
    for (const CLsByteEdit& edit : ethernetBytes) {
        bool ok = false;
        Rax55ByteOf(edit, &ok);
        if (!ok) {
            host().Message(u"Please enter an integer between 0 and 255.", kLsOk | kLsIconWarning);
            return false;
        }
    }
    return true;
}

// Text that is no byte would be stored as 0 without a word, so CheckEthernetBytes has to pass
// before this runs.
void CSiltaRax55EditorModel::GatherEthernet() {
    CSiltaEthernetSetup& e = s().ethernetSetup;
    e.mode = ethernetMode.SelectedData();
    for (std::size_t b = 0; b < 4; ++b) e.address[b] = Rax55ByteOf(ethernetBytes[b], nullptr);
    for (std::size_t b = 0; b < 4; ++b) e.mask[b] = Rax55ByteOf(ethernetBytes[4 + b], nullptr);
    for (std::size_t b = 0; b < 6; ++b) e.mac[b] = Rax55ByteOf(ethernetBytes[8 + b], nullptr);
}

// ---- Checks and gathering.

std::optional<std::u16string> CSiltaRax55EditorModel::BudgetRefusal(const std::u16string& prefix, int inputs,
                                                                    int outputs, int limit) {
    auto text = [&](const char16_t* what, int count) {
        const std::u16string w(what);
        return prefix + u" setup is restricted to " + Rax55Number(unsigned(limit)) + u" " + w + u".\n" +
               Rax55Number(unsigned(count)) + u" " + w +
               u" is selected in total.\nPlease, change the setup the number of " + w + u" is in range.";
    };
    // A count equal to the limit fits: with a limit of 32, 32 inputs pass and 40 are refused.
    // Inputs are tested first, so when both exceed the limit only they are reported.
    if (inputs > limit) return text(u"inputs", inputs);
    if (outputs > limit) return text(u"outputs", outputs);
    return std::nullopt;
}

bool CSiltaRax55EditorModel::CheckBudget(const std::optional<std::u16string>& refusal) {
    if (!refusal) return true;
    host().Message(*refusal, kLsOk | kLsIconInformation);
    return false;
}

// Stores the clock source, the clock output with its phase and the Local Ethernet flag. The sample
// rate, master priority and System Ethernet are not written by any of the shared Gather functions,
// so they are left to the model.
void CSiltaRax55EditorModel::GatherClock() {
    s().clockSource = clockSource.SelectedData();
    s().clockOutput.kind = clockOutput.SelectedData();
    // A pending phase text is taken (Enter on Write leaves the box without losing the focus).
    phaseShift_.Parse(SelectedStandard());
    // The box is redrawn so that it shows the value being stored rather than the text as typed.
    ShowPhase();
    phaseShift_.Store(s().clockOutput);
    s().ethernet = localEthernet.checked ? 1 : 0;
}

void CSiltaRax55EditorModel::GatherRs485(bool dropPortOfDisabled) {
    s().rs485.input = rs485Input.SelectedData();
    for (std::size_t r = 0; r < 4; ++r) {
        CSiltaRs485Port& port = s().rs485.ports[r];
        port.channel = rs485Channels[r].SelectedData();
        // Needs the channel stored just above. With the flag set, a row on "Disabled" stores port
        // mode 0; without it, the mode still selected in its disabled list.
        port.mode = dropPortOfDisabled && port.channel == 255 ? 0 : rs485Ports[r].SelectedData();
    }
}

void CSiltaRax55EditorModel::GatherCatRows() {
    for (std::size_t r = 0; r < 2; ++r) {
        // The count is stored even when the standard is "Disabled" and its list cannot be used.
        s().madiCatStreams.entries[2 + r] = {catStandards[r].SelectedData(), catChannels[r].SelectedData()};
    }
}

// ---- Paste.

void CSiltaRax55EditorModel::PasteClockOutputAndPhase(const CSiltaLocalSettings& source) {
    // Selected first, because the phase below is opened in the standard this list gives.
    clockOutput.SelectByData(source.clockOutput.kind);
    // The source's value as it is stored, not as its list would round it.
    phaseShift_.Open(SelectedStandard(), source.clockOutput.phase, source.clockOutput.unit);
    ShowPhase();
}

void CSiltaRax55EditorModel::PasteRs485(const CSiltaLocalSettings& source) {
    rs485Input.SelectByData(source.rs485.input);
    std::array<uint8_t, 4> channels{};
    for (std::size_t r = 0; r < 4; ++r) {
        channels[r] = source.rs485.ports[r].channel;
        rs485Ports[r].SelectByData(source.rs485.ports[r].mode);
    }
    // The channels on offer follow this device's setup, not the source's. Without digicoControl
    // and with serialChannels 1, a pasted channel 20 is missing from the list, so the row falls
    // back to "Disabled" and the form counts as changed.
    RebuildRs485Channels(channels);
}

void CSiltaRax55EditorModel::PasteCatRows(const CSiltaLocalSettings& source) {
    for (std::size_t r = 0; r < 2; ++r) {
        const CSiltaStreamEntry& entry = source.madiCatStreams.entries[2 + r];
        catStandards[r].SelectByData(entry.standard);
        // Brings the count list to the pasted standard first; a count of 64 could not be selected
        // while the list still ends at 56.
        ApplyMadiStandard(catStandards[r], catChannels[r]);
        catChannels[r].SelectByData(entry.channels);
    }
}

void CSiltaRax55EditorModel::PasteEthernet(const CSiltaLocalSettings& source) {
    const CSiltaEthernetSetup& e = source.ethernetSetup;
    ethernetMode.SelectByData(e.mode);
    for (std::size_t b = 0; b < 4; ++b) ethernetBytes[b].text = Rax55Number(e.address[b]);
    for (std::size_t b = 0; b < 4; ++b) ethernetBytes[4 + b].text = Rax55Number(e.mask[b]);
    for (std::size_t b = 0; b < 6; ++b) ethernetBytes[8 + b].text = Rax55Number(e.mac[b]);
    LockEthernetBytes();
}

// ---- User actions.

bool CSiltaRax55EditorModel::OnSharedSelect(int id) {
    // True means the control was one of the shared ones and has been dealt with; false leaves it
    // to the model.
    switch (id) {
    case kLsIdList:
        RefreshInputLabel();
        // Needed in "Manual" too, since the fifth MAC byte follows the ID.
        DeriveEthernetBytes();
        return true;
    case rax55::kClockOutput:
        ApplyClockOutputRule();
        return true;
    case rax55::kPhase:
        phaseShift_.Choose(phase.selected);
        ShowPhase();
        return true;
    case rax55::kRs485Input:
        RebuildRs485Channels();
        return true;
    case rax55::kEthernetMode:
        DeriveEthernetBytes();
        return true;
    default: break;
    }
    for (std::size_t r = 0; r < 4; ++r) {
        if (id == rs485Channels[r].id) {
            // Only this row's port is touched: the other rows' channel lists do not depend on the
            // choice.
            rs485Ports[r].enabled = rs485Channels[r].SelectedData() != 255;
            return true;
        }
    }
    for (std::size_t r = 0; r < 2; ++r) {
        if (id == catStandards[r].id) {
            ApplyMadiStandard(catStandards[r], catChannels[r]);
            return true;
        }
        if (id == catChannels[r].id) {
            RefreshInputLabel();
            return true;
        }
    }
    return false;
}

void CSiltaRax55EditorModel::OnEdit(int id) {
    // The text is only handed over here; ParsePhaseText or GatherClock parses it later. Calling
    // ShowPhase at this point would overwrite the box while the person is typing.
    if (id == rax55::kPhase) phaseShift_.Edit(phase.editText);
}

// ---- Offline marks: "BNC" needs the master priority the configuration sets.

void CSiltaRax55EditorModel::MarkOffline() {
    // Old marks are cleared first, so the mark goes away once the row has the master priority.
    for (CLsItem& item : clockSource.items) item.marked = false;
    if (!s().masterPriority) clockSource.MarkItem(kRax55Bnc);
}

void CSiltaRax55EditorModel::RefreshTips() {
    if (mode() != LsMode::kOffline) return;
    // The mark stays on the list entry whatever is selected, while the tip appears only when "BNC"
    // is the current choice.
    const bool conflict = !s().masterPriority && clockSource.SelectedData() == kRax55Bnc;
    clockSource.tip = conflict ? u"Clock source BNC is not available if 'Master priority' flag is not set." : u"";
}

// Together with CountLayoutOutputs this gives each layout's channels: 0 is 16 inputs, 1 is 16
// outputs, 2 and 3 are 8 of each, 4 and 5 are 8 inputs, 6 and 7 are 8 outputs. Change both
// functions together.
int CSiltaRax55EditorModel::CountLayoutInputs(uint8_t kind, uint8_t layout) {
    if (kind == CSiltaModuleCode::kNoCard) return 0;
    if (layout == 0) return 16;
    return layout >= 2 && layout <= 5 ? 8 : 0;
}

int CSiltaRax55EditorModel::CountLayoutOutputs(uint8_t kind, uint8_t layout) {
    // A row without a card counts nothing, whatever layout it still holds.
    if (kind == CSiltaModuleCode::kNoCard) return 0;
    if (layout == 1) return 16;
    return layout == 2 || layout == 3 || layout == 6 || layout == 7 ? 8 : 0;
}

}  // namespace silta
