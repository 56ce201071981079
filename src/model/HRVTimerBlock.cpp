#include "model/HRVTimerBlock.h"

QString HRVTimerBlock::type()
{
    return QStringLiteral("TMR_");
}
