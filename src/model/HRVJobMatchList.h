#pragma once

#include "model/HRVTimeList.h"

// The time entries of one job (or of every job, Job -1) whose job exists
// and is not disabled.
class HRVJobMatchList : public HRVTimeList {
public:
    qint64 Job = 0;

    // Fills, testing inline (without the event) when no subclass can have
    // replaced the test.
    void initWithDictionaryList(BlockMap& table) override;

protected:
    bool DoesMatch(HRVTimeCard& card) override;

private:
    bool matches(HRVTimeCard& card) const;
};

using HRVJobMatchListPtr = std::shared_ptr<HRVJobMatchList>;
