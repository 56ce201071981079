#pragma once

#include "fw/core/Date.h"
#include "fw/ui/BevelButton.h"
#include "fw/ui/DocumentWindow.h"
#include "fw/ui/Label.h"
#include "fw/ui/PagePanel.h"
#include "fw/ui/PopupMenu.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/UpDownArrows.h"

#include "controls/drawn/ICCalendarControl.h"
#include "controls/drawn/ICToolbar.h"
#include "controls/lists/HRVTimeCardListBox.h"
#include "controls/lists/JobPopupMenu.h"
#include "print/PrintLayoutTextBlock.h"
#include "windows/main/MonthSelectorBtn.h"

#include <QtGlobal>

#include <memory>

class HRVDocument;
class HRVPrintOptions;
class HRVTimeCard;
class HRVTimeList;

namespace fw {
class MenuItem;
}

// The document window of one data file: the entries of the chosen job for
// the days, week, month or year picked, their totals, the running timer,
// and the commands that edit entries and jobs and print or export them.
//
// Made with fw::New<MainWindow>(); the shell then sets documentFile and
// calls OpenFile. The window owns the document from then on and closes it
// when the window closes, after storing the view in it.
class MainWindow : public fw::DocumentWindow {
public:
    MainWindow();
    ~MainWindow() override;

    // Takes the open data document and restores the view stored in it.
    void OpenFile(const std::shared_ptr<HRVDocument>& document);
    std::shared_ptr<HRVDocument> Document() const { return mDocument; }

    // Controls.
    ICToolbar& MainToolbar() const { return Get<ICToolbar>("MainToolbar"); }
    JobPopupMenu& JobMenu() const { return Get<JobPopupMenu>("JobMenu"); }
    fw::Label& StaticJobMenu() const { return Get<fw::Label>("StaticJobMenu"); }
    fw::PopupMenu& ViewByMenu() const { return Get<fw::PopupMenu>("ViewByMenu"); }
    fw::Label& StaticText2() const { return Get<fw::Label>("StaticText2"); }
    fw::PagePanel& SelectorPanel() const { return Get<fw::PagePanel>("SelectorPanel"); }
    ICCalendarControl& CalendarView() const { return Get<ICCalendarControl>("CalendarView"); }
    ::MonthSelectorBtn& MonthSelectorBtn(int index) const
    {
        return Get<::MonthSelectorBtn>("MonthSelectorBtn", index);
    }
    fw::Label& MonthYearStatic() const { return Get<fw::Label>("MonthYearStatic"); }
    fw::UpDownArrows& LittleArrows1() const { return Get<fw::UpDownArrows>("LittleArrows1"); }
    fw::Label& StaticText1() const { return Get<fw::Label>("StaticText1"); }
    fw::Label& YearLabel() const { return Get<fw::Label>("YearLabel"); }
    fw::UpDownArrows& LittleArrows2() const { return Get<fw::UpDownArrows>("LittleArrows2"); }
    fw::Label& StaticText4() const { return Get<fw::Label>("StaticText4"); }
    fw::PagePanel& StatisticPanel() const { return Get<fw::PagePanel>("StatisticPanel"); }
    fw::Label& StatisticsLabel() const { return Get<fw::Label>("StatisticsLabel"); }
    fw::Label& TotalHoursLabel() const { return Get<fw::Label>("TotalHoursLabel"); }
    fw::Label& TotalPayLabel() const { return Get<fw::Label>("TotalPayLabel"); }
    HRVTimeCardListBox& TimeList() const { return Get<HRVTimeCardListBox>("TimeList"); }
    fw::Label& TimerLabel() const { return Get<fw::Label>("TimerLabel"); }
    fw::PushButton& TimerBtn() const { return Get<fw::PushButton>("TimerBtn"); }
    fw::Label& TimerDetails() const { return Get<fw::Label>("TimerDetails"); }
    fw::PushButton& CancelTimerBtn() const { return Get<fw::PushButton>("CancelTimerBtn"); }

