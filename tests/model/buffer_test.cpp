/*
 * Pins the byte layout and the failure behaviour of the wire buffer, mostly by comparing written
 * bytes with hex text. Values are written at the end and read from a separate position, so one
 * buffer can serve for both. The later cases cover what happens to content, length and read
 * position when the storage is reallocated, resized, copied or moved. A command buffer adds a
 * length field and a code byte in front, and the length must be set after the last write.
 */
#include "model/wire/buffer.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;
using test::ToHex;

// Shows the bytes from the start of the buffer, including those already read.
std::string Written(CSiltaDataBuffer& b) { return ToHex(b.Bytes()); }

TEST(BufferEncoding, ScalarsAndStringsAreLittleEndianWithCountedUnits) {
    struct Case {
        const char* what;
        std::function<bool(CSiltaDataBuffer&)> write;
        const char* hex;
    };
    // The string count includes the closing zero: "ab" gives 3, then three two-byte units, 8 bytes
    // in all. An empty string still takes 4.
    const Case cases[] = {
        {"byte", [](auto& b) { return b.WriteByte(0xA5); }, "A5"},
        {"word", [](auto& b) { return b.WriteWord(0x1234); }, "34 12"},
        {"dword", [](auto& b) { return b.WriteDword(0x12345678); }, "78 56 34 12"},
        {"signed dword", [](auto& b) { return b.WriteDword(uint32_t(-2)); }, "FE FF FF FF"},
        {"double 1.0", [](auto& b) { return b.WriteDouble(1.0); }, "00 00 00 00 00 00 F0 3F"},
        {"float 1.0", [](auto& b) { return b.WriteFloat(1.0f); }, "00 00 80 3F"},
        {"string ab", [](auto& b) { return b.WriteString(u"ab"); }, "03 00 61 00 62 00 00 00"},
        {"empty string", [](auto& b) { return b.WriteString(u""); }, "01 00 00 00"},
        {"non-latin unit", [](auto& b) { return b.WriteString(u"\u20AC"); }, "02 00 AC 20 00 00"},
        {"byte triple", [](auto& b) { const uint8_t p[] = {1, 2, 3}; return b.WriteByteTriple(p); }, "01 02 03"},
    };
    for (const auto& c : cases) {
        CSiltaDataBuffer b;
        ASSERT_TRUE(c.write(b)) << c.what;
        EXPECT_EQ(Written(b), c.hex) << c.what;
    }
}

TEST(BufferEncoding, StringOfMaximalCountIsRefusedInsteadOfWrapping) {
    CSiltaDataBuffer b;
    // The limit leaves room for the closing zero: 65534 units plus one make a count of 65535, the
    // largest a 16-bit field holds.
    std::u16string longest(CSiltaDataBuffer::kMaxStringUnits, u'x');
    ASSERT_TRUE(b.WriteString(longest));
    EXPECT_EQ(b.Length(), 2u + 2u * 65535u);
    EXPECT_EQ(b.Bytes()[0], 0xFF);
    EXPECT_EQ(b.Bytes()[1], 0xFF);

    CSiltaDataBuffer c;
    // One unit more would need a count of 65536, which wraps to 0. The refusal comes before
    // anything is written, so the length stays 0.
    EXPECT_FALSE(c.WriteString(std::u16string(65535, u'x')));
    EXPECT_EQ(c.Length(), 0u);
}

TEST(BufferReading, ShortDataMovesNothing) {
    auto b = test::BufferOf(Hex("01 02 03"));
    uint32_t d = 7;
    // A failed scalar read leaves both its output and the position alone, so the same bytes can
    // still be read as a smaller type.
    EXPECT_FALSE(b.ReadDword(d));
    EXPECT_EQ(d, 7u);
    EXPECT_EQ(b.ReadPosition(), 0u);
    uint16_t w;
    ASSERT_TRUE(b.ReadWord(w));
    EXPECT_EQ(w, 0x0201);
    EXPECT_FALSE(b.ReadWord(w));
    EXPECT_EQ(b.ReadPosition(), 2u);
    double v;
    EXPECT_FALSE(b.ReadDouble(v));
}

