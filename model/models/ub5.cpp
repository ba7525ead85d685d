/*
 * Presents two fixed record sets, one for inputs and one for outputs, as a single channel space
 * whose size depends on settings. Inputs and Outputs work out the current limits, and the counts,
 * the card mappings and Locate go through them, so their answers agree as long as the settings
 * stay the same between calls. The script method writes the card, clock, serial and Ethernet
 * settings before the channel lines.
 */
#include "model/models/ub5.h"

#include <algorithm>

#include "model/models/kw57_script_lines.h"
#include "model/settings/system_setup.h"
#include "model/text/script_format.h"
#include "model/traits/console_emulation.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr uint8_t kClockInternal = 1;
constexpr uint8_t kNoChannel = 255;
constexpr int kSlotPair = 0;   // RS485 pair whose channel is the console slot's
constexpr int kRs422Pair = 2;  // RS485 pair whose channel is the RS422 port's

std::u16string_view ConsoleCardText(uint8_t kind) {
    switch (kind) {
    case 0: return u"MY16-AT emulation";
    case 1: return u"MY8-AT emulation";
    case 2: return u"Siltavox 16 channel";
    case 3: return u"Siltavox 8 channel";
    case 4: return u"MY8-AE96 emulation";
    default: return u"Unknown";
    }
}

std::u16string_view Ub5YesNo(uint8_t value) { return value ? u"Yes" : u"No"; }

}  // namespace

int GetCardChannelCount(uint8_t kind) {
    switch (kind) {
    case 0: case 2: return 16;
    case 1: case 3: case 4: return 8;
    default: return 0;
    }
}

int GetCardChannelCount(const CSiltaConsoleCard& card) { return GetCardChannelCount(card.kind); }

int GetCardChannelEnd(const CSiltaConsoleCard& card) {
    // The number is zero based: kind 0 with number 3 ends at 4 x 16 = 64, kind 1 with number 3 at
    // 32.
    return (int(card.number) + 1) * GetCardChannelCount(card);
}

CSiltaDeviceUB5::CSiltaDeviceUB5() : CSiltaForwardedChannels(15) {
    clockSource = kClockInternal;
    // If either allocation fails, records_ stays 0. Inputs and Outputs are capped by it, so the
    // device shows no channels even if the first set did get its records.
    if (!inputs_.Allocate(kSetChannels) || !outputs_.Allocate(kSetChannels)) return;  // no channels
    inputs_.SetCounts(kSetChannels, 0);
    outputs_.SetCounts(0, kSetChannels);
    records_ = kSetChannels;
    valid = 1;
}

CSiltaDeviceUB5::~CSiltaDeviceUB5() = default;

// A card number from a script or the wire could promise up to 4096 channels; the
// device has its records and no more.
uint32_t CSiltaDeviceUB5::Outputs() const {
    return std::min<uint32_t>(uint32_t(GetCardChannelEnd(consoleCard)), records_);
}

uint32_t CSiltaDeviceUB5::Inputs() const {
    // The smallest limit wins: with a card end of 64, a map entry of 56 and 64 records there are
    // 56 inputs, while Outputs still gives 64.
    return std::min<uint32_t>({uint32_t(GetCardChannelEnd(consoleCard)),
                               uint32_t(GetAudioInputMapEntry(globalSetup, id)), records_});
}

CSiltaChannelPlace<CSiltaChannelSet> CSiltaDeviceUB5::Locate(int ch) const {
    if (ch < 0) return {};
    const uint32_t c = uint32_t(ch);
    const uint32_t inputs = Inputs();
    if (c < inputs) return {&inputs_, ch};
    // Here c is at least the input count, so the unsigned subtraction cannot wrap. With 56 inputs,
    // channel 60 is output record 4.
    if (c - inputs < Outputs()) return {&outputs_, int(c - inputs)};
    return {};
}

// ---- Console card slots.

bool CSiltaDeviceUB5::IsCardInput(int n, int card) const { return n >= 0 && n < GetCardInputCount(card); }
bool CSiltaDeviceUB5::IsCardOutput(int n, int card) const { return n >= 0 && n < GetCardOutputCount(card); }

int CSiltaDeviceUB5::GetCardInputCount(int card) const {
    const int64_t d = GetCardChannelCount(consoleCard);
    if (d == 0 || card < 0) return 0;
    // The product is taken in 64 bits, since a large card number times the slot width could
    // overflow an int.
    const int64_t start = card * d;
    const int64_t inputs = Inputs();
    // The last slot can be partly filled: 56 inputs in slots of 16 give card 3, which starts at
    // 48, only 8, and card 4 none.
    return start >= inputs ? 0 : int(std::min(d, inputs - start));
}

int CSiltaDeviceUB5::GetCardOutputCount(int card) const {
    const int64_t d = GetCardChannelCount(consoleCard);
    if (d == 0 || card < 0) return 0;
    const int64_t start = card * d;
    const int64_t outputs = Outputs();
    return start >= outputs ? 0 : int(std::min(d, outputs - start));
}

