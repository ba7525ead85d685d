/*
 * Runs the UB5 editor in its device, network and offline modes. Online, the card limits the rates,
 * and card and rate together limit the SUB-cards, so changes are applied in that order and end
 * with the input budget. Offline, the rate is fixed; conflicting items are marked, explained in
 * tips and refused by ValidateOffline. The HA remote rows form a group of their own that filters
 * its lists by the system setup held in the record, so that setup must be current before they are
 * refreshed.
 */
#include "client/localsettings/logic/cards/ub5_model.h"

#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/cards/card_rules.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr uint8_t kUb5Rate48 = 1;
constexpr const char16_t* kUb5PriorityLine =
    u"Discrepancy between master priority and clock source. Setting master priority.";

}  // namespace

CSiltaLsUb5Model::CSiltaLsUb5Model()
    : CSiltaLsCardModel(u"UB5"),
      systemEthernet(kLsIdSystemEthernet, LsField::kSystemEthernet),
      localEthernet(kLsIdLocalEthernet, LsField::kLocalEthernet),
      subCards(kCardIdSubCards, LsField::kConsoleCard),
      budget(kCardIdInputBudget) {
    Register(systemEthernet, localEthernet, subCards, budget);
    ha.ForEach([this](CLsList& l) { Register(l); });
}

void CSiltaLsUb5Model::SetUndefinedIdDefaults() {
    // The defaults go into the record, not the controls, so a fill that follows shows them like
    // values that were read. For the slot's transmit pair, channel 255 is "Disabled" and mode 1 is
    // RS422.
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.sampleRate = kUb5Rate48;
    r.clockSource = kClockInt;
    r.consoleCard = {.kind = 0, .number = 0};
    r.ethernet = 0;
    r.globalSetup.system.systemEthernet = 0;
    r.rs485.ports[0] = {.channel = 255, .mode = 1};
}

void CSiltaLsUb5Model::FillIds() {
    ids.Clear();
    // Outside network mode an ID is listed only if its input map entry covers the device's fixed
    // inputs: with 16 fixed inputs, an ID mapped to 8 is left out. Network mode lists each slot,
    // as the list is locked there.
    const int fixed = GetFixedInputCount(s().typeCode);
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id)
        if (mode() == LsMode::kNetwork || GetAudioInputMapEntry(s().globalSetup, id) >= fixed)
            ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    SelectDeviceId(ids);
}

void CSiltaLsUb5Model::FillControls() {
    FillCards();
    FillRatesForCard();
    // ResizeSubCardList returns early when the size already matches, so clearing first forces a
    // rebuild. Card and rate must be selected by now: kind 1 gets 8 items at rate 1 but 4 at rate
    // 2.
    subCards.Clear();
    ResizeSubCardList(subCards, SubCardCountOnline(cards.SelectedData(), rates.SelectedData()));
    SelectOrRepair(subCards, s().consoleCard.number, 0, u"Undefined number of SUB-card found. Using default value.");
    FillIds();
    ha.Fill(s(), false);
    UpdatePasteButton();
    masterPriority.Show(s().masterPriority);
    FillClock();
    // Settled before the priority test, which reads the selected clock.
    RepairUndefinedClock();
    if (clock.SelectedData() == kClockFromSlot && !masterPriority.checked &&
        Repair(masterPriority.field, kUb5PriorityLine))
        masterPriority.checked = true;
    ApplyFromSlot();
    localEthernet.Show(s().ethernet);
    systemEthernet.Show(s().globalSetup.system.systemEthernet);
    ShowBudget();
    ha.Refresh(s().globalSetup.system);
    // Compares with the record as opened, so the line names the values the device really held.
    AddRepair(LsField::kRs485, ha.NameUnoffered(opened().rs485, Repairs(LsField::kRs485)));
    ApplySubCardRule();
}

void CSiltaLsUb5Model::RepairUndefinedClock() {
    // No selection means the list lacks the stored source. If the repair is not allowed the list
    // stays empty-handed, and gathering falls back on the record's byte.
    if (!clock.HasSelection() && Repair(clock.field, u"Undefined clock source value found. Using default value."))
        clock.SelectByData(kClockInt);
}

void CSiltaLsUb5Model::ApplyNetworkMode() { LockForNetwork({&cards, &ids, &rates, &clock, &subCards}); }

