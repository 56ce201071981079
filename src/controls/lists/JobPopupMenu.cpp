#include "controls/lists/JobPopupMenu.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"

namespace {
const QString kAllJobsText = QStringLiteral("All Jobs");
}

void JobPopupMenu::OnOpen()
{
    mIDList.push_back(kAllJobs);
    AddRow(kAllJobsText);
    // Only a real change is reported, so only a real change is swallowed.
    mChangedSelf = ListIndex() != 0;
    SetListIndex(0);
    fw::PopupMenu::OnOpen();
}

void JobPopupMenu::OnChange()
{
    if (mChangedSelf) {
        mChangedSelf = false;
        return;
    }
    fw::PopupMenu::OnChange();
}

bool JobPopupMenu::OnMouseDown(int, int)
{
    // Not passed on: the window never hears of it.
    return ListCount() < 1;
}

qint64 JobPopupMenu::GetSelectedID()
{
    const int row = ListIndex();
    if (row < 0 || size_t(row) >= mIDList.size())
        return -1;
    return mIDList[size_t(row)];
}

void JobPopupMenu::SelectByID(qint64 id)
{
    for (size_t i = 0; i < mIDList.size(); ++i) {
        if (mIDList[i] == id) {
            SetListIndex(int(i));
            return;
        }
        fw::BackgroundTask();
    }
}

void JobPopupMenu::RefreshList(const std::shared_ptr<HRVJobList>& jobs)
{
    if (!jobs)
        throw fw::NilObjectException("no job list");
    // 0 (never a job's ID) when no row is selected.
    const qint64 remembered = ListIndex() >= 0 ? GetSelectedID() : 0;
    const std::vector<HRVJobPtr> items = jobs->Item;
    mIDList.clear();
    DeleteAllRows();
    if (items.size() >= 2) {
        mIDList.push_back(kAllJobs);
        AddRow(kAllJobsText);
    }
    for (const HRVJobPtr& job : items) {
        fw::BackgroundTask();
        if (!job)
            throw fw::NilObjectException("job list without a job");
        if (job->Disabled)
            continue;
        AddRow(job->Label);
        mIDList.push_back(job->ID());
        const int added = ListCount() - 1;
        if (job->ID() == remembered && ListIndex() != added)
            SetListIndex(added);
    }
    // An empty menu stays without a selection: row 0 lies outside it.
    if ((remembered == kAllJobs || ListIndex() == -1) && ListIndex() != 0)
        SetListIndex(0);
}
