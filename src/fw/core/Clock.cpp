#include "fw/core/Clock.h"

#include "fw/core/Date.h"

#include <QDateTime>
#include <cmath>

namespace fw {
namespace {

class SystemClock final : public ClockSource {
public:
    double Now() override
    {
        // Qt only tells us the local wall clock; the count is ours.
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        const std::int64_t days = Date::DaysFromCivil(d.year(), d.month(), d.day());
        return double(days * 86400 + t.hour() * 3600 + t.minute() * 60 + t.second());
    }
};

SystemClock gSystemClock;
ClockSource* gSource = nullptr;

} // namespace

double NowTotalSeconds()
{
    const double now = CurrentClockSource()->Now();
    return std::isfinite(now) ? std::floor(now) : 0.0;
}

void SetClockSource(ClockSource* source)
{
    gSource = source;
}

ClockSource* CurrentClockSource()
{
    return gSource ? gSource : &gSystemClock;
}

FixedClock::FixedClock(double totalSeconds)
    : mNow(totalSeconds)
    , mPrevious(gSource)
{
    SetClockSource(this);
}

FixedClock::~FixedClock()
{
    if (gSource == this)
        SetClockSource(mPrevious);
}

double FixedClock::Now()
{
    return mNow;
}

void FixedClock::Set(double totalSeconds)
{
    mNow = totalSeconds;
}

void FixedClock::Advance(double seconds)
{
    mNow += seconds;
}

} // namespace fw
