#pragma once

#include "fw/core/MemoryBlock.h"

#include <QByteArray>
#include <QString>

// Texts in fixed payload slots: UTF-8 followed by one NUL byte. A text is
// cut at its first NUL character (a reader stops there anyway) and then to
// slotSize - 1 bytes at a whole character; an empty result is stored as one
// space. Bytes behind the NUL are left as they were.
namespace TextSlot {

// The bytes that a slot of slotSize holds for text, NUL not included.
QByteArray StoredBytes(const QString& text, qint64 slotSize);
// The text as it reads back from a slot of slotSize once written.
QString StoredText(const QString& text, qint64 slotSize);
void Write(fw::MemoryBlock& data, qint64 offset, qint64 slotSize, const QString& text);
// The bytes up to the first NUL in the slot (the whole slot without one).
QString Read(const fw::MemoryBlock& data, qint64 offset, qint64 slotSize);

} // namespace TextSlot
