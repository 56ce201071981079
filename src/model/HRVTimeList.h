#pragma once

#include "model/HRVTimeCard.h"
#include "store/BlockDocument.h"

#include <memory>
#include <vector>

// The time entries of one document that pass a test. Make the list, set
// its properties, hand it to the document's MatchForList once, then read
// Count, Item, TotalHours and TotalPay. The test is the DoesMatch event,
// raised once per time entry of the "TIME" table in the table's order; a
// plain HRVTimeList (no handler) keeps nothing. The list holds the entry
// objects themselves and keeps them alive.
class HRVTimeList : public HRVFillableList {
public:
    virtual qint64 Count() const;
    // Appends the table's entries for which DoesMatch answers true (a
    // second call appends them again). Values that are not time entries
    // are passed over.
    void initWithDictionaryList(HRVBlockTable& table) override;
    // The entry at a 0-based index; fw::OutOfBoundsException outside
    // 0 .. Count() - 1.
    virtual HRVTimeCardPtr Item(qint64 index) const;
    // The sums of the entries' totalHours and totalPay, in list order.
    virtual double TotalHours() const;
    virtual double TotalPay() const;

protected:
    // Whether to keep card. It must not change the table being walked.
    virtual bool DoesMatch(HRVTimeCard& card);

private:
    std::vector<HRVTimeCardPtr> mTimeCard;
};

using HRVTimeListPtr = std::shared_ptr<HRVTimeList>;
