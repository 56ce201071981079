/*
 * Drives the main window's commands that make or change time entries: new time from the toolbar,
 * the menu and the calendar, quick entry, edits from the list, and the timer's start and stop. It
 * scripts the modal windows these commands open and then checks the document, the file's bytes or
 * size, and what the window lists, selects and refreshes. ScriptedModals runs its steps in order,
 * one per window opened, and records each window's title, so a test can assert both the sequence
 * of windows and what they did. The record() and cancel() helpers give the two time-card editor
 * endings that most tests need.
 */
#include "MainWindowFixture.h"

#include "controls/drawn/ICToolbarItem.h"
#include "model/HRVJobList.h"
#include "model/HRVTimerBlock.h"
#include "windows/entry/QuickEntryWindow.h"
#include "windows/entry/TimeCardWindow.h"
#include "windows/jobs/JobListWindow.h"

#include <algorithm>

namespace {

// A modal step that records the editor as it was loaded.
hrvtest::ScriptedModals::Step record()
{
    return [](fw::Window& w) { dynamic_cast<TimeCardWindow&>(w).RecordBtn().Push(); };
}

// A modal step that leaves the time-card editor through its Cancel button.
hrvtest::ScriptedModals::Step cancel()
{
    return [](fw::Window& w) { dynamic_cast<TimeCardWindow&>(w).CancelBtn().Push(); };
}

} // namespace

TEST_F(MainWindowTest, NewTimeFromToolbarMenuAndCalendarIsRecordedAndSelected)
{
    makeSample();
    MainWindow& w = open();
    w.ViewByMenu().SetSelectedRowIndex(0); // Days: the 14th alone
    w.JobMenu().SelectByID(acme->ID());
    hrvtest::ScriptedModals modals;
    hrvtest::ScriptedContextMenus menus;

    // Each case is one way to ask for new time, with the March day the entry must start on.
    struct Case {
        const char* name;
        std::function<void()> command;
        int day;  // of March 2024
    };
    const Case cases[] = {
        {"toolbar New Time",
         [&] {
             // Clicks the middle of the first toolbar item, after confirming that the bar's own
             // hit test finds item 0 there.
             ICToolbar& bar = w.MainToolbar();
             const ICToolbarItemPtr item = bar.Item(0);
             const QPoint p(int(item->Left + item->WidthForDisplayMode(bar.DisplayMode()) / 2),
                            bar.Height() / 2);
             ASSERT_EQ(bar.FindToolAtPoint(p.x(), p.y()), 0);
             hrvtest::click(bar, p);
         },
         14},
        {"File > New Entry...", [&] { w._FileEnterNewTime_Action(); }, 14},
        {"calendar New Time for",
         [&] {
             // The hit test uses the geometry of the last paint.
             ICCalendarControl& cal = w.CalendarView();
             cal.Render();
             int x = -1, y = -1;
             // Scans every second pixel until a cell hit-tests as 20 March. The inner break leaves
             // the row, and the outer condition stops once x is set.
             for (int py = 0; py < cal.Height() && x < 0; py += 2)
                 for (int px = 0; px < cal.Width(); px += 2)
                     if (const fw::DatePtr hit = cal.findDateForCellAtPoint(px, py);
                         hit && hit->Day() == 20 && hit->Month() == 3) {
                         x = px;
                         y = py;
                         break;
                     }
             const fw::DatePtr d = cal.findDateForCellAtPoint(x, y);
             ASSERT_TRUE(d);
             ASSERT_EQ(d->Day(), 20);
             // The context menu is answered by the item's exact text, built from the date's long
             // form.
             menus.choice = "New Time for " + d->LongDate() + "...";
             hrvtest::click(cal, QPoint(x, y), Qt::RightButton);
             // The menu offers four items, the third being Show Current Month.
             EXPECT_EQ(menus.shownTexts.size(), 4);
             EXPECT_EQ(menus.shownTexts.value(2), "Show Current Month");
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each command gets a fresh recording step and a cleared title list.
        modals.steps = {record()};
        modals.titles.clear();
        c.command();
        EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});
        const HRVTimeListPtr all = fx.allEntries();
        // The new entry is the last in the document.
        const HRVTimeCardPtr entry = all->Item(all->Count() - 1);
        const qint64 id = entry->ID();
        EXPECT_EQ(entry->Job, acme->ID());
        EXPECT_EQ(entry->StartTime.Day(), c.day);
        EXPECT_EQ(entry->StartTime.Month(), 3);
        // Listed (the 14th is the day shown) and selected; the 20th is not listed.
        EXPECT_EQ(w.TimeList().GetSelectedID(), c.day == 14 ? id : -1);
    }
}

