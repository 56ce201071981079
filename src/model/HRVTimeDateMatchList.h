#pragma once

#include "model/HRVTimeList.h"

// The time entries of one job (or of every job, Job -1) whose job exists
// and is not disabled and whose StartTime lies on a day from
// FromYear-FromMonth-FromDay through ToYear-ToMonth-ToDay, both days whole
// (00:00:00 to the end of 23:59:59). Only the start counts.
class HRVTimeDateMatchList : public HRVTimeList {
public:
    qint64 FromDay = 0;
    qint64 FromMonth = 0;
    qint64 FromYear = 0;
    qint64 Job = 0;
    qint64 ToDay = 0;
    qint64 ToMonth = 0;
    qint64 ToYear = 0;

    // Works the range out once from the properties, then fills (testing
    // inline, without the event, when no subclass can have replaced it).
    void initWithDictionaryList(BlockMap& table) override;

protected:
    bool DoesMatch(HRVTimeCard& card) override;

private:
    bool matches(HRVTimeCard& card) const;

    double mFrom = 0;   // first second of the From day
    double mUntil = 0;  // first second of the day after the To day
};

using HRVTimeDateMatchListPtr = std::shared_ptr<HRVTimeDateMatchList>;
