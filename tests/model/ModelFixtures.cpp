/*
 * Reads and builds block-file bytes by hand for the model tests. A frame is a 4-byte little-endian
 * length that counts its own 8-byte head, then a 4-byte Latin-1 type, then length − 8 payload
 * bytes. Integers go through Qt's little-endian helpers, while doubles and floats are copied raw
 * in host byte order.
 */
#include "ModelFixtures.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

namespace modeltest {

std::vector<Frame> framesOf(const QString& path)
{
    const QByteArray bytes = readFile(path);
    std::vector<Frame> frames;
    qint64 pos = 0;
    // Stops at a length below 8 or one that runs past the end of the file. A 288-byte NOTE frame
    // gives a 280-byte payload.
    while (pos + 8 <= bytes.size()) {
        const qint32 length = int32At(bytes, pos);
        if (length < 8 || pos + length > bytes.size())
            break;
        frames.push_back({pos, length, QString::fromLatin1(bytes.mid(pos + 4, 4)), bytes.mid(pos + 8, length - 8)});
        pos += length;
    }
    return frames;
}

std::vector<Frame> framesOfType(const QString& path, const QString& type)
{
    std::vector<Frame> found;
    for (auto& f : framesOf(path))
        if (f.type == type)
            found.push_back(f);
    return found;
}

QByteArray payload(qint64 size)
{
    return QByteArray(size, '\0');
}

void putInt32(QByteArray& bytes, qint64 offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

void putDouble(QByteArray& bytes, qint64 offset, double value)
{
    std::memcpy(bytes.data() + offset, &value, 8);
}

qint32 int32At(const QByteArray& bytes, qint64 offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

double doubleAt(const QByteArray& bytes, qint64 offset)
{
    double v;
    std::memcpy(&v, bytes.constData() + offset, 8);
    return v;
}

float singleAt(const QByteArray& bytes, qint64 offset)
{
    float v;
    std::memcpy(&v, bytes.constData() + offset, 4);
    return v;
}

qint16 int16At(const QByteArray& bytes, qint64 offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

quint8 byteAt(const QByteArray& bytes, qint64 offset)
{
    return quint8(bytes[offset]);
}

QByteArray timePayload(qint32 id, qint32 job, double start, double end)
{
    // The start is written at both offset 4 and offset 12, the end at 20 and the job at 36; the
    // rest stays zero.
    QByteArray p = payload(64);
    putInt32(p, 0, id);
    putDouble(p, 4, start);
    putDouble(p, 12, start);
    putDouble(p, 20, end);
    putInt32(p, 36, job);
    return p;
}

QByteArray jobPayload(qint32 id, const QByteArray& label, bool disabled)
{
    // The label goes in at offset 4, byte 36 is set to a space, and byte 327 holds the disabled
    // flag.
    QByteArray p = payload(512);
    putInt32(p, 0, id);
    std::memcpy(p.data() + 4, label.constData(), size_t(label.size()));
    p[36] = ' ';
    p[327] = disabled ? 1 : 0;
    return p;
}

} // namespace modeltest
