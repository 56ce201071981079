#include "fw/core/Clock.h"

#include "fw/core/Date.h"

#include <QDateTime>
#include <cmath>

namespace fw {
namespace {

class SystemClock final : public Clock {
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

} // namespace

Clock& Clock::Standard()
{
    return StandardInstance<SystemClock>();
}

double NowTotalSeconds()
{
    const double now = Clock::Current().Now();
    return std::isfinite(now) ? std::floor(now) : 0.0;
}

} // namespace fw
