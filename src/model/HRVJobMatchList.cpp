#include "model/HRVJobMatchList.h"

#include "model/HRVJob.h"

#include <typeinfo>

void HRVJobMatchList::initWithDictionaryList(BlockMap& table)
{
    if (typeid(*this) == typeid(HRVJobMatchList))
        fillWith(table, [this](HRVTimeCard& card) { return matches(card); });
    else
        HRVTimeList::initWithDictionaryList(table);
}

bool HRVJobMatchList::DoesMatch(HRVTimeCard& card)
{
    return matches(card);
}

bool HRVJobMatchList::matches(HRVTimeCard& card) const
{
    if (Job != -1 && card.Job != Job)
        return false;
    const HRVJobPtr job = card.jobObject();
    return job && !job->Disabled;
}
