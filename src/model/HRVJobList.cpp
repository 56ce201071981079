/*
 * Keeps a vector of job pointers taken from a job table and finds or removes jobs by ID or by
 * stored label, each search stopping at the first match.
 */
#include "model/HRVJobList.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/TextFunctions.h"
#include "store/BlockMap.h"

void HRVJobList::deleteByIDMatch(qint64 id)
{
    for (auto it = Item.begin(); it != Item.end(); ++it) {
        if (*it && (*it)->ID() == id) {
            // Returning right after erase keeps the invalidated iterator from being advanced; a
            // later job with the same ID stays in the list.
            Item.erase(it);
            return;
        }
        fw::BackgroundTask();
    }
}

void HRVJobList::initWithBlockList(const BlockMap& table)
{
    for (const auto& entry : table) {
        auto job = std::dynamic_pointer_cast<HRVJob>(entry.block);
        if (job && !job->isDeleted())
            Item.push_back(std::move(job));
        fw::BackgroundTask();
    }
}

HRVJobPtr HRVJobList::jobByIDMatch(qint64 id) const
{
    for (const auto& job : Item) {
        if (job && job->ID() == id)
            return job;
        fw::BackgroundTask();
    }
    return nullptr;
}

HRVJobPtr HRVJobList::jobByLabelMatch(const QString& label) const
{
    // Both sides are cut the same way, so a label longer than its slot still matches the job whose
    // label was stored cut to 31 bytes.
    const QString wanted = HRVJob::StoredLabel(label);
    for (const auto& job : Item) {
        if (job && fw::TextEquals(HRVJob::StoredLabel(job->Label), wanted))
            return job;
        fw::BackgroundTask();
    }
    return nullptr;
}
