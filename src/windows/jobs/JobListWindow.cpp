/*
 * Edits the document's jobs in one list. setup fills a checkbox row per job. Selecting a row makes
 * that job mSelectedJob, and UpdateUI copies it into the option fields; each field's handler then
 * writes straight back into that job in memory. Save commits every job, Cancel rolls every job
 * back to what is on disk, New writes a job at once and lists it, and Delete hands the job to
 * JobDeleteWindow and drops it from the list once it is deleted. Row numbers equal positions in
 * mList->Item, and every handler relies on that.
 */
#include "windows/jobs/JobListWindow.h"

#include "controls/fields/ICEditCurrencyFormatter.h"
#include "fw/core/BackgroundTask.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/InputLimit.h"
#include "model/HRVDocument.h"
#include "windows/jobs/JobDeleteWindow.h"

namespace {

const fw::WindowLayout kWindow = {
    .title = "Job List",
    .width = 539,
    .height = 343,
    .type = fw::Window::kSheet,
    .closeBox = false,
    .placement = fw::Window::kMainScreen,
};

// The option fields sit inside OptionPanel, which JobList_Change enables only while a job is
// selected.
const QString kPanel = QStringLiteral("OptionPanel");

// The job label's slot holds 31 bytes, the notes' 254 (besides the notes'
// 250 characters): what cannot be stored cannot be typed.
const std::vector<fw::ControlRecord> kControls = {
    {.name = "WindowLabel", .cls = "Label", .left = 20, .top = 14, .width = 184, .height = 16,
     .tabIndex = 0, .text = "Select a job and edit the options.", .font = "SmallSystem",
     .settings = {{"Multiline", true}}},
    {.name = "PushButton1", .cls = "PushButton", .left = 439, .top = 303, .width = 80,
     .height = 20, .tabIndex = 1, .text = "Save", .settings = {{"Default", true}}},
    {.name = "PushButton2", .cls = "PushButton", .left = 347, .top = 303, .width = 80,
     .height = 20, .tabIndex = 2, .text = "Cancel", .settings = {{"Cancel", true}}},
    {.name = "JobList", .cls = "NSListBox", .left = 20, .top = 44, .width = 184, .height = 247,
     .tabIndex = 3, .settings = {{"ColumnCount", 1}, {"DefaultRowHeight", 20}}},
    // Below the window's lower edge: they cannot be clicked.
    {.name = "AddJobBtn2", .cls = "ICWhiteButton", .left = 459, .top = 398, .width = 50,
     .height = 20, .tabIndex = 5, .text = "New"},
    {.name = "RemoveJobBtn2", .cls = "ICWhiteButton", .left = 508, .top = 398, .width = 50,
     .height = 20, .tabIndex = 6, .text = "Delete"},
    // Hidden below the window: they only carry a job's overtime settings
    // through unchanged.
    {.name = "OTDailyBtn", .cls = "RadioButton", .left = 13, .top = 474, .width = 80,
     .height = 20, .tabIndex = 7, .text = "Daily", .visible = false},
    {.name = "OTWeeklyBtn", .cls = "RadioButton", .left = 13, .top = 453, .width = 80,
     .height = 20, .tabIndex = 8, .text = "Weekly", .visible = false,
     .settings = {{"Value", true}}},
    {.name = "EditOTExceed", .cls = "TextField", .left = 148, .top = 430, .width = 56,
     .height = 22, .tabIndex = 9, .text = "40", .visible = false},
    {.name = "StaticText6", .cls = "Label", .left = -4, .top = 431, .width = 140, .height = 20,
     .tabIndex = 10, .text = "When hours exceed", .visible = false},
    {.name = "StaticText2", .cls = "Label", .left = -4, .top = 398, .width = 140, .height = 20,
     .tabIndex = 11, .text = "Pay Rate multiplier:", .visible = false},
    {.name = "EditOTMultiplier", .cls = "TextField", .left = 148, .top = 397, .width = 56,
     .height = 22, .tabIndex = 12, .text = "1.5", .visible = false},
    {.name = "DayOfWeekMenu", .cls = "PopupMenu", .left = 148, .top = 365, .width = 80,
     .height = 20, .tabIndex = 13, .visible = false,
     .settings = {{"InitialValue", "Sun\r\nMon\r\nTue\r\nWed\r\nThur\r\nFri\r\nSat"},
                  {"SelectedRowIndex", 0}}},
    {.name = "StaticText7", .cls = "Label", .left = -4, .top = 365, .width = 140, .height = 20,
     .tabIndex = 14, .text = "First day of week:", .visible = false},
    {.name = "OptionPanel", .cls = "Canvas", .left = 207, .top = 0, .width = 333, .height = 291,
     .tabIndex = 22},
    {.name = "CalcOvertimeBox", .cls = "CheckBox", .parent = kPanel, .left = 302, .top = 256,
     .width = 160, .height = 20, .tabIndex = 0, .text = "Calculate Overtime"},
    {.name = "EditPayRate", .cls = "ICEditFormatField", .parent = kPanel, .left = 427,
     .top = 224, .width = 92, .height = 22, .tabIndex = 1},
    {.name = "StaticText5", .cls = "Label", .parent = kPanel, .left = 302, .top = 224,
     .width = 113, .height = 20, .tabIndex = 2, .text = "Default Pay Rate:"},
    {.name = "EditJobNote", .cls = "TextArea", .parent = kPanel, .left = 302, .top = 78,
     .width = 217, .height = 134, .tabIndex = 3,
     .settings = {{"MaximumCharactersAllowed", JobListWindow::kNoteChars},
                  {"LimitBytes", JobListWindow::kNoteBytes},
                  {"AllowSpellChecking", true},
                  {"HasVerticalScrollbar", false},
                  {"HasHorizontalScrollbar", false}}},
    {.name = "StaticText4", .cls = "Label", .parent = kPanel, .left = 216, .top = 80,
     .width = 74, .height = 20, .tabIndex = 4, .text = "Notes:",
     .settings = {{"TextAlignment", 3}}},
    {.name = "EditJobLabel", .cls = "ICEditField", .parent = kPanel, .left = 302, .top = 44,
     .width = 217, .height = 22, .tabIndex = 5,
     .settings = {{"LimitBytes", JobListWindow::kLabelBytes}}},
    {.name = "StaticText3", .cls = "Label", .parent = kPanel, .left = 216, .top = 45,
     .width = 74, .height = 20, .tabIndex = 6, .text = "Label:",
     .settings = {{"TextAlignment", 3}}},
    {.name = "AddJobBtn", .cls = "PushButton", .left = 20, .top = 303, .width = 70, .height = 20,
     .tabIndex = 23, .text = "New"},
    {.name = "RemoveJobBtn", .cls = "PushButton", .left = 102, .top = 303, .width = 70,
     .height = 20, .tabIndex = 24, .text = "Delete"},
};

// The notes as the notes field can hold them.
QString fitNote(const QString& text)
{
    // Uses the same character and byte limits as EditJobNote's settings, so a text cut here fits
    // the field as it is.
    return fw::InputLimit{JobListWindow::kNoteChars, JobListWindow::kNoteBytes}.Fit(text, {});
}

} // namespace

