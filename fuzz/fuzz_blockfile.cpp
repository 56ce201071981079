// Feeds arbitrary bytes to the block-file reader as a data-style document
// and as the preferences document, then writes to what was read and reads
// it again: nothing may crash, leak or read out of bounds.
#include "fw/core/MessageService.h"
#include "fw/core/ServiceScope.h"
#include "store/BlockDocument.h"
#include "store/HRVDocumentManager.h"
#include "store/HRVFreeBlock.h"
#include "store/HRVHeader.h"
#include "store/HeaderDocument.h"
#include "store/HRVPrefDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

class Quiet final : public fw::MessageService {
public:
    void Present(const QString&) override {}
};

// A record like the data model's: ID at 0, fields read from the payload.
class Record : public HRVBlock {
public:
    explicit Record(QString code) : mCode(std::move(code)) {}
    qint32 value = 0;
    QString label;

protected:
    void Open() override
    {
        Data = HRVDocumentManager::HRVNewMemoryBlock(64);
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
        return SameType(type, QStringLiteral("TIME")) || SameType(type, QStringLiteral("JOB_")) ? 64 : 0;
    }
    // Damage becomes a free frame where whole frames follow.
    QStringList ProvideTypeCodes() override { return {"TIME", "JOB_", "FREE"}; }
};

void exercise(BlockDocument& doc, bool opened)
{
    if (!opened) {
        if (doc.BadVersion && doc.ConvertVersionCheck())
            doc.ConvertDocumentToCurrentVersion();
        return;
    }
    for (const QString& type : doc.BlockTypes()) {
        auto table = doc.BlockTable(type);
        if (!table)
            continue;
        std::vector<HRVBlockPtr> blocks = table->blocks();
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (i % 2 == 0)
                blocks[i]->DoCommit();
            else
                blocks[i]->Delete();
        }
    }
    if (auto fresh = doc.FindOrCreateBlock(QStringLiteral("TIME"), 1))
        fresh->DoCommit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Quiet quiet;
    static fw::ServiceScope quietScope(quiet);
    // Every commit is synced; on a memory file system that costs nothing.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/hrv-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/hrv-fuzz-XXXXXX"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("input"));

    for (int pass = 0; pass < 2; ++pass) {
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return 0;
            f.write(reinterpret_cast<const char*>(data), qint64(size));
        }
        std::shared_ptr<BlockDocument> doc;
        if (pass == 0)
            doc = std::make_shared<Document>();
        else
            doc = std::make_shared<HRVPrefDocument>();
        const bool opened = doc->Open(fw::FolderItem(path));
        exercise(*doc, opened);
        if (pass == 1 && opened)
            static_cast<HRVPrefDocument&>(*doc).CheckForUpdate();
        doc->Close();

        // What was written must read back cleanly.
        if (opened) {
            auto again = pass == 0 ? std::shared_ptr<BlockDocument>(std::make_shared<Document>())
                                   : std::shared_ptr<BlockDocument>(std::make_shared<HRVPrefDocument>());
            again->Open(fw::FolderItem(path));
        }
    }
    // Damage copies would pile up between runs.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(QDir(dir.path()).filePath(name));
    return 0;
}
