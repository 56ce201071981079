#pragma once

#include "TestSupport.h"
#include "CoreTestServices.h"
#include "fw/core/Date.h"
#include "fw/core/FolderItem.h"
#include "model/HRVDocument.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace modeltest {

// One frame of a block file as it lies on the disk.
struct Frame {
    qint64 position;
    qint32 length;
    QString type;
    QByteArray payload;
};

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// The frames of a block file, header included; stops at the first frame
// that does not fit.
std::vector<Frame> framesOf(const QString& path);
std::vector<Frame> framesOfType(const QString& path, const QString& type);

// Block-file bytes made by hand, for files the program would not write.
QByteArray frame(const QString& type, const QByteArray& payload);
QByteArray headerFrame(qint32 versionTimes100 = 130, qint32 selectedTab = 1);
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

// A data document over a file in a temporary folder, with a fixed clock.
class DocFixture {
public:
    // 2024-03-14 14:37:22, a Thursday.
    static double fixedNow();

    DocFixture();
    ~DocFixture();

    QString path() const { return mPath; }
    fw::FolderItem file() const { return fw::FolderItem(mPath); }
    qint64 fileSize() const;

    // Creates a new data file and opens it in a second document, as the
    // program does.
    HRVDocumentPtr createAndOpen();
    // Writes bytes as the data file and opens it.
    HRVDocumentPtr openBytes(const QByteArray& bytes);
    // Closes doc (when given) and opens the file again.
    HRVDocumentPtr reopen(const HRVDocumentPtr& doc = nullptr);

    hrvtest::FixedClock clock;
    hrvtest::RecordedMessages messages;

private:
    hrvtest::TempFolder mFolder;
    QString mPath;
};

} // namespace modeltest
