#pragma once

#include "fw/core/Service.h"

namespace fw {

// Where "now" comes from. The running program reads the machine's local wall
// clock; tests replace it with a fixed clock so that dates made during a
// test are known.
class Clock : public Service<Clock> {
public:
    // Seconds of the local wall clock since 1970-01-01 00:00:00, the same
    // count as Date::TotalSeconds.
    virtual double Now() = 0;

    // The machine's local wall clock.
    static Clock& Standard();
};

// The current local wall-clock time in whole seconds (Date's TotalSeconds).
double NowTotalSeconds();

} // namespace fw
