#pragma once

#include "model/HRVTimeList.h"

#include <QPointer>
#include <QtGlobal>

#include <memory>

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

protected:
    bool DoesMatch(HRVTimeCard& card) override;
};

using HRVCalendarMatchingPtr = std::shared_ptr<HRVCalendarMatching>;
