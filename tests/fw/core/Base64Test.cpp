/*
 * Tests fw's Base64 functions. Encoding is checked against standard vectors and line wrapping: 76
 * characters by default or any given width, with no newline at the end. Every byte value must
 * survive a round trip at several widths. Decoding is lenient: it skips characters outside the
 * alphabet, stops at the first "=", and keeps the whole bytes of an unpadded tail. A last test
 * checks that UserCancelled is false when nothing was asked.
 */
#include "fw/core/Base64.h"
#include "fw/core/UserCancelled.h"

#include <QList>
#include <gtest/gtest.h>

using fw::DecodeBase64;
using fw::EncodeBase64;

TEST(Base64, StandardVectorsBothWays)
{
    const struct {
        QByteArray plain;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {QByteArray("\xff\xfe\x00?", 4), "//4APw=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(c.plain), QByteArray(c.encoded)) << c.encoded;
        EXPECT_EQ(DecodeBase64(c.encoded), c.plain) << c.encoded;
    }
}

TEST(Base64, LinesOfSeventySixByDefault)
{
    // 57 bytes fill exactly one line of 76 characters.
    const QByteArray one(57, 'x');
    EXPECT_EQ(EncodeBase64(one).size(), 76);
    EXPECT_FALSE(EncodeBase64(one).contains('\n'));

    // 1000 bytes make 334 groups of 4, or 1336 characters. That is 17 full lines of 76 (1292
    // characters) plus a last line of 44.
    const QByteArray many(1000, '\x5a');
    const QList<QByteArray> lines = EncodeBase64(many).split('\n');
    ASSERT_EQ(lines.size(), 18); // 1336 characters
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 76) << i;
    EXPECT_EQ(lines.last().size(), 1336 - 17 * 76);
    EXPECT_FALSE(EncodeBase64(many).endsWith('\n'));
}

TEST(Base64, LineLengthIsAParameter)
{
    const QByteArray data("any carnal pleasure.");
    // A width of 8 breaks every 8 characters. A width of 0 or a negative width means no breaks.
    EXPECT_EQ(EncodeBase64(data, 8), QByteArray("YW55IGNh\ncm5hbCBw\nbGVhc3Vy\nZS4="));
    EXPECT_EQ(EncodeBase64(data, 0), QByteArray("YW55IGNhcm5hbCBwbGVhc3VyZS4="));
    EXPECT_EQ(EncodeBase64(data, -5), EncodeBase64(data, 0));
}

TEST(Base64, EveryByteReadsBackAtEveryWidth)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    // Dropping 0 to 3 bytes gives lengths 256, 255, 254 and 253, whose remainders mod 3 (1, 0, 2,
    // 1) cover each padding case. Widths 1 and 3 break inside a four-character group.
    for (int cut = 0; cut <= 3; ++cut) {
        const QByteArray data = all.left(all.size() - cut);
        for (int width : {0, 1, 3, 4, 76, 77, 1000})
            EXPECT_EQ(DecodeBase64(EncodeBase64(data, width)), data) << cut << " " << width;
    }
}

TEST(Base64, DecodingSkipsLineEndsAndStrayCharacters)
{
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy\r\n"), QByteArray("foobar"));
    EXPECT_EQ(DecodeBase64("Zm\n9v\rYm\tFy "), QByteArray("foobar"));
    EXPECT_EQ(DecodeBase64("Zm9v*Ym!Fy"), QByteArray("foobar"));
    // "=" ends the data, whatever follows.
    EXPECT_EQ(DecodeBase64("Zg==Zm9v"), QByteArray("f"));
    // A group without its padding still gives its whole bytes.
    EXPECT_EQ(DecodeBase64("Zm9vYg"), QByteArray("foob"));
    EXPECT_EQ(DecodeBase64("Zm9vYmE"), QByteArray("fooba"));
    // A single leftover character holds no whole byte.
    EXPECT_EQ(DecodeBase64("Zm9vY"), QByteArray("foo"));
    EXPECT_EQ(DecodeBase64("\n\n***"), QByteArray());
}

TEST(UserCancelled, NeverAsked)
{
    // Nothing has asked the user, so no cancel is reported.
    EXPECT_FALSE(fw::UserCancelled());
}
