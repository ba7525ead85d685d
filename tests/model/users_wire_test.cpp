/*
 * Pins the byte layout of the privileges, account and account-list blocks, then the rule that
 * turns stored masks into a yes or no for a device. The layout tests compare written bytes with a
 * golden block, read that block back and compare values, then offer shortened copies and expect
 * none to be accepted. The account block embeds the privileges block and the list reply embeds
 * account blocks, so a layout change in the smallest one breaks all three tests. The rights tests
 * work on values in memory and touch no buffer.
 */
#include <gtest/gtest.h>

#include "model/users/privileges.h"
#include "model/users/user_account.h"
#include "model/users/user_list.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::BufferOf;
using test::Hex;
using test::ToHex;

// Arguments follow the wire order of the masks. All five share one type, so a swapped pair still
// compiles; the golden tests pass five different values to make a swap show up in the bytes.
CSiltaPrivileges User(uint32_t local, uint32_t gain, uint32_t phantom, uint32_t matrix,
                      uint32_t pad) {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kUser;
    p.localSettingsMask = local;
    p.gainMask = gain;
    p.phantomMask = phantom;
    p.matrixMask = matrix;
    p.padMask = pad;
    return p;
}

// The masks keep their defaults, which the list reply below shows to be zero, so rights granted to
// this value come from the category alone.
CSiltaPrivileges Administrator() {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kAdministrator;
    return p;
}

// Masks are little-endian: 02 00 80 00 reads as 0x00800002, which has bits 1 and 23 set. One
// category byte plus five four-byte masks gives the 21 bytes checked below.
const char* kBobPrivileges =
    "01"            // category User
    "01 00 00 00"   // local settings
    "02 00 80 00"   // gain: IDs 1 and 23
    "04 00 00 00"   // phantom
    "08 00 00 00"   // matrix
    "10 00 00 00";  // PAD

TEST(PrivilegesBlock, GoldenBytesBothWays) {
    const auto golden = Hex(kBobPrivileges);
    ASSERT_EQ(golden.size(), 21u);
    const auto bob = User(0x1, 0x00800002, 0x4, 0x8, 0x10);

    CSiltaDataBuffer out;
    ASSERT_TRUE(bob.Write(out));
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(golden));

    auto in = BufferOf(golden);
    CSiltaPrivileges read = Administrator();
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read, bob);
    EXPECT_TRUE(test::PrefixesAccepted(golden, [](CSiltaDataBuffer& b) {
                    // Starting from a different category exposes a partial read: the first byte
                    // alone would already turn this value into a User if it were stored before the
                    // rest had arrived.
                    CSiltaPrivileges p = Administrator();
                    const bool ok = p.Read(b);
                    EXPECT_EQ(p, Administrator());
                    return ok;
                }).empty());
}

TEST(UserAccountBlock, GoldenBytesBothWays) {
    // String lengths count UTF-16 units including the closing zero, so "Bob" is 4 and "pw" is 3.
    // The std::string wrapper is needed because two character pointers cannot be added.
    const auto golden = Hex(std::string("09"
                                        "04 00 42 00 6F 00 62 00 00 00"  // "Bob"
                                        "03 00 70 00 77 00 00 00") +     // "pw"
                            kBobPrivileges);
    const CSiltaUserAccount bob{{u"Bob", u"pw"}, User(0x1, 0x00800002, 0x4, 0x8, 0x10)};

    CSiltaDataBuffer out;
    ASSERT_TRUE(bob.Write(out));
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(golden));

    auto in = BufferOf(golden);
    CSiltaUserAccount read;
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read, bob);
    EXPECT_TRUE(test::PrefixesAccepted(golden, [](CSiltaDataBuffer& b) {
                    CSiltaUserAccount a;
                    return a.Read(b);
                }).empty());

    // The target still holds the account from the good read, so the last comparison proves that a
    // refused tag leaves it untouched.
    auto wrongTag = golden;
    wrongTag[0] = 8;
    auto bad = BufferOf(wrongTag);
    EXPECT_FALSE(read.Read(bad));
    EXPECT_EQ(read, bob);
}