    // Control events.
    void MainToolbar_Action(ICToolbar& toolbar, ICToolbarItem& item);
    bool MainToolbar_ValidateItem(ICToolbar& toolbar, ICToolbarItem& item);
    void MainToolbar_Open(ICToolbar& toolbar);
    void JobMenu_Change();
    void ViewByMenu_Change();
    void SelectorPanel_Change(fw::PagePanel& panel);
    void CalendarView_Changed();
    bool CalendarView_ConstructContextualMenu(fw::MenuItem& base, int x, int y);
    void MonthSelectorBtn_Action(::MonthSelectorBtn& button);
    void LittleArrows1_Up();
    void LittleArrows1_Down();
    void LittleArrows2_Up();
    void LittleArrows2_Down();
    bool TimeList_MouseDown(int x, int y);
    void TimeList_DoubleClick();
    bool TimeList_ConstructContextualMenu(fw::MenuItem& base, int x, int y);
    bool TimeList_ContextualMenuAction(fw::MenuItem& hitItem);
    bool TimeList_CellClick(int row, int column, int x, int y);
    void TimerBtn_Action();
    void CancelTimerBtn_Action();

    // Window events.
    void OnOpen() override;
    bool OnCancelClose(bool appQuitting) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnEnableMenuItems() override;
    bool OnKeyDown(const QString& key) override;

    // Menu commands.
    bool _EditDelete_Action();
    bool _EditEditJobs_Action();
    bool _FileClose_Action();
    bool _FileEnterNewTime_Action();
    bool _FileExport_Action();
    bool _FilePrint_Action();
    bool _FileQuickEntry_Action();

    // Operations.
    void ComputeStatistics(const HRVTimeList& list);
    void DoDeleteCard(qint64 id);
    bool DoEditCard(const std::shared_ptr<HRVTimeCard>& card);
    bool DoEditCardForDateMenuHandler(const fw::Date& date);
    void DoExportToFile(const HRVPrintOptions& options, const HRVTimeList& list);
    void DoNewTime(qint64 job, const fw::Date* date);
    void DoPrintRange(bool exportFile);
    void EditJobs(qint64 jobID, bool flag);
    int FindSelectedMonthBtn() const;
    void SelectMonthBtn(int month);
    bool ShowCurrentMonthMenuHandler(const fw::Date& date);
    void ShowSelectedView();
    void UpdateTimerButtom();

    // The last report's header and body blocks, as handed to the printer.
    const PrintBlockList& LastPrintHeader() const { return mLastPrint; }
    const PrintBlockArray& LastPrintBody() const { return mLastPrintBody; }

    // How many refreshes ran; tests count them per command.
    int RefreshCount() const { return mRefreshCount; }

    // Whether path names a file that Horavel holds open (an open main
    // window's data file, the preferences file, or their journals), compared
    // as canonical paths: the export must not rename over it.
    static bool IsFileHeldOpen(const QString& path);
    // The export's suggested file name for a report title.
    static QString ExportFileName(const QString& reportTitle);

private:
    void AddMenuHandlers();
    // The after-entry refresh: refresh, reselect the entry, rebuild the job
    // menu and let the filter follow the entry's job.
    void AfterEntryRefresh(const HRVTimeCard& entry);
    // Rebuilds or moves the job menu from code: its Change events only note
    // the change, and one refresh follows when the filter changed.
    template <class F>
    void ChangeJobMenuFromCode(F&& change);
    qint64 JobFilter() const;
    // Prints the report of list's entries, as options ask.
    void printReport(const HRVPrintOptions& options, const HRVTimeList& list);

    std::shared_ptr<HRVDocument> mDocument;
    // Set while OpenFile restores the view: the menus' Change handlers wait.
    bool mRestoring = false;
    // Set while the job menu is changed from code; mJobMenuChanged notes a
    // Change met meanwhile.
    bool mJobMenuFromCode = false;
    bool mJobMenuChanged = false;
    int mRefreshCount = 0;
    PrintBlockList mLastPrint;
    PrintBlockArray mLastPrintBody;
};
