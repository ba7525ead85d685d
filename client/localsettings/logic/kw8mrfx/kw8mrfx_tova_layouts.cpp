/*
 * Fills the two lists of a Tova port row: the kinds a port may carry, and the layouts its kind
 * offers. One policy lookup by kind supplies both the layouts on offer and the one to fall back
 * on.
 */
#include "client/localsettings/logic/kw8mrfx/kw8mrfx_tova_layouts.h"

#include <array>
#include <string>

#include "model/records/module_code.h"
#include "model/traits/card_module_names.h"

namespace silta {
namespace {

// The position is the layout code that the list items carry as data, so a reordered name would
// relabel stored codes.
constexpr std::array<const char16_t*, 8> kKw8mrfxLayoutNames = {
    u"16 In", u"16 Out", u"8/8 Standard", u"8/8 Reverse", u"8 In Standard", u"8 In Reverse", u"8 Out Standard",
    u"8 Out Reverse"};

// The policy's spans point straight into these arrays, which therefore need static lifetime.
constexpr uint8_t kKw8mrfxAll[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr uint8_t kKw8mrfxZ4[] = {0, 1, 2, 3};
constexpr uint8_t kKw8mrfxZ4P[] = {0, 2, 3};
constexpr uint8_t kKw8mrfxAesIn[] = {0, 3, 5};
constexpr uint8_t kKw8mrfxAesOut[] = {1, 2, 6};
constexpr uint8_t kKw8mrfxEightEight[] = {2};
constexpr uint8_t kKw8mrfxSixteenOut[] = {1};
constexpr uint8_t kKw8mrfxEightIn[] = {4};
constexpr uint8_t kKw8mrfxEightOut[] = {7};
constexpr uint8_t kKw8mrfxSixteenIn[] = {0};

}  // namespace

// Each fallback is itself among the layouts offered, which a new case must keep true.
CKw8mrfxLayoutPolicy Kw8mrfxLayoutPolicy(uint8_t kind) {
    switch (kind) {
    case 0:
    case 3: return {kKw8mrfxAll, 2};
    case 1: return {kKw8mrfxZ4, 0};
    case 2: return {kKw8mrfxZ4P, 0};
    case 4:
    case 5: return {kKw8mrfxAesIn, 0};
    case 6: return {kKw8mrfxAesOut, 1};
    case 10:
    case 12:
    case 17:
    case 18: return {kKw8mrfxEightEight, 2};
    case 13: return {kKw8mrfxSixteenOut, 1};
    case 14:
    case 15: return {kKw8mrfxEightIn, 4};
    case 16: return {kKw8mrfxEightOut, 7};
    default: return {kKw8mrfxSixteenIn, 0};
    }
}

void FillKw8mrfxTovaKindList(CLsList& list) {
    list.Clear();
    list.Add(u"Disabled", CSiltaModuleCode::kNoCard);
    for (uint8_t kind : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        list.Add(std::u16string(GetModuleKindShortName(kind)), kind);
}

void FillKw8mrfxLayoutList(CLsList& list, uint8_t kind, uint8_t remembered) {
    const CKw8mrfxLayoutPolicy policy = Kw8mrfxLayoutPolicy(kind);
    list.Clear();
    for (uint8_t layout : policy.offered) list.Add(kKw8mrfxLayoutNames[layout], layout);
    // Kind 6 with 3 remembered offers 1, 2 and 6, so the first selection fails and 1, "16 Out", is
    // chosen.
    if (!list.SelectByData(remembered)) list.SelectByData(policy.fallback);
}

}  // namespace silta
