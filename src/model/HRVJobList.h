#pragma once

#include "model/HRVJob.h"

#include <QString>
#include <memory>
#include <vector>

class BlockMap;
class HRVDocument;

// A snapshot of a document's jobs (deleted ones left out, disabled ones
// kept) in the order of its job table. It holds the job blocks themselves,
// so a job changed through the list is changed in the document. Callers
// may append to Item.
class HRVJobList {
public:
    virtual ~HRVJobList() = default;

    // The document the list was built from (set by HRVDocument::GetJobList).
    HRVDocument* Document = nullptr;
    std::vector<HRVJobPtr> Item;

    // Removes the first job with that ID from Item (only from the list).
    virtual void deleteByIDMatch(qint64 id);
    // Appends every job of a "JOB_" table that is not deleted.
    virtual void initWithBlockList(const BlockMap& table);
    // The first job with that ID, or null.
    virtual HRVJobPtr jobByIDMatch(qint64 id) const;
    // The first job whose label equals label as it would be stored (cut to
    // the label's slot), ignoring letter case; or null. So a label longer
    // than its slot finds the job it was stored as.
    virtual HRVJobPtr jobByLabelMatch(const QString& label) const;
};

using HRVJobListPtr = std::shared_ptr<HRVJobList>;