void CSiltaLsUb5Model::ApplySubCardRule() {
    ResizeSubCardList(subCards, SubCardCountOnline(cards.SelectedData(), rates.SelectedData()));
    // Needed even when the list keeps its size, because the card width may have changed: going
    // from kind 3 at rate 2 to kind 0 leaves 4 items, but a selected 1 now means 32 channels
    // instead of 16.
    ShowBudget();
}

void CSiltaLsUb5Model::ShowBudget() {
    // Offline the limit is the planned input count; otherwise it comes from the input map entry of
    // the ID selected in the list, so choosing another ID changes it before a write.
    const unsigned limit = mode() == LsMode::kOffline ? unsigned(inputCount())
                                                      : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    budget.text = InputBudgetText(limit, CardChannelsSelected(cards.SelectedData(), subCards.SelectedData()).value_or(0));
}

void CSiltaLsUb5Model::ChangeCard() {
    // The rates must follow the card before the SUB-cards are counted. From kind 3 at rate 2 to
    // kind 1, the rate first drops to 1 and the list then grows to 8; the other order would leave
    // it at 4.
    CardChanged();
    ApplySubCardRule();
}

void CSiltaLsUb5Model::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.masterPriority = masterPriority.Byte();
    r.globalSetup.system.sampleRate = rates.Gathered(r.globalSetup.system.sampleRate);
    r.clockSource = clock.Gathered(r.clockSource);
    r.ethernet = localEthernet.Byte();
    r.globalSetup.system.systemEthernet = systemEthernet.Byte();
    ha.Gather(r, false);
    r.consoleCard = {.kind = cards.Gathered(r.consoleCard.kind), .number = subCards.Gathered(r.consoleCard.number)};
}

void CSiltaLsUb5Model::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    // Goes ahead of the HA remote rows because their filters depend on system Ethernet.
    if (mode() == LsMode::kDevice) PasteSystemEthernetFirst(systemEthernet, source.globalSetup.system.systemEthernet);
    // The HA remote rows gather what they cannot show from the settings copy: it holds the pasted
    // pairs, and a channel the rows do not offer is named as opening names it.
    CSiltaRs485Setup& held = s().rs485;
    held.input = source.rs485.input;
    for (int pair : {0, 2}) held.ports[size_t(pair)] = source.rs485.ports[size_t(pair)];
    ha.Paste(source, s().globalSetup.system);
    AddRepair(LsField::kRs485, ha.NameUnoffered(held, true));
    // Outside device mode a paste ends here, with the HA remote rows alone taken over.
    if (mode() != LsMode::kDevice) return;
    PasteCard(source.consoleCard.kind);
    ChangeCard();
    masterPriority.Show(source.masterPriority);
    PasteSampleRate(rates, source.globalSetup.system.sampleRate);
    // The pasted rate may shorten or lengthen the SUB-card list, so this has to run before the
    // pasted number is selected below.
    ApplySubCardRule();
    // A clock source the list lacks is replaced as opening replaces it.
    PasteValue(clock, s().clockSource, source.clockSource);
    RepairUndefinedClock();
    ApplyPastedFromSlot(source.masterPriority, kUb5PriorityLine);
    localEthernet.Show(source.ethernet);
    // Stored first so that a number the list cannot show, if it is not repaired, is gathered as
    // pasted and not as the former value.
    s().consoleCard.number = source.consoleCard.number;
    SelectOrRepair(subCards, source.consoleCard.number, 0, u"Undefined number of SUB-card found. Using default value.");
    PasteEmulation(source.emulation);
    ShowBudget();
}

void CSiltaLsUb5Model::OnSelect(int id) {
    if (mode() == LsMode::kOffline) {
        if (id == cards.id) {
            // The rate plays no part in the count here, so 4 to 7 can stay listed at a high rate.
            // A rebuild creates new items without marks, which is why marking follows.
            ResizeSubCardList(subCards, SubCardCountOffline(cards.SelectedData()));
            MarkSubCards();
        }
        if (id == cards.id || id == subCards.id) ShowBudget();
    } else if (id == cards.id) {
        ChangeCard();
    } else if (id == rates.id) {
        ApplySubCardRule();
    } else if (id == clock.id) {
        ApplyFromSlot();
    } else if (id == ids.id || id == subCards.id) {
        ShowBudget();
    }
    // Kept outside the chain above because the HA remote rows react in offline mode as well as
    // online.
    if (id == ha.input.id) ha.Refresh(s().globalSetup.system);
    if (id == ha.slotTransmit.id || id == ha.panelTransmit.id) ha.OnTransmitChanged();
}

