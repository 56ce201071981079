/*
 * Answers a header document's questions with the "Hrvl" header: a fresh HRVHeader for that type
 * code, a 256-byte size, 1.3 as the current version, and the version read from a header block (0
 * when the block is not an HRVHeader).
 */
#include "store/HRVHeaderDocument.h"

#include "store/HRVHeader.h"

HRVBlockPtr HRVHeaderDocument::NewBlockForType(const QString& type)
{
    if (SameType(type, ProvideHeaderSignature()))
        return HRVBlock::New<HRVHeader>();
    return nullptr;
}

double HRVHeaderDocument::ProvideCurrentVersion()
{
    return kCurrentVersion;
}

QString HRVHeaderDocument::ProvideHeaderSignature()
{
    static const QString signature(HRVHeader::kType);
    return signature;
}

qint64 HRVHeaderDocument::ProvideSizeForHeader()
{
    return HRVHeader::kPayloadSize;
}

double HRVHeaderDocument::ProvideVersionFromHeader(HRVBlock& header)
{
    auto* h = dynamic_cast<HRVHeader*>(&header);
    return h ? h->Version() : 0;
}
