#include "model/HRVTimeList.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "model/HRVTimerBlock.h"
#include "store/HRVBlockTable.h"

#include <typeinfo>

qint64 HRVTimeList::Count() const
{
    return qint64(mTimeCard.size());
}

namespace {

// How many entries ahead the walk asks for the next blocks' memory: the
// blocks of a large file lie far apart, and the walk touches each one.
constexpr int kLookAhead = 16;

inline void prefetchBlock(const HRVBlock* block)
{
    const char* p = reinterpret_cast<const char*>(block);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 80);
}

} // namespace

void HRVTimeList::initWithDictionaryList(HRVBlockTable& table)
{
    const auto end = table.end();
    auto ahead = table.begin();
    for (int i = 0; i < kLookAhead && ahead != end; ++i, ++ahead)
        prefetchBlock(ahead->block.get());
    for (auto it = table.begin(); it != end; ++it) {
        if (ahead != end) {
            prefetchBlock(ahead->block.get());
            ++ahead;
        }
        const auto& entry = *it;
        HRVBlock* block = entry.block.get();
        // The exact classes first: comparing types is far cheaper than a
        // dynamic cast, and this loop sees every entry of the file. No
        // shared pointer is copied for an entry that is left out.
        HRVTimeCard* card;
        if (typeid(*block) == typeid(HRVTimeCard) || typeid(*block) == typeid(HRVTimerBlock))
            card = static_cast<HRVTimeCard*>(block);
        else
            card = dynamic_cast<HRVTimeCard*>(block);
        if (card && DoesMatch(*card))
            mTimeCard.emplace_back(entry.block, card);
        fw::BackgroundTask();
    }
}

HRVTimeCardPtr HRVTimeList::Item(qint64 index) const
{
    if (index < 0 || index >= Count())
        throw fw::OutOfBoundsException("HRVTimeList::Item index out of bounds");
    return mTimeCard[size_t(index)];
}

double HRVTimeList::TotalHours() const
{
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
