/*
 * Answers BlockDocument's header questions from HRVHeader: its type code as the signature, its
 * 256-byte payload size, version 1.3, and the header's stored version, which is 0 when the block
 * is not an HRVHeader.
 */
#include "store/HeaderDocument.h"

#include "store/HRVHeader.h"

HRVBlockPtr HeaderDocument::NewBlockForType(const QString& type)
{
    if (SameType(type, ProvideHeaderSignature()))
        return HRVBlock::New<HRVHeader>();
    return nullptr;
}

double HeaderDocument::ProvideCurrentVersion()
{
    return kCurrentVersion;
}

QString HeaderDocument::ProvideHeaderSignature()
{
    static const QString signature(HRVHeader::kType);
    return signature;
}

qint64 HeaderDocument::ProvideSizeForHeader()
{
    return HRVHeader::kPayloadSize;
}

double HeaderDocument::ProvideVersionFromHeader(HRVBlock& header)
{
    auto* h = dynamic_cast<HRVHeader*>(&header);
    return h ? h->Version() : 0;
}
