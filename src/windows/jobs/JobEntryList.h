#pragma once

#include "model/HRVTimeList.h"

// Every time entry ("TIME" block) of one job, whether the job is enabled
// or disabled. The job delete window deletes exactly these: the model's
// job filter leaves out a disabled job's entries, which would then stay
// behind on disk with no list to show them. A running timer is never
// listed.
class JobEntryList : public HRVTimeList {
public:
    qint64 Job = 0;

protected:
    bool DoesMatch(HRVTimeCard& card) override;
};
