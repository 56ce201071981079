#pragma once

#include "fw/core/Date.h"

// The date a block's Date member holds until its Open handler or a load
// sets it: copied from one object, so making a block does not read the
// clock or run the calendar arithmetic.
inline const fw::Date& UnsetDate()
{
    static const fw::Date epoch = fw::Date::FromTotalSeconds(0);
    return epoch;
}
