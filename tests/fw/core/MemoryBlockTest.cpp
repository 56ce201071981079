/*
 * Checks fw::MemoryBlock, a byte buffer read and written as typed little-endian values at byte
 * offsets. The table-driven tests write one field into a zeroed block, then compare its raw bytes,
 * the bytes on either side and the typed read. Further tests pin down which offsets throw, the
 * null block, copies that share one buffer, and texts cut to fit a fixed slot.
 */
#include "fw/core/Exceptions.h"
#include "fw/core/MemoryBlock.h"

#include <gtest/gtest.h>
#include <functional>

TEST(MemoryBlock, NumbersAreLittleEndianAndReadBack)
{
    // Sixteen bytes leave room for the widest field, eight bytes at offset 1, plus the checked
    // zero byte after it at offset 9.
    fw::MemoryBlock m(16);
    // write stores one value, bytes is its expected image starting at offset 1, and readsBack
    // checks the typed read of the same offset.
    struct Case {
        const char* name;
        std::function<void()> write;
        QByteArray bytes;
        std::function<bool()> readsBack;
    };
    // The lambdas capture m by reference, so they act on the block as it is when the loop calls
    // them. Worked example: -300 as a 16-bit two's-complement value is 0xFED4, and little-endian
    // order puts the low byte first, giving d4 fe; 0x01020304 likewise becomes 04 03 02 01.
    const std::vector<Case> cases = {
        {"int8", [&] { m.writeInt8(1, -2); }, QByteArray::fromHex("fe"), [&] { return m.readInt8(1) == -2; }},
        {"uint8", [&] { m.writeUInt8(1, 200); }, QByteArray::fromHex("c8"), [&] { return m.readUInt8(1) == 200; }},
        {"int16", [&] { m.writeInt16(1, -300); }, QByteArray::fromHex("d4fe"),
         [&] { return m.readInt16(1) == -300; }},
        {"uint16", [&] { m.writeUInt16(1, 0xBEEF); }, QByteArray::fromHex("efbe"),
         [&] { return m.readUInt16(1) == 0xBEEF; }},
        {"int32", [&] { m.writeInt32(1, -5); }, QByteArray::fromHex("fbffffff"), [&] { return m.readInt32(1) == -5; }},
        {"uint32", [&] { m.writeUInt32(1, 0x01020304u); }, QByteArray::fromHex("04030201"),
         [&] { return m.readUInt32(1) == 0x01020304u; }},
        {"int64", [&] { m.writeInt64(1, -2); }, QByteArray::fromHex("feffffffffffffff"),
         [&] { return m.readInt64(1) == -2; }},
        {"uint64", [&] { m.writeUInt64(1, 0x0102030405060708ull); }, QByteArray::fromHex("0807060504030201"),
         [&] { return m.readUInt64(1) == 0x0102030405060708ull; }},
        {"single", [&] { m.writeSingle(1, 1.5f); }, QByteArray::fromHex("0000c03f"),
         [&] { return m.readSingle(1) == 1.5f; }},
        {"double", [&] { m.writeDouble(1, -0.1); }, QByteArray::fromHex("9a9999999999b9bf"),
         [&] { return m.readDouble(1) == -0.1; }},
        {"boolean", [&] { m.writeBoolean(1, true); }, QByteArray::fromHex("01"), [&] { return m.readBoolean(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing between cases matters: after the uint64 case fills offsets 1 to 8, the 4-byte
        // single case checks offset 5 for zero, which would still hold a uint64 byte.
        std::memset(m.data(), 0, 16);
        c.write();
        // readBytes takes an offset and a byte count, so this compares exactly the field's width.
        EXPECT_EQ(m.readBytes(1, c.bytes.size()), c.bytes);
        EXPECT_EQ(m.readUInt8(0), 0); // nothing before the field
        EXPECT_EQ(m.readUInt8(1 + c.bytes.size()), 0); // nothing after it
        EXPECT_TRUE(c.readsBack());
    }
    // Writing 7 rather than 1 shows that readBoolean does not compare with 1.
    m.writeUInt8(3, 7);
    EXPECT_TRUE(m.readBoolean(3)); // any byte but 0 is true
}

TEST(MemoryBlock, AccessOutsideTheBufferThrows)
{
    // Eight bytes: valid offsets run 0 to 7, and a field fits only if its last byte is at most 7.
    fw::MemoryBlock m(8);
    // Worked cases: an int32 at 5 needs bytes 5 to 8 and an int64 at 1 needs bytes 1 to 8, each
    // one byte too far. The largest qint64 offset must throw rather than wrap when the width is
    // added. The C-string case fails on its 5-byte slot at 4 even though "x" alone would fit.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"int32 at 5", [&] { m.readInt32(5); }},
        {"int64 at 1", [&] { m.writeInt64(1, 0); }},
        {"negative", [&] { m.readInt8(-1); }},
        {"at the end", [&] { m.readUInt8(8); }},
        {"huge offset", [&] { m.readInt16(std::numeric_limits<qint64>::max()); }},
        {"slot past end", [&] { m.writeCString(4, 5, QStringLiteral("x")); }},
        {"bytes past end", [&] { m.readBytes(6, 3); }},
        {"negative length", [&] { m.readBytes(0, -1); }},
    };
    for (const auto& [name, access] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(access(), fw::OutOfBoundsException);
    }
    // Both fields end exactly on byte 7, the last valid one, so the limit includes it.
    EXPECT_NO_THROW(m.readInt64(0));
    EXPECT_NO_THROW(m.readInt32(4));

    // A default block has no buffer; touching it raises NilObjectException, not
    // OutOfBoundsException, so the two faults stay distinguishable.
    fw::MemoryBlock nil;
    EXPECT_TRUE(nil.isNull());
    EXPECT_EQ(nil.Size(), 0);
    EXPECT_THROW(nil.readInt8(0), fw::NilObjectException);
    EXPECT_THROW(nil.writeInt32(0, 1), fw::NilObjectException);
}

TEST(MemoryBlock, CopiesShareOneZeroFilledBuffer)
{
    fw::MemoryBlock a(5);
    // A new block starts filled with zeros.
    EXPECT_EQ(a.readBytes(0, 5), QByteArray(5, '\0'));
    // Copying gives a second handle on the same bytes, so the write through b is seen through a.
    fw::MemoryBlock b = a;
    b.writeInt8(2, 9);
    EXPECT_EQ(a.readInt8(2), 9);
    EXPECT_TRUE(a.sameBuffer(b));
    fw::MemoryBlock c(5);
    EXPECT_FALSE(a.sameBuffer(c));
    // Reassigning a drops only its own handle; the buffer lives on in b.
    a = fw::MemoryBlock();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(b.readInt8(2), 9); // b still holds the buffer
    // A size of zero or below yields a null block rather than an empty buffer or an exception.
    EXPECT_TRUE(fw::MemoryBlock(0).isNull());
    EXPECT_TRUE(fw::MemoryBlock(-3).isNull());
    // The pointer-and-length constructor fills the block with those bytes.
    EXPECT_EQ(fw::MemoryBlock("abc", 3).readBytes(0, 3), "abc");
}

TEST(MemoryBlock, TextsFitTheirSlotAtAWholeCharacter)
{
    // slot is the byte size of the field including room for the terminating NUL, so at most slot -
    // 1 text bytes are kept.
    struct Case {
        const char* name;
        QString text;
        int slot;
        QByteArray stored; // the whole slot
        QString readBack;
    };
    const QString e = QString::fromUtf8("\xc3\xa9"); // é, two bytes
    const QString clef = QString::fromUtf8("\xf0\x9d\x84\x9e"); // four bytes
    // Worked cuts: "ab" plus the two-byte é needs 2 + 2 + 1 = 5 bytes, one more than the slot of
    // 4, so é is dropped whole and the slot holds "ab" and two NULs. "a" plus the four-byte
    // character needs 6 against a slot of 5, leaving "a". Every byte after the text is zeroed.
    const std::vector<Case> cases = {
        {"fits", "abc", 5, QByteArray("abc\0\0", 5), "abc"},
        {"exactly fits", "abcd", 5, QByteArray("abcd\0", 5), "abcd"},
        {"cut", "abcdef", 4, QByteArray("abc\0", 4), "abc"},
        {"empty", "", 3, QByteArray(3, '\0'), ""},
        {"slot of one", "abc", 1, QByteArray(1, '\0'), ""},
        {"two-byte char cut whole", "ab" + e, 4, QByteArray("ab\0\0", 4), "ab"},
        {"two-byte char fits", "a" + e, 4, QByteArray("a\xc3\xa9\0", 4), "a" + e},
        {"four-byte char cut whole", "a" + clef, 5, QByteArray("a\0\0\0\0", 5), "a"},
        {"four-byte char fits", clef, 5, QByteArray("\xf0\x9d\x84\x9e\0", 5), clef},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two extra bytes give a guard byte on each side of the slot, which starts at offset 1.
        fw::MemoryBlock m(c.slot + 2);
        // The marker values are checked after the write to prove writeCString stays inside its
        // slot.
        m.writeUInt8(0, 0xAA);
        m.writeUInt8(c.slot + 1, 0xBB);
        // An older, longer text in the slot is cleared with the new one.
        m.writeBytes(1, QByteArray(c.slot, 'z'));
        m.writeCString(1, c.slot, c.text);
        EXPECT_EQ(m.readBytes(1, c.slot), c.stored);
        EXPECT_EQ(m.readCString(1, c.slot), c.readBack);
        EXPECT_EQ(m.readUInt8(0), 0xAA);
        EXPECT_EQ(m.readUInt8(c.slot + 1), 0xBB);
    }
    // A slot without a NUL reads whole.
    fw::MemoryBlock full("abcd", 4);
    // With no NUL the read ends at the slot length, so a 2-byte slot over "abcd" gives "ab".
    EXPECT_EQ(full.readCString(0, 4), "abcd");
    EXPECT_EQ(full.readCString(0, 2), "ab");
}
