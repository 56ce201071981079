#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace fw {

// A fixed-size byte buffer shared by reference: copies of a MemoryBlock are
// handles on the same bytes, so a write through one is seen through all.
// A default-made MemoryBlock is nil. New buffers are zero-filled.
//
// Numbers are little-endian. Every access is bounds-checked: a nil block
// throws NilObjectException, an access outside the buffer throws
// OutOfBoundsException. The size never changes.
//
// Texts sit in fixed slots as UTF-8 followed by one NUL byte; a text too
// long for its slot is cut at a whole character so that text and NUL fit,
// and the rest of the slot is zeroed. A read takes the bytes up to the first
// NUL inside the slot (the whole slot when there is none).
class MemoryBlock {
public:
    MemoryBlock() = default;
    // A zero-filled buffer of size bytes; size below 1 gives a nil block.
    // Throws std::bad_alloc when size is too large to hold.
    explicit MemoryBlock(qint64 size);
    // A buffer holding a copy of the given bytes (nil when size is below 1).
    MemoryBlock(const char* bytes, qint64 size);

    MemoryBlock(const MemoryBlock& other) noexcept;
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(const MemoryBlock& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    ~MemoryBlock();

    bool isNull() const { return mBuf == nullptr; }
    explicit operator bool() const { return mBuf != nullptr; }
    // 0 for a nil block.
    qint64 Size() const;

    // Whether both handles share one buffer (two nil handles count as same).
    bool sameBuffer(const MemoryBlock& other) const { return mBuf == other.mBuf; }

    // Raw access for whole-buffer copies; nullptr for a nil block.
    char* data();
    const char* constData() const;

    qint8 readInt8(qint64 offset) const;
    quint8 readUInt8(qint64 offset) const;
    qint16 readInt16(qint64 offset) const;
    quint16 readUInt16(qint64 offset) const;
    qint32 readInt32(qint64 offset) const;
    quint32 readUInt32(qint64 offset) const;
    qint64 readInt64(qint64 offset) const;
    quint64 readUInt64(qint64 offset) const;
    // Any byte other than 0 reads as true.
    bool readBoolean(qint64 offset) const;
    float readSingle(qint64 offset) const;
    double readDouble(qint64 offset) const;
    QString readCString(qint64 offset, qint64 slotSize) const;
    QByteArray readBytes(qint64 offset, qint64 length) const;

    void writeInt8(qint64 offset, qint8 value);
    void writeUInt8(qint64 offset, quint8 value);
    void writeInt16(qint64 offset, qint16 value);
    void writeUInt16(qint64 offset, quint16 value);
    void writeInt32(qint64 offset, qint32 value);
    void writeUInt32(qint64 offset, quint32 value);
    void writeInt64(qint64 offset, qint64 value);
    void writeUInt64(qint64 offset, quint64 value);
    // Writes 1 for true, 0 for false.
    void writeBoolean(qint64 offset, bool value);
    void writeSingle(qint64 offset, float value);
    void writeDouble(qint64 offset, double value);
    void writeCString(qint64 offset, qint64 slotSize, const QString& text);
    void writeBytes(qint64 offset, const QByteArray& bytes);
    void writeBytes(qint64 offset, const char* bytes, qint64 length);

    // The UTF-8 bytes of text, cut at a whole character to at most maxBytes.
    static QByteArray cutUtf8(const QString& text, qint64 maxBytes);

private:
    struct Buffer;
    // One allocation holding the count, the size and the bytes (not yet
    // filled); null below size 1.
    static Buffer* allocate(qint64 size);
    char* at(qint64 offset, qint64 width) const;

    Buffer* mBuf = nullptr;
};

} // namespace fw
