#pragma once
// Who may operate which control of a page, label or floater. Rights are enforced by
// enabling controls: offline everything may be edited except the PAD, which needs the
// PAD function option; online a control works while the device is present, the
// GUIEnableFlags bit of its kind is set and the user is an Administrator or holds the
// device's bit in the matching privileges mask.

#include <cstdint>

#include "model/users/privileges.h"

namespace silta {

class CSiltaDevice;

// GUIEnableFlags bits the pages read.
namespace gui_enable {
inline constexpr uint32_t kGain = 0x01;
inline constexpr uint32_t kPhantom = 0x02;
inline constexpr uint32_t kMatrix = 0x04;
inline constexpr uint32_t kLevels = 0x08;
inline constexpr uint32_t kPadFunction = 0x20;  // the PAD is its own switch
inline constexpr uint32_t kPadOnline = 0x40;
}  // namespace gui_enable

// What the rights depend on besides the device.
struct CSiltaPageRightsContext {
    bool online = false;             // the online session runs
    uint32_t guiEnableFlags = 0;     // the client option GUIEnableFlags
    CSiltaPrivileges user;           // the logged-in account's category and masks
};

enum class PageControl { Name, Gain, Phantom, Matrix, Pad, Levels };

// Whether `control` of the device in ring slot `slot` (its ID, the bit of the privileges
// masks) is enabled. No device: nothing is. Online, a name box needs the local-settings
// right, the right the server checks for a rename; levels need no right.
bool IsPageControlEnabled(PageControl control, const CSiltaDevice* device, uint8_t slot,
                          const CSiltaPageRightsContext& context);

// All six at once, for a page's refresh.
struct CSiltaPageRights {
    bool names = false;
    bool gain = false;
    bool phantom = false;
    bool matrix = false;
    bool pad = false;
    bool levels = false;

    friend bool operator==(const CSiltaPageRights&, const CSiltaPageRights&) = default;
};
CSiltaPageRights GetPageRights(const CSiltaDevice* device, uint8_t slot, const CSiltaPageRightsContext& context);

// The PAD is switched apart from the gain: with the PAD function option, or online for a
// User lacking the gain or the PAD right on the slot. The kind-5 gain lists then show the
// half of the travel that matches the PAD state.
bool IsPadSwitchedSeparately(uint8_t slot, const CSiltaPageRightsContext& context);

}  // namespace silta
