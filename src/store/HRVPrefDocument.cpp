/*
 * Reads and writes the check-for-updates preference through one "Pref" block with ID 1000, the ID
 * that HRVUserDefaultsBlock's Open fixes.
 */
#include "store/HRVPrefDocument.h"

#include "store/HRVUserDefaultsBlock.h"

namespace {

std::shared_ptr<HRVUserDefaultsBlock> prefBlock(BlockDocument& document)
{
    // Null when the block found under that ID is of another class.
    return std::dynamic_pointer_cast<HRVUserDefaultsBlock>(
        document.FindOrCreateBlock(QString(HRVUserDefaultsBlock::kType), 1000));
}

} // namespace

bool HRVPrefDocument::CheckForUpdate()
{
    auto block = prefBlock(*this);
    // With no block the preference reads as true, the default.
    if (!block)
        return true;
    block->DoCommit();
    return block->CheckForUpdate;
}

void HRVPrefDocument::setCheckForUpdate(bool value)
{
    auto block = prefBlock(*this);
    if (!block)
        return;
    block->CheckForUpdate = value;
    block->DoCommit();
}

std::shared_ptr<HRVHeader> HRVPrefDocument::myHeader() const
{
    return std::dynamic_pointer_cast<HRVHeader>(Header);
}

HRVBlockPtr HRVPrefDocument::NewBlockForType(const QString& type)
{
    if (SameType(type, QString(HRVUserDefaultsBlock::kType)))
        return HRVBlock::New<HRVUserDefaultsBlock>();
    // "ExSt" frames get a plain block that has only the base events.
    if (SameType(type, QStringLiteral("ExSt")))
        return HRVBlock::New<HRVBlock>();
    return HeaderDocument::NewBlockForType(type);
}

qint64 HRVPrefDocument::ProvideFixedPayloadSize(const QString& type)
{
    // Only "Pref" blocks have a fixed payload size, 1024 bytes.
    return SameType(type, QString(HRVUserDefaultsBlock::kType)) ? HRVUserDefaultsBlock::kPayloadSize : 0;
}
