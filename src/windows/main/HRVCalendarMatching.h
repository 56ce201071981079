#pragma once

#include "model/HRVTimeList.h"

#include <QPointer>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/drawn/ICCalendarControl.h"

// The entries of the Days and Week views: those of one job (or of every
// job, -1) whose job exists and is not disabled and whose start falls on a
// day selected in Calendar. Only the day of the start counts.
class HRVCalendarMatching : public HRVTimeList {
public:
    // Nil keeps no entry; the window owns the control, so a closed window's
    // calendar reads as nil rather than dangling.
    QPointer<ICCalendarControl> Calendar;
    qint64 jobCode = 0;

    // Takes the calendar's selected days once, then fills (testing inline
    // when no subclass can have replaced the test).
    void initWithDictionaryList(BlockMap& table) override;

protected:
    bool DoesMatch(HRVTimeCard& card) override;

private:
    bool matches(HRVTimeCard& card) const;

    // The selected days as day numbers, sorted: a few numbers compared per
    // entry instead of a date text built and looked up for every entry.
    std::vector<std::int64_t> mDays;
};

using HRVCalendarMatchingPtr = std::shared_ptr<HRVCalendarMatching>;
