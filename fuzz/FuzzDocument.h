#pragma once

// What the block-file fuzzers share: a silent message service, a document
// with the data file's record codes and lengths, and a folder to work in.
#include "fw/core/MessageService.h"
#include "fw/core/ServiceScope.h"
#include "store/HRVDocumentManager.h"
#include "store/HRVFreeBlock.h"
#include "store/HeaderDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {

// Shows nothing; counts the reports of damage.
class Quiet final : public fw::MessageService {
public:
    int damageTold = 0;
    void Present(const QString& text) override
    {
        if (text.contains(QStringLiteral("could not be read")))
            ++damageTold;
    }
};

inline Quiet& quiet()
{
    static Quiet messages;
    static fw::ServiceScope scope(messages);
    return messages;
}

// The data file's record codes and payload sizes; a deleted record's frame
// becomes a "FREE" frame of the same length.
struct RecordCode {
    const char* code;
    qint64 payload;
};
inline constexpr RecordCode kRecordCodes[] = {
    {"TIME", 64}, {"TMR_", 64}, {"JOB_", 512}, {"NOTE", 280}, {"ExSt", 512},
};

// Where an entry's payload names its job and its note, as the model's do.
inline constexpr qint64 kEntryJob = 36;
inline constexpr qint64 kEntryNote = 48;

// A record that keeps the payload it was read with: its ID at 0.
class Record : public HRVBlock {
public:
    Record(QString code, qint64 payload) : mCode(std::move(code)), mPayload(payload) {}

protected:
    void Open() override
    {
        Data = HRVDocumentManager::HRVNewMemoryBlock(mPayload);
        BlockIDLocation = 0;
    }
    QString ProvideType() override { return mCode; }

private:
    QString mCode;
    qint64 mPayload;
};

// A document with the data file's codes and lengths; damage becomes "FREE"
// frames where whole frames follow. Version 1.00 files convert.
class Document : public HeaderDocument {
protected:
    HRVBlockPtr NewBlockForType(const QString& type) override
    {
        for (const RecordCode& c : kRecordCodes)
            if (SameType(type, QLatin1String(c.code)))
                return HRVBlock::New<Record>(QLatin1String(c.code), c.payload);
        if (SameType(type, QStringLiteral("FREE")))
            return HRVBlock::New<HRVFreeBlock>();
        return HeaderDocument::NewBlockForType(type);
    }
    bool CanConvertDocumentVersion(double v) override { return qint64(v * 100.0) == 100; }
    qint64 ProvideFixedPayloadSize(const QString& type) override
    {
        for (const RecordCode& c : kRecordCodes)
            if (SameType(type, QLatin1String(c.code)))
                return c.payload;
        return 0;
    }
    QStringList namedTypes() override { return {QStringLiteral("JOB_"), QStringLiteral("NOTE")}; }
    QSet<qint64> idsNamed(const QString& type) override
    {
        const qint64 at = SameType(type, QStringLiteral("JOB_")) ? kEntryJob : kEntryNote;
        QSet<qint64> ids;
        if (const auto entries = BlockTable(QStringLiteral("TIME")))
            for (const auto& e : *entries)
                if (const qint64 id = e.block->Data.readInt32(at); id > 0)
                    ids.insert(id);
        return ids;
    }
    QStringList ProvideTypeCodes() override
    {
        QStringList codes;
        for (const RecordCode& c : kRecordCodes)
            codes << QLatin1String(c.code);
        return codes << QStringLiteral("FREE");
    }
};

// Silences the message service for the whole run and answers the folder the
// fuzzer works in: every commit is synced, and on a memory file system that
// costs nothing.
inline QString folder()
{
    quiet();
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
