#pragma once

#include "fw/core/BackgroundTask.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimerBlock.h"
#include "store/BlockDocument.h"
#include "store/BlockMap.h"

#include <cstddef>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

// The time entries of one document that pass a test. Make the list, set
// its properties, hand it to the document's MatchForList once, then read
// Count, Item, TotalHours and TotalPay. The test is the DoesMatch event,
// raised once per time entry of the "TIME" table in the table's order; a
// plain HRVTimeList (no handler) keeps nothing. The list holds the entry
// objects themselves and keeps them alive.
class HRVTimeList : public FillableList {
public:
    virtual qint64 Count() const;
    // Appends the table's entries for which DoesMatch answers true (a
    // second call appends them again). Values that are not time entries
    // are passed over.
    void initWithDictionaryList(BlockMap& table) override;
    // The entry at a 0-based index; fw::OutOfBoundsException outside
    // 0 .. Count() - 1.
    virtual HRVTimeCardPtr Item(qint64 index) const;
    // The sums of the entries' totalHours and totalPay, in list order.
    virtual double TotalHours() const;
    virtual double TotalPay() const;

protected:
    // Whether to keep card. It must not change the table being walked.
    virtual bool DoesMatch(HRVTimeCard& card);

    // The fill for a filter of class Self whose DoesMatch answers match:
    // when this is a Self exactly, no subclass can have replaced the event,
    // so match is passed inline; otherwise the event is raised as usual.
    template <class Self, class Match>
    void fillMatching(BlockMap& table, Match&& match);

private:
    // The walk behind initWithDictionaryList, with the test given.
    template <class Match>
    void fillWith(BlockMap& table, Match&& match);

    std::vector<HRVTimeCardPtr> mTimeCard;
};

// How many entries ahead the walk asks for the next blocks' memory: the
// blocks of a large file lie far apart, and the walk touches each one.
inline constexpr int kHRVTimeListLookAhead = 16;

template <class Match>
void HRVTimeList::fillWith(BlockMap& table, Match&& match)
{
    // Where the fields the filters read (StartTime, then Job) lie in an
    // entry; a hint only, so a block of another class does no harm.
    static const std::ptrdiff_t fieldsAt = HRVTimeCard::FilterFieldsOffset();
    const auto prefetch = [](const HRVBlock* block) {
        const char* p = reinterpret_cast<const char*>(block);
        __builtin_prefetch(p);  // its class
        __builtin_prefetch(p + fieldsAt);
        __builtin_prefetch(p + fieldsAt + 15);
    };
    const auto end = table.end();
    auto ahead = table.begin();
    for (int i = 0; i < kHRVTimeListLookAhead && ahead != end; ++i, ++ahead)
        prefetch(ahead->block.get());
    for (auto it = table.begin(); it != end; ++it) {
        if (ahead != end) {
            prefetch(ahead->block.get());
            ++ahead;
        }
        HRVBlock* block = it->block.get();
        // The exact classes first: comparing types is far cheaper than a
        // dynamic cast, and this loop sees every entry of the file. No
        // shared pointer is copied for an entry that is left out.
        HRVTimeCard* card;
        if (typeid(*block) == typeid(HRVTimeCard) || typeid(*block) == typeid(HRVTimerBlock))
            card = static_cast<HRVTimeCard*>(block);
        else
            card = dynamic_cast<HRVTimeCard*>(block);
        if (card && match(*card))
            mTimeCard.emplace_back(it->block, card);
        fw::BackgroundTask();
    }
}

template <class Self, class Match>
void HRVTimeList::fillMatching(BlockMap& table, Match&& match)
{
    if (typeid(*this) == typeid(Self))
        fillWith(table, std::forward<Match>(match));
    else
        HRVTimeList::initWithDictionaryList(table);
}

using HRVTimeListPtr = std::shared_ptr<HRVTimeList>;
