/*
 * Answers what a device model is and what it offers, purely from its type code. The yes/no
 * questions test the code against constant range sets through In, while the counts, the chooser
 * group and the module kind come from smaller sets or a switch with a fallback for codes not
 * listed. Several sets are subsets or unions of others, and nothing enforces this at compile time,
 * so a new model code has to be entered in each set that applies. Only IsAnalogSatelliteType also
 * depends on the running process.
 */
#include "model/traits/device_type_traits.h"

#include <cstddef>

#include "platform/process_kind.h"

namespace silta {
namespace {

// Inclusive code ranges, written as the sets are documented.
struct Range {
    // Both ends belong to the range, so a single code is written with equal ends, as in {9, 9}.
    int lo;
    int hi;
};

// Tests the ranges one after the other, so their order does not affect the result and a code in no
// range gives false. The array is taken by reference so that N is deduced and each set can have
// its own length.
template <std::size_t N>
constexpr bool In(DeviceTypeCode type, const Range (&ranges)[N]) {
    for (const Range& r : ranges) {
        if (type >= r.lo && type <= r.hi) return true;
    }
    return false;
}

// Must contain all of kMadi: the comment at HasEmulationModeSettings relies on that.
constexpr Range kEmulation[] = {{5, 7}, {9, 9}, {15, 15}, {17, 17}, {46, 46}, {61, 62},
                                {66, 66}, {70, 72}, {103, 103}, {113, 113}, {118, 119}};
constexpr Range kMadi[] = {{9, 9}, {17, 17}, {61, 62}, {71, 72}, {103, 103}, {113, 113},
                           {118, 119}};
constexpr Range kLocalAudioPorts[] = {{5, 7},    {10, 14},   {18, 60},   {63, 64},
                                      {67, 70},  {73, 102},  {104, 112}, {114, 117},
                                      {200, 202}};
// Leaves out the generic FX code 202, whereas kFxCard, kRs485 and kDeviceEthernetSwitch include
// it. IsFxType(202) is therefore false although IsFxCardType(202) is true.
constexpr Range kFx[] = {{32, 46}, {61, 64}, {68, 88}, {103, 119}};
// This is kFx without the codes of kKw57RFx and kMadiFx, plus the generic 202.
constexpr Range kFxCard[] = {{32, 45}, {63, 64}, {68, 69}, {73, 88}, {104, 112},
                             {114, 117}, {202, 202}};
constexpr Range kTp[] = {{47, 60}, {89, 102}, {201, 201}};
constexpr Range kCardSatellite[] = {{18, 31}, {47, 60}, {89, 102}, {200, 201}};
// Differs from the server set below only in 26 to 28, which the client counts as analog satellites
// and the server does not.
constexpr Range kAnalogSatelliteClient[] = {{10, 14}, {18, 24}, {26, 31}};
constexpr Range kAnalogSatelliteServer[] = {{10, 14}, {18, 24}, {29, 31}};
constexpr Range kRingNode[] = {{0, 9}, {15, 15}, {17, 17}, {32, 46}, {61, 65}, {68, 88},
                               {103, 119}};
constexpr Range kRs485[] = {{0, 9},   {15, 15},  {17, 17},   {32, 46},  {61, 64},
                            {68, 88}, {103, 119}, {202, 202}};
// The union of the two sets below: 0 to 2 have only the first video setting, 3 and 4 only the
// second, and the remaining types have both.
constexpr Range kVideo[] = {{0, 7}, {9, 9}, {17, 17}, {46, 46}, {61, 62}, {70, 72}};
constexpr Range kFirstVideo[] = {{0, 2}, {5, 7}, {9, 9}, {17, 17}, {46, 46}, {61, 62},
                                 {70, 72}};
constexpr Range kSecondVideo[] = {{3, 7}, {9, 9}, {17, 17}, {46, 46}, {61, 62}, {70, 72}};
constexpr Range kAnalogChannels[] = {{0, 7}, {10, 14}, {18, 24}, {26, 64}, {68, 119}};
constexpr Range kPhantom[] = {{0, 2},   {5, 7},   {10, 14}, {18, 21},
                              {26, 29}, {32, 64}, {68, 119}};
constexpr Range kPad[] = {{5, 7},   {18, 21}, {26, 26}, {29, 29},   {32, 50},  {55, 55},
                          {58, 58}, {61, 64}, {68, 88}, {90, 90},   {93, 96},  {100, 100},
                          {103, 119}};
constexpr Range kClockSource[] = {{6, 15}, {17, 119}};
constexpr Range kSystemEthernet[] = {{6, 9}, {17, 17}, {32, 46}, {61, 64}, {68, 88},
                                     {103, 119}};
constexpr Range kDeviceEthernetSwitch[] = {{8, 8},   {15, 15},   {32, 46}, {61, 64},
                                           {68, 88}, {103, 119}, {202, 202}};
// Equals kFx plus type 65.
constexpr Range kEthernetSetup[] = {{32, 46}, {61, 65}, {68, 88}, {103, 119}};
constexpr Range kKw57[] = {{5, 7}, {46, 46}, {70, 70}};
constexpr Range kKw57RFx[] = {{46, 46}, {70, 70}};
constexpr Range kKw8MRFx[] = {{61, 62}, {71, 72}};
// Equals kMadi without 9 and 17.
constexpr Range kMadiFx[] = {{61, 62}, {71, 72}, {103, 103}, {113, 113}, {118, 119}};
constexpr Range kConsoleCard[] = {{15, 16}, {66, 66}};
constexpr Range kVideoOutputMap[] = {{69, 69}, {110, 113}};
// Holds FX types only. The AES models 25 to 28, 54 to 57 and 89 to 92 are not in it, so
// HasAesCards is false for them.
constexpr Range kAesCards[] = {{39, 42}, {73, 76}, {106, 109}, {114, 117}};
constexpr Range kAsrc[] = {{106, 109}, {114, 117}};
constexpr Range kRax55[] = {{68, 68}, {103, 105}, {110, 113}};
constexpr Range kMorvane[] = {{68, 69}, {103, 105}, {110, 113}};
// Differs from kNewFamily only in 66 and 67, which are missing here.
constexpr Range kSecondGeneration[] = {{18, 65}, {68, 119}, {200, 202}};
// The union of kCardSatellite and kFxCard, so a new card model belongs here and in one of those
// two.
constexpr Range kCardPort[] = {{18, 45},  {47, 60},   {63, 64},   {68, 69},
                               {73, 102}, {104, 112}, {114, 117}, {200, 202}};
constexpr Range kNewFamily[] = {{18, 119}, {200, 202}};
// An exclusion list, so IsChooserSelectableType is true for whatever is not named here, including
// unassigned codes and kNoDeviceType.
constexpr Range kNotChooserSelectable[] = {{0, 4}, {10, 15}};
constexpr Range kNoLevelMeters[] = {{8, 8}, {16, 16}, {65, 67}};

}  // namespace

bool SupportsEmulationMode(DeviceTypeCode type) { return In(type, kEmulation); }
// Every type with MADI ports also offers emulation, so the union is the emulation set.
bool HasEmulationModeSettings(DeviceTypeCode type) {
    return SupportsEmulationMode(type) || HasMadiPorts(type);
}
bool HasMadiPorts(DeviceTypeCode type) { return In(type, kMadi); }

bool IsFxType(DeviceTypeCode type) { return In(type, kFx); }
bool IsFxTypeOrGeneric(DeviceTypeCode type) {
    return IsFxType(type) || type == kGenericZ4RFxType;
}
bool IsFxCardType(DeviceTypeCode type) { return In(type, kFxCard); }
bool IsTpType(DeviceTypeCode type) { return In(type, kTp); }
bool IsCardSatelliteType(DeviceTypeCode type) { return In(type, kCardSatellite); }
bool IsKw57Type(DeviceTypeCode type) { return In(type, kKw57); }
bool IsKw57RFxType(DeviceTypeCode type) { return In(type, kKw57RFx); }
bool IsKw8MRFxType(DeviceTypeCode type) { return In(type, kKw8MRFx); }
bool IsMadiFxType(DeviceTypeCode type) { return In(type, kMadiFx); }
bool IsRax55Type(DeviceTypeCode type) { return In(type, kRax55); }
bool IsMorvaneType(DeviceTypeCode type) { return In(type, kMorvane); }
bool IsAsrcType(DeviceTypeCode type) { return In(type, kAsrc); }
bool HasAesCards(DeviceTypeCode type) { return In(type, kAesCards); }
bool IsSecondGenerationType(DeviceTypeCode type) { return In(type, kSecondGeneration); }
bool IsCardPortType(DeviceTypeCode type) { return In(type, kCardPort); }
bool IsNewFamilyType(DeviceTypeCode type) { return In(type, kNewFamily); }
bool IsChooserSelectableType(DeviceTypeCode type) {
    return !In(type, kNotChooserSelectable);
}

bool IsAnalogSatelliteTypeClient(DeviceTypeCode type) {
    return In(type, kAnalogSatelliteClient);
}
bool IsAnalogSatelliteTypeServer(DeviceTypeCode type) {
    return In(type, kAnalogSatelliteServer);
}
// The process kind is asked on each call. Type 27, for example, gives false in the server process
// and true in any other.
bool IsAnalogSatelliteType(DeviceTypeCode type) {
    return IsServerProcess() ? IsAnalogSatelliteTypeServer(type)
                             : IsAnalogSatelliteTypeClient(type);
}

bool IsRingNodeType(DeviceTypeCode type) { return In(type, kRingNode); }
bool IsRingNodeTypeOrGenericFx(DeviceTypeCode type) {
    return IsRingNodeType(type) || type == kGenericZ4RFxType;
}
// KW1NE is a ring node without routable outputs.
bool IsResettableType(DeviceTypeCode type) { return IsRingNodeType(type) && type != kKw1neType; }

bool HasLocalAudioPorts(DeviceTypeCode type) { return In(type, kLocalAudioPorts); }
bool HasRs485Setup(DeviceTypeCode type) { return In(type, kRs485); }
bool HasVideoSetup(DeviceTypeCode type) { return In(type, kVideo); }
bool HasFirstVideoSetting(DeviceTypeCode type) { return In(type, kFirstVideo); }
bool HasSecondVideoSetting(DeviceTypeCode type) { return In(type, kSecondVideo); }
bool HasAnalogChannels(DeviceTypeCode type) { return In(type, kAnalogChannels); }
bool HasPhantomSwitch(DeviceTypeCode type) { return In(type, kPhantom); }
bool HasPadSwitch(DeviceTypeCode type) { return In(type, kPad); }
bool HasClockSourceSetup(DeviceTypeCode type) { return In(type, kClockSource); }
bool SupportsSystemEthernet(DeviceTypeCode type) { return In(type, kSystemEthernet); }
bool HasDeviceEthernetSwitch(DeviceTypeCode type) { return In(type, kDeviceEthernetSwitch); }
bool HasEthernetSetup(DeviceTypeCode type) { return In(type, kEthernetSetup); }
bool HasLevelMeters(DeviceTypeCode type) {
    // The upper bound is needed because the set lists exceptions: without it the generic codes and
    // kNoDeviceType would count as having meters.
    return type <= kLastModelType && !In(type, kNoLevelMeters);
}
bool HasConsoleCard(DeviceTypeCode type) { return In(type, kConsoleCard); }
bool HasVideoOutputMap(DeviceTypeCode type) { return In(type, kVideoOutputMap); }

// The three cases together cover exactly the codes of kMadi, so the count is nonzero just when
// HasMadiPorts is true. Keep both in step when adding a model.
int GetMadiStreamCount(DeviceTypeCode type) {
    constexpr Range kFour[] = {{9, 9}, {17, 17}, {61, 62}, {71, 72}};
    constexpr Range kEight[] = {{103, 103}, {113, 113}, {118, 118}};
    if (In(type, kFour)) return 4;
    if (In(type, kEight)) return 8;
    if (type == 119) return 16;
    return 0;
}

// Covers kFx plus 9 and 17, which is wider than kMadi: type 39 gets 4 here but 0 from
// GetMadiStreamCount.
int GetMadiCatStreamCount(DeviceTypeCode type) {
    constexpr Range kFour[] = {{9, 9}, {17, 17}, {32, 46}, {61, 64}, {68, 88}, {103, 119}};
    return In(type, kFour) ? 4 : 0;
}

// The sets do not overlap, so the order of the tests is free. Each code of kFx gets 8 or 7, with 7
// going to those in kMadiFx. The MADI types 9 and 17 get 0, and so do the generic card families.
int GetPortSlotCount(DeviceTypeCode type) {
    constexpr Range kFour[] = {{5, 7}};
    constexpr Range kTwo[] = {{10, 14}};
    constexpr Range kThree[] = {{18, 31}, {47, 60}, {89, 102}};
    constexpr Range kEight[] = {{32, 46}, {63, 64}, {68, 70}, {73, 88}, {104, 112},
                                {114, 117}};
    constexpr Range kSeven[] = {{61, 62}, {71, 72}, {103, 103}, {113, 113}, {118, 119}};
    if (In(type, kFour)) return 4;
    if (In(type, kTwo)) return 2;
    if (In(type, kThree)) return 3;
    if (In(type, kEight)) return 8;
    if (In(type, kSeven)) return 7;
    return 0;
}

// The generic type 202 gets 0 here although HasRs485Setup is true for it, so neither function can
// stand in for the other.
int GetRs485PortCount(DeviceTypeCode type) {
    constexpr Range kTwo[] = {{0, 4}};
    constexpr Range kFour[] = {{5, 9}, {15, 15}, {17, 17}, {32, 46}, {61, 64}, {68, 88},
                               {103, 119}};
    if (In(type, kTwo)) return 2;
    if (In(type, kFour)) return 4;
    return 0;
}

// Going by the model names, AES channels and outputs are not counted: type 20 (8MicIn/8LineIn)
// gives 16, type 26 (8AES/8MicIn) gives 8, and type 25 (16AES) gives 0. Zero therefore does not
// mean that the type is unknown.
int GetFixedInputCount(DeviceTypeCode type) {
    constexpr Range k48[] = {{0, 2}};
    constexpr Range k16[] = {{3, 4},   {10, 11}, {18, 20}, {22, 22}, {32, 34}, {36, 36},
                             {47, 49}, {51, 51}, {77, 79}, {81, 81}, {93, 95}, {97, 97}};
    constexpr Range k8[] = {{12, 13},   {21, 21},   {23, 23}, {26, 27}, {29, 30},
                            {35, 35},   {37, 37},   {40, 41}, {43, 44}, {50, 50},
                            {52, 52},   {55, 56},   {58, 59}, {63, 63}, {74, 75},
                            {80, 80},   {82, 82},   {84, 86}, {90, 91}, {96, 96},
                            {98, 98},   {100, 101}, {107, 108}, {115, 116}};
    constexpr Range k4[] = {{64, 64}, {68, 68}, {88, 88}, {112, 112}};
    if (In(type, k48)) return 48;
    if (type == 65) return 64;
    if (In(type, k16)) return 16;
    if (In(type, k8)) return 8;
    if (In(type, k4)) return 4;
    return 0;
}

// Nonzero for exactly the codes of kMorvane, so a model added to that set also needs a count here.
int GetVideoChannelCount(DeviceTypeCode type) {
    constexpr Range k8[] = {{68, 68}, {103, 104}};
    constexpr Range k16[] = {{105, 105}, {110, 110}, {112, 113}};
    if (In(type, k8)) return 8;
    if (In(type, k16)) return 16;
    if (type == 111) return 32;
    if (type == 69) return 80;
    return 0;
}

// Independent of IsChooserSelectableType: type 0 is in group 3 but not selectable, while type 16
// is selectable but has no group. The first set repeats kMorvane.
std::uint8_t GetChooserGroup(DeviceTypeCode type) {
    constexpr Range kMorvaneGroup[] = {{68, 69}, {103, 105}, {110, 113}};
    constexpr Range kWdGroup[] = {{70, 102}, {114, 117}};
    constexpr Range kOwnGroup[] = {{0, 6},   {8, 9},     {15, 15},  {17, 17},
                                   {32, 64}, {106, 109}, {118, 119}};
    if (In(type, kMorvaneGroup)) return 0;
    if (In(type, kWdGroup)) return 1;
    if (type == 65) return 2;
    if (In(type, kOwnGroup)) return 3;
    return kChooserNotOffered;
}

// The result is a position in the kind table behind GetModuleKindName, so the same card in
// different families maps to one kind: 25, 39 and 54 all give 3, "Z4R-16AES". Models without a
// single card kind and the generic families give 254, which that function shows as "Disabled";
// kind 0 is not returned.
std::uint8_t GetModuleKindOfType(DeviceTypeCode type) {
    switch (type) {
        case 10: case 12: case 14: return 1;
        case 11: case 13: return 2;
        case 25: case 39: case 54: case 73: case 89: case 106: case 114: return 3;
        case 26: case 40: case 55: case 74: case 90: case 107: case 115: return 4;
        case 27: case 41: case 56: case 75: case 91: case 108: case 116: return 5;
        case 28: case 42: case 57: case 76: case 92: case 109: case 117: return 6;
        case 18: case 32: case 47: case 77: case 93: return 7;
        case 19: case 33: case 48: case 78: case 94: return 8;
        case 20: case 34: case 49: case 79: case 95: return 9;
        case 21: case 35: case 50: case 80: case 96: return 10;
        case 22: case 36: case 51: case 81: case 97: return 11;
        case 23: case 37: case 52: case 82: case 98: return 12;
        case 24: case 38: case 53: case 83: case 99: return 13;
        case 29: case 43: case 58: case 85: case 100: return 14;
        case 30: case 44: case 59: case 86: case 101: return 15;
        case 31: case 45: case 60: case 87: case 102: return 16;
        case 63: case 84: return 17;
        case 64: case 68: case 88: case 112: return 18;
        default: return 254;
    }
}

bool IsClockSourceConflict(DeviceTypeCode type, std::uint8_t masterPriority,
                           std::uint8_t clockSource) {
    // The same codes as kAnalogSatelliteClient, but applied in the server process as well. Type 25
    // is not exempt.
    constexpr Range kExempt[] = {{10, 14}, {18, 24}, {26, 31}};
    constexpr std::uint8_t kFromSlot = 2;
    // All four conditions must hold. With priority 0 and source 2, type 32 is a conflict, type 18
    // is exempt, and type 5 fails the first test because it has no clock source setup.
    return HasClockSourceSetup(type) && !In(type, kExempt) && masterPriority == 0 &&
           clockSource == kFromSlot;
}

}  // namespace silta