// Handlers are also bound for the off-window New and Delete pair and for the hidden overtime
// controls.
JobListWindow::JobListWindow() : fw::Window(kWindow, kControls)
{
    PushButton1().Action = [this] { PushButton1_Action(); };
    PushButton2().Action = [this] { PushButton2_Action(); };
    JobList().Open = [this] { JobList_Open(); };
    JobList().Change = [this] { JobList_Change(); };
    JobList().CellAction = [this](int row, int column) { JobList_CellAction(row, column); };
    AddJobBtn2().Action = [this] { AddJobBtn2_Action(); };
    RemoveJobBtn2().Action = [this] { RemoveJobBtn2_Action(); };
    OTDailyBtn().Action = [this] { OTDailyBtn_Action(); };
    OTWeeklyBtn().Action = [this] { OTWeeklyBtn_Action(); };
    EditOTExceed().TextChange = [this] { EditOTExceed_TextChange(); };
    EditOTMultiplier().TextChange = [this] { EditOTMultiplier_TextChange(); };
    DayOfWeekMenu().Change = [this] { DayOfWeekMenu_Change(); };
    CalcOvertimeBox().Action = [this] { CalcOvertimeBox_Action(); };
    EditPayRate().TextChanged = [this] { EditPayRate_TextChanged(); };
    EditPayRate().Open = [this] { EditPayRate_Open(); };
    EditJobNote().TextChange = [this] { EditJobNote_TextChange(); };
    EditJobNote().KeyDown = [this](const QString& key) { return EditJobNote_KeyDown(key); };
    EditJobLabel().TextChange = [this] { EditJobLabel_TextChange(); };
    AddJobBtn().Action = [this] { AddJobBtn_Action(); };
    RemoveJobBtn().Action = [this] { RemoveJobBtn_Action(); };
}