TEST(BufferReading, StringCountBeyondDataConsumesOnlyTheCount) {
    // count 5 needs 10 bytes, only 8 follow
    auto b = test::BufferOf(Hex("05 00 61 00 62 00 63 00 64 00"));
    // Unlike a scalar, a string that fails this way clears its output and leaves the position
    // behind the count, so the read can't simply be retried.
    std::u16string s = u"old";
    EXPECT_FALSE(b.ReadString(s));
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(b.ReadPosition(), 2u);
}

TEST(BufferReading, StringEndsAtFirstZeroOrTakesAllUnits) {
    struct Case {
        const char* hex;
        std::u16string text;
        uint32_t consumed;
    };
    // The count alone decides how much is consumed. In the second case the text stops at the zero
    // after "a", yet all three units are skipped (2 + 3 * 2 = 8), which keeps the next field
    // aligned.
    const Case cases[] = {
        {"03 00 61 00 62 00 00 00", u"ab", 8},
        {"03 00 61 00 00 00 62 00", u"a", 8},
        {"02 00 61 00 62 00", u"ab", 6},
        {"00 00 61 00", u"", 2},
    };
    for (const auto& c : cases) {
        auto b = test::BufferOf(Hex(c.hex));
        std::u16string s;
        ASSERT_TRUE(b.ReadString(s)) << c.hex;
        EXPECT_EQ(s, c.text) << c.hex;
        EXPECT_EQ(b.ReadPosition(), c.consumed) << c.hex;
    }
}

TEST(BufferReading, EveryPrefixOfARecordIsRefused) {
    CSiltaDataBuffer w;
    ASSERT_TRUE(w.WriteByte(3) && w.WriteWord(0xBEEF) && w.WriteDword(42) && w.WriteString(u"name") &&
                w.WriteDouble(-0.5));
    const std::vector<uint8_t> full(w.Bytes().begin(), w.Bytes().end());
    // The record is 1 + 2 + 4 + 12 + 8 = 27 bytes, and the chained reads stop at the first field
    // that falls short.
    auto read = [](CSiltaDataBuffer& b) {
        uint8_t t;
        uint16_t x;
        uint32_t d;
        std::u16string s;
        double v;
        return b.ReadByte(t) && b.ReadWord(x) && b.ReadDword(d) && b.ReadString(s) && b.ReadDouble(v);
    };
    EXPECT_TRUE(test::PrefixesAccepted(full, read).empty());
    auto whole = test::BufferOf(full);
    EXPECT_TRUE(read(whole));
    EXPECT_EQ(whole.Remaining(), 0u);
}

TEST(BufferAllocation, SameCapacityKeepsBytesOtherCapacityDropsThem) {
    CSiltaDataBuffer b;
    ASSERT_TRUE(b.Allocate(8));
    EXPECT_EQ(b.Size(), 8u);
    ASSERT_TRUE(b.WriteDword(0xDEADBEEF));
    // The qualified name runs the base class's version; an unchanged capacity must leave the
    // content and the length of 4 as they were.
    ASSERT_TRUE(b.CSiltaBuffer::Allocate(8));
    EXPECT_EQ(b.Data()[0], 0xEF);
    EXPECT_EQ(b.Length(), 4u);
    ASSERT_TRUE(b.Allocate(16));
    EXPECT_EQ(b.Length(), 0u);
    EXPECT_EQ(b.Capacity(), 16u);
    ASSERT_TRUE(b.Allocate(0));
    EXPECT_EQ(b.Capacity(), 0u);
    EXPECT_EQ(b.Data(), nullptr);
}