int CSiltaDeviceUB5::CardInputToChannel(int n, int card) const {
    return IsCardInput(n, card) ? n + card * GetCardChannelCount(consoleCard) : -1;
}

int CSiltaDeviceUB5::CardOutputToChannel(int n, int card) const {
    // Outputs follow the inputs: with 56 inputs and slots of 16, output 2 of card 1 is channel 2 +
    // 56 + 16 = 74.
    return IsCardOutput(n, card) ? n + int(Inputs()) + card * GetCardChannelCount(consoleCard) : -1;
}

// d is never 0 here: without a slot width there are no inputs or outputs to reduce.
int CSiltaDeviceUB5::InputToCardInput(int in, int) const {
    if (in < 0 || uint32_t(in) >= Inputs()) return -1;
    return in % GetCardChannelCount(consoleCard);
}

int CSiltaDeviceUB5::OutputToCardOutput(int out, int) const {
    if (out < 0 || uint32_t(out) >= Outputs()) return -1;
    return out % GetCardChannelCount(consoleCard);
}

int CSiltaDeviceUB5::CardInputToInput(int n, int card) const {
    return IsCardInput(n, card) ? n + card * GetCardChannelCount(consoleCard) : -1;
}

int CSiltaDeviceUB5::CardOutputToOutput(int n, int card) const {
    // Counts within the outputs alone, without the offset CardOutputToChannel adds: output 2 of
    // card 1 is 18 with slots of 16.
    return IsCardOutput(n, card) ? n + card * GetCardChannelCount(consoleCard) : -1;
}

// ---- Script.

void CSiltaDeviceUB5::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    const std::u16string_view idName = GetDeviceIdName(id);
    AppendFormat(out, u"\r\n   SetDeviceCard(%s, %s, %u);",
                 {Arg(idName), Arg(ConsoleCardText(consoleCard.kind)), Arg(consoleCard.number)});
    AppendFormat(out, u"\r\n   SetDeviceClockSource(%s, %s, %s);",
                 {Arg(idName), Arg(GetClockSourceName(clockSource)), Arg(Ub5YesNo(masterPriority))});
    AppendFormat(out, u"\r\n   SetDeviceRS422Input(%s, %s);", {Arg(idName), Arg(GetChannelGroupName(rs485.input))});
    // The slot and the RS422 port each take their channel from an entry of the RS485 port table,
    // where 255 is written as Disabled.
    const uint8_t slot = rs485.ports[kSlotPair].channel;
    if (slot == kNoChannel) {
        AppendFormat(out, u"\r\n   SetDeviceSlot(%s, Disabled);", {Arg(idName)});
    } else {
        AppendFormat(out, u"\r\n   SetDeviceSlot(%s, %s);", {Arg(idName), Arg(GetChannelName(slot))});
    }
    const uint8_t rs422 = rs485.ports[kRs422Pair].channel;
    if (rs422 == kNoChannel) {
        AppendFormat(out, u"\r\n   SetDeviceRS422(%s, Disabled);", {Arg(idName)});
    } else {
        AppendFormat(out, u"\r\n   SetDeviceRS422(%s, %s);", {Arg(idName), Arg(GetChannelName(rs422))});
    }
    AppendEthernetLine(out, Settings());
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

// ---- Channel space.

uint32_t CSiltaDeviceUB5::GetChannelCount(int) const { return Inputs() + Outputs(); }
uint32_t CSiltaDeviceUB5::GetInputCount(int) const { return Inputs(); }
uint32_t CSiltaDeviceUB5::GetOutputCount(int) const { return Outputs(); }

int CSiltaDeviceUB5::InputToChannel(int n) const { return n >= 0 && uint32_t(n) < Inputs() ? n : -1; }

int CSiltaDeviceUB5::OutputToChannel(int n) const {
    return n >= 0 && uint32_t(n) < Outputs() ? n + int(Inputs()) : -1;
}

int CSiltaDeviceUB5::GetConnectorKind(int ch) const { return Locate(ch).set ? 0 : neutral::kConnectorKind; }

uint32_t CSiltaDeviceUB5::GetAllFlags() const { return inputs_.GetAllFlags() | outputs_.GetAllFlags() | dirtyWord; }

uint8_t CSiltaDeviceUB5::GetPad(int) const { return neutral::kByte; }
bool CSiltaDeviceUB5::HasGain(int) const { return false; }
uint8_t CSiltaDeviceUB5::GetPartnerFlags(int) const { return neutral::kByte; }
// Drops the value, in keeping with GetPad, which gives the neutral byte for each channel.
void CSiltaDeviceUB5::SetPad(int, uint8_t) {}

// The header declares this instantiation extern, so units that include it rely on this definition;
// without it they could fail to link.
template class CSiltaForwardedChannels<CSiltaDeviceUB5, CSiltaDevice>;

}  // namespace silta
