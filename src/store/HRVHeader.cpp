/*
 * Lays the header's values into fixed offsets of its payload and reads them back, with the version
 * kept as an integer scaled by 100.
 */
#include "store/HRVHeader.h"

#include "store/HRVDocumentManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kVersion = 0;
constexpr qint64 kShowAll = 4;
constexpr qint64 kSelectedTab = 5;

} // namespace

void HRVHeader::Open()
{
    // 130 is version 1.3 x 100. The stored SelectedTab and the zero byte at ShowAll match the
    // fields, so a new header does not count as changed.
    Data = HRVDocumentManager::HRVNewMemoryBlock(kPayloadSize);
    Data.writeInt32(kVersion, 130);
    Data.writeInt32(kSelectedTab, 1);
    SelectedTab = 1;
    ShowAll = false;
}

void HRVHeader::Commit()
{
    Data.writeBoolean(kShowAll, ShowAll);
    Data.writeInt32(kSelectedTab, qint32(SelectedTab));
}

void HRVHeader::Rollback()
{
    ShowAll = Data.readBoolean(kShowAll);
    SelectedTab = Data.readInt32(kSelectedTab);
}

bool HRVHeader::hasBeenChanged()
{
    return Data.readBoolean(kShowAll) != ShowAll || Data.readInt32(kSelectedTab) != SelectedTab;
}

QString HRVHeader::ProvideType()
{
    static const QString type(kType);
    return type;
}

double HRVHeader::Version() const
{
    // After close there is no payload, so the version is 0; a stored 130 reads back as 1.3.
    if (Data.isNull())
        return 0;
    return Data.readInt32(kVersion) / 100.0;
}

void HRVHeader::setVersion(double version)
{
    if (Data.isNull())
        return;
    // Truncated, not rounded: 1.15 * 100 falls just below 115 and stores 114.
    double scaled = std::trunc(version * 100.0);
    // NaN becomes 0, and values beyond the int32 range clamp to its ends before the cast.
    if (std::isnan(scaled))
        scaled = 0;
    scaled = std::clamp<double>(scaled, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    Data.writeInt32(kVersion, qint32(scaled));
}