// Bob is stored first but Amy is written first, because the list sorts by name. The leading count
// takes two bytes.
TEST(UserListReply, AccountsInListOrderWithCount) {
    CSiltaUserList list;
    ASSERT_TRUE(list.StoreAccount(User(0, 0, 0, 0, 0), {u"Bob", u"a"}));
    ASSERT_TRUE(list.StoreAccount(Administrator(), {u"Amy", u"z"}));
    const auto golden = Hex(
        "02 00"
        "09 04 00 41 00 6D 00 79 00 00 00 02 00 7A 00 00 00"  // Amy, z
        "00 00000000 00000000 00000000 00000000 00000000"
        "09 04 00 42 00 6F 00 62 00 00 00 02 00 61 00 00 00"  // Bob, a
        "01 00000000 00000000 00000000 00000000 00000000");

    CSiltaDataBuffer out;
    ASSERT_TRUE(list.Write(out));
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(golden));

    CSiltaUserList read;
    auto in = BufferOf(golden);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.GetAccounts(), list.GetAccounts());

    // A reply cut short anywhere leaves the list as it was.
    EXPECT_TRUE(test::PrefixesAccepted(golden, [&](CSiltaDataBuffer& b) {
                    // The same filled list is reused for every cut, so even a prefix holding all
                    // of Amy's record must not replace the two accounts.
                    const bool ok = read.Read(b);
                    EXPECT_EQ(read.GetAccounts(), list.GetAccounts());
                    return ok;
                }).empty());
}

struct RightsCase {
    const char* what;
    CSiltaPrivileges privileges;
    uint32_t deviceId;
    uint32_t rights;
    bool expected;
};

TEST(Privileges, HasRights) {
    // Device 3: gain and PAD; device 23: every right.
    const auto user = User(1u << 23, 1u << 3 | 1u << 23, 1u << 23, 1u << 23, 1u << 3 | 1u << 23);
    // IDs 35 and 55 equal 3 and 23 modulo 32, so a shift count that wraps would find a granted
    // bit. In C++ shifting a 32-bit value by 32 or more is undefined, so the range has to be
    // tested before the shift.
    const RightsCase cases[] = {
        {"administrator, any device", Administrator(), 5, kRightMatrix, true},
        {"administrator, beyond the ring", Administrator(), 40, kRightGain, true},
        {"granted right", user, 3, kRightGain, true},
        {"all requested rights granted", user, 3, kRightGain | kRightPad, true},
        {"one requested right missing", user, 3, kRightGain | kRightPhantom, false},
        {"other device", user, 4, kRightGain, false},
        {"no rights requested", user, 4, 0, true},
        {"last ring slot", user, 23, kRightLocalSettings | kRightMatrix, true},
        {"ID 35 must not borrow device 3's bit", user, 35, kRightGain, false},
        {"ID 55 must not borrow device 23's bit", user, 55, kRightLocalSettings, false},
        {"ID 24 names no device", user, 24, kRightGain, false},
        {"no rights requested beyond the ring", user, 24, 0, true},
        {"no rights requested far beyond the ring", user, 1000, 0, true},
        {"any category but 0 is restricted", [&] {
             // The masks stay as they were and device 4 has no gain bit, so a check that
             // restricted just kUser would wrongly grant this.
             auto p = user;
             p.category = 7;
             return p;
         }(), 4, kRightGain, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSiltaPrivileges::HasRights(c.deviceId, c.privileges, c.rights), c.expected)
            << c.what;
}

TEST(Privileges, HasAllRightsNeedsEveryMask) {
    // ID 37 wraps to 5 modulo 32, the one bit set here, so it must be refused by range.
    const uint32_t bit = 1u << 5;
    EXPECT_TRUE(CSiltaPrivileges::HasAllRights(5, User(bit, bit, bit, bit, bit)));
    EXPECT_FALSE(CSiltaPrivileges::HasAllRights(5, User(bit, bit, bit, bit, 0)));
    EXPECT_FALSE(CSiltaPrivileges::HasAllRights(5, User(0, bit, bit, bit, bit)));
    EXPECT_FALSE(CSiltaPrivileges::HasAllRights(37, User(bit, bit, bit, bit, bit)));
    EXPECT_TRUE(CSiltaPrivileges::HasAllRights(9, Administrator()));
}

}  // namespace
}  // namespace silta
