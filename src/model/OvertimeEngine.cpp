/*
 * Files time entries into a four-level table (job, start year, overtime unit, entry ID) and sums
 * the hours and pay of what was filed. initWithList clears the table, fixes one clock reading in
 * mNow for the pass and calls addToDatabase per entry. addToDatabase picks the unit from the
 * entry's job, going through weekOfYear and WeekOfYear for weekly units, and findOrMake builds any
 * missing level. totalHours and totalPay walk the filled table through forEachUnit.
 */
#include "model/OvertimeEngine.h"

#include "fw/core/BackgroundTask.h"
#include "model/HRVTimeList.h"

#include <cmath>

namespace {

// Inserts a default-made V under key when it is absent, so each level of the filing table is
// created on first use, and returns the stored value for the caller to fill.
template <class K, class V>
V& findOrMake(fw::Dictionary<K, V>& table, const K& key)
{
    if (!table.HasKey(key))
        table.setValue(key, V());
    return table.Value(key);
}

} // namespace

qint64 OvertimeEngine::WeekOfYear(const fw::Date& d, qint64 firstDayOfWeek, const fw::Date& timeOfDay)
{
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7)
        firstDayOfWeek = 1;
    fw::Date anchor = timeOfDay;
    anchor.SetYear(d.Year());
    anchor.SetMonth(1);
    anchor.SetDay(1);
    // Walks the anchor one day at a time toward firstDayOfWeek: back when that day comes earlier
    // in the week than 1 January's, else forward. E.g. with 1 January a Wednesday (4) and Monday
    // (2), it steps back twice to 30 December; 8 January is then about 9 days on, trunc(9 / 7) =
    // 1, so week 2.
    while (anchor.DayOfWeek() != firstDayOfWeek) {
        if (firstDayOfWeek < anchor.DayOfWeek())
            anchor.SetDay(anchor.Day() - 1);
        else
            anchor.SetDay(anchor.Day() + 1);
        fw::BackgroundTask();
    }
    // Truncation toward zero means a d up to a week before the anchor still gives 0 whole weeks
    // and so week 1.
    const double weeks = std::trunc(std::trunc(d.TotalSeconds() - anchor.TotalSeconds()) / 604800.0);
    // A damaged date must not overflow the conversion.
    if (!(std::fabs(weeks) < 1e15))
        return 1;
    // A NaN also fails the test above and gives week 1.
    return qint64(weeks) + 1;
}

qint64 OvertimeEngine::weekOfYear(const fw::Date& d)
{
    // Normalised in place, so after a job with an out-of-range first day the member holds 1.
    if (mFirstDayOfWeek < 1 || mFirstDayOfWeek > 7)
        mFirstDayOfWeek = 1;
    // Inside initWithList every entry shares the one mNow reading; outside it a fresh fw::Date()
    // supplies the anchor's time of day.
    return WeekOfYear(d, mFirstDayOfWeek, mNow ? *mNow : fw::Date());
}

void OvertimeEngine::addToDatabase(const HRVTimeCardPtr& card)
{
    if (!card)
        return;
    // The job list comes from the first entry that has a document and is kept for every later
    // entry.
    if (!mJobList) {
        if (HRVDocument* document = card->Document())
            mJobList = document->GetJobList();
    }
    const HRVJobPtr job = mJobList ? mJobList->jobByIDMatch(card->Job) : nullptr;
    qint64 unit = 0;
    // Unit stays 0 when the job is unknown or calculates no overtime; OvertimeHourlyUnit files by
    // day of the month, otherwise by week of the year.
    if (job && job->CalculateOvertime) {
        if (job->OvertimeHourlyUnit) {
            unit = card->StartTime.Day();
        } else {
            // Set before the call because weekOfYear reads the member, not a parameter.
            mFirstDayOfWeek = job->FirstDayOfWeek;
            unit = weekOfYear(card->StartTime);
        }
    }
    YearTable& years = findOrMake(mUnitDatabase, card->Job);
    UnitTable& units = findOrMake(years, qint64(card->StartTime.Year()));
    EntryTable& entries = findOrMake(units, unit);
    entries.setValue(card->ID(), card);
}

void OvertimeEngine::initWithList(const HRVTimeList& list)
{
    mUnitDatabase.Clear();
    mNow = fw::Date();
    for (qint64 i = 0; i < list.Count(); ++i) {
        addToDatabase(list.Item(i));
        fw::BackgroundTask();
    }
    // Cleared so a later direct addToDatabase does not reuse this pass's reading.
    mNow.reset();
}

template <class F>
void OvertimeEngine::forEachUnit(F&& f) const
{
    for (qsizetype j = 0; j < mUnitDatabase.Count(); ++j) {
        const YearTable& years = mUnitDatabase.ValueAt(j);
        for (qsizetype y = 0; y < years.Count(); ++y) {
            const UnitTable& units = years.ValueAt(y);
            for (qsizetype u = 0; u < units.Count(); ++u) {
                f(units.ValueAt(u));
                fw::BackgroundTask();
            }
        }
    }
}

double OvertimeEngine::totalHours() const
{
    double total = 0.0;
    forEachUnit([&](const EntryTable& entries) {
        for (qsizetype e = 0; e < entries.Count(); ++e) {
            total += entries.ValueAt(e)->totalHours();
            fw::BackgroundTask();
        }
    });
    return total;
}

double OvertimeEngine::totalPay() const
{
    double total = 0.0;
    // Pay is summed per unit first, then the units' subtotals.
    forEachUnit([&](const EntryTable& entries) {
        double subtotal = 0.0;
        for (qsizetype e = 0; e < entries.Count(); ++e) {
            subtotal += entries.ValueAt(e)->totalPay();
            fw::BackgroundTask();
        }
        // Grouping per unit can make the double result differ in its last bits from a flat sum of
        // the same pay values.
        total += subtotal;
    });
    return total;
}