// Rebuilds the box from jobs: one row per job in Item order, checked when the job is enabled, with
// the row of jobID selected. New and Delete pass -1 and then pick the row themselves or take the
// first. A null list leaves the box empty and mList null, which makes every handler do nothing.
void JobListWindow::setup(std::shared_ptr<HRVJobList> jobs, qint64 jobID)
{
    mList = std::move(jobs);
    NSListBox& list = JobList();
    list.DeleteAllRows();
    if (!mList)
        return;
    for (size_t i = 0; i < mList->Item.size(); ++i) {
        const HRVJobPtr job = mList->Item[i];
        const int row = int(i);
        list.AddRow(job->Label);
        list.SetCellType(row, 0, fw::ListBox::kTypeCheckbox);
        list.SetCellCheck(row, 0, !job->Disabled);
        if (job->ID() == jobID)
            list.SetListIndex(row);
        fw::BackgroundTask();
    }
    // Falls back to the first row only when there is a row; an empty list stays unselected.
    if (list.ListIndex() < 0 && list.ListCount() > 0)
        list.SetListIndex(0);
}

void JobListWindow::UpdateUI()
{
    // Each assignment raises its control's handler, which writes the value
    // shown back into the job.
    const HRVJobPtr job = mSelectedJob;
    // With no job, the handlers ignore these assignments, so clearing writes nothing.
    if (!job) {
        EditJobLabel().SetText(QString());
        EditJobNote().SetText(QString());
        EditPayRate().SetText(QString());
        CalcOvertimeBox().SetValue(false);
        EditOTExceed().SetText(QString());
        EditOTMultiplier().SetText(QString());
        OTDailyBtn().SetValue(false);
        OTWeeklyBtn().SetValue(true);
        DayOfWeekMenu().SetListIndex(2);
        return;
    }
    EditJobLabel().SetText(job->Label);
    // Shown as the notes field holds it, so what is shown is what is kept.
    EditJobNote().SetText(fitNote(job->Description));
    EditPayRate().setValue(job->LastRate);
    CalcOvertimeBox().SetValue(job->CalculateOvertime);
    EditOTExceed().SetText(fw::Str(job->OvertimeExceed));
    EditOTMultiplier().SetText(fw::Str(job->OvertimeMultiplier));
    OTDailyBtn().SetValue(job->OvertimeHourlyUnit);
    OTWeeklyBtn().SetValue(!job->OvertimeHourlyUnit);
    // FirstDayOfWeek 1..7 picks row 0..6, where 1 is Sun; any other value selects no row.
    const qint64 day = job->FirstDayOfWeek;
    DayOfWeekMenu().SetListIndex(day >= 1 && day <= 7 ? int(day - 1) : -1);
}

void JobListWindow::PushButton1_Action()
{
    // A field being edited finishes first (a rate still being typed is
    // formatted and stored in its job).
    ClearFocus();
    // Keeps going past a failed job: with three jobs and the second one failing, the first and
    // third are still written, unless the document refuses every save.
    bool allWritten = true;
    if (mList) {
        // Iterates a copy of Item, so a change to mList->Item during a commit does not disturb the
        // loop.
        const std::vector<HRVJobPtr> jobs = mList->Item;
        for (const HRVJobPtr& job : jobs) {
            // The store has told the user why; the other jobs are still saved,
            // unless the document now refuses every commit: it has said so
            // once for this Save.
            if (!job->DoCommit()) {
                allWritten = false;
                if (BlockDocument* document = job->Document(); document && !document->CanSave())
                    break;
            }
            fw::BackgroundTask();
        }
    }
    if (allWritten) {
        Close();
        return;
    }
    // Stay open on the values as typed, so Save can be tried again or
    // Cancel can put back what is on disk. A commit may have named an
    // untitled job: show the labels as the jobs now hold them.
    NSListBox& list = JobList();
    // Bounded by both the row count and Item's size, so a difference between the two never reads
    // past either.
    for (int row = 0; row < list.ListCount() && row < int(mList->Item.size()); ++row)
        list.SetCell(row, 0, mList->Item[size_t(row)]->Label);
    if (mSelectedJob)
        EditJobLabel().SetText(mSelectedJob->Label);
}

void JobListWindow::PushButton2_Action()
{
    ClearFocus();
    if (mList) {
        // Every job takes back what the file holds, including one that New has just written, which
        // undoes every edit made here since that write.
        const std::vector<HRVJobPtr> jobs = mList->Item;
        for (const HRVJobPtr& job : jobs) {
            job->DoRollback();
            fw::BackgroundTask();
        }
    }
    Close();
}

void JobListWindow::JobList_Open()
{
    // At open, the options and Delete are usable only when a row is already selected.
    const bool selected = JobList().ListIndex() >= 0;
    OptionPanel().SetEnabled(selected);
    RemoveJobBtn().SetEnabled(selected);
}

