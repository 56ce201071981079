/*
 * Stores texts in fixed-size byte slots as cut UTF-8 plus one NUL and reads them back; StoredBytes
 * is the one rule that Write and StoredText share.
 */
#include "model/TextSlot.h"

namespace TextSlot {

QByteArray StoredBytes(const QString& text, qint64 slotSize)
{
    const qsizetype nul = text.indexOf(QChar(0));
    // slotSize - 1 keeps a byte for the NUL: a 32-byte slot holds at most 31 text bytes.
    QByteArray bytes = fw::MemoryBlock::cutUtf8(nul < 0 ? text : text.left(nul), slotSize - 1);
    if (bytes.isEmpty())
        bytes = QByteArrayLiteral(" ");
    return bytes;
}

QString StoredText(const QString& text, qint64 slotSize)
{
    return QString::fromUtf8(StoredBytes(text, slotSize));
}

void Write(fw::MemoryBlock& data, qint64 offset, qint64 slotSize, const QString& text)
{
    const QByteArray bytes = StoredBytes(text, slotSize);
    data.writeBytes(offset, bytes);
    data.writeUInt8(offset + bytes.size(), 0);
}

QString Read(const fw::MemoryBlock& data, qint64 offset, qint64 slotSize)
{
    return data.readCString(offset, slotSize);
}

} // namespace TextSlot