TEST(BufferAllocation, GrowKeepsBytesAndTruncatesToNewCapacity) {
    CSiltaDataBuffer b;
    ASSERT_TRUE(b.WriteDword(0x04030201));
    // Despite its name, this also shrinks: 03 and 04 are cut off, and growing to 100 afterwards
    // does not bring them back.
    ASSERT_TRUE(b.Grow(2));
    EXPECT_EQ(Written(b), "01 02");
    ASSERT_TRUE(b.Grow(100));
    EXPECT_EQ(Written(b), "01 02");
    ASSERT_TRUE(b.Grow(0));
    EXPECT_EQ(b.Length(), 0u);
    EXPECT_EQ(b.Capacity(), 0u);
}

TEST(BufferCommand, FrameLengthCountsEverythingAfterTheLengthField) {
    CSiltaBufferCommand seven(7);
    EXPECT_EQ(seven.SetFrameLength(), 1u);
    EXPECT_EQ(Written(seven), "01 00 00 00 07");
    // A write after the length was set makes the stored value stale until it is set again; the
    // second call overwrites the field in place.
    ASSERT_TRUE(seven.WriteByte(0x2A));
    EXPECT_EQ(seven.SetFrameLength(), 2u);
    EXPECT_EQ(Written(seven), "02 00 00 00 07 2A");

    CSiltaBufferCommand none;
    // Without a given code, the byte after the length field is 255.
    EXPECT_EQ(none.Bytes()[4], 255);

    CSiltaDataBuffer shortBuffer;
    ASSERT_TRUE(shortBuffer.WriteDword(9));
    // a plain data buffer has no frame; a command buffer cut to 4 bytes stores nothing
    CSiltaBufferCommand cut(1);
    ASSERT_TRUE(cut.Grow(4));
    // With only the length field left, the result is the whole length, 4, and the field keeps its
    // zeros.
    EXPECT_EQ(cut.SetFrameLength(), 4u);
    EXPECT_EQ(Written(cut), "00 00 00 00");
}

TEST(BufferCopy, CopiesAreIndependent) {
    CSiltaDataBuffer a;
    ASSERT_TRUE(a.WriteString(u"xy"));
    CSiltaDataBuffer b = a;
    ASSERT_TRUE(b.WriteByte(1));
    EXPECT_EQ(a.Length(), 8u);
    EXPECT_EQ(b.Length(), 9u);
    std::u16string s;
    // The byte appended to the copy did not move its read position, so the string is still read
    // from the start.
    ASSERT_TRUE(b.ReadString(s));
    EXPECT_EQ(s, u"xy");
}

// A buffer moved from, by construction or assignment, is empty and can be used again.
TEST(BufferMove, TheBufferMovedFromIsEmptyAndUsable) {
    const auto filled = [] {
        CSiltaBufferCommand b(7);
        EXPECT_TRUE(b.WriteDword(0x01020304));
        uint8_t skip = 0;
        // Reading one byte makes the position nonzero, so the test can see it travel with the move
        // and return to 0 in the source.
        EXPECT_TRUE(b.ReadByte(skip));
        return b;
    };
    for (const bool assign : {false, true}) {
        SCOPED_TRACE(assign ? "assigned" : "constructed");
        CSiltaBufferCommand from = filled();
        std::optional<CSiltaBufferCommand> to;
        if (assign) {
            // The target already holds a default frame, which the assignment must replace and not
            // append to.
            to.emplace();
            *to = std::move(from);
        } else {
            to.emplace(std::move(from));
        }
        EXPECT_EQ(Written(*to), "00 00 00 00 07 04 03 02 01");
        EXPECT_EQ(to->ReadPosition(), 1u);
        ASSERT_EQ(from.Length(), 0u);  // NOLINT(bugprone-use-after-move): what it is left as
        ASSERT_EQ(from.ReadPosition(), 0u);
        uint8_t b = 0;
        EXPECT_FALSE(from.ReadByte(b));
        // The source has lost its length field and code too, so this word lands at offset 0 as in
        // a plain buffer.
        ASSERT_TRUE(from.WriteWord(0xBEEF));
        EXPECT_EQ(Written(from), "EF BE");
        ASSERT_TRUE(from.ReadByte(b));
        EXPECT_EQ(b, 0xEF);
    }
}

}  // namespace
}  // namespace silta
