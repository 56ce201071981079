/*
 * Supplies the "FREE" type code, built once and shared by every call.
 */
#include "store/HRVFreeBlock.h"

QString HRVFreeBlock::ProvideType()
{
    static const QString type(kType);
    return type;
}
