/*
 * Drives the main window's commands against a document the fixture writes to disk, then checks
 * what reached the file, the messages, the print blocks and the window's controls.
 * MainWindowExportTest adds a scripted save-location reply and a helper that exports every entry
 * of the document. The other tests script modal windows, alerts and held keys, and inject I/O
 * faults counted in writes. Several tests first count the writes a command takes and then fail the
 * last of them. Tests that print cancel at the printer, yet still read the header and body blocks
 * the window kept from its last print, and reopen the document to see what was truly written.
 */
#include "MainWindowFixture.h"

#include "fw/core/BinaryStream.h"
#include "model/HRVJobList.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVTimerBlock.h"
#include "print/HRVPrintOptions.h"
#include "print/PrintOptionsWindow.h"
#include "windows/jobs/JobListWindow.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using hrvtest::at;

class MainWindowExportTest : public MainWindowTest {
protected:
    // The export's target lies in the same folder as the document, named out.txt, so tests can
    // check whether it exists and read it back.
    QString target() const { return QDir(QFileInfo(fx.path()).absolutePath()).filePath("out.txt"); }

    // Exports every entry the document holds, not only the listed ones, with default-constructed
    // options except the title, which also feeds the suggested file name.
    void exportAll(MainWindow& w, const QString& title = "Untitled Report")
    {
        HRVPrintOptions options;
        options.ReportTitle = title;
        w.DoExportToFile(options, *fx.allEntries());
    }

    // Holds the reply to the next save-location request and records each request; left without an
    // answer, the request reads as cancelled and nothing is written.
    hrvtest::ScriptedSaveLocation save;
};

TEST_F(MainWindowExportTest, WritesOneLinePerEntryInDocumentOrder)
{
    fx.doc = fx.createAndOpen();
    acme = fx.addJob("Acme");
    // Made first, listed last by the window: the export keeps file order.
    HRVTimeCardPtr late = fx.addEntry(acme->ID(), at(2024, 3, 14, 22), at(2024, 3, 15, 1, 30),
                                      1800, 20);
    // The late entry was made first, so file order puts it first. 22:00 to 01:30 is 3.5 hours;
    // with the 1800 it exports as 3 hours, and 3 × 20 gives the pay of 60. The early entry is 1
    // hour at 1234.5.
    HRVTimeCardPtr early = fx.addEntry(acme->ID(), at(2024, 3, 1, 9), at(2024, 3, 1, 10), 0,
                                       1234.5);
    // Job ID 4242 names no job in this document, so the export labels the row <unknown>. 9:00 to
    // 9:06 is 0.1 hours, and at 10 that pays 1.
    fx.addEntry(4242, at(2024, 3, 2, 9), at(2024, 3, 2, 9, 6), 0, 10);
    auto note = fx.doc->NewNote();
    // The tab and the line break come out of the export as spaces, so the row keeps its seven
    // tab-separated columns and stays on one line.
    note->Text = "two\tparts\nand a line";
    ASSERT_TRUE(note->DoCommit());
    late->Note = note->ID();
    ASSERT_TRUE(late->DoCommit());
    auto blank = fx.doc->NewNote();
    // An empty note. After the reopen it exports as the lone space that ends the early entry's
    // row.
    blank->Text = "";
    ASSERT_TRUE(blank->DoCommit());
    early->Note = blank->ID();
    ASSERT_TRUE(early->DoCommit());
    fx.doc = fx.reopen(fx.doc); // the empty note reads back as one space
    MainWindow& w = open();

    save.answer = fw::FolderItem(target());
    // The slash and the control byte in the title each become a dash in the suggested name, giving
    // March-2024-.txt.
    exportAll(w, "March/2024\x01");
    ASSERT_EQ(save.requests.size(), 1u);
    const fw::SaveLocationRequest& r = save.requests[0];
    EXPECT_EQ(r.title, "Horavel Export");
    EXPECT_EQ(r.prompt, "Text Spreadsheet export");
    EXPECT_EQ(r.actionCaption, "Save");
    EXPECT_EQ(r.cancelCaption, "Cancel");
    EXPECT_EQ(r.filter, "TextSpreadsheet");
    // The request is parented to the main window itself.
    EXPECT_EQ(r.parent, &w);
    EXPECT_EQ(r.suggestedName, "March-2024-.txt");

    const fw::Date s1(2024, 3, 14, 22), e1(2024, 3, 15, 1, 30);
    const fw::Date s2(2024, 3, 1, 9), e2(2024, 3, 1, 10);
    const fw::Date s3(2024, 3, 2, 9), e3(2024, 3, 2, 9, 6);
    // The header and then one row per entry, in file order. Hours and pay print with no fixed
    // decimals: 3, 60, 1, 1234.5, 0.1, 1.
    const QString expected =
        "Job\tDate\tBegin\tEnd\tHours\tPay\tNotes\n"
        "Acme\t" + s1.ShortDate() + "\t" + s1.ShortTime() + "\t" + e1.ShortTime()
        + "\t3\t60\ttwo parts and a line\n"
        "Acme\t" + s2.ShortDate() + "\t" + s2.ShortTime() + "\t" + e2.ShortTime()
        + "\t1\t1234.5\t \n"
        "<unknown>\t" + s3.ShortDate() + "\t" + s3.ShortTime() + "\t" + e3.ShortTime()
        + "\t0.1\t1\t\n";
    EXPECT_EQ(hrvtest::readFile(target()), expected.toUtf8());
    // A title without awkward characters passes through as it is and gains the .txt extension.
    EXPECT_EQ(MainWindow::ExportFileName("Untitled Report"), "Untitled Report.txt");
}

