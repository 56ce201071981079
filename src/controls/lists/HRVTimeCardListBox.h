#pragma once

#include "controls/lists/NSListBox.h"
#include "model/HRVTimeList.h"

#include <QtGlobal>

#include <vector>

// The main window's list of time entries: one row per entry, six columns
// (Job, Date, Begin, End, Hours, Pay), ordered by start time, earliest
// first; entries that start together keep the order of their list. Each
// row keeps its entry as the tag of its first cell. The texts are made when
// the row is added and stay until the next initWithTimeList.
//
// The placing layout gives the columns, headings and widths; Open sets the
// alignments: Date, Begin and End centred, Hours and Pay on the decimal
// point 20 pixels left of the column's right edge.
class HRVTimeCardListBox : public NSListBox {
public:
    static constexpr const char* kHoursMask = "0.00;\\(0.00\\);\\z\\e\\r\\o";
    static constexpr const char* kPayMask = "\\$0.00;\\(\\$0.00\\);\\$0.00";

    ~HRVTimeCardListBox() override;

    // The ID of the selected row's entry; -1 with no row selected.
    virtual qint64 GetSelectedID();
    // Replaces every row by one per entry of list and sorts them by start.
    // The list is kept until the next call. No row is selected afterwards.
    virtual void initWithTimeList(const HRVTimeListPtr& list);
    // Selects the first row whose entry has that ID; no change when none has.
    virtual void SelectRecord(qint64 id);

    // The entry of a row.
    HRVTimeCardPtr EntryAt(int row) const;
    // The list last shown.
    HRVTimeListPtr ShownList() const { return mTimeList; }

    void OnOpen() override;
    bool OnCompareRows(int row1, int row2, int column, int& result) override;

private:
    // The entry of a row, without taking a reference to it.
    const HRVTimeCard& entryOf(int row) const;

    HRVTimeListPtr mTimeList;
    // Start times by row while a fill sorts its rows.
    std::vector<double> mSortKeys;
};
