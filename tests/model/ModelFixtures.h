#pragma once

#include "DocFixture.h"
#include "TestSupport.h"
#include "fw/core/Date.h"
#include "model/HRVDocument.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace modeltest {

using hrvtest::at;
using hrvtest::DocFixture;
using hrvtest::frame;
using hrvtest::headerFrame;
using hrvtest::readFile;
using hrvtest::writeFile;

// One frame of a block file as it lies on the disk.
struct Frame {
    qint64 position;
    qint32 length;
    QString type;
    QByteArray payload;
};

// The frames of a block file, header included; stops at the first frame
// that does not fit.
std::vector<Frame> framesOf(const QString& path);
std::vector<Frame> framesOfType(const QString& path, const QString& type);

// Payload bytes made by hand.
QByteArray payload(qint64 size);
void putInt32(QByteArray& bytes, qint64 offset, qint32 value);
void putDouble(QByteArray& bytes, qint64 offset, double value);
qint32 int32At(const QByteArray& bytes, qint64 offset);
double doubleAt(const QByteArray& bytes, qint64 offset);
float singleAt(const QByteArray& bytes, qint64 offset);
qint16 int16At(const QByteArray& bytes, qint64 offset);
quint8 byteAt(const QByteArray& bytes, qint64 offset);

// A "TIME" (or "TMR_") payload with the given ID, job and start and end.
QByteArray timePayload(qint32 id, qint32 job, double start, double end);
// A "JOB_" payload with the given ID and label.
QByteArray jobPayload(qint32 id, const QByteArray& label, bool disabled = false);

} // namespace modeltest