void CSiltaLsUb5Model::OnCheck(int id) {
    if (id != systemEthernet.id || mode() == LsMode::kOffline) return;
    // The record must take the new flag before the rebuild, which filters the input and transmit
    // lists by it.
    TakeSystemEthernet(systemEthernet);
    ha.Rebuild(s().globalSetup.system);
}

// ---- Offline.

void CSiltaLsUb5Model::MarkSubCards() {
    for (CLsItem& item : subCards.items) item.marked = SubCardsRefusedAtRate(item.data, OfflineRate());
}

void CSiltaLsUb5Model::FillOffline() {
    CSiltaLocalSettings& r = s();
    FillCardList(cards);
    cards.SelectByData(r.consoleCard.kind);
    // Six rates are requested whatever the card, since the list is locked and merely shows the
    // planned rate. A conflict is marked on the card and SUB-card items instead.
    FillSampleRateList(rates, 6);
    rates.enabled = false;
    subCards.Clear();
    ResizeSubCardList(subCards, SubCardCountOffline(r.consoleCard.kind));
    FillClock();
    // A value the lists cannot show is kept, shown with no item selected: OK stores it as
    // planned (the rate is the configuration's), Cancel leaves the row as it was.
    rates.SelectByData(r.globalSetup.system.sampleRate);
    subCards.SelectByData(r.consoleCard.number);
    for (CLsItem& item : cards.items) item.marked = CardRefusedAtRate(item.data, OfflineRate());
    MarkSubCards();
    // Marked once: the master priority box is disabled offline, so this condition cannot change
    // while the editor is open.
    clock.MarkItem(kClockFromSlot, r.masterPriority == 0);
    masterPriority.Show(r.masterPriority);
    masterPriority.enabled = false;
    localEthernet.Show(r.ethernet);
    systemEthernet.Show(r.globalSetup.system.systemEthernet);
    systemEthernet.enabled = false;
    ha.Fill(r, true);
    ShowBudget();
    RefreshTips();
}

void CSiltaLsUb5Model::RefreshTips() {
    if (mode() != LsMode::kOffline) return;
    const uint8_t rate = OfflineRate();
    const uint8_t card = cards.SelectedData();
    cards.tip = cards.HasSelection() && CardRefusedAtRate(card, rate) ? CardRateTip(card, rate) : u"";
    subCards.tip = SubCardsRefusedAtRate(subCards.SelectedData(), rate) ? SubCardsRateTip(rate) : u"";
    clock.tip = !masterPriority.checked && clock.SelectedData() == kClockFromSlot ? FromSlotTip(kClockFromSlot)
                                                                                      : u"";
}

// Reports the first conflict found, in the order card, SUB-cards, clock; nullopt lets the values
// be stored.
std::optional<std::u16string> CSiltaLsUb5Model::ValidateOffline() {
    const uint8_t rate = OfflineRate();
    const uint8_t card = cards.SelectedData();
    if (cards.HasSelection() && CardRefusedAtRate(card, rate)) return CardRateRefusal(card, rate);
    // Uses the gathered number, not the selection, so a planned number the list cannot show is
    // tested too: a stored 5 with a 4-item list is still refused at rate 2.
    if (SubCardsRefusedAtRate(subCards.Gathered(s().consoleCard.number), rate)) return SubCardsRateRefusal(rate);
    if (!masterPriority.checked && clock.SelectedData() == kClockFromSlot) return FromSlotRefusal(kClockFromSlot);
    return std::nullopt;
}

// Leaves the sample rate, master priority and system Ethernet as planned, because their controls
// are locked offline.
void CSiltaLsUb5Model::StoreOffline() {
    CSiltaLocalSettings& r = s();
    r.consoleCard = {.kind = cards.Gathered(r.consoleCard.kind), .number = subCards.Gathered(r.consoleCard.number)};
    r.ethernet = localEthernet.Byte();
    r.clockSource = clock.Gathered(r.clockSource);
    ha.Gather(r, true);
}

}  // namespace silta
