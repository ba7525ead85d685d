// Every type code against the documented model tables: one row per code, listing the
// name, the predicates that hold and the counts and codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "platform/process_kind.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using Predicate = bool (*)(DeviceTypeCode);

// Ties a word used in the rows to the predicate it stands for. Close pairs are kept apart because
// they differ on the generic code 202, which has FxG and NodeG but neither Fx nor Node.
struct Trait {
    // Must be unique in kTraits: ExpectRow removes a token once it has been matched, so a second
    // entry with the same word would be expected to be false.
    const char* token;
    Predicate holds;
};

// The tokens used in the rows below.
constexpr Trait kTraits[] = {
    {"Emu", SupportsEmulationMode},
    {"EmuSet", HasEmulationModeSettings},
    {"Madi", HasMadiPorts},
    {"Ports", HasLocalAudioPorts},
    {"Fx", IsFxType},
    {"FxG", IsFxTypeOrGeneric},
    {"FxCard", IsFxCardType},
    {"Tp", IsTpType},
    {"Sat", IsCardSatelliteType},
    {"AnaSatC", IsAnalogSatelliteTypeClient},
    {"AnaSatS", IsAnalogSatelliteTypeServer},
    {"Node", IsRingNodeType},
    {"NodeG", IsRingNodeTypeOrGenericFx},
    {"Reset", IsResettableType},
    {"Rs485", HasRs485Setup},
    {"Video", HasVideoSetup},
    {"Video1", HasFirstVideoSetting},
    {"Video2", HasSecondVideoSetting},
    {"Analog", HasAnalogChannels},
    {"Phantom", HasPhantomSwitch},
    {"Pad", HasPadSwitch},
    {"Clock", HasClockSourceSetup},
    {"SysEth", SupportsSystemEthernet},
    {"DevEth", HasDeviceEthernetSwitch},
    {"Eth", HasEthernetSetup},
    {"Kw57", IsKw57Type},
    {"Aes", HasAesCards},
    {"Asrc", IsAsrcType},
    {"Rax55", IsRax55Type},
    {"Morvane", IsMorvaneType},
    {"Gen2", IsSecondGenerationType},
    {"CardPort", IsCardPortType},
    {"New", IsNewFamilyType},
    {"Chooser", IsChooserSelectableType},
    {"Levels", HasLevelMeters},
    {"Kw57RFx", IsKw57RFxType},
    {"MadiFx", IsMadiFxType},
    {"ConCard", HasConsoleCard},
    {"VideoMap", HasVideoOutputMap},
};

// One expected answer sheet for a type code. The counts are independent of the trait words and
// have to be filled in separately, since a trait can hold while the matching count is 0.
struct TypeRow {
    // An int, so that messages print a number; it is cast to DeviceTypeCode at the call.
    int code;
    std::u16string_view name;
    const char* traits;  // tokens of the predicates that hold; every other one is false
    // Nonzero on the rows with the Madi trait, where it ranges from 4 to 16 (J47).
    int madiStreams;
    // Not tied to having MADI ports: Z4R-FX-16MicIn has 0 streams above but 4 here, and J47 has 16
    // above and still 4 here.
    int madiCatStreams;
    // Does not follow the Ports trait. KW8MR-FX has 7 slots without it, while HJ6-TP and the
    // generic families 200 to 202 have the trait and 0 slots.
    int portSlots;
    // The generic FX family, 202, carries the Rs485 trait and still counts 0 ports.
    int rs485Ports;
    // Counts analog inputs on the card rows, leaving out outputs and AES channels:
    // Z4R-8MicIn/8LineOut has 8, Z4R-8AES/8MicIn has 8 and Z4R-16AES has 0. KW57 has analog
    // channels but 0 here.
    int fixedInputs;
    // Separate from the Video traits, which describe setup: KW57 has those and 0 channels, while
    // Canal44 has 80 channels and none of those traits.
    int videoChannels;
    // 255 means no group. It is independent of the Chooser trait: TN6A has group 3 without the
    // trait, and Z4R-16MicIn has the trait with 255.
    int chooserGroup;
    // A code that GetModuleKindName can name: 7 is "Z4R-16MicIn", shared by the plain, FX, TP and
    // WD61 variants of that card. 254, "Disabled", stands for types without a kind, including the
    // generic families.
    int moduleKind;
};

