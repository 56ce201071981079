/*
 * Open leaves byte 0 of the fresh payload zero while the flag is true, so the flag reaches the
 * payload only through Commit.
 */
#include "store/HRVUserDefaultsBlock.h"

#include "store/HRVDocumentManager.h"

void HRVUserDefaultsBlock::Open()
{
    Data = HRVDocumentManager::HRVNewMemoryBlock(kPayloadSize);
    CheckForUpdate = true;
    mBlockID = 1000;
}

void HRVUserDefaultsBlock::Commit()
{
    Data.writeBoolean(0, CheckForUpdate);
}

void HRVUserDefaultsBlock::Rollback()
{
    CheckForUpdate = Data.readBoolean(0);
}

bool HRVUserDefaultsBlock::hasBeenChanged()
{
    return Data.readBoolean(0) != CheckForUpdate;
}

QString HRVUserDefaultsBlock::ProvideType()
{
    static const QString type(kType);
    return type;
}
