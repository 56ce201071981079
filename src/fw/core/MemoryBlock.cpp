/*
 * A reference-counted byte buffer. allocate makes a single block holding an atomic count, the size
 * and the bytes. Copies share the block by raising the count, and the last handle to drop it frees
 * it. Every typed read and write goes through at, which checks for nil and bounds, then copies
 * little-endian values with loadLE or storeLE. C-string slots are cut to fit with cutUtf8.
 */
#include "fw/core/MemoryBlock.h"

#include "fw/core/Exceptions.h"

#include <QtEndian>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

namespace fw {

// One allocation holds the count, the size and the bytes, so a small
// payload costs one heap block.
struct MemoryBlock::Buffer {
    // The number of handles sharing the block; allocate starts it at 1.
    std::atomic<qint32> refs;
    qint32 size;
    // The payload runs past the struct end, because allocate sizes the block as offsetof(Buffer,
    // bytes) plus size.
    char bytes[1];
};

namespace {

// Keeps every accepted size storable in the qint32 size field.
constexpr qint64 kMaxSize = std::numeric_limits<qint32>::max() - 64;

// memcpy reads at any alignment; big-endian hosts swap after the load.
template <class T>
T loadLE(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    v = qFromLittleEndian(v);
#endif
    return v;
}

template <class T>
void storeLE(char* p, T v)
{
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    v = qToLittleEndian(v);
#endif
    std::memcpy(p, &v, sizeof v);
}

} // namespace

MemoryBlock::Buffer* MemoryBlock::allocate(qint64 size)
{
    if (size < 1)
        return nullptr;
    if (size > kMaxSize)
        throw std::bad_alloc();
    // Raw storage: only refs is constructed here, and the constructors fill the bytes.
    void* raw = ::operator new(offsetof(Buffer, bytes) + size_t(size));
    auto* buf = static_cast<Buffer*>(raw);
    new (&buf->refs) std::atomic<qint32>(1);
    buf->size = qint32(size);
    return buf;
}

MemoryBlock::MemoryBlock(qint64 size) : mBuf(allocate(size))
{
    if (mBuf)
        std::memset(mBuf->bytes, 0, size_t(size));
}

MemoryBlock::MemoryBlock(const char* bytes, qint64 size) : mBuf(allocate(size))
{
    if (mBuf)
        std::memcpy(mBuf->bytes, bytes, size_t(size));
}

// A relaxed increment is enough because the source handle already holds a reference.
MemoryBlock::MemoryBlock(const MemoryBlock& other) noexcept : mBuf(other.mBuf)
{
    if (mBuf)
        mBuf->refs.fetch_add(1, std::memory_order_relaxed);
}

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept : mBuf(other.mBuf)
{
    other.mBuf = nullptr;
}

// Copy and then swap: self-assignment works, and the old buffer is released when copy goes out of
// scope.
MemoryBlock& MemoryBlock::operator=(const MemoryBlock& other) noexcept
{
    MemoryBlock copy(other);
    std::swap(mBuf, copy.mBuf);
    return *this;
}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept
{
    if (this != &other) {
        // Moving the current buffer into gone releases it at the end of this block, after other's
        // buffer is taken.
        MemoryBlock gone(std::move(*this));
        mBuf = other.mBuf;
        other.mBuf = nullptr;
    }
    return *this;
}

MemoryBlock::~MemoryBlock()
{
    // acq_rel makes earlier writes through other handles visible to the thread that frees the
    // block.
    if (mBuf && mBuf->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The count was made by placement new, so it is destroyed by hand, and the block is freed
        // with the operator delete that matches operator new.
        mBuf->refs.~atomic();
        ::operator delete(mBuf);
    }
}

qint64 MemoryBlock::Size() const
{
    return mBuf ? mBuf->size : 0;
}

char* MemoryBlock::data()
{
    return mBuf ? mBuf->bytes : nullptr;
}

const char* MemoryBlock::constData() const
{
    return mBuf ? mBuf->bytes : nullptr;
}

char* MemoryBlock::at(qint64 offset, qint64 width) const
{
    if (!mBuf)
        throw NilObjectException("MemoryBlock is nil");
    // Compares against size minus width so that offset plus width cannot overflow. With size 8,
    // readInt32(5) fails because 5 is more than 4. A zero width at offset equal to size passes.
    if (offset < 0 || width < 0 || width > mBuf->size || offset > mBuf->size - width)
        throw OutOfBoundsException("MemoryBlock access out of bounds");
    return mBuf->bytes + offset;
}

qint8 MemoryBlock::readInt8(qint64 o) const { return qint8(*at(o, 1)); }
quint8 MemoryBlock::readUInt8(qint64 o) const { return quint8(*at(o, 1)); }
qint16 MemoryBlock::readInt16(qint64 o) const { return loadLE<qint16>(at(o, 2)); }
quint16 MemoryBlock::readUInt16(qint64 o) const { return loadLE<quint16>(at(o, 2)); }
qint32 MemoryBlock::readInt32(qint64 o) const { return loadLE<qint32>(at(o, 4)); }
quint32 MemoryBlock::readUInt32(qint64 o) const { return loadLE<quint32>(at(o, 4)); }
qint64 MemoryBlock::readInt64(qint64 o) const { return loadLE<qint64>(at(o, 8)); }
quint64 MemoryBlock::readUInt64(qint64 o) const { return loadLE<quint64>(at(o, 8)); }
bool MemoryBlock::readBoolean(qint64 o) const { return *at(o, 1) != 0; }
float MemoryBlock::readSingle(qint64 o) const { return loadLE<float>(at(o, 4)); }
double MemoryBlock::readDouble(qint64 o) const { return loadLE<double>(at(o, 8)); }

QString MemoryBlock::readCString(qint64 offset, qint64 slotSize) const
{
    const char* p = at(offset, slotSize);
    // The NUL is searched for only inside the slot; a slot of 0 reads as empty.
    const void* nul = std::memchr(p, 0, size_t(slotSize));
    const qint64 len = nul ? static_cast<const char*>(nul) - p : slotSize;
    return QString::fromUtf8(p, len);
}

QByteArray MemoryBlock::readBytes(qint64 offset, qint64 length) const
{
    return QByteArray(at(offset, length), length);
}

void MemoryBlock::writeInt8(qint64 o, qint8 v) { *at(o, 1) = char(v); }
void MemoryBlock::writeUInt8(qint64 o, quint8 v) { *at(o, 1) = char(v); }
void MemoryBlock::writeInt16(qint64 o, qint16 v) { storeLE(at(o, 2), v); }
void MemoryBlock::writeUInt16(qint64 o, quint16 v) { storeLE(at(o, 2), v); }
void MemoryBlock::writeInt32(qint64 o, qint32 v) { storeLE(at(o, 4), v); }
void MemoryBlock::writeUInt32(qint64 o, quint32 v) { storeLE(at(o, 4), v); }
void MemoryBlock::writeInt64(qint64 o, qint64 v) { storeLE(at(o, 8), v); }
void MemoryBlock::writeUInt64(qint64 o, quint64 v) { storeLE(at(o, 8), v); }
void MemoryBlock::writeBoolean(qint64 o, bool v) { *at(o, 1) = v ? 1 : 0; }
void MemoryBlock::writeSingle(qint64 o, float v) { storeLE(at(o, 4), v); }
void MemoryBlock::writeDouble(qint64 o, double v) { storeLE(at(o, 8), v); }

// Example: "aé" is 61 C3 A9; with maxBytes 2, the byte at 2 (A9) is a continuation byte, so the
// cut moves back to 1 and the result is "a".
QByteArray MemoryBlock::cutUtf8(const QString& text, qint64 maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (maxBytes < 0)
        maxBytes = 0;
    if (bytes.size() <= maxBytes)
        return bytes;
    qint64 cut = maxBytes;
    // Back up over continuation bytes to the start of the cut character.
    while (cut > 0 && (quint8(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

void MemoryBlock::writeCString(qint64 offset, qint64 slotSize, const QString& text)
{
    // at runs before the zero-size check, so a nil block or a bad offset still throws.
    char* p = at(offset, slotSize);
    if (slotSize == 0)
        return;
    // One byte less than the slot leaves room for the NUL, which the memset below writes together
    // with the zeroed tail.
    const QByteArray bytes = cutUtf8(text, slotSize - 1);
    std::memcpy(p, bytes.constData(), size_t(bytes.size()));
    std::memset(p + bytes.size(), 0, size_t(slotSize - bytes.size()));
}

void MemoryBlock::writeBytes(qint64 offset, const QByteArray& bytes)
{
    writeBytes(offset, bytes.constData(), bytes.size());
}

void MemoryBlock::writeBytes(qint64 offset, const char* bytes, qint64 length)
{
    // at runs first, so a nil block throws even for length 0; memmove lets the source overlap this
    // block's own bytes.
    char* p = at(offset, length);
    if (length > 0)
        std::memmove(p, bytes, size_t(length));
}

} // namespace fw
