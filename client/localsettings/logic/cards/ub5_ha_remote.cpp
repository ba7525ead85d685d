#include "client/localsettings/logic/cards/ub5_ha_remote.h"

#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/rules/rs485_group.h"
#include "model/traits/console_emulation.h"

namespace silta {
namespace {

constexpr int kUb5SlotPair = 0;
constexpr int kUb5PanelPair = 2;
constexpr uint8_t kUb5Disabled = 255;
constexpr uint8_t kUb5Rs422 = 1;
// The receive rows show channel 4g + 1 (slot) and 4g + 3 (front panel).
constexpr uint8_t kUb5SlotReceiveKind = 1;
constexpr uint8_t kUb5PanelReceiveKind = 3;

void Ub5FillPorts(CLsList& list) {
    list.Clear();
    list.Add(u"RS485", 0);
    list.Add(u"RS422", kUb5Rs422);
    list.SelectByData(kUb5Rs422);
}

}  // namespace

CUb5HaRemote::CUb5HaRemote()
    : input(kCardIdHaInput, LsField::kRs485),
      slotTransmit(kCardIdSlotTransmit, LsField::kRs485),
      slotReceive(kCardIdSlotReceive, LsField::kRs485),
      panelTransmit(kCardIdPanelTransmit, LsField::kRs485),
      panelReceive(kCardIdPanelReceive, LsField::kRs485),
      slotTransmitPort(kCardIdSlotTransmitPort, LsField::kRs485),
      slotReceivePort(kCardIdSlotReceivePort, LsField::kRs485),
      panelTransmitPort(kCardIdPanelTransmitPort, LsField::kRs485),
      panelReceivePort(kCardIdPanelReceivePort, LsField::kRs485) {
    for (CLsList* l : {&slotReceive, &panelReceive, &slotTransmitPort, &slotReceivePort, &panelTransmitPort,
                       &panelReceivePort})
        l->enabled = false;
}

void CUb5HaRemote::Fill(const CSiltaLocalSettings& s, bool offline) {
    offline_ = offline;
    FillRs485InputList(input, s.globalSetup.system);
    input.SelectByData(s.rs485.input);
    // The transmit rows filtered now, so that a channel not offered shows none and is kept
    // offline (online NameUnoffered names it).
    for (CLsList* l : {&slotReceive, &panelReceive}) FillRs485ChannelList(*l, nullptr, 0, kUb5Disabled);
    FillRs485ChannelList(slotTransmit, &s.globalSetup.system, kUb5SlotPair, input.SelectedData());
    FillRs485ChannelList(panelTransmit, &s.globalSetup.system, kUb5PanelPair, input.SelectedData());
    for (CLsList* l : {&slotTransmitPort, &slotReceivePort, &panelTransmitPort, &panelReceivePort}) Ub5FillPorts(*l);
    SelectTransmit(slotTransmit, slotTransmitPort, s.rs485.ports[kUb5SlotPair]);
    SelectTransmit(panelTransmit, panelTransmitPort, s.rs485.ports[kUb5PanelPair]);
    Refresh(s.globalSetup.system);
}

void CUb5HaRemote::SelectTransmit(CLsList& device, CLsList& port, const CSiltaRs485Port& pair) {
    device.SelectByData(pair.channel);
    const bool onChannel = device.Gathered(pair.channel) != kUb5Disabled;
    // A row on a channel shows the port the pair holds (or plans), so that an untouched Write or
    // OK keeps it; offline it can be edited. A "Disabled" row shows "RS422".
    // A port it cannot show shows none and is written as read.
    if (!onChannel) port.SelectByData(kUb5Rs422);
    else if (!port.SelectByData(pair.mode)) port.selected = -1;
    if (offline_) port.enabled = onChannel;
}

void CUb5HaRemote::FillTransmit(CLsList& list, int pair, const CSiltaSystemSetup& setup, bool split) {
    RefillRs485ChannelList(list, setup, pair, input.SelectedData(), split);
}

void CUb5HaRemote::Refresh(const CSiltaSystemSetup& setup, bool split) {
    FillTransmit(slotTransmit, kUb5SlotPair, setup, split);
    FillTransmit(panelTransmit, kUb5PanelPair, setup, split);
    OnTransmitChanged();
    ShowReceive();
}

void CUb5HaRemote::Rebuild(const CSiltaSystemSetup& setup) {
    RefillRs485InputList(input, setup, true);
    Refresh(setup, true);
}

void CUb5HaRemote::ShowReceive() {
    const uint8_t group = input.SelectedData();
    auto show = [group](CLsList& row, uint8_t kind) {
        if (group == kUb5Disabled || !row.SelectByData(ChannelGroupFirstChannel(kind, group))) row.selected = -1;
    };
    show(slotReceive, kUb5SlotReceiveKind);
    show(panelReceive, kUb5PanelReceiveKind);
}

void CUb5HaRemote::OnTransmitChanged() {
    if (!offline_) return;
    slotTransmitPort.enabled = slotTransmit.SelectedData() != kUb5Disabled;
    panelTransmitPort.enabled = panelTransmit.SelectedData() != kUb5Disabled;
}

void CUb5HaRemote::Paste(const CSiltaLocalSettings& source, const CSiltaSystemSetup& setup) {
    input.SelectByData(source.rs485.input);
    Refresh(setup);
    // The rows after the refresh, so that a pasted channel is tested against the new filter;
    // each port as opening shows it ("RS422" on a "Disabled" row).
    SelectTransmit(slotTransmit, slotTransmitPort, source.rs485.ports[kUb5SlotPair]);
    SelectTransmit(panelTransmit, panelTransmitPort, source.rs485.ports[kUb5PanelPair]);
}

std::optional<std::u16string> CUb5HaRemote::NameUnoffered(const CSiltaRs485Setup& stored, bool repair) {
    return NameUnofferedRs485(input, stored.input,
                              {{u"HA remote via slot", &slotTransmit, stored.ports[kUb5SlotPair].channel},
                               {u"HA remote via front-panel RS422", &panelTransmit, stored.ports[kUb5PanelPair].channel}},
                              repair);
}

void CUb5HaRemote::Gather(CSiltaLocalSettings& s, bool offline) const {
    s.rs485.input = input.Gathered(s.rs485.input);
    // A row made "Disabled" is written with RS422 online; offline its port list is locked, so
    // its port was never chosen: the pair keeps the planned one.
    auto row = [&](const CLsList& device, const CLsList& port, CSiltaRs485Port& pair) {
        pair = GatheredRs485Port(device, port, pair, offline ? pair.mode : kUb5Rs422);
    };
    row(slotTransmit, slotTransmitPort, s.rs485.ports[kUb5SlotPair]);
    row(panelTransmit, panelTransmitPort, s.rs485.ports[kUb5PanelPair]);
}

}  // namespace silta
