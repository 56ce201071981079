#pragma once

#include <cstdint>

// The steps the date and time formatters share for one part of a field.

// Rolls a typed digit into a two-digit value: the first key of a part
// starts afresh, later keys shift the last digit into the tens; a value
// past bound starts afresh with the digit.
inline std::int64_t rollDigit(std::int64_t value, std::int64_t digit, bool first, std::int64_t bound)
{
    if (first)
        return digit;
    const std::int64_t rolled = (value % 10) * 10 + digit;
    return rolled > bound ? digit : rolled;
}

// One step up (step > 0) or down of a part that wraps around: a step up
// past high gives low, a step down below low gives high.
inline std::int64_t wrapStep(std::int64_t value, int step, std::int64_t low, std::int64_t high)
{
    const std::int64_t next = value + step;
    if (step > 0)
        return next > high ? low : next;
    return next < low ? high : next;
}
