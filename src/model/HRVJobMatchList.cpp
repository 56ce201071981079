/*
 * Filters time entries to one job, or to any job for -1, whose job block resolves and is not
 * disabled.
 */
#include "model/HRVJobMatchList.h"

#include "model/HRVJob.h"

void HRVJobMatchList::initWithDictionaryList(BlockMap& table)
{
    fillMatching<HRVJobMatchList>(table, [this](HRVTimeCard& card) { return matches(card); });
}

bool HRVJobMatchList::DoesMatch(HRVTimeCard& card)
{
    return matches(card);
}

bool HRVJobMatchList::matches(HRVTimeCard& card) const
{
    // The ID test runs first because it needs no look-up in the document.
    if (Job != -1 && card.Job != Job)
        return false;
    const HRVJobPtr job = card.jobObject();
    return job && !job->Disabled;
}