TEST_F(MainWindowExportTest, CancelledWritesNothingAndAnOpenFileIsNeverReplaced)
{
    makeSample();
    MainWindow& w = open();
    const QByteArray before = hrvtest::readFile(fx.path());
    exportAll(w); // no answer: cancelled
    EXPECT_TRUE(fx.messages.texts.isEmpty());
    // A cancelled request neither reports anything nor creates the target.
    EXPECT_FALSE(QFileInfo::exists(target()));

    // Pointing the export at the open document's own file is refused with a message. The
    // document's bytes are unchanged, and its job list still answers.
    save.answer = fw::FolderItem(fx.path());
    exportAll(w);
    EXPECT_EQ(fx.messages.texts.value(0),
              "The export cannot replace a file that Horavel has open. Please choose another "
              "name.");
    EXPECT_EQ(hrvtest::readFile(fx.path()), before);
    EXPECT_TRUE(w.Document()->GetJobList()->jobByIDMatch(acme->ID()));
}

TEST_F(MainWindowExportTest, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    makeSample();
    MainWindow& w = open();
    hrvtest::writeFile(target(), "old");
    save.answer = fw::FolderItem(target());
    // Fails the second write from here on. Exactly one message names the file, and the target
    // still holds the old text.
    fw::IOFaults::FailWrite(2);
    exportAll(w);
    // Resets so that no later write in this test is failed.
    fw::IOFaults::Reset();
    ASSERT_EQ(fx.messages.texts.size(), 1);
    EXPECT_TRUE(fx.messages.texts[0].startsWith("Horavel could not write to the file " + target()
                                                + ": "))
        << fx.messages.texts[0].toStdString();
    EXPECT_EQ(hrvtest::readFile(target()), "old");

    fx.messages.texts.clear();
    // A path below a folder that does not exist cannot be created, which yields the plain creation
    // message rather than the write error.
    save.answer = fw::FolderItem(target() + "/nowhere/out.txt");
    exportAll(w);
    EXPECT_EQ(fx.messages.texts, QStringList{"There was an error creating the file."});
}