void JobListWindow::JobList_Change()
{
    const int row = JobList().ListIndex();
    // A row outside Item clears mSelectedJob, so the fields empty and their handlers stop writing.
    if (row < 0 || !mList || row >= int(mList->Item.size()))
        mSelectedJob = nullptr;
    else
        mSelectedJob = mList->Item[size_t(row)];
    RemoveJobBtn().SetEnabled(row >= 0);
    OptionPanel().SetEnabled(mSelectedJob != nullptr);
    UpdateUI();
}

void JobListWindow::JobList_CellAction(int row, int column)
{
    // Only the checkbox column counts, and an unchecked box means disabled. The change stays in
    // memory until Save commits it or Cancel rolls it back.
    if (column != 0 || !mList || row < 0 || row >= int(mList->Item.size()))
        return;
    mList->Item[size_t(row)]->Disabled = !JobList().CellCheck(row, 0);
}

// The overtime handlers serve controls hidden below the window, so they only write back what
// UpdateUI put there. Daily and Weekly set the same flag: Daily to its own value and Weekly to its
// inverse.
void JobListWindow::OTDailyBtn_Action()
{
    if (mSelectedJob)
        mSelectedJob->OvertimeHourlyUnit = OTDailyBtn().Value();
}

void JobListWindow::OTWeeklyBtn_Action()
{
    if (mSelectedJob)
        mSelectedJob->OvertimeHourlyUnit = !OTWeeklyBtn().Value();
}

void JobListWindow::EditOTExceed_TextChange()
{
    // fw::Val reads the text as a number: 40 gives 40.
    if (mSelectedJob)
        mSelectedJob->OvertimeExceed = float(fw::Val(EditOTExceed().Text()));
}

void JobListWindow::EditOTMultiplier_TextChange()
{
    if (mSelectedJob)
        mSelectedJob->OvertimeMultiplier = float(fw::Val(EditOTMultiplier().Text()));
}

void JobListWindow::DayOfWeekMenu_Change()
{
    // Row 0 (Sun) stores 1; no row (-1) stores 0.
    if (mSelectedJob)
        mSelectedJob->FirstDayOfWeek = DayOfWeekMenu().ListIndex() + 1;
}

void JobListWindow::CalcOvertimeBox_Action()
{
    if (mSelectedJob)
        mSelectedJob->CalculateOvertime = CalcOvertimeBox().Value();
}

void JobListWindow::EditPayRate_TextChanged()
{
    if (mSelectedJob)
        mSelectedJob->LastRate = EditPayRate().getValue().toDouble();
}

void JobListWindow::EditPayRate_Open()
{
    // Installs the currency formatter when the field opens; until then the field has none.
    EditPayRate().setFormatter(std::make_shared<ICEditCurrencyFormatter>());
}

void JobListWindow::EditJobNote_TextChange()
{
    // What reaches the job is always cut to the field's limits.
    if (mSelectedJob)
        mSelectedJob->Description = fitNote(EditJobNote().Text());
}

bool JobListWindow::EditJobNote_KeyDown(const QString& key)
{
    (void)key;
    return false;
}

void JobListWindow::EditJobLabel_TextChange()
{
    if (!mSelectedJob)
        return;
    // Each keystroke updates the selected row's caption and then the job's label, so the list
    // shows the label as it is typed.
    const QString text = EditJobLabel().Text();
    if (const int row = JobList().ListIndex(); row >= 0)
        JobList().SetCell(row, 0, text);
    mSelectedJob->Label = text;
}

void JobListWindow::AddJobBtn_Action()
{
    // Without a list or a document, nothing happens. The job is committed first, so only a job on
    // disk joins the list. push_back puts it last, so once setup rebuilds the box the last row is
    // the new job, selected with its placeholder label ready to be typed over.
    if (!mList || !mList->Document)
        return;
    const HRVJobPtr job = mList->Document->NewJob();
    job->Label = QStringLiteral("Untitled Job");
    job->SetNewJobOvertime();
    // Not written (the store has said why): a job that is not on disk is
    // not listed.
    if (!job->DoCommit())
        return;
    mList->Item.push_back(job);
    setup(mList, -1);
    JobList().SetListIndex(JobList().ListCount() - 1);
    EditJobLabel().SetFocus();
    EditJobLabel().SelectAll();
}

void JobListWindow::RemoveJobBtn_Action()
{
    const HRVJobPtr job = mSelectedJob;
    if (!job)
        return;
    // The ID is read before the confirmation, and the local job keeps the object alive after the
    // window clears theJob. Only a job that the window deleted leaves the list; the box is then
    // rebuilt with its first row selected.
    const qint64 id = job->ID();
    const std::shared_ptr<JobDeleteWindow> confirm = JobDeleteWindow::Instance();
    confirm->theJob = job;
    confirm->ShowModal();
    if (job->isDeleted()) {
        mList->deleteByIDMatch(id);
        setup(mList, -1);
    }
}
