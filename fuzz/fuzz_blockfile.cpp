// Feeds arbitrary bytes to the block-file reader as a data-style document
// and as the preferences document, then writes to what was read and reads
// it again: nothing may crash, leak or read out of bounds.
#include "FuzzDocument.h"
#include "store/BlockDocument.h"
#include "store/HRVHeader.h"
#include "store/HRVPrefDocument.h"

#include <cstddef>
#include <cstdint>

namespace {

using fuzz::Document;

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
    const QString path = QDir(fuzz::folder()).filePath(QStringLiteral("input"));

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
    fuzz::emptyFolder();
    return 0;
}
