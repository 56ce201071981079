#include "model/HRVJobMatchList.h"

#include "model/HRVJob.h"

bool HRVJobMatchList::DoesMatch(HRVTimeCard& card)
{
    if (Job != -1 && card.Job != Job)
        return false;
    const HRVJobPtr job = card.jobObject();
    return job && !job->Disabled;
}
