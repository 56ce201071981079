#pragma once

namespace fw {

// Where "now" comes from. The running program reads the machine's local wall
// clock; tests install a FixedClock so that dates made during a test are known.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Seconds of the local wall clock since 1970-01-01 00:00:00, the same
    // count as Date::TotalSeconds.
    virtual double Now() = 0;
};

// The current local wall-clock time in whole seconds (Date's TotalSeconds).
double NowTotalSeconds();

// Installs a source (not owned); nullptr restores the machine's clock.
void SetClockSource(ClockSource* source);
ClockSource* CurrentClockSource();

// A clock that stands still at a given time until told otherwise. Installs
// itself while it lives and puts the previous source back afterwards.
class FixedClock final : public ClockSource {
public:
    explicit FixedClock(double totalSeconds);
    ~FixedClock() override;
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    double Now() override;
    void Set(double totalSeconds);
    void Advance(double seconds);

private:
    double mNow;
    ClockSource* mPrevious;
};

} // namespace fw