// clang-format off
constexpr TypeRow kRows[] = {
    {  0, u"TN6A", "Node NodeG Reset Rs485 Video Video1 Analog Phantom Levels", 0, 0, 0, 2, 48, 0, 3, 254},
    {  1, u"TN6A-96k", "Node NodeG Reset Rs485 Video Video1 Analog Phantom Levels", 0, 0, 0, 2, 48, 0, 3, 254},
    {  2, u"TN6AP", "Node NodeG Reset Rs485 Video Video1 Analog Phantom Levels", 0, 0, 0, 2, 48, 0, 3, 254},
    {  3, u"TN6B", "Node NodeG Reset Rs485 Video Video2 Analog Levels", 0, 0, 0, 2, 16, 0, 3, 254},
    {  4, u"TN6B-96k", "Node NodeG Reset Rs485 Video Video2 Analog Levels", 0, 0, 0, 2, 16, 0, 3, 254},
    {  5, u"KW57", "Emu EmuSet Ports Node NodeG Reset Rs485 Video Video1 Video2 Analog Phantom Pad Kw57 Chooser Levels", 0, 0, 4, 4, 0, 0, 3, 254},
    {  6, u"KW57E", "Emu EmuSet Ports Node NodeG Reset Rs485 Video Video1 Video2 Analog Phantom Pad Clock SysEth Kw57 Chooser Levels", 0, 0, 4, 4, 0, 0, 3, 254},
    {  7, u"GHG75E", "Emu EmuSet Ports Node NodeG Reset Rs485 Video Video1 Video2 Analog Phantom Pad Clock SysEth Kw57 Chooser Levels", 0, 0, 4, 4, 0, 0, 255, 254},
    {  8, u"KW1NE", "Node NodeG Rs485 Clock SysEth DevEth Chooser", 0, 0, 0, 4, 0, 0, 3, 254},
    {  9, u"KW8ME", "Emu EmuSet Madi Node NodeG Reset Rs485 Video Video1 Video2 Clock SysEth Chooser Levels", 4, 4, 0, 4, 0, 0, 3, 254},
    { 10, u"Z4-16In", "Ports AnaSatC AnaSatS Analog Phantom Clock Levels", 0, 0, 2, 0, 16, 0, 255, 1},
    { 11, u"Z4P-16In", "Ports AnaSatC AnaSatS Analog Phantom Clock Levels", 0, 0, 2, 0, 16, 0, 255, 2},
    { 12, u"Z4-8/8", "Ports AnaSatC AnaSatS Analog Phantom Clock Levels", 0, 0, 2, 0, 8, 0, 255, 1},
    { 13, u"Z4P-8/8", "Ports AnaSatC AnaSatS Analog Phantom Clock Levels", 0, 0, 2, 0, 8, 0, 255, 2},
    { 14, u"Z4-16Out", "Ports AnaSatC AnaSatS Analog Phantom Clock Levels", 0, 0, 2, 0, 0, 0, 255, 1},
    { 15, u"UB5", "Emu EmuSet Node NodeG Reset Rs485 Clock DevEth Levels ConCard", 0, 0, 0, 4, 0, 0, 3, 254},
    { 16, u"UF5", "Chooser ConCard", 0, 0, 0, 0, 0, 0, 255, 254},
    { 17, u"KW9FE", "Emu EmuSet Madi Node NodeG Reset Rs485 Video Video1 Video2 Clock SysEth Chooser Levels", 4, 4, 0, 4, 0, 0, 3, 254},
    { 18, u"Z4R-16MicIn", "Ports Sat AnaSatC AnaSatS Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 255, 7},
    { 19, u"Z4R-8DualMic", "Ports Sat AnaSatC AnaSatS Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 255, 8},
    { 20, u"Z4R-8MicIn/8LineIn", "Ports Sat AnaSatC AnaSatS Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 255, 9},
    { 21, u"Z4R-8MicIn/8LineOut", "Ports Sat AnaSatC AnaSatS Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 255, 10},
    { 22, u"Z4R-16LineIn", "Ports Sat AnaSatC AnaSatS Analog Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 255, 11},
    { 23, u"Z4R-8LineIn/8LineOut", "Ports Sat AnaSatC AnaSatS Analog Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 255, 12},
    { 24, u"Z4R-16LineOut", "Ports Sat AnaSatC AnaSatS Analog Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 255, 13},
    { 25, u"Z4R-16AES", "Ports Sat Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 255, 3},
    { 26, u"Z4R-8AES/8MicIn", "Ports Sat AnaSatC Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 255, 4},
    { 27, u"Z4R-8AES/8LineIn", "Ports Sat AnaSatC Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 255, 5},
    { 28, u"Z4R-8AES/8LineOut", "Ports Sat AnaSatC Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 255, 6},
    { 29, u"Q2R-8MicIn", "Ports Sat AnaSatC AnaSatS Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 255, 14},
    { 30, u"Q2R-8LineIn", "Ports Sat AnaSatC AnaSatS Analog Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 255, 15},
    { 31, u"Q2R-8LineOut", "Ports Sat AnaSatC AnaSatS Analog Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 255, 16},
    { 32, u"Z4R-FX-16MicIn", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 16, 0, 3, 7},
    { 33, u"Z4R-FX-8DualMic", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 16, 0, 3, 8},
    { 34, u"Z4R-FX-8MicIn/8LineIn", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 16, 0, 3, 9},
    { 35, u"Z4R-FX-8MicIn/8LineOut", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 3, 10},
    { 36, u"Z4R-FX-16LineIn", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 16, 0, 3, 11},
    { 37, u"Z4R-FX-8LineIn/8LineOut", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 3, 12},
    { 38, u"Z4R-FX-16LineOut", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 3, 13},
    { 39, u"Z4R-FX-16AES", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 3, 3},
    { 40, u"Z4R-FX-8AES/8MicIn", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 3, 4},
    { 41, u"Z4R-FX-8AES/8LineIn", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 3, 5},
    { 42, u"Z4R-FX-8AES/8LineOut", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 3, 6},
    { 43, u"Q2R-FX-8MicIn", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 3, 14},
    { 44, u"Q2R-FX-8LineIn", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 3, 15},
    { 45, u"Q2R-FX-8LineOut", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 3, 16},
    { 46, u"KW57R-FX", "Emu EmuSet Ports Fx FxG Node NodeG Reset Rs485 Video Video1 Video2 Analog Phantom Pad Clock SysEth DevEth Eth Kw57 Gen2 New Chooser Levels Kw57RFx", 0, 4, 8, 4, 0, 0, 3, 254},
    { 47, u"Z4R-TP-16MicIn", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 3, 7},
    { 48, u"Z4R-TP-8DualMic", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 3, 8},
    { 49, u"Z4R-TP-8MicIn/8LineIn", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 3, 9},
    { 50, u"Z4R-TP-8MicIn/8LineOut", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 3, 10},
    { 51, u"Z4R-TP-16LineIn", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 3, 11},
    { 52, u"Z4R-TP-8LineIn/8LineOut", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 3, 12},
    { 53, u"Z4R-TP-16LineOut", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 3, 13},
    { 54, u"Z4R-TP-16AES", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 3, 3},
    { 55, u"Z4R-TP-8AES/8MicIn", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 3, 4},
    { 56, u"Z4R-TP-8AES/8LineIn", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 3, 5},
    { 57, u"Z4R-TP-8AES/8LineOut", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 3, 6},
    { 58, u"Q2R-TP-8MicIn", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 3, 14},
    { 59, u"Q2R-TP-8LineIn", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 3, 15},
    { 60, u"Q2R-TP-8LineOut", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 3, 16},
    { 61, u"KW8MR-FX", "Emu EmuSet Madi Fx FxG Node NodeG Reset Rs485 Video Video1 Video2 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 New Chooser Levels MadiFx", 4, 4, 7, 4, 0, 0, 3, 254},
    { 62, u"KW9FR-FX", "Emu EmuSet Madi Fx FxG Node NodeG Reset Rs485 Video Video1 Video2 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 New Chooser Levels MadiFx", 4, 4, 7, 4, 0, 0, 3, 254},
    { 63, u"Z4R-FX-8Intercom", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 3, 17},
    { 64, u"Q2R-FX-4Intercom", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 4, 0, 3, 18},
    { 65, u"NK3", "Node NodeG Reset Clock Eth Gen2 New Chooser", 0, 0, 0, 0, 64, 0, 2, 254},
    { 66, u"U7R-TP", "Emu EmuSet Clock New Chooser ConCard", 0, 0, 0, 0, 0, 0, 255, 254},
    { 67, u"HJ6-TP", "Ports Clock New Chooser", 0, 0, 0, 0, 0, 0, 255, 254},
    { 68, u"Rax55-PLQ/Intercom", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Rax55 Morvane Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 4, 8, 0, 18},
    { 69, u"Canal44", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Morvane Gen2 CardPort New Chooser Levels VideoMap", 0, 4, 8, 4, 0, 80, 0, 254},
    { 70, u"WD70-AES-FX", "Emu EmuSet Ports Fx FxG Node NodeG Reset Rs485 Video Video1 Video2 Analog Phantom Pad Clock SysEth DevEth Eth Kw57 Gen2 New Chooser Levels Kw57RFx", 0, 4, 8, 4, 0, 0, 1, 254},
    { 71, u"WD7-MADI-C-FX", "Emu EmuSet Madi Fx FxG Node NodeG Reset Rs485 Video Video1 Video2 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 New Chooser Levels MadiFx", 4, 4, 7, 4, 0, 0, 1, 254},
    { 72, u"WD7-MADI-F-FX", "Emu EmuSet Madi Fx FxG Node NodeG Reset Rs485 Video Video1 Video2 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 New Chooser Levels MadiFx", 4, 4, 7, 4, 0, 0, 1, 254},
    { 73, u"WD61-8AE-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 1, 3},
    { 74, u"WD61-4AE-8MI-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 1, 4},
    { 75, u"WD61-4AE-8LI-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 1, 5},
    { 76, u"WD61-4AE-8LO-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 1, 6},
    { 77, u"WD61-16MI-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 16, 0, 1, 7},
    { 78, u"WD61-8DMPRE-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 16, 0, 1, 8},
    { 79, u"WD61-8MI-8LI-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 16, 0, 1, 9},
    { 80, u"WD61-8MI-8LO-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 1, 10},
    { 81, u"WD61-16LI-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 16, 0, 1, 11},
    { 82, u"WD61-8LI-8LO-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 1, 12},
    { 83, u"WD61-16LO-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 1, 13},
    { 84, u"WD3-INTERCOM-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 1, 17},
    { 85, u"WD3-8MI-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 1, 14},
    { 86, u"WD3-8LI-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 1, 15},
    { 87, u"WD3-8LO-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 1, 16},
    { 88, u"WD9-INTERCOM-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 4, 0, 1, 18},
    { 89, u"WD61-8AE-TP", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 1, 3},
    { 90, u"WD61-4AE-8MI-TP", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 1, 4},
    { 91, u"WD61-4AE-8LI-TP", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 1, 5},
    { 92, u"WD61-4AE-8LO-TP", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 1, 6},
    { 93, u"WD61-16MI-TP", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 1, 7},
    { 94, u"WD61-8DMPRE-TP", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 1, 8},
    { 95, u"WD61-8MI-8LI-TP", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 1, 9},
    { 96, u"WD61-8MI-8LO-TP", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 1, 10},
    { 97, u"WD61-16LI-TP", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 16, 0, 1, 11},
    { 98, u"WD61-8LI-8LO-TP", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 1, 12},
    { 99, u"WD61-16LO-TP", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 1, 13},
    {100, u"WD3-8MI-TP", "Ports Tp Sat Analog Phantom Pad Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 1, 14},
    {101, u"WD3-8LI-TP", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 8, 0, 1, 15},
    {102, u"WD3-8LO-TP", "Ports Tp Sat Analog Phantom Clock Gen2 CardPort New Chooser Levels", 0, 0, 3, 0, 0, 0, 1, 16},
    {103, u"Rax55-PLQ/MADI", "Emu EmuSet Madi Fx FxG Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Rax55 Morvane Gen2 New Chooser Levels MadiFx", 8, 4, 7, 4, 0, 8, 0, 254},
    {104, u"Rax55-PLQ", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Rax55 Morvane Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 8, 0, 254},
    {105, u"Rax55-PLQ/PLQ", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Rax55 Morvane Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 16, 0, 254},
    {106, u"Z4R-FX-16ASRC", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Asrc Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 3, 3},
    {107, u"Z4R-FX-8ASRC/8MicIn", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Asrc Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 3, 4},
    {108, u"Z4R-FX-8ASRC/8LineIn", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Asrc Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 3, 5},
    {109, u"Z4R-FX-8ASRC/8LineOut", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Asrc Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 3, 6},
    {110, u"Rax55-BH", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Rax55 Morvane Gen2 CardPort New Chooser Levels VideoMap", 0, 4, 8, 4, 0, 16, 0, 254},
    {111, u"Rax55-BH/BH", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Rax55 Morvane Gen2 CardPort New Chooser Levels VideoMap", 0, 4, 8, 4, 0, 32, 0, 254},
    {112, u"Rax55-BH/Intercom", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Rax55 Morvane Gen2 CardPort New Chooser Levels VideoMap", 0, 4, 8, 4, 4, 16, 0, 18},
    {113, u"Rax55-BH/MADI", "Emu EmuSet Madi Fx FxG Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Rax55 Morvane Gen2 New Chooser Levels VideoMap MadiFx", 8, 4, 7, 4, 0, 16, 0, 254},
    {114, u"WD61-8AE-SRC-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Asrc Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 1, 3},
    {115, u"WD61-4AE-SRC-8MI-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Asrc Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 1, 4},
    {116, u"WD61-4AE-SRC-8LI-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Asrc Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 8, 0, 1, 5},
    {117, u"WD61-4AE-SRC-8LO-FX", "Ports Fx FxG FxCard Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Aes Asrc Gen2 CardPort New Chooser Levels", 0, 4, 8, 4, 0, 0, 1, 6},
    {118, u"J3", "Emu EmuSet Madi Fx FxG Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 New Chooser Levels MadiFx", 8, 4, 7, 4, 0, 0, 3, 254},
    {119, u"J47", "Emu EmuSet Madi Fx FxG Node NodeG Reset Rs485 Analog Phantom Pad Clock SysEth DevEth Eth Gen2 New Chooser Levels MadiFx", 16, 4, 7, 4, 0, 0, 3, 254},
    {120, u"Unknown", "Chooser", 0, 0, 0, 0, 0, 0, 255, 254},
    {199, u"Unknown", "Chooser", 0, 0, 0, 0, 0, 0, 255, 254},
    {200, u"Z4R", "Ports Sat Gen2 CardPort New Chooser", 0, 0, 0, 0, 0, 0, 255, 254},
    {201, u"Z4R-TP", "Ports Tp Sat Gen2 CardPort New Chooser", 0, 0, 0, 0, 0, 0, 255, 254},
    {202, u"Z4R-FX", "Ports FxG FxCard NodeG Rs485 DevEth Gen2 CardPort New Chooser", 0, 0, 0, 0, 0, 0, 255, 254},
    {203, u"Unknown", "Chooser", 0, 0, 0, 0, 0, 0, 255, 254},
    {254, u"Unknown", "Chooser", 0, 0, 0, 0, 0, 0, 255, 254},
    {255, u"Unknown", "Chooser", 0, 0, 0, 0, 0, 0, 255, 254},
};
// clang-format on

std::set<std::string> Tokens(const char* traits) {
    std::set<std::string> tokens;
    std::istringstream in(traits);
    // Extraction splits on any run of whitespace, so spacing and word order in a row do not
    // matter. A word written twice collapses into one set entry.
    for (std::string t; in >> t;) tokens.insert(t);
    return tokens;
}

// Checks one code against one row. The code is passed separately from row.code so that the row for
// unknown types can be applied to many codes.
void ExpectRow(const TypeRow& row, DeviceTypeCode code) {
    // The trace stays active until the function returns, so each failure below names both the code
    // tested and the row it was compared with.
    SCOPED_TRACE("type " + std::to_string(code) + " (row " + std::to_string(row.code) + ")");
    EXPECT_EQ(test::Narrow(GetDeviceTypeName(code)), test::Narrow(row.name));

    std::set<std::string> expected = Tokens(row.traits);
    for (const Trait& t : kTraits) {
        // Erasing by key returns 1 if the token was in the row and 0 if not, so one comparison
        // checks both directions: a listed trait must hold and an unlisted one must not. For UF5,
        // just Chooser and ConCard may be true. Matched tokens leave the set, which the check
        // after the loop relies on.
        EXPECT_EQ(t.holds(code), expected.erase(t.token) == 1) << t.token;
    }
    // Whatever remains matched no entry in kTraits, such as a misspelt token. Without this check
    // the mistake would show up just as a wrong predicate. The message is evaluated on failure
    // alone, so begin() is not dereferenced on an empty set.
    EXPECT_TRUE(expected.empty()) << "unknown token in row: " << *expected.begin();

    EXPECT_EQ(GetMadiStreamCount(code), row.madiStreams);
    EXPECT_EQ(GetMadiCatStreamCount(code), row.madiCatStreams);
    EXPECT_EQ(GetPortSlotCount(code), row.portSlots);
    EXPECT_EQ(GetRs485PortCount(code), row.rs485Ports);
    EXPECT_EQ(GetFixedInputCount(code), row.fixedInputs);
    EXPECT_EQ(GetVideoChannelCount(code), row.videoChannels);
    EXPECT_EQ(GetChooserGroup(code), row.chooserGroup);
    EXPECT_EQ(GetModuleKindOfType(code), row.moduleKind);
}

TEST(DeviceTypeTable, EveryListedCodeHasItsNameTraitsAndCounts) {
    for (const TypeRow& row : kRows) ExpectRow(row, static_cast<DeviceTypeCode>(row.code));
}

// The row loop above cannot notice a missing row, so the set of listed codes is checked on its
// own. A new model needs both a row and a higher upper bound here.
TEST(DeviceTypeTable, EveryModelCodeHasARow) {
    std::set<int> codes;
    for (const TypeRow& row : kRows) codes.insert(row.code);
    for (int code = 0; code <= 119; ++code) EXPECT_TRUE(codes.count(code)) << code;
    // The three generic families and the undefined code lie outside the continuous model range.
    for (int code : {200, 201, 202, 255}) EXPECT_TRUE(codes.count(code)) << code;
}

// Codes between the named ones answer as no model at all.
TEST(DeviceTypeTable, UnnamedCodesAnswerLikeUnknown) {
    // Indexing by position works because the rows for codes 0 to 119 come first and in order,
    // which puts code 120 at index 120.
    const TypeRow& unknown = kRows[120];
    // Stops the test if a row was inserted earlier in the table. Carrying on would compare more
    // than a hundred codes with the wrong row and bury the real cause.
    ASSERT_EQ(unknown.code, 120);
    // Starts after the row that serves as the model and ends before 254, since 254 and 255 have
    // rows of their own.
    for (int code = 121; code <= 253; ++code) {
        // The generic families sit inside this range but have names and traits of their own.
        if (code >= 200 && code <= 202) continue;
        ExpectRow(unknown, static_cast<DeviceTypeCode>(code));
    }
}

// The process kind is state shared by the whole test program, and the test switches it many times.
// The fixture puts the earlier value back so that tests running later do not depend on the order.
class AnalogSatelliteByProcess : public ::testing::Test {
protected:
    // Runs after the test body even when an expectation in it has failed.
    void TearDown() override { SetProcessKind(saved_); }
    // Read while the fixture object is being constructed, before the test body makes its first
    // change. GoogleTest builds a new fixture for each test, so the value is current.
    ProcessKind saved_ = GetProcessKind();
};

// The server reads every channel level of its analog satellites; the 8AES satellites
// (26-28) are not among them there, while the client counts them.
TEST_F(AnalogSatelliteByProcess, PlainNameFollowsTheRunningProgram) {
    // For each code the kind is set just before the call, because IsAnalogSatelliteType takes no
    // process argument and must look at the current setting each time. A result cached from the
    // client pass would fail on the server pass for codes 26 to 28.
    for (int code = 0; code <= 255; ++code) {
        const auto type = static_cast<DeviceTypeCode>(code);
        SetProcessKind(ProcessKind::Client);
        EXPECT_EQ(IsAnalogSatelliteType(type), IsAnalogSatelliteTypeClient(type)) << code;
        SetProcessKind(ProcessKind::Server);
        EXPECT_EQ(IsAnalogSatelliteType(type), IsAnalogSatelliteTypeServer(type)) << code;
    }
    SetProcessKind(ProcessKind::Client);
    // The loop proves just that the plain name agrees with its two variants, which would also hold
    // if both variants were equal. Type 27 pins the actual difference, and 29 shows a type that
    // stays an analog satellite on the server.
    EXPECT_TRUE(IsAnalogSatelliteType(27));
    SetProcessKind(ProcessKind::Server);
    EXPECT_FALSE(IsAnalogSatelliteType(27));
    EXPECT_TRUE(IsAnalogSatelliteType(29));
}

// A selector filters the device types into a text with one name per line. The counts are checked
// for several selectors, then the exact layout and order for two of them.
TEST(DeviceTypeList, SelectorsPickTheirTypesInOrder) {
    struct Case {
        int selector;
        int entries;
    };
    // Selector 0 lists all 120 models, codes 0 to 119, without the generic families. Selector 2
    // gives 10, the number of rows with the Madi trait. 255 gives as many entries as selector 1,
    // while 7 and 254 add nothing.
    for (const Case c : {Case{0, 120}, Case{1, 17}, Case{2, 10}, Case{6, 10}, Case{255, 17},
                         Case{7, 0}, Case{254, 0}}) {
        std::u16string text;
        AppendDeviceTypeList(static_cast<std::uint8_t>(c.selector), text);
        const auto lineFeeds = std::count(text.begin(), text.end(), u'\n');
        // Line feeds separate entries and do not end the last one, so 120 entries contain 119 of
        // them. Empty text needs its own branch, since 0 + 1 would count one entry.
        EXPECT_EQ(text.empty() ? 0 : lineFeeds + 1, c.entries) << "selector " << c.selector;
    }

    // Starts with text already in place to show that the function appends. The first entry follows
    // it directly, with no line feed between them.
    std::u16string madi = u"MADI:";
    AppendDeviceTypeList(2, madi);
    // Each name is indented by five spaces and the entries follow type code order: 9, 17, 61, 62,
    // 71, 72, 103, 113, 118, 119.
    EXPECT_EQ(test::Narrow(madi),
              "MADI:     KW8ME\n     KW9FE\n     KW8MR-FX\n     KW9FR-FX\n"
              "     WD7-MADI-C-FX\n     WD7-MADI-F-FX\n     Rax55-PLQ/MADI\n"
              "     Rax55-BH/MADI\n     J3\n     J47");

    std::u16string all;
    AppendDeviceTypeList(0, all);
    // 23 characters cover the first two entries: 5 + 4 for TN6A, 1 line feed, and 5 + 8 for
    // TN6A-96k.
    EXPECT_EQ(test::Narrow(all.substr(0, 23)), "     TN6A\n     TN6A-96k");
    // The last 9 characters are a line feed, five spaces and "J47", so the list ends without a
    // trailing line feed.
    EXPECT_EQ(test::Narrow(all.substr(all.size() - 9)), "\n     J47");
}

// A conflict needs four things at once: a type with the Clock trait, no exemption as an analog
// satellite, master priority 0, and clock source 2, which GetClockSourceName calls "From slot".
// The cases start from a conflicting combination and change one condition at a time.
TEST(ClockSourceConflict, FromSlotWithoutMasterPriorityOnClockedNonSatellites) {
    struct Case {
        int type;
        int masterPriority;
        int clockSource;
        bool conflict;
    };
    // Being a satellite is not what exempts a type. Z4R-16AES (25) has the Sat trait but is in
    // neither analog satellite list, so it conflicts. Type 26 is exempt although just the client's
    // analog list contains it, and 10, 24 and 31 are in both lists. Type 32 is the first FX card,
    // which has a clock setup and no exemption.
    const Case cases[] = {
        {6, 0, 2, true},     // first type with a clock setup
        {119, 0, 2, true},   // last
        {25, 0, 2, true},    // Z4R-16AES is not exempt
        {15, 0, 2, true},    // UB5 has a clock setup and is no satellite
        {6, 1, 2, false},    // master priority set
        {6, 0, 1, false},    // internal clock
        {5, 0, 2, false},    // KW57 has no clock setup
        {16, 0, 2, false},   // UF5 has no clock setup
        {10, 0, 2, false},   // analog satellites are exempt
        {24, 0, 2, false},
        {26, 0, 2, false},
        {31, 0, 2, false},
        {32, 0, 2, true},
        {200, 0, 2, false},  // generic families have no clock setup
    };
    for (const Case& c : cases) {
        // Table values are ints so that the failure message prints the type as a number; the casts
        // bring them to the parameter types.
        EXPECT_EQ(IsClockSourceConflict(static_cast<DeviceTypeCode>(c.type),
                                        static_cast<std::uint8_t>(c.masterPriority),
                                        static_cast<std::uint8_t>(c.clockSource)),
                  c.conflict)
            << "type " << c.type;
    }
}

}  // namespace
}  // namespace silta