TEST_F(MainWindowTest, TimerStartedWithCtrlRunsUntilClearedAndShowsAgainOnReopening)
{
    makeSample();
    MainWindow* w = &open();
    w->JobMenu().SelectByID(acme->ID());
    {
        // Control is held only inside this block. With it held, the timer starts without opening
        // the time-card editor.
        hrvtest::FixedKeyboard ctrl(Qt::ControlModifier);
        w->TimerBtn_Action();
    }
    std::shared_ptr<HRVTimerBlock> timer = fx.doc->GetTCTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Job, acme->ID());
    // A newly started timer spans 60 seconds from its start to its end.
    EXPECT_EQ(timer->EndTime.TotalSeconds() - timer->StartTime.TotalSeconds(), 60);
    const QString details = "Started on " + timer->StartTime.ShortDate() + " at "
                            + timer->StartTime.ShortTime();
    EXPECT_EQ(w->TimerBtn().Caption(), "Stop Timer");
    EXPECT_EQ(w->TimerLabel().Text(), "Now Timing: Acme");
    EXPECT_EQ(w->TimerDetails().Text(), details);
    EXPECT_TRUE(w->CancelTimerBtn().Visible());

    // The timer is stored in the file, so the reopened window shows it running, with the same
    // details.
    w = &reopen();
    EXPECT_EQ(w->TimerBtn().Caption(), "Stop Timer");
    EXPECT_EQ(w->TimerDetails().Text(), details);

    hrvtest::ScriptedAlerts alerts;
    // The first answer declines the confirmation, so the timer must survive. The second answer
    // accepts, and the timer is cleared.
    alerts.answers = {false};
    w->CancelTimerBtn_Action();
    EXPECT_NE(fx.doc->GetTCTimer(), nullptr);
    EXPECT_EQ(alerts.asked.at(0).text, "Are you sure you want to clear the timer?");
    EXPECT_EQ(alerts.asked.at(0).actionCaption, "Clear");
    alerts.answers = {true};
    w->CancelTimerBtn_Action();
    EXPECT_EQ(fx.doc->GetTCTimer(), nullptr);
    EXPECT_EQ(w->TimerBtn().Caption(), "Start Timer");
    EXPECT_EQ(w->TimerLabel().Text(), "");
    EXPECT_FALSE(w->CancelTimerBtn().Visible());
}

TEST_F(MainWindowTest, TimerForAllJobsShowsNoJobAndAFailedStartLeavesNoTimer)
{
    makeSample();
    MainWindow& w = open();
    // Control stays held for the rest of the test, so both starts skip the editor.
    hrvtest::FixedKeyboard ctrl(Qt::ControlModifier);
    const qint64 size = fx.fileSize();
    // The first write of the start fails. No timer is left, the button still offers a start, and
    // the file is no larger than before.
    fw::IOFaults::FailWrite(1);
    w.TimerBtn_Action();
    fw::IOFaults::Reset();
    EXPECT_EQ(fx.doc->GetTCTimer(), nullptr);
    EXPECT_EQ(w.TimerBtn().Caption(), "Start Timer");
    EXPECT_EQ(fx.fileSize(), size);

    // No job is chosen in the menu, so the timer's job is -1 and the label and details stay empty
    // while the timer runs.
    w.TimerBtn_Action();
    ASSERT_NE(fx.doc->GetTCTimer(), nullptr);
    EXPECT_EQ(fx.doc->GetTCTimer()->Job, -1);
    EXPECT_EQ(w.TimerBtn().Caption(), "Stop Timer");
    EXPECT_EQ(w.TimerLabel().Text(), "");
    EXPECT_EQ(w.TimerDetails().Text(), "");
    EXPECT_TRUE(w.CancelTimerBtn().Visible());
}

TEST_F(MainWindowTest, EditJobsRefreshesOnceAndReselectsTheEntry)
{
    makeSample();
    MainWindow& w = open();
    w.JobMenu().SelectByID(beta->ID());
    ASSERT_EQ(w.TimeList().ListCount(), 1);
    w.TimeList().SetSelectedRowIndex(0);
    const qint64 id = w.TimeList().GetSelectedID();
    hrvtest::ScriptedModals modals;
    // RefreshCount counts the window's list refreshes. The job editor must add exactly one.
    const int before = w.RefreshCount();
    w._EditEditJobs_Action();
    EXPECT_EQ(modals.titles, QStringList{"Job List"});
    // Rebuilding the job menu raises Change as it clears and reselects;
    // the window refreshes once all the same.
    EXPECT_EQ(w.RefreshCount(), before + 1);
    EXPECT_EQ(w.JobMenu().GetSelectedID(), beta->ID());
    EXPECT_EQ(w.TimeList().GetSelectedID(), id);

    // Beta disabled in the editor: its entry goes, nothing is selected.
    modals.steps = {[&](fw::Window&) {
        // Runs inside the modal job list. Disabling the job takes its one entry out of the list,
        // so neither the job menu nor the time list keeps a selection afterwards.
        beta->Disabled = true;
        ASSERT_TRUE(beta->DoCommit());
    }};
    w._EditEditJobs_Action();
    EXPECT_EQ(w.TimeList().GetSelectedID(), -1);
    EXPECT_EQ(w.JobMenu().GetSelectedID(), -1);
}

