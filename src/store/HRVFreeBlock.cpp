#include "store/HRVFreeBlock.h"

QString HRVFreeBlock::ProvideType()
{
    return QStringLiteral("FREE");
}
