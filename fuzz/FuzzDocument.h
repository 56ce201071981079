#pragma once

// What the block-file fuzzers share: a silent message service, a
// data-style document of fixed-length records and a folder to work in.
#include "fw/core/MessageService.h"
#include "fw/core/ServiceScope.h"
#include "store/HRVDocumentManager.h"
#include "store/HRVFreeBlock.h"
#include "store/HeaderDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {

class Quiet final : public fw::MessageService {
public:
    void Present(const QString&) override {}
};

constexpr qint64 kPayload = 64;

// A record like the data model's: ID at 0, a value at 4, a label at 8.
class Record : public HRVBlock {
public:
    explicit Record(QString code) : mCode(std::move(code)) {}
    qint32 value = 0;
    QString label;

protected:
    void Open() override
    {
        Data = HRVDocumentManager::HRVNewMemoryBlock(kPayload);
        BlockIDLocation = 0;
    }
    void Commit() override
    {
        Data.writeInt32(4, value);
        Data.writeCString(8, 32, label);
    }
    void Rollback() override
    {
        value = Data.readInt32(4);
        label = Data.readCString(8, 32);
    }
    bool hasBeenChanged() override { return Data.readInt32(4) != value; }
    QString ProvideType() override { return mCode; }

private:
    QString mCode;
};

// "TIME" and "JOB_" records of kPayload bytes; damage becomes "FREE" frames
// where whole frames follow. Version 1.00 files convert.
class Document : public HeaderDocument {
protected:
    HRVBlockPtr NewBlockForType(const QString& type) override
    {
        if (SameType(type, QStringLiteral("TIME")) || SameType(type, QStringLiteral("JOB_")))
            return HRVBlock::New<Record>(type.toUpper());
        if (SameType(type, QStringLiteral("FREE")))
            return HRVBlock::New<HRVFreeBlock>();
        return HeaderDocument::NewBlockForType(type);
    }
    bool CanConvertDocumentVersion(double v) override { return qint64(v * 100.0) == 100; }
    qint64 ProvideFixedPayloadSize(const QString& type) override
    {
        return SameType(type, QStringLiteral("TIME")) || SameType(type, QStringLiteral("JOB_")) ? kPayload : 0;
    }
    QStringList ProvideTypeCodes() override { return {"TIME", "JOB_", "FREE"}; }
};

// Silences the message service for the whole run and answers the folder the
// fuzzer works in: every commit is synced, and on a memory file system that
// costs nothing.
inline QString folder()
{
    static Quiet quiet;
    static fw::ServiceScope quietScope(quiet);
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/hrv-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/hrv-fuzz-XXXXXX"));
    return dir.path();
}

// Damage copies would pile up between runs.
inline void emptyFolder()
{
    const QDir dir(folder());
    for (const QString& name : dir.entryList(QDir::Files))
        QFile::remove(dir.filePath(name));
}

} // namespace fuzz
