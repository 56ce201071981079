#pragma once

#include "print/PrintLayoutTextBlock.h"

#include "fw/core/Date.h"
#include "model/HRVJobList.h"

#include <QString>

#include <cstdint>
#include <memory>

// The choices of one print or export command, carried between the main
// window and the print options window. The main window fills JobList,
// JobID, ReportTitle and Export; the window writes the user's choices back;
// the main window reads them after the window has closed.
class HRVPrintOptions {
public:
    // The user cancelled the options window: the command ends.
    bool AbortPrint = false;
    // Write a text-spreadsheet file instead of printing.
    bool Export = false;
    // -1: every job.
    std::int64_t JobID = 0;
    std::shared_ptr<HRVJobList> JobList;
    // Becomes the print document's Header itself, not a copy.
    PrintBlockList PrintHeader = std::make_shared<PrintBlockArray>();
    // Nothing reads or writes these two.
    PrintBlockList PrintItems = std::make_shared<PrintBlockArray>();
    bool PrintVisible = false;
    // Both set for a range of days (from not on a later day than to), both
    // null for every date. Only the calendar day is read, except by the
    // options window's own check.
    fw::DatePtr RangeFrom;
    fw::DatePtr RangeTo;
    QString ReportTitle;
};
