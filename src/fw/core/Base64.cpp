/*
 * Encoding is left to QByteArray::toBase64, and its single line is then cut into fixed-width
 * pieces. Decoding is done by hand: each accepted character adds six bits to an accumulator, and
 * every four characters yield three bytes.
 */
#include "fw/core/Base64.h"

#include "fw/core/TextFunctions.h"

namespace fw {

QByteArray EncodeBase64(const QByteArray& bytes, int lineLength)
{
    const QByteArray flat = bytes.toBase64();
    if (lineLength <= 0 || flat.size() <= lineLength)
        return flat;
    const QByteArray lineEnd = EndOfLine().toUtf8();
    QByteArray out;
    // For 200 characters at width 76, this reserves 3 line ends, one more than the 2 joins needed.
    out.reserve(flat.size() + (flat.size() / lineLength + 1) * lineEnd.size());
    for (qsizetype at = 0; at < flat.size(); at += lineLength) {
        if (at > 0)
            out += lineEnd;
        out += flat.mid(at, lineLength);
    }
    return out;
}

namespace {

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

QByteArray DecodeBase64(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() / 4 * 3 + 3);
    quint32 bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const int v = sextet(c);
        if (v < 0)
            continue;
        // After four characters, bits holds 24 bits, which are split high to low into three bytes.
        bits = (bits << 6) | quint32(v);
        if (++count == 4) {
            out += char((bits >> 16) & 0xFF);
            out += char((bits >> 8) & 0xFF);
            out += char(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // A short last group: 2 characters hold one byte, 3 hold two.
    if (count == 2) {
        // Two characters give 12 bits; the top 8 are the byte and the low 4 are dropped.
        out += char((bits >> 4) & 0xFF);
    } else if (count == 3) {
        // Three characters give 18 bits; shifting by 10 and by 2 takes the two bytes and drops 2
        // spare bits.
        out += char((bits >> 10) & 0xFF);
        out += char((bits >> 2) & 0xFF);
    }
    return out;
}

} // namespace fw
