#include "model/HRVTimeDateMatchList.h"

#include "fw/core/Date.h"
#include "model/HRVJob.h"

void HRVTimeDateMatchList::initWithDictionaryList(BlockMap& table)
{
    mFrom = fw::Date(FromYear, FromMonth, FromDay).TotalSeconds();
    // The end of 23:59:59 on the To day, so a start with a fraction of a
    // second in that last second still counts.
    mUntil = fw::Date(ToYear, ToMonth, ToDay + 1).TotalSeconds();
    fillMatching<HRVTimeDateMatchList>(table, [this](HRVTimeCard& card) { return matches(card); });
}

bool HRVTimeDateMatchList::DoesMatch(HRVTimeCard& card)
{
    return matches(card);
}

bool HRVTimeDateMatchList::matches(HRVTimeCard& card) const
{
    if (Job != -1 && card.Job != Job)
        return false;
    // The range before the job look-up: it is the cheap test, and a month
    // out of years of entries leaves most of them out here.
    const double start = card.StartTime.TotalSeconds();
    if (!(mFrom <= start && start < mUntil))
        return false;
    const HRVJobPtr job = card.jobObject();
    return job && !job->Disabled;
}
