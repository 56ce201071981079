#include "windows/main/HRVCalendarMatching.h"

#include "controls/drawn/ICCalendarControl.h"
#include "model/HRVJob.h"

bool HRVCalendarMatching::DoesMatch(HRVTimeCard& card)
{
    // The job ID first: with one job chosen, other jobs cost no look-up.
    if (jobCode != -1 && card.Job != jobCode)
        return false;
    const std::shared_ptr<HRVJob> job = card.jobObject();
    if (!job || job->Disabled)
        return false;
    if (!Calendar)
        return false;
    return Calendar->isDateSelected(card.StartTime);
}