TEST_F(MainWindowTest, PrintAndExportNeedAJob)
{
    fx.doc = fx.createAndOpen();
    MainWindow& w = open();
    w._FilePrint_Action();
    w._FileExport_Action();
    // A new document has no job, so each command refuses with the same message.
    EXPECT_EQ(fx.messages.texts, (QStringList{"You don't have any data to print or export.",
                                             "You don't have any data to print or export."}));
}

TEST_F(MainWindowTest, ATimerWhoseFirstCommitFailsIsDeletedAsARefusedStart)
{
    makeSample();
    MainWindow& w = open();
    hrvtest::FixedKeyboard ctrl(Qt::ControlModifier);
    hrvtest::ScriptedAlerts alerts;
    alerts.answers = {true};
    // How many writes a start takes, then the same start with its last
    // write (the timer's own commit) failing.
    fw::IOFaults::Reset();
    w.TimerBtn_Action();
    const int writes = fw::IOFaults::WritesSeen();
    // The start must take more than one write, so failing the last one leaves the earlier writes
    // in place.
    ASSERT_GT(writes, 1);
    // The alert answers yes, so the timer is cleared, and the second start begins from the same
    // state as the first.
    w.CancelTimerBtn_Action();
    ASSERT_EQ(fx.doc->GetTCTimer(), nullptr);

    fw::IOFaults::Reset();
    // Fails the last write counted above, which is the timer's own commit.
    fw::IOFaults::FailWrite(writes);
    w.TimerBtn_Action();
    fw::IOFaults::Reset();
    EXPECT_EQ(fx.doc->GetTCTimer(), nullptr);
    EXPECT_EQ(w.TimerBtn().Caption(), "Start Timer");
    EXPECT_FALSE(w.CancelTimerBtn().Visible());
    // Closing and reopening reads the file itself: the refused start must leave no timer there
    // either.
    closeWindow();
    fx.doc = fx.reopen();
    EXPECT_EQ(fx.doc->GetTCTimer(), nullptr);
}

TEST_F(MainWindowTest, TheReportHoldsHeadsRowsNotesAndTotals)
{
    makeSample();
    // 8:00 to 15:30 is 7.5 hours. At 100 an hour that is 750, and with the 484.5 added the row
    // pays $1,234.50, the figure checked on the last entry row below.
    fx.addEntry(acme->ID(), at(2024, 5, 1, 8), at(2024, 5, 1, 15, 30), 0, 100, 484.5);
    auto note = fx.doc->NewNote();
    note->Text = "kick-off";
    ASSERT_TRUE(note->DoCommit());
    // The first entry in the document gets the note, so its note row is the second block of the
    // body.
    HRVTimeCardPtr withNote = fx.allEntries()->Item(0);
    withNote->Note = note->ID();
    ASSERT_TRUE(withNote->DoCommit());
    MainWindow& w = open();
    w.JobMenu().SelectByID(acme->ID());
    hrvtest::ScriptedModals modals;
    hrvtest::PdfPrinting printer(QDir(QFileInfo(fx.path()).absolutePath()).filePath("r.pdf"));
    // The printer cancels, but the window has already built the blocks read below.
    printer.cancel = true;
    modals.steps = {[](fw::Window& win) {
        // Accepts the print options window as it opened.
        dynamic_cast<PrintOptionsWindow&>(win).DefaultBtn().Push();
    }};
    w._FilePrint_Action();
    EXPECT_EQ(printer.opened, 1);
    ASSERT_TRUE(w.LastPrintHeader());
    const PrintBlockArray& head = *w.LastPrintHeader();
    ASSERT_EQ(head.size(), 2u); // all dates: title and heads
    EXPECT_EQ(head[0]->Text, "Untitled Report");
    EXPECT_TRUE(head[0]->Bold);
    EXPECT_EQ(head[1]->Text, "Job\tDate\tBegin\tEnd\tHrs\tPay\tNotes");
    // The tab stops, in points, for the seven columns of each row.
    EXPECT_EQ(head[1]->Tabs, "0, 200, 275, 350, 425, 475");
    const PrintBlockArray& body = w.LastPrintBody();
    // Acme's four entries, one note row, the totals.
    ASSERT_EQ(body.size(), 6u);
    // A note row is indented by five spaces and set in the small system font.
    EXPECT_EQ(body[1]->Text, "     kick-off");
    EXPECT_EQ(body[1]->TextFont, "SmallSystem");
    EXPECT_TRUE(body[5]->Text.startsWith("Totals:\t\t\t\t"));
    EXPECT_TRUE(body[5]->Text.contains("\t$1,"));
    // The totals row, which is also the last block, has a grey background.
    EXPECT_TRUE(body.back()->Background == fw::RGB(200, 200, 200));
    const QString last = body[4]->Text;
    // body[4] is the added entry: 7.50 hours and $1,234.50.
    EXPECT_TRUE(last.contains("\t7.50\t$1,234.50\t")) << last.toStdString();
}