TEST_F(MainWindowTest, CancelledEditRecordsAndRefreshesNothing)
{
    makeSample();
    MainWindow& w = open();
    const QByteArray before = hrvtest::readFile(fx.path());
    hrvtest::ScriptedModals modals;
    // The editor is cancelled.
    modals.steps = {cancel()};
    const int refreshes = w.RefreshCount();
    w._FileEnterNewTime_Action();
    EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});
    // A cancel causes no refresh and leaves the file's bytes as they were.
    EXPECT_EQ(w.RefreshCount(), refreshes);
    EXPECT_EQ(hrvtest::readFile(fx.path()), before);
}

TEST_F(MainWindowTest, NewTimeOnADayOfAShorterMonthLiesOnThatDay)
{
    makeSample();
    // The clock says 31 January. Neither 30 April nor 29 February has a 31st, and the new entry
    // must still start on the day asked for.
    fx.clock.Set(fw::Date(2024, 1, 31, 10, 20, 5).TotalSeconds());
    MainWindow& w = open();
    hrvtest::ScriptedModals modals;
    for (const fw::Date& day : {fw::Date(2024, 4, 30), fw::Date(2024, 2, 29)}) {
        SCOPED_TRACE(day.SQLDate().toStdString());
        modals.steps = {[](fw::Window& win) {
            auto& editor = dynamic_cast<TimeCardWindow&>(win);
            editor.EditJob().SetText("Acme");
            editor.RecordBtn().Push();
        }};
        // Asks for new time on the given day, as the calendar's menu does.
        w.DoEditCardForDateMenuHandler(day);
        const HRVTimeListPtr all = fx.allEntries();
        const HRVTimeCardPtr made = all->Item(all->Count() - 1);
        EXPECT_EQ(made->StartTime.Day(), day.Day());
        EXPECT_EQ(made->StartTime.Month(), day.Month());
    }
}

TEST_F(MainWindowTest, TheFilterFollowsTheEntrysJobUnlessAllJobsIsShown)
{
    makeSample();
    MainWindow& w = open();
    w.ViewByMenu().SetSelectedRowIndex(3);
    hrvtest::ScriptedModals modals;
    // Records the selected entry under job Beta.
    auto moveToBeta = [&](fw::Window& win) {
        auto& editor = dynamic_cast<TimeCardWindow&>(win);
        editor.EditJob().SetText("Beta");
        editor.RecordBtn().Push();
    };
    // Filter on Acme: the edited entry moves to Beta, and so does the filter.
    w.JobMenu().SelectByID(acme->ID());
    w.TimeList().SetSelectedRowIndex(0);
    const qint64 id = w.TimeList().GetSelectedID();
    modals.steps = {moveToBeta};
    // A double click opens the editor for the selected row.
    w.TimeList_DoubleClick();
    EXPECT_EQ(fx.doc->GetTimeCard(id)->Job, beta->ID());
    // The filter showed only Acme, so it moves to Beta, where the edited entry still lists and
    // stays selected.
    EXPECT_EQ(w.JobMenu().GetSelectedID(), beta->ID());
    EXPECT_EQ(w.TimeList().GetSelectedID(), id);

    // "All Jobs" stays.
    w.JobMenu().SelectByID(-1);
    w.TimeList().SelectRecord(id);
    modals.steps = {[&](fw::Window& win) {
        auto& editor = dynamic_cast<TimeCardWindow&>(win);
        editor.EditJob().SetText("Acme");
        editor.RecordBtn().Push();
    }};
    w.TimeList_DoubleClick();
    // With every job shown, the filter stays on -1 and the entry stays selected.
    EXPECT_EQ(w.JobMenu().GetSelectedID(), -1);
    EXPECT_EQ(w.TimeList().GetSelectedID(), id);
}

