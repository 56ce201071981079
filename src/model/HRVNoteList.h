#pragma once

#include "model/HRVNoteBlock.h"

#include <memory>
#include <vector>

class BlockMap;

// A snapshot of a document's notes in the order of its note table.
class HRVNoteList {
public:
    virtual ~HRVNoteList() = default;

    std::vector<HRVNoteBlockPtr> Item;

    // Appends every note of a "NOTE" table.
    virtual void initWithBlockList(const BlockMap& table);
    // The first note with that ID, or null (also for 0, "no note").
    virtual HRVNoteBlockPtr noteByIDMatch(qint64 id) const;
};

using HRVNoteListPtr = std::shared_ptr<HRVNoteList>;
