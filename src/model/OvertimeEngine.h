#pragma once

#include "fw/core/Date.h"
#include "fw/core/Dictionary.h"
#include "model/HRVJobList.h"
#include "model/HRVTimeCard.h"

#include <memory>
#include <optional>

class HRVTimeList;

// Files the entries of a time-entry list under their job, the year of
// their start and a unit picked by the job's overtime settings (0 when the
// job calculates no overtime, else the day of the month for a daily unit,
// else the week of the year counted from the job's first day of the week),
// and gives the plain sums of their hours and pay. The jobs' thresholds and
// multipliers take no part: an entry's overtime pay is what the entry holds.
//
// Make one per computation: initWithList once, then the totals.
class OvertimeEngine {
public:
    using EntryTable = fw::Dictionary<qint64, HRVTimeCardPtr>;  // entry ID -> entry
    using UnitTable = fw::Dictionary<qint64, EntryTable>;       // unit -> entries
    using YearTable = fw::Dictionary<qint64, UnitTable>;        // year -> units
    using JobTable = fw::Dictionary<qint64, YearTable>;         // job ID -> years

    virtual ~OvertimeEngine() = default;

    // Files one entry. An entry whose job cannot be found is filed under
    // unit 0.
    virtual void addToDatabase(const HRVTimeCardPtr& card);
    // Drops what was filed and files every entry of the list.
    virtual void initWithList(const HRVTimeList& list);
    virtual double totalHours() const;
    virtual double totalPay() const;

    // The filing table (empty before the first filing).
    const JobTable& unitDatabase() const { return mUnitDatabase; }

    // The week of the year that holds d: 1 plus the whole weeks from the
    // anchor, the given first day of the week (1 Sunday .. 7 Saturday;
    // anything else counts as Sunday) within the Sunday-to-Saturday week of
    // 1 January of d's year, at the time of day of timeOfDay.
    static qint64 WeekOfYear(const fw::Date& d, qint64 firstDayOfWeek, const fw::Date& timeOfDay);

private:
    qint64 weekOfYear(const fw::Date& d);
    // Calls f with the entries of every unit, in filing order.
    template <class F>
    void forEachUnit(F&& f) const;

    qint64 mFirstDayOfWeek = 0;
    HRVJobListPtr mJobList;
    JobTable mUnitDatabase;
    // The clock read once per filing pass: the anchor's time of day.
    std::optional<fw::Date> mNow;
};