// A line break or tab in a job's label or in a note, as a file may hold
// them, prints as a space, as the export writes it: the entry row keeps its
// six columns and the note row its one line.
TEST_F(MainWindowTest, ALineBreakOrTabInALabelOrANotePrintsAsASpace)
{
    fx.doc = fx.createAndOpen();
    // A label holding a tab and a line break. Printed, each becomes one space: Acme Works East.
    HRVJobPtr job = fx.addJob("Acme\tWorks\nEast");
    HRVTimeCardPtr entry = fx.addEntry(job->ID(), at(2024, 3, 14, 9), at(2024, 3, 14, 11), 0, 20);
    auto note = fx.doc->NewNote();
    // The carriage return and the line feed each become a space, which is why two spaces follow
    // 4411.
    note->Text = "Gate code 4411\r\nAsk for Maria\tat 9";
    ASSERT_TRUE(note->DoCommit());
    entry->Note = note->ID();
    ASSERT_TRUE(entry->DoCommit());
    MainWindow& w = open();
    hrvtest::ScriptedModals modals;
    hrvtest::PdfPrinting printer(QDir(QFileInfo(fx.path()).absolutePath()).filePath("r.pdf"));
    printer.cancel = true;
    modals.steps = {[](fw::Window&) { hrvtest::key(Qt::Key_Return); }}; // Print...
    // Goes through the File menu, as a user would.
    choose("FileMenu", "FilePrint");
    ASSERT_EQ(printer.opened, 1);
    const PrintBlockArray& body = w.LastPrintBody();
    ASSERT_EQ(body.size(), 3u); // the entry, its note, the totals
    // 9:00 to 11:00 is 2.00 hours, and at 20 that pays $40.00.
    EXPECT_EQ(body[0]->Text, "Acme Works East\t" + fw::Date(2024, 3, 14).ShortDate() + "\t"
                                 + entry->StartTime.ShortTime() + "\t" + entry->EndTime.ShortTime()
                                 + "\t2.00\t$40.00\t");
    EXPECT_EQ(body[1]->Text, "     Gate code 4411  Ask for Maria at 9");
}

