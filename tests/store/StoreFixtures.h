#pragma once

#include "TestSupport.h"
#include "fw/core/FolderItem.h"
#include "store/BlockDocument.h"
#include "store/HRVDocumentManager.h"
#include "store/HRVFreeBlock.h"
#include "store/HRVHeader.h"
#include "store/HeaderDocument.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

namespace storetest {

using hrvtest::frame;
using hrvtest::headerFrame;
using hrvtest::le32;
using hrvtest::readFile;
using hrvtest::writeFile;

// A record block like the data model's: ID at payload offset 0, a number at
// 4 and a text slot of 16 bytes at 8. The type code can be changed to
// exercise odd codes.
class TestRecord : public HRVBlock {
public:
    explicit TestRecord(QString code = QStringLiteral("TIME"), qint64 size = 64)
        : mCode(std::move(code)), mSize(size)
    {
    }

    qint32 Value = 0;
    QString Label;
    QString mCode;
    // Counts the events raised, so tests see what ran.
    int opens = 0, commits = 0, rollbacks = 0;
    bool forceChanged = false;

    qint64 rawID() const { return mBlockID; }
    void setRawID(qint64 id) { mBlockID = id; }

protected:
    void Open() override
    {
        ++opens;
        Data = HRVDocumentManager::HRVNewMemoryBlock(mSize);
        BlockIDLocation = 0;
    }
    void Commit() override
    {
        ++commits;
        Data.writeInt32(4, Value);
        Data.writeCString(8, 16, Label);
    }
    void Rollback() override
    {
        ++rollbacks;
        Value = Data.readInt32(4);
        Label = Data.readCString(8, 16);
    }
    bool hasBeenChanged() override
    {
        return forceChanged || Data.readInt32(4) != Value || Data.readCString(8, 16) != Label;
    }
    QString ProvideType() override { return mCode; }

private:
    qint64 mSize;
};

using TestRecordPtr = std::shared_ptr<TestRecord>;

// A document of test records: "TIME" and "TMR_" records of 64 bytes,
// "JOB_" records of 32, free blocks and the header; version 1.3, and 1.0
// may be converted.
class TestDocument : public HeaderDocument {
public:
    using HeaderDocument::ParseFile;

    TestRecordPtr NewRecord(const QString& code = QStringLiteral("TIME"))
    {
        auto r = HRVBlock::New<TestRecord>(code, code == QLatin1String("JOB_") ? 32 : 64);
        r->setDocument(this);
        r->init();
        return r;
    }
    TestRecordPtr Record(const QString& code, qint64 id) const
    {
        return std::dynamic_pointer_cast<TestRecord>(FindBlock(code, id));
    }
    std::shared_ptr<HRVHeader> header() const { return std::dynamic_pointer_cast<HRVHeader>(Header); }
    qint64 count(const QString& code) const
    {
        auto t = BlockTable(code);
        return t ? t->count() : 0;
    }

protected:
    HRVBlockPtr NewBlockForType(const QString& type) override
    {
        if (SameType(type, QStringLiteral("TIME")) || SameType(type, QStringLiteral("TMR_")))
            return HRVBlock::New<TestRecord>(type.toUpper(), 64);
        if (SameType(type, QStringLiteral("JOB_")))
            return HRVBlock::New<TestRecord>(QStringLiteral("JOB_"), 32);
        if (SameType(type, QStringLiteral("FREE")))
            return HRVBlock::New<HRVFreeBlock>();
        return HeaderDocument::NewBlockForType(type);
    }
    bool CanConvertDocumentVersion(double version) override { return qint64(version * 100.0) == 100; }
    qint64 ProvideFixedPayloadSize(const QString& type) override
    {
        if (SameType(type, QStringLiteral("TIME")) || SameType(type, QStringLiteral("TMR_")))
            return 64;
        if (SameType(type, QStringLiteral("JOB_")))
            return 32;
        return 0;
    }
    QStringList ProvideTypeCodes() override { return {"TIME", "TMR_", "JOB_", "FREE"}; }
};

using TestDocumentPtr = std::shared_ptr<TestDocument>;

// A test record's frame, laid out by hand.
inline QByteArray recordFrame(const QByteArray& code, qint32 id, qint32 value, const QByteArray& label,
                              int size = 64)
{
    QByteArray payload(size, '\0');
    qToLittleEndian<qint32>(id, payload.data());
    qToLittleEndian<qint32>(value, payload.data() + 4);
    payload.replace(8, label.size(), label);
    return frame(code, payload);
}

// The small file of record frames that the store tests start from.
QByteArray fixture();

// The fixture written as "data" in a temporary folder of its own.
struct FixtureFile {
    FixtureFile() { writeFile(path, fixture()); }
    hrvtest::TempFolder dir;
    const QString path = dir.file(QStringLiteral("data"));
};

// Opens path in a new test document.
inline TestDocumentPtr openDocument(const QString& path, bool* ok = nullptr)
{
    auto doc = std::make_shared<TestDocument>();
    const bool opened = doc->Open(fw::FolderItem(path));
    if (ok)
        *ok = opened;
    return doc;
}

// The file names in folder that start with prefix.
QStringList filesStartingWith(const QString& folder, const QString& prefix);

// Clears injected I/O faults when it goes.
struct FaultGuard {
    FaultGuard();
    ~FaultGuard();
};

} // namespace storetest
