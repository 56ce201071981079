/*
 * Gives the timer the type code "TMR_", built into a string once and returned on every call.
 */
#include "model/HRVTimerBlock.h"

QString HRVTimerBlock::type()
{
    static const QString type(kType);
    return type;
}
