#pragma once

#include "model/HRVTimeList.h"

// The time entries of one job (or of every job, Job -1) whose job exists
// and is not disabled.
class HRVJobMatchList : public HRVTimeList {
public:
    qint64 Job = 0;

protected:
    bool DoesMatch(HRVTimeCard& card) override;
};

using HRVJobMatchListPtr = std::shared_ptr<HRVJobMatchList>;
