/*
 * Collects the note blocks of a table in order and finds one by its ID, stopping at the first
 * match.
 */
#include "model/HRVNoteList.h"

#include "fw/core/BackgroundTask.h"
#include "store/BlockMap.h"

void HRVNoteList::initWithBlockList(const BlockMap& table)
{
    for (const auto& entry : table) {
        // A block of any other class fails the cast and is passed over.
        if (auto note = std::dynamic_pointer_cast<HRVNoteBlock>(entry.block))
            Item.push_back(std::move(note));
        fw::BackgroundTask();
    }
}

HRVNoteBlockPtr HRVNoteList::noteByIDMatch(qint64 id) const
{
    for (const auto& note : Item) {
        if (note && note->ID() == id)
            return note;
        fw::BackgroundTask();
    }
    return nullptr;
}
