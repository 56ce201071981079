/*
 * Maps the view settings onto a 512-byte payload: Open makes the buffer and the defaults, Commit
 * copies the fields into it, Rollback copies them back out, and hasBeenChanged compares the
 * payload with the fields one by one.
 */
#include "model/HRVExpandedSettingsBlock.h"

#include "model/LoadScope.h"
#include "store/HRVDocumentManager.h"

namespace {
constexpr qint64 kLastSelDate = 0;
// The Double at 0 fills bytes 0..7, so the first Int32 starts at 8 and the second at 12.
constexpr qint64 kLastDateRunLength = 8;
constexpr qint64 kLastJobSelected = 12;
} // namespace

void HRVExpandedSettingsBlock::Open()
{
    Data = HRVDocumentManager::HRVNewMemoryBlock(kPayloadSize);
    LastDateRunLength = 1;
    // While a file is parsed, Rollback sets the date from the payload right after Open, so reading
    // the clock here would be wasted work.
    if (!LoadScope::active())
        LastSelDate = fw::Date();
}

void HRVExpandedSettingsBlock::Commit()
{
    Data.writeDouble(kLastSelDate, LastSelDate.TotalSeconds());
    Data.writeInt32(kLastDateRunLength, qint32(LastDateRunLength));
    Data.writeInt32(kLastJobSelected, qint32(LastJobSelected));
}

void HRVExpandedSettingsBlock::Rollback()
{
    LastSelDate.SetTotalSeconds(Data.readDouble(kLastSelDate));
    LastDateRunLength = Data.readInt32(kLastDateRunLength);
    LastJobSelected = Data.readInt32(kLastJobSelected);
}

bool HRVExpandedSettingsBlock::hasBeenChanged()
{
    return Data.readDouble(kLastSelDate) != LastSelDate.TotalSeconds()
        || Data.readInt32(kLastDateRunLength) != LastDateRunLength
        || Data.readInt32(kLastJobSelected) != LastJobSelected;
}

QString HRVExpandedSettingsBlock::ProvideType()
{
    static const QString type(kType);
    return type;
}
