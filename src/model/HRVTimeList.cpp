/*
 * Holds the time entries a fill kept and answers their count, an entry by index, and the sums of
 * their hours and pay.
 */
#include "model/HRVTimeList.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "store/BlockMap.h"

qint64 HRVTimeList::Count() const
{
    return qint64(mTimeCard.size());
}

void HRVTimeList::initWithDictionaryList(BlockMap& table)
{
    // The virtual DoesMatch is called for each entry, so a subclass's override decides what is
    // kept.
    fillWith(table, [this](HRVTimeCard& card) { return DoesMatch(card); });
}

HRVTimeCardPtr HRVTimeList::Item(qint64 index) const
{
    // Example: with 3 entries, indexes 0..2 are valid, while 3 or -1 throws.
    if (index < 0 || index >= Count())
        throw fw::OutOfBoundsException("HRVTimeList::Item index out of bounds");
    return mTimeCard[size_t(index)];
}

double HRVTimeList::TotalHours() const
{
    // An empty list totals 0.
    double total = 0.0;
    for (const auto& card : mTimeCard) {
        total += card->totalHours();
        fw::BackgroundTask();
    }
    return total;
}

double HRVTimeList::TotalPay() const
{
    double total = 0.0;
    for (const auto& card : mTimeCard) {
        total += card->totalPay();
        fw::BackgroundTask();
    }
    return total;
}

bool HRVTimeList::DoesMatch(HRVTimeCard& card)
{
    Q_UNUSED(card);
    return false;
}