TEST_F(MainWindowTest, QuickEntrySavedAndCancelled)
{
    makeSample();
    MainWindow& w = open();
    hrvtest::ScriptedModals modals;
    w.JobMenu().SelectByID(beta->ID());
    QString preset;
    modals.steps = {[&](fw::Window& win) {
        auto& q = dynamic_cast<QuickEntryWindow&>(win);
        // Captures the job field as the quick entry opened, then accepts it unchanged.
        preset = q.jobField().Text();
        q.actionButton().Push();
    }};
    // The command returns true whether the quick entry is saved or cancelled.
    EXPECT_TRUE(w._FileQuickEntry_Action());
    EXPECT_EQ(preset, "Beta");
    const HRVTimeCardPtr made = fx.doc->GetTimeCard(w.TimeList().GetSelectedID());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Job, beta->ID());
    // Accepted unchanged, the quick entry makes a quarter-hour entry on the filtered job and
    // selects it.
    EXPECT_EQ(made->totalHours(), 0.25);

    w.JobMenu().SelectByID(-1);
    const QByteArray before = hrvtest::readFile(fx.path());
    modals.steps = {[&](fw::Window& win) {
        auto& q = dynamic_cast<QuickEntryWindow&>(win);
        preset = q.jobField().Text();
        q.cancelButton().Push();
    }};
    EXPECT_TRUE(w._FileQuickEntry_Action());
    // With every job shown, the job field opens empty, and the cancel leaves the file's bytes
    // unchanged.
    EXPECT_EQ(preset, "");
    EXPECT_EQ(hrvtest::readFile(fx.path()), before);
}

