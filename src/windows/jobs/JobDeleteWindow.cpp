/*
 * Asks before a job is deleted. On Delete Job it removes the job's time entries one at a time and
 * then the job, stopping at the first deletion that fails. The job comes in through theJob, which
 * the caller sets. theJob is cleared only when every deletion succeeds, and the caller reads the
 * job's isDeleted. Cancel, and every failure, just close the window.
 */
#include "windows/jobs/JobDeleteWindow.h"

#include "fw/core/BackgroundTask.h"
#include "fw/ui/SharedWindow.h"
#include "model/HRVDocument.h"
#include "windows/jobs/JobEntryList.h"

namespace {

// Locks a control to the left and bottom edges, so it keeps its distance from the bottom when the
// height changes. When OnOpen shrinks the window from 300 to 120, the buttons at top 260 move up
// to 80.
constexpr fw::EdgeLocks kLeftBottom{.left = true, .top = false, .right = false, .bottom = true};

const fw::WindowLayout kWindow = {
    .title = "Delete Job Options",
    .width = 450,
    .height = 300,
    .type = fw::Window::kModalDialog,
    .closeBox = false,
    .placement = fw::Window::kMainScreen,
    .visible = false,
};

const std::vector<fw::ControlRecord> kControls = {
    {.name = "PushButton1", .cls = "PushButton", .left = 328, .top = 260, .width = 102,
     .height = 20, .locks = kLeftBottom, .tabIndex = 0, .text = "Delete Job",
     .settings = {{"Default", true}}},
    {.name = "PushButton2", .cls = "PushButton", .left = 227, .top = 260, .width = 89,
     .height = 20, .locks = kLeftBottom, .tabIndex = 1, .text = "Cancel"},
    {.name = "StaticText1", .cls = "Label", .left = 20, .top = 14, .width = 410, .height = 20,
     .tabIndex = 2, .text = "This will permanently delete the selected job.", .bold = true},
    {.name = "StaticText2", .cls = "Label", .left = 20, .top = 46, .width = 410, .height = 80,
     .tabIndex = 3,
     .text = "Before the data is removed from the database, you may choose to have it exported "
             "in a tab-delimited format readable by common spreadsheet applications.  Check the "
             "options below if desired and click \"Delete Job\" when ready; or click \"Cancel\" "
             "to abort deletion.",
     .visible = false, .settings = {{"Multiline", true}}},
    {.name = "CheckBox1", .cls = "CheckBox", .left = 20, .top = 138, .width = 331, .height = 20,
     .tabIndex = 4, .text = "Export data before deleting from database", .visible = false},
    {.name = "StaticText3", .cls = "Label", .left = 40, .top = 170, .width = 255, .height = 40,
     .tabIndex = 5, .text = "<select location>", .font = "SmallSystem", .visible = false,
     .enabled = false, .settings = {{"Multiline", true}}},
    {.name = "PushButton3", .cls = "PushButton", .left = 307, .top = 170, .width = 100,
     .height = 20, .tabIndex = 6, .text = "Change", .visible = false, .enabled = false},
    {.name = "ChasingArrows1", .cls = "ProgressWheel", .left = 20, .top = 262, .width = 16,
     .height = 16, .locks = kLeftBottom, .tabIndex = 7, .visible = false},
    {.name = "ProgressBar1", .cls = "ProgressBar", .left = 48, .top = 262, .width = 167,
     .height = 20, .locks = kLeftBottom, .tabIndex = 8, .visible = false,
     .settings = {{"Maximum", 100}, {"Value", 0}}},
    {.name = "StaticText4", .cls = "Label", .left = 20, .top = 230, .width = 410, .height = 20,
     .locks = kLeftBottom, .tabIndex = 9, .text = "NOTE: Deleted jobs cannot be restored",
     .font = "SmallSystem", .settings = {{"TextAlignment", 2}}},
};

} // namespace

// Answers the window that fw::Instance holds for this type.
std::shared_ptr<JobDeleteWindow> JobDeleteWindow::Instance()
{
    return fw::Instance<JobDeleteWindow>();
}

JobDeleteWindow::JobDeleteWindow() : fw::Window(kWindow, kControls)
{
    PushButton1().Action = [this] { PushButton1_Action(); };
    PushButton2().Action = [this] { PushButton2_Action(); };
    CheckBox1().Action = [this] { CheckBox1_Action(); };
}

void JobDeleteWindow::PushButton1_Action()
{
    // Without a job or a document there is nothing to delete, and the window just closes.
    const HRVJobPtr job = theJob;
    auto* document = job ? dynamic_cast<HRVDocument*>(job->Document()) : nullptr;
    if (!document) {
        Close();
        return;
    }
    // Lists every entry whose Job is this job's ID, whether the job is enabled or disabled,
    // leaving out a running timer.
    JobEntryList entries;
    entries.Job = job->ID();
    document->MatchForList(entries);
    for (qint64 i = 0; i < entries.Count(); ++i) {
        // The store has told the user why; a job whose entries are not all
        // gone stays, or its remaining entries would be on disk in no list.
        if (!entries.Item(i)->Delete()) {
            Close();
            return;
        }
        fw::BackgroundTask();
    }
    // The job goes only after all its entries are gone; if its own deletion fails, it stays with
    // no entries.
    if (!job->Delete()) {
        Close();
        return;
    }
    theJob = nullptr;
    Close();
}

void JobDeleteWindow::PushButton2_Action()
{
    Close();
}

void JobDeleteWindow::CheckBox1_Action()
{
    // The location label and the Change button follow the checkbox, though all three stay hidden.
    const bool on = CheckBox1().Value();
    PushButton3().SetEnabled(on);
    StaticText3().SetEnabled(on);
}

void JobDeleteWindow::OnOpen()
{
    // Shrunk before it is shown, so it never appears at its full height.
    SetHeight(120);
    Show();
}
