#include "windows/main/HRVCalendarMatching.h"

#include "controls/drawn/ICCalendarControl.h"
#include "model/HRVJob.h"

#include <algorithm>

void HRVCalendarMatching::initWithDictionaryList(BlockMap& table)
{
    mDays.clear();
    if (Calendar) {
        for (const fw::Date& d : Calendar->SelectedDatesCopy().Values())
            mDays.push_back(d.DayNumber());
        std::sort(mDays.begin(), mDays.end());
    }
    fillMatching<HRVCalendarMatching>(table, [this](HRVTimeCard& card) { return matches(card); });
}

bool HRVCalendarMatching::DoesMatch(HRVTimeCard& card)
{
    return matches(card);
}

bool HRVCalendarMatching::matches(HRVTimeCard& card) const
{
    // The job ID first: with one job chosen, other jobs cost no look-up.
    if (jobCode != -1 && card.Job != jobCode)
        return false;
    if (!Calendar)
        return false;
    // The day before the job look-up: a week out of years of entries leaves
    // nearly all of them out here.
    if (!std::binary_search(mDays.begin(), mDays.end(), card.StartTime.DayNumber()))
        return false;
    const std::shared_ptr<HRVJob> job = card.jobObject();
    return job && !job->Disabled;
}