TEST_F(MainWindowTest, TimerStoppedAndRecordedBecomesTheEntryInPlace)
{
    makeSample();
    MainWindow& w = open();
    w.JobMenu().SelectByID(acme->ID());
    hrvtest::ScriptedModals modals;
    modals.steps = {record()};
    w.TimerBtn_Action(); // started through the editor
    std::shared_ptr<HRVTimerBlock> timer = fx.doc->GetTCTimer();
    ASSERT_NE(timer, nullptr);
    const qint64 id = timer->ID();
    // The file size with the timer running, compared after the stop.
    const qint64 size = fx.fileSize();
    EXPECT_EQ(w.TimerLabel().Text(), "Now Timing: Acme");

    // Stopped and cancelled: still running, nothing written.
    modals.steps = {cancel()};
    w.TimerBtn_Action();
    EXPECT_NE(fx.doc->GetTCTimer(), nullptr);
    EXPECT_EQ(w.TimerBtn().Caption(), "Stop Timer");

    // One hour passes before the stop is recorded.
    fx.clock.Advance(3600);
    modals.steps = {record()};
    w.TimerBtn_Action();
    EXPECT_EQ(fx.doc->GetTCTimer(), nullptr);
    // The entry takes the timer's ID and the file does not grow, so the recorded stop reuses the
    // timer's block rather than appending.
    const HRVTimeCardPtr entry = fx.doc->GetTimeCard(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(fx.fileSize(), size);
    EXPECT_EQ(w.TimerBtn().Caption(), "Start Timer");
    EXPECT_FALSE(w.CancelTimerBtn().Visible());
    // The new entry is selected, and the timer controls are back to a start.
    EXPECT_EQ(w.TimeList().GetSelectedID(), id);
}

TEST_F(MainWindowTest, TimerStartCancelledInTheEditorLeavesAFreeBlock)
{
    makeSample();
    MainWindow& w = open();
    hrvtest::ScriptedModals modals;
    modals.steps = {cancel()};
    const qint64 size = fx.fileSize();
    w.TimerBtn_Action();
    EXPECT_EQ(fx.doc->GetTCTimer(), nullptr);
    EXPECT_GT(fx.fileSize(), size); // the appended entry, now a free block
    EXPECT_EQ(w.TimerBtn().Caption(), "Start Timer");
}

TEST_F(MainWindowTest, AStopWhoseCommitFailsLeavesTheTimerRunning)
{
    makeSample();
    MainWindow& w = open();
    w.JobMenu().SelectByID(acme->ID());
    hrvtest::FixedKeyboard ctrl(Qt::ControlModifier);
    hrvtest::ScriptedModals modals;
    // A stop that succeeds, counted; then the same stop with its last write
    // (the entry's own commit) failing.
    w.TimerBtn_Action();
    // Control was held, so the first start opened no editor; the stop opens one, and its writes
    // are counted from the reset.
    modals.steps = {record()};
    fw::IOFaults::Reset();
    w.TimerBtn_Action();
    const int writes = fw::IOFaults::WritesSeen();
    ASSERT_EQ(fx.doc->GetTCTimer(), nullptr);

    // Starts a new timer, whose ID must still be there after the failed stop.
    w.TimerBtn_Action();
    const qint64 id = fx.doc->GetTCTimer()->ID();
    modals.steps = {record()};
    fw::IOFaults::Reset();
    // Fails the last write counted above, which is the entry's own commit.
    fw::IOFaults::FailWrite(writes);
    w.TimerBtn_Action();
    fw::IOFaults::Reset();
    ASSERT_NE(fx.doc->GetTCTimer(), nullptr);
    EXPECT_EQ(fx.doc->GetTCTimer()->ID(), id);
    // No entry exists under the timer's ID, and the reopen below shows the timer still stored in
    // the file.
    EXPECT_EQ(fx.doc->GetTimeCard(id), nullptr);
    EXPECT_EQ(w.TimerBtn().Caption(), "Stop Timer");
    closeWindow();
    fx.doc = fx.reopen();
    ASSERT_NE(fx.doc->GetTCTimer(), nullptr);
    EXPECT_EQ(fx.doc->GetTCTimer()->ID(), id);
}

TEST_F(MainWindowTest, AWindowClosedWhileAnEditorIsUpDoesNothingMore)
{
    makeSample();
    MainWindow& w = open();
    hrvtest::ScriptedModals modals;
    // Closes the main window from inside the editor, then the editor. The timer command must then
    // end without a document and without a message.
    auto closeMainThenCancel = [&](fw::Window& editor) {
        w.Close();
        editor.Close();
    };
    modals.steps = {closeMainThenCancel};
    w.TimerBtn_Action();
    EXPECT_EQ(w.Document(), nullptr);
    EXPECT_TRUE(fx.messages.texts.isEmpty()) << fx.messages.texts.join("|").toStdString();
    fx.doc.reset();
}

TEST_F(MainWindowTest, AWindowClosedWhileTheJobListIsUpDoesNothingMore)
{
    makeSample();
    MainWindow& w = open();
    hrvtest::ScriptedModals modals;
    // The main window closes while the job list is up. The command must end without a document and
    // without a message.
    modals.steps = {[&](fw::Window&) { w.Close(); }};
    w._EditEditJobs_Action();
    EXPECT_EQ(w.Document(), nullptr);
    EXPECT_TRUE(fx.messages.texts.isEmpty()) << fx.messages.texts.join("|").toStdString();
    fx.doc.reset();
}

TEST_F(MainWindowTest, ANewJobReportedByTheEditorIsEditedThenTheEntryEditedAgain)
{
    // Each pass builds the sample again and opens a new window, so the two outcomes do not share
    // state.
    for (bool recordSecond : {true, false}) {
        SCOPED_TRACE(recordSecond ? "second editor records" : "second editor cancels");
        makeSample();
        MainWindow& w = open();
        w.JobMenu().SelectByID(acme->ID());
        hrvtest::ScriptedModals modals;
        qint64 made = 0;
        QString secondJob;
        const QByteArray before = hrvtest::readFile(fx.path());
        modals.steps = {
            // Stands in for the editor's job set-up: it made a job and
            // reports it through the result block, as cancelled.
            [&](fw::Window& win) {
                auto& editor = dynamic_cast<TimeCardWindow&>(win);
                HRVJobPtr job = fx.doc->NewJob();
                job->Label = "Gamma";
                ASSERT_TRUE(job->DoCommit());
                made = job->ID();
                // Bytes 0 and 1 of the result block set true and the new job's ID written at
                // offset 2 report the cancel together with the job it made.
                editor.CancelClicked.writeBoolean(0, true);
                editor.CancelClicked.writeBoolean(1, true);
                editor.CancelClicked.writeInt32(2, qint32(made));
                editor.Close();
            },
            // The job list opens on the new job.
            [&](fw::Window& win) {
                auto& jobs = dynamic_cast<JobListWindow&>(win);
                ASSERT_NE(jobs.SelectedJob(), nullptr);
                EXPECT_EQ(jobs.SelectedJob()->ID(), made);
                jobs.PushButton1().Push(); // Save
            },
            // The same entry again, now on the new job; byte 1 still reads
            // true, and no third editor follows.
            [&](fw::Window& win) {
                auto& editor = dynamic_cast<TimeCardWindow&>(win);
                secondJob = editor.EditJob().Text();
                EXPECT_TRUE(editor.CancelClicked.readBoolean(1));
                if (recordSecond)
                    editor.RecordBtn().Push();
                else
                    editor.CancelBtn().Push();
            },
        };
        w._FileEnterNewTime_Action();
        // Exactly three windows open, in this order: the editor, the job list, and the editor
        // again.
        EXPECT_EQ(modals.titles, (QStringList{"Edit Time Card", "Job List", "Edit Time Card"}));
        EXPECT_EQ(secondJob, "Gamma");
        // The job pop-up was rebuilt after the job list: the new job is offered.
        EXPECT_NE(std::find(w.JobMenu().IDList().begin(), w.JobMenu().IDList().end(), made),
                  w.JobMenu().IDList().end());
        const HRVTimeListPtr all = fx.allEntries();
        if (recordSecond) {
            const HRVTimeCardPtr entry = all->Item(all->Count() - 1);
            EXPECT_EQ(entry->Job, made);
            // The filter showed one job: it follows the entry to the new one.
            EXPECT_EQ(w.JobMenu().GetSelectedID(), made);
            EXPECT_EQ(w.TimeList().GetSelectedID(), entry->ID());
        } else {
            // The second cancel adds no entry, so the count stays at six and the filter stays on
            // Acme.
            EXPECT_EQ(all->Count(), 6);
            EXPECT_EQ(w.JobMenu().GetSelectedID(), acme->ID());
        }
        EXPECT_TRUE(fx.messages.texts.isEmpty()) << fx.messages.texts.join("|").toStdString();
        // Closes the window before the next pass builds its own.
        closeWindow();
    }
}

TEST_F(MainWindowTest, EachCommandRefreshesOnceAndOnceMoreWhenTheFilterMoves)
{
    makeSample();
    MainWindow& w = open();
    hrvtest::ScriptedModals modals;
    hrvtest::ScriptedAlerts alerts;
    // Makes a step that sets the editor's job by label and records.
    auto editorRecordsAs = [](const char* job) {
        return [job](fw::Window& win) {
            auto& editor = dynamic_cast<TimeCardWindow&>(win);
            editor.EditJob().SetText(QString::fromLatin1(job));
            editor.RecordBtn().Push();
        };
    };
    // Selects the first listed row and opens it in the editor with the given step.
    auto firstRowEdited = [&](hrvtest::ScriptedModals::Step step) {
        w.TimeList().SetSelectedRowIndex(0);
        modals.steps = {step};
        w.TimeList_DoubleClick();
    };

    // Steps in order; each starts where the one before left the window.
    struct Step {
        const char* name;
        std::function<void()> command;
        int refreshes;
    };
    // The steps run in order on one window. Each expects a given number of refreshes: 0 for
    // cancels and for a start with Control held, 2 when the filter moves or a stop follows the
    // editor's refresh.
    const Step steps[] = {
        {"job filter on Acme", [&] { w.JobMenu().SelectByID(acme->ID()); }, 1},
        {"Days view", [&] { w.ViewByMenu().SetSelectedRowIndex(0); }, 1},
        {"new entry recorded", [&] {
             modals.steps = {editorRecordsAs("Acme")};
             w._FileEnterNewTime_Action();
         }, 1},
        {"edit cancelled", [&] { firstRowEdited(cancel()); }, 0},
        // The filter follows the entry to Beta: one refresh more.
        {"entry moved to Beta", [&] { firstRowEdited(editorRecordsAs("Beta")); }, 2},
        {"quick entry saved", [&] {
             modals.steps = {[](fw::Window& win) {
                 dynamic_cast<QuickEntryWindow&>(win).actionButton().Push();
             }};
             w._FileQuickEntry_Action();
         }, 1},
        {"quick entry cancelled", [&] { w._FileQuickEntry_Action(); }, 0},
        {"timer started with Ctrl", [&] {
             hrvtest::FixedKeyboard ctrl(Qt::ControlModifier);
             w.TimerBtn_Action();
         }, 0},
        // The editor's refresh still sees the timer; the stop's own follows.
        {"timer stopped and recorded", [&] {
             modals.steps = {record()};
             w.TimerBtn_Action();
         }, 2},
        {"delete cancelled", [&] {
             alerts.answers = {false};
             w._EditDelete_Action();
         }, 0},
        {"Month view", [&] { w.ViewByMenu().SetSelectedRowIndex(2); }, 1},
        {"May pressed", [&] { hrvtest::click(w.MonthSelectorBtn(5)); }, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const int before = w.RefreshCount();
        s.command();
        // Only the refreshes caused by this step's command are counted.
        EXPECT_EQ(w.RefreshCount() - before, s.refreshes);
    }
    // The move to Beta left the filter there, and no later step changes it.
    EXPECT_EQ(w.JobMenu().GetSelectedID(), beta->ID());
    EXPECT_TRUE(fx.messages.texts.isEmpty()) << fx.messages.texts.join("|").toStdString();
}
