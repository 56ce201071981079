/*
 * Matches an entry of Job that is not a running timer.
 */
#include "windows/jobs/JobEntryList.h"

#include "model/HRVTimerBlock.h"

bool JobEntryList::DoesMatch(HRVTimeCard& card)
{
    return card.Job == Job && !dynamic_cast<HRVTimerBlock*>(&card);
}
