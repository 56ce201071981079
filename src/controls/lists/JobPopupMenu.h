#pragma once

#include "fw/ui/PopupMenu.h"
#include "model/HRVJobList.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// The job chooser: one row per enabled job, after a first row "All Jobs"
// (ID -1) when the job list holds two or more jobs, disabled ones counted.
// Every row maps to a job ID. Change reaches the window for every change of
// the choice, by the user or by code, except the one made when the control
// opens and selects "All Jobs", its only row until the first RefreshList.
// An empty menu does not open.
class JobPopupMenu : public fw::PopupMenu {
public:
    static constexpr qint64 kAllJobs = -1;

    // The selected row's job ID; -1 for "All Jobs" and with no row selected.
    virtual qint64 GetSelectedID();
    // Rebuilds the rows from jobs (fw::NilObjectException for none) and
    // selects the job selected before, or row 0.
    virtual void RefreshList(const std::shared_ptr<HRVJobList>& jobs);
    // Selects the first row with that ID; no change when none has it.
    virtual void SelectByID(qint64 id);

    const std::vector<qint64>& IDList() const { return mIDList; }

    void OnChange() override;
    bool OnMouseDown(int x, int y) override;
    void OnOpen() override;

private:
    std::vector<qint64> mIDList;
    bool mChangedSelf = false;
};
