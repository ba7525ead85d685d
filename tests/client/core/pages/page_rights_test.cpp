/*
 * Checks which controls a page may enable for one device, from the online state, the device's
 * presence, the function flags and the account's per-slot rights. Both tests are tables for slot
 * 5. The first compares the complete set of page rights, the second asks only whether PAD has its
 * own switch instead of going with gain.
 */
#include <gtest/gtest.h>

#include "client/core/pages/page_rights.h"
#include "model/factory/device_factory.h"

namespace silta {
namespace {

constexpr uint8_t kRightsSlot = 5;
// Every mask in an account has one bit per slot, so slot 5 is bit 5, 0x20.
constexpr uint32_t kRightsBit = 1u << kRightsSlot;

// The order is local settings, gain, phantom, matrix, PAD. The arguments are all plain masks, so
// swapping two of them compiles and silently tests another right.
CSiltaPrivileges User(uint32_t local, uint32_t gain, uint32_t phantom, uint32_t matrix, uint32_t pad) {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kUser;
    p.localSettingsMask = local;
    p.gainMask = gain;
    p.phantomMask = phantom;
    p.matrixMask = matrix;
    p.padMask = pad;
    return p;
}

CSiltaPrivileges RightsAdministrator() {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kAdministrator;
    return p;
}

TEST(PageRights, OfflineOnlineLiveAndAbsentByFlagsAndAccount) {
    auto device = CreateDevice(32);
    const uint32_t all = 0x7F;
    const uint32_t other = 1u << (kRightsSlot + 1);  // a neighbour's bit only
    const struct {
        const char* name;
        bool online;
        uint8_t present;
        uint32_t flags;
        CSiltaPrivileges user;
        CSiltaPageRights rights;  // names, gain, phantom, matrix, pad, levels
    } cases[] = {
        {"offline", false, 0, 0x01, User(0, 0, 0, 0, 0), {true, true, true, true, false, false}},
        {"offline PAD function", false, 1, 0x20, User(0, 0, 0, 0, 0), {true, true, true, true, true, false}},
        {"online administrator", true, 1, all, RightsAdministrator(), {true, true, true, true, true, true}},
        {"online administrator, no flags", true, 1, 0, RightsAdministrator(), {true, false, false, false, false, false}},
        {"online PAD needs 0x40 and 0x20", true, 1, all & ~0x20u, RightsAdministrator(),
         {true, true, true, true, false, true}},
        {"online user with every bit", true, 1, all, User(kRightsBit, kRightsBit, kRightsBit, kRightsBit, kRightsBit),
         {true, true, true, true, true, true}},
        {"online user with a neighbour's bits", true, 1, all, User(other, other, other, other, other),
         {false, false, false, false, false, true}},
        {"online user with gain only", true, 1, all, User(0, kRightsBit, 0, 0, 0), {false, true, false, false, false, true}},
        {"online user renames with local settings", true, 1, all, User(kRightsBit, 0, 0, 0, 0),
         {true, false, false, false, false, true}},
        {"online, device absent", true, 0, all, RightsAdministrator(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The one device is reused, so presence has to be set again for each case.
        device->onlineFlag = c.present;
        const CSiltaPageRightsContext context{c.online, c.flags, c.user};
        // Offline, the account is not asked and an absent device keeps its rights. Online, absence
        // removes them all, even for an administrator. The names right needs no flag, and the
        // levels right follows the flags and not the account's bits.
        EXPECT_EQ(GetPageRights(device.get(), kRightsSlot, context), c.rights);
    }
    // Without a device there are no rights, even offline with all flags set.
    EXPECT_EQ(GetPageRights(nullptr, kRightsSlot, {false, 0x7F, RightsAdministrator()}), CSiltaPageRights{});
}

TEST(PageRights, PadIsSwitchedSeparately) {
    const struct {
        const char* name;
        bool online;
        uint32_t flags;
        CSiltaPrivileges user;
        bool separately;
    } cases[] = {
        {"offline", false, 0, User(0, 0, 0, 0, 0), false},
        {"offline PAD function", false, 0x20, User(0, 0, 0, 0, 0), true},
        {"online administrator", true, 0, RightsAdministrator(), false},
        {"online user with both rights", true, 0, User(0, kRightsBit, 0, 0, kRightsBit), false},
        {"online user without the PAD right", true, 0, User(0, kRightsBit, 0, 0, 0), true},
        {"online user without the gain right", true, 0, User(0, 0, 0, 0, kRightsBit), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Offline, flag 0x20 decides. Online, a user holding just one of the gain and PAD rights
        // gets a separate switch, whichever one it is. A user with both, or an administrator, does
        // not.
        EXPECT_EQ(IsPadSwitchedSeparately(kRightsSlot, {c.online, c.flags, c.user}), c.separately);
    }
}

}  // namespace
}  // namespace silta