TEST_F(MainWindowExportTest, TheOptionsWindowsChoicesDecideWhatIsPrintedOrExported)
{
    makeSample();
    MainWindow& w = open();
    w.JobMenu().SelectByID(acme->ID()); // Acme: 12, 13 and 14 March 2024
    hrvtest::ScriptedModals modals;
    hrvtest::PdfPrinting printer(QDir(QFileInfo(fx.path()).absolutePath()).filePath("r.pdf"));
    printer.cancel = true;
    save.answer = fw::FolderItem(target());
    const QString none = "You don't have any data to print or export.";

    // Each case runs one command through the options window and says what must come out of it.
    struct Case {
        const char* name;
        bool exportCommand;   // File > Export... rather than File > Print...
        bool cancel;          // the options window's Cancel
        bool exportChosen;    // "Export to file" ticked in the window
        int fromDay, toDay;   // a range of March 2024 days; 0: all dates
        int printedRows;      // -1: nothing printed
        int exportedLines;    // -1: nothing exported (header line included)
        const char* message;
    };
    const Case cases[] = {
        {"print, all dates", false, false, false, 0, 0, 3, -1, nullptr},
        {"print, 13 to 14 March", false, false, false, 13, 14, 2, -1, nullptr},
        {"print, export chosen in the window", false, false, true, 0, 0, -1, 4, nullptr},
        {"export, 12 March only", true, false, false, 12, 12, -1, 2, nullptr},
        {"print, a range without entries", false, false, false, 20, 25, -1, -1, "none"},
        {"print cancelled", false, true, false, 0, 0, -1, -1, nullptr},
        {"export cancelled", true, true, false, 0, 0, -1, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the last case's export, so a missing file means this case wrote nothing.
        QFile::remove(target());
        fx.messages.texts.clear();
        const int opened = printer.opened;
        const size_t asked = save.requests.size();
        // Starts at the opposite of the expected value, so the check below fails if the options
        // window never ran the step.
        bool loadedExport = !c.exportCommand;
        modals.steps = {[&](fw::Window& win) {
            // Active now: the window loaded the options when it came to the front.
            auto& o = dynamic_cast<PrintOptionsWindow&>(win);
            loadedExport = o.ExportOption().Value();
            if (c.cancel) {
                o.CancelBtn().Push();
                return;
            }
            if (c.exportChosen)
                o.ExportOption().SetValue(true);
            if (c.fromDay) {
                // Mode 1 switches the window to a range of dates; each field gets the focus before
                // its text is set.
                o.PrintMode().SetValue(1);
                o.EditRangeFrom().SetFocus();
                o.EditRangeFrom().SetText(fw::Date(2024, 3, c.fromDay).ShortDate());
                o.EditRangeTo().SetFocus();
                o.EditRangeTo().SetText(fw::Date(2024, 3, c.toDay).ShortDate());
            }
            o.DefaultBtn().Push();
        }};
        if (c.exportCommand)
            w._FileExport_Action();
        else
            w._FilePrint_Action();
        // Each command opens exactly one modal window, the options window.
        EXPECT_EQ(modals.titles.size(), 1);
        modals.titles.clear();
        EXPECT_EQ(loadedExport, c.exportCommand);
        EXPECT_EQ(fx.messages.texts, c.message ? QStringList{none} : QStringList{});

        // The printer opens only in cases that expect printed rows.
        EXPECT_EQ(printer.opened - opened, c.printedRows < 0 ? 0 : 1);
        if (c.printedRows >= 0) {
            const PrintBlockArray& head = *w.LastPrintHeader();
            // Title, the range line when there is a range, the column heads.
            ASSERT_EQ(head.size(), c.fromDay ? 3u : 2u);
            if (c.fromDay) {
                EXPECT_EQ(head[1]->Text, "From Date: \t" + fw::Date(2024, 3, c.fromDay).ShortDate()
                                             + "    \tTo Date: \t"
                                             + fw::Date(2024, 3, c.toDay).ShortDate() + "\t\t\t");
            }
            // One row per entry, then the totals (Acme's entries have no notes).
            EXPECT_EQ(int(w.LastPrintBody().size()), c.printedRows + 1);
        }

        // A save location is requested only in cases that expect an export.
        EXPECT_EQ(save.requests.size() - asked, c.exportedLines < 0 ? 0u : 1u);
        if (c.exportedLines >= 0) {
            const QByteArray written = hrvtest::readFile(target());
            // The count includes the header line. All dates gives Acme's three entries plus the
            // header, four lines; 12 March alone gives two.
            EXPECT_EQ(written.count('\n'), c.exportedLines);
            EXPECT_TRUE(written.startsWith("Job\tDate\tBegin\tEnd\tHours\tPay\tNotes\n"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(target()));
        }
    }
}

// The printed report as it reaches the paper: every entry row stands one
// pitch below the row before it, and a note row one (smaller) pitch below
// its entry, however far a row's words reach across the page.
TEST_F(MainWindowTest, ReportRowsStandAtOnePitchOnThePaper)
{
    // The row positions are read from the PDF with pdftotext, so the test is skipped without it.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext not installed (poppler-utils)";
    fx.doc = fx.createAndOpen();
    const QStringList labels = {"Acme", "Globex Corporation Consulting", "Initech Support",
                                "Umbrella Research and Development"};
    std::vector<HRVJobPtr> jobs;
    for (const QString& label : labels)
        jobs.push_back(fx.addJob(label));
    // Enough entries, together with the note rows, to fill more than one page; the check below
    // asserts that.
    const int entries = 60;
    QStringList dates;
    for (int i = 0; i < entries; ++i) {
        // Three entries a day from 1 to 20 March, at 7, 11 or 15 o'clock. For example, i = 4 falls
        // on day 2 from 11:00 to 13:30, since 4 % 3 = 1 and 4 % 4 = 0.
        const int day = 1 + i / 3;
        const int hour = 7 + (i % 3) * 4;
        // The jobs take turns, and their labels differ in length, so rows reach differently far
        // across the page.
        HRVTimeCardPtr e = fx.addEntry(jobs[size_t(i) % jobs.size()]->ID(),
                                       hrvtest::at(2024, 3, day, hour, 15 * (i % 4)),
                                       hrvtest::at(2024, 3, day, hour + 1 + i % 3, 30), 0,
                                       i % 2 ? 151.25 : 12.5, i % 5 ? 0 : 1000);
        // Keeps each entry's printed date, to spot entry rows among the PDF's words.
        dates << fw::Date(2024, 3, day).ShortDate();
        // i % 3 == 1 holds for 1, 4, …, 58, so 20 entries get a note.
        if (i % 3 == 1) {
            auto note = fx.doc->NewNote();
            note->Text = QStringLiteral("Note%1 on the work").arg(i);
            ASSERT_TRUE(note->DoCommit());
            e->Note = note->ID();
            ASSERT_TRUE(e->DoCommit());
        }
    }
    MainWindow& w = open();
    hrvtest::ScriptedModals modals;
    modals.steps = {[](fw::Window& win) { dynamic_cast<PrintOptionsWindow&>(win).DefaultBtn().Push(); }};
    const QString pdf = QDir(QFileInfo(fx.path()).absolutePath()).filePath("report.pdf");
    hrvtest::PdfPrinting printer(pdf);
    w._FilePrint_Action();
    ASSERT_EQ(printer.opened, 1);
    ASSERT_TRUE(QFileInfo::exists(pdf));

    QProcess p;
    // -bbox lists each word with its box, and the trailing dash sends the output to standard
    // output.
    p.start("pdftotext", {"-bbox", pdf, "-"});
    // Waits up to 60 seconds for the conversion.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());

    // Each row by the top of its first word on its page: an entry row by its
    // date, a note row by its note.
    struct Row {
        int page;
        double top;
        bool note;
    };
    std::vector<Row> rows;
    int page = 0;
    // Matches either a page start or a word, capturing the word's top (yMin) and its text.
    static const QRegularExpression token(
        R"re(<page |<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A page start moves the count on, so each row is placed on its own page.
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        const QString word = m.captured(2);
        // A word equal to an entry's date marks an entry row. A word starting with Note, other
        // than the Notes column head, marks a note row.
        if (dates.contains(word))
            rows.push_back({page, m.captured(1).toDouble(), false});
        else if (word.startsWith("Note") && word != "Notes")
            rows.push_back({page, m.captured(1).toDouble(), true});
    }
    // Top to bottom, page by page (the words come in reading order).
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Sorts by page, then by top. The sort is stable, so rows with the same top keep their
        // reading order.
        return a.page != b.page ? a.page < b.page : a.top < b.top;
    });
    // Each entry row shows exactly one date word, so there must be as many entry rows as entries.
    ASSERT_EQ(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return !r.note; }), entries);
    // page counts the page starts seen, so more than one means the rows ran onto a second page.
    ASSERT_GT(page, 1) << "the pitch is checked across more than one page";

    // The distances between neighbours on a page, in whole points (block
    // heights are whole), by what the two rows are.
    std::map<QString, std::set<int>> gaps;
    // Pairs that straddle a page break are skipped, since their distance is no pitch.
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].page != rows[i - 1].page)
            continue;
        const QString kind = QString(rows[i - 1].note ? "note" : "entry") + " to "
                             + (rows[i].note ? "note" : "entry");
        // Rounded to whole points, so each kind of neighbouring pair should give one single
        // distance.
        gaps[kind].insert(int(std::lround(rows[i].top - rows[i - 1].top)));
    }
    // Note to note never occurs, because each note row follows its own entry.
    for (const char* kind : {"entry to entry", "entry to note", "note to entry"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(gaps.count(kind));
        QStringList seen;
        for (int g : gaps[kind])
            seen << QString::number(g);
        EXPECT_EQ(gaps[kind].size(), 1u) << "pitches: " << seen.join(", ").toStdString();
    }
    // A note stands closer to its entry than the next entry would.
    EXPECT_LT(*gaps["entry to note"].begin(), *gaps["entry to entry"].begin());
}
