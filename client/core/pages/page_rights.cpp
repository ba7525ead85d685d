/*
 * Decides whether a page control is enabled by passing device, session state, option flags and
 * user rights in that order, the first failing test settling the answer. GetPageRights asks the
 * same question once per control, so a page's refresh and a single query cannot disagree. Nothing
 * is cached: a changed context takes effect at the next call.
 */
#include "client/core/pages/page_rights.h"

#include "model/device/device.h"

namespace silta {

namespace {

struct ControlRule {
    uint32_t flags;  // every one of these GUIEnableFlags bits
    uint32_t right;  // SiltaRight bits, 0 none
};

ControlRule OnlineRule(PageControl control) {
    switch (control) {
    case PageControl::Name: return {0, kRightLocalSettings};
    case PageControl::Gain: return {gui_enable::kGain, kRightGain};
    case PageControl::Phantom: return {gui_enable::kPhantom, kRightPhantom};
    case PageControl::Matrix: return {gui_enable::kMatrix, kRightMatrix};
    // Both bits are required: with kPadOnline (0x40) set but kPadFunction (0x20) clear, the masked
    // flags are 0x40 instead of 0x60 and the PAD stays disabled.
    case PageControl::Pad: return {gui_enable::kPadOnline | gui_enable::kPadFunction, kRightPad};
    case PageControl::Levels: return {gui_enable::kLevels, 0};
    }
    return {0, 0};
}

}  // namespace

bool IsPageControlEnabled(PageControl control, const CSiltaDevice* device, uint8_t slot,
                          const CSiltaPageRightsContext& context) {
    if (device == nullptr) return false;
    if (!context.online) {
        if (control == PageControl::Levels) return false;
        if (control == PageControl::Pad) return (context.guiEnableFlags & gui_enable::kPadFunction) != 0;
        return true;
    }
    if (device->onlineFlag == 0) return false;
    const ControlRule rule = OnlineRule(control);
    if ((context.guiEnableFlags & rule.flags) != rule.flags) return false;
    return CSiltaPrivileges::HasRights(slot, context.user, rule.right);
}

CSiltaPageRights GetPageRights(const CSiltaDevice* device, uint8_t slot, const CSiltaPageRightsContext& context) {
    const auto enabled = [&](PageControl control) { return IsPageControlEnabled(control, device, slot, context); };
    // The initializer is positional, so its order must match the members of CSiltaPageRights.
    return {enabled(PageControl::Name),   enabled(PageControl::Gain), enabled(PageControl::Phantom),
            enabled(PageControl::Matrix), enabled(PageControl::Pad),  enabled(PageControl::Levels)};
}

bool IsPadSwitchedSeparately(uint8_t slot, const CSiltaPageRightsContext& context) {
    if ((context.guiEnableFlags & gui_enable::kPadFunction) != 0) return true;
    // Without the option, offline work and Administrators keep PAD and gain together; masks are
    // consulted just for other online users.
    if (!context.online || context.user.IsAdministrator()) return false;
    return !CSiltaPrivileges::HasRights(slot, context.user, kRightGain) ||
           !CSiltaPrivileges::HasRights(slot, context.user, kRightPad);
}

}  // namespace silta
