// The main window as a person meets it: the data file opened as the program
// opens one at launch, commands reached through the window's menu bar, its
// shortcuts, the toolbar, the buttons and the contextual menus, the editors
// answered through the modal runner.

#include "AppFixture.h"
#include "CoreTestServices.h"
#include "DocFixture.h"
#include "ServerInput.h"

#include "app/AboutWindow.h"
#include "controls/drawn/ICCalendarControl.h"
#include "controls/drawn/ICToolbarItem.h"
#include "fw/core/BinaryStream.h"
#include "fw/ui/ListBox.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimeList.h"
#include "model/HRVTimerBlock.h"
#include "windows/entry/CalSelectWindow.h"
#include "windows/entry/QuickEntryWindow.h"
#include "windows/entry/TimeCardWindow.h"
#include "windows/jobs/JobListWindow.h"
#include "print/PrintOptionsWindow.h"
#include "fw/ui/CheckBox.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/TabPanel.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QWindow>

#include <cerrno>
#include <functional>
#include <memory>
#include <typeinfo>

namespace {

using hrvtest::at;

// Every entry of the document, in file order.
class EveryEntry : public HRVTimeList {
protected:
    bool DoesMatch(HRVTimeCard&) override { return true; }
};

// A menu caption without its mnemonic marks and shortcut text.
QString caption(const QAction* a)
{
    QString text = a->text().section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text;
}

class MainWindowEndToEnd : public AppFixture {
protected:
    // Acme (last entry 9:00 to 11:30 at 20) with entries on 12 and 14 March
    // 2024, Beta (13:00 to 14:00 at 10) with one on the 14th, the fixed day.
    // Written and closed before the program starts, as a file on disk is;
    // away from the documents folder unless the test gives a path.
    QString makeSampleFile(const QString& where = QString())
    {
        const QString path = makeDataFile(where.isEmpty() ? tmp.file("elsewhere/Hours") : where);
        hrvtest::DocFixture maker; // for its addJob and addEntry
        maker.doc = std::make_shared<HRVDocument>();
        EXPECT_TRUE(maker.doc->Open(fw::FolderItem(path)));
        auto job = [&](const char* label, double lastStart, double lastEnd, double rate) {
            HRVJobPtr j = maker.addJob(QString::fromLatin1(label));
            j->LastStart.SetTotalSeconds(lastStart);
            j->LastEnd.SetTotalSeconds(lastEnd);
            j->LastRate = rate;
            EXPECT_TRUE(j->DoCommit());
            return j->ID();
        };
        acme = job("Acme", at(2024, 3, 1, 9), at(2024, 3, 1, 11, 30), 20);
        beta = job("Beta", at(2024, 3, 1, 13), at(2024, 3, 1, 14), 10);
        maker.addEntry(acme, at(2024, 3, 12, 9), at(2024, 3, 12, 17), 1800, 20);
        maker.addEntry(acme, at(2024, 3, 14, 8), at(2024, 3, 14, 10), 0, 20);
        maker.addEntry(beta, at(2024, 3, 14, 13), at(2024, 3, 14, 14, 30), 0, 10);
        maker.doc->Close();
        maker.doc.reset();
        // The maker's recorder stands in for the fixture's while it lives.
        EXPECT_TRUE(maker.messages.texts.isEmpty())
            << maker.messages.texts.join("|").toStdString();
        return path;
    }

    // Launches the program on the sample file (made on the first launch);
    // its one main window.
    MainWindow& launch()
    {
        if (path.isEmpty())
            path = makeSampleFile();
        start({path});
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
        auto windows = mainWindows();
        EXPECT_EQ(windows.size(), 1u);
        MainWindow& w = *windows.at(0);
        hrvtest::waitActive(w);
        return w;
    }

    HRVDocument& doc(MainWindow& w) { return *w.Document(); }

    // The entry last appended to the file.
    HRVTimeCardPtr lastEntry(MainWindow& w)
    {
        EveryEntry all;
        doc(w).MatchForList(all);
        return all.Count() ? all.Item(all.Count() - 1) : nullptr;
    }

    // Opens a menu of the window's menu bar with a click, as a person does
    // (the enabling pass runs as it opens), and clicks the item. Answers
    // whether the item was enabled; a disabled one is not picked, and the
    // menu is closed with Esc.
    bool chooseMenu(MainWindow& w, const QString& menuTitle, const QString& itemText)
    {
        auto* bar = w.Frame()->findChild<QMenuBar*>();
        EXPECT_NE(bar, nullptr);
        if (!bar)
            return false;
        for (QAction* top : bar->actions()) {
            QMenu* menu = top->menu();
            if (!menu || caption(top) != menuTitle)
                continue;
            hrvtest::click(bar, bar->actionGeometry(top).center());
            if (!hrvtest::waitOpen(menu)) {
                ADD_FAILURE() << "the menu " << menuTitle.toStdString() << " did not open";
                return false;
            }
            for (QAction* a : menu->actions()) {
                if (caption(a) != itemText)
                    continue;
                if (!a->isEnabled()) {
                    hrvtest::key(Qt::Key_Escape);
                    EXPECT_TRUE(hrvtest::waitFor([&] { return !menu->isVisible(); }));
                    return false;
                }
                hrvtest::click(menu, menu->actionGeometry(a).center());
                EXPECT_FALSE(menu->isVisible());
                return true;
            }
            hrvtest::key(Qt::Key_Escape);
        }
        ADD_FAILURE() << "no menu item " << menuTitle.toStdString() << " > "
                      << itemText.toStdString();
        return false;
    }

    // A click on the toolbar item with that label.
    void clickToolbarItem(MainWindow& w, const QString& label)
    {
        const QPoint p = toolbarPoint(w, label);
        if (p != QPoint(-1, -1))
            hrvtest::click(w.MainToolbar().Widget(), p);
    }

    void click(fw::Control& button) { hrvtest::click(button); }

    // The point of the toolbar item with that label, well inside it.
    QPoint toolbarPoint(MainWindow& w, const QString& label)
    {
        ICToolbar& bar = w.MainToolbar();
        for (int i = 0; i < bar.ItemCount(); ++i) {
            if (bar.Item(i)->Label != label)
                continue;
            for (int y = 0; y < bar.Height(); ++y)
                for (int x = 0; x < bar.Width(); ++x)
                    if (bar.FindToolAtPoint(x, y) == i)
                        return QPoint(x + 8, y + 8);
        }
        ADD_FAILURE() << "no toolbar item " << label.toStdString();
        return QPoint(-1, -1);
    }

    // A click on a row of the time list.
    void clickRow(MainWindow& w, int row)
    {
        QTreeView* view = w.TimeList().View();
        const QRect r = view->visualRect(view->model()->index(row, 0));
        hrvtest::click(view->viewport(), r.center());
    }

    // The point of a day cell of the calendar as last painted (month, day).
    QPoint calendarCell(MainWindow& w, int month, int day)
    {
        return calendarCell(w, w.CalendarView(), month, day);
    }
    QPoint calendarCell(fw::Window& w, ICCalendarControl& cal, int month, int day)
    {
        w.Frame()->grab(); // paints: the hit test uses the last paint's geometry
        for (int y = 0; y < cal.Height(); ++y)
            for (int x = 0; x < cal.Width(); ++x)
                if (const fw::DatePtr d = cal.findDateForCellAtPoint(x, y);
                    d && d->Day() == day && d->Month() == month)
                    return QPoint(x + 3, y + 3);
        ADD_FAILURE() << "no cell for " << month << "/" << day;
        return QPoint(-1, -1);
    }

    // The Timer button clicked with Ctrl held starts a timer without its editor.
    void startTimerWithoutEditor(MainWindow& w)
    {
        hrvtest::FixedKeyboard ctrl(Qt::ControlModifier);
        click(w.TimerBtn());
    }

    // A right-click; the window system turns it into a contextual-menu request.
    void contextClick(fw::Control& control, QPoint p)
    {
        hrvtest::click(control.Widget(), p, Qt::RightButton);
    }

    // The filter chosen in its pop-up, as a person chooses it.
    void chooseJobFilter(MainWindow& w, qint64 job) { chooseJob(w.JobMenu(), job); }
    void chooseJob(JobPopupMenu& menu, qint64 job)
    {
        const std::vector<qint64>& ids = menu.IDList();
        for (size_t row = 0; row < ids.size(); ++row)
            if (ids[row] == job) {
                hrvtest::chooseRow(menu.Combo(), int(row));
                return;
            }
        ADD_FAILURE() << "no job " << job;
    }

    QStringList listed(MainWindow& w)
    {
        QStringList out;
        for (int r = 0; r < w.TimeList().ListCount(); ++r)
            out << w.TimeList().Cell(r, 0) + " " + w.TimeList().Cell(r, 2);
        return out;
    }

    hrvtest::FixedClock clock{hrvtest::DocFixture::fixedNow()};
    hrvtest::ScriptedContextMenus contextMenus;
    QString path;
    qint64 acme = 0, beta = 0;
};

// A window the person can see and type into: exposed and active.
void expectUpFront(fw::Window& win)
{
    QWindow* handle = win.Frame()->windowHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->isExposed()) << win.Title().toStdString();
    EXPECT_TRUE(win.IsActive()) << win.Title().toStdString();
}

// Print Options' "Range" page, as a person opens it.
void openRangePage(PrintOptionsWindow& options)
{
    auto* tabs = options.PrintMode().Widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    hrvtest::click(tabs, tabs->tabRect(1).center());
}

// From Print Options, the date picker of its From Date.
void openFromDatePicker(fw::Window& win)
{
    auto& options = dynamic_cast<PrintOptionsWindow&>(win);
    openRangePage(options);
    if (!testing::Test::HasFatalFailure())
        hrvtest::click(options.BevelButton1());
}

// From the Job List, the delete window of the selected job.
void pressRemoveJob(fw::Window& win)
{
    hrvtest::click(dynamic_cast<JobListWindow&>(win).RemoveJobBtn());
}

hrvtest::ScriptedModals::Step recordAs(const char* job)
{
    return [job](fw::Window& w) {
        auto& editor = dynamic_cast<TimeCardWindow&>(w);
        if (job)
            editor.EditJob().SetText(QString::fromLatin1(job));
        editor.RecordBtn().Push();
    };
}

TEST_F(MainWindowEndToEnd, NewEntriesFromToolbarMenuShortcutAndCalendarAreRecordedAndSelected)
{
    MainWindow& w = launch();
    // A new file's Week view on the fixed day, every job.
    EXPECT_EQ(w.TotalHoursLabel().Text(), "Total Hours: 3.50");
    chooseJobFilter(w, acme);
    ASSERT_EQ(w.JobMenu().GetSelectedID(), acme);
    EXPECT_EQ(w.TotalHoursLabel().Text(), "Total Hours: 2.00");

    struct Case {
        const char* name;
        std::function<void()> command;
        int day;            // of March 2024
        const char* hours;  // the summary afterwards
        const char* pay;
    };
    const Case cases[] = {
        {"toolbar New Time", [&] { clickToolbarItem(w, "New Time"); }, 14, "4.50", "90.00"},
        {"File > New Entry...", [&] { EXPECT_TRUE(chooseMenu(w, "File", "New Entry...")); }, 14,
         "7.00", "140.00"},
        {"Ctrl+N", [&] { hrvtest::key(Qt::Key_N, Qt::ControlModifier); },
         14, "9.50", "190.00"},
        // Another day than the one shown: recorded, not listed, nothing selected.
        {"calendar New Time for",
         [&] {
             const QPoint p = calendarCell(w, 3, 20);
             contextMenus.choice = "New Time for " + fw::Date(2024, 3, 20).LongDate() + "...";
             contextClick(w.CalendarView(), p);
             EXPECT_EQ(contextMenus.shownTexts.value(0), contextMenus.choice);
         },
         20, "9.50", "190.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modals.titles.clear();
        modals.steps = {recordAs(nullptr)}; // the filter's job, as loaded
        const qint64 size = QFileInfo(path).size();
        c.command();
        EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});
        EXPECT_GT(QFileInfo(path).size(), size);
        const HRVTimeCardPtr made = lastEntry(w);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Job, acme);
        EXPECT_EQ(made->StartTime.Day(), c.day);
        EXPECT_EQ(made->StartTime.Hour(), 9); // the job's last times
        EXPECT_EQ(made->EndTime.Minute(), 30);
        EXPECT_EQ(w.TimeList().GetSelectedID(), c.day == 14 ? made->ID() : -1);
        EXPECT_EQ(w.TotalHoursLabel().Text(), QString("Total Hours: ") + c.hours);
        EXPECT_EQ(w.TotalPayLabel().Text(), QString("Total Pay: $") + c.pay);
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();

    // After a toolbar command both items are still enabled.
    EXPECT_TRUE(w.MainToolbar().Item(0)->Enabled);
    EXPECT_TRUE(w.MainToolbar().Item(1)->Enabled);
    if (const QByteArray dir = qgetenv("HRV_SAVE_RENDERS"); !dir.isEmpty())
        w.Frame()->grab().toImage().save(QString::fromLocal8Bit(dir) + "/MainWindowEndToEnd.png");
}

TEST_F(MainWindowEndToEnd, NewEntryForAllJobsIsRefusedUntilAJobIsChosen)
{
    MainWindow& w = launch();
    ASSERT_EQ(w.JobMenu().GetSelectedID(), -1);
    modals.steps = {[&](fw::Window& win) {
        auto& editor = dynamic_cast<TimeCardWindow&>(win);
        EXPECT_EQ(editor.EditJob().Text(), "");
        editor.RecordBtn().Push(); // refused: stays open
        EXPECT_TRUE(editor.IsOpen());
        editor.EditJob().SetText("Beta");
        editor.RecordBtn().Push();
    }};
    ASSERT_TRUE(chooseMenu(w, "File", "New Entry..."));
    EXPECT_EQ(messages.texts, QStringList{"You must select a job before clicking record."});
    const HRVTimeCardPtr made = doc(w).GetTimeCard(w.TimeList().GetSelectedID());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Job, beta);
    EXPECT_EQ(made->StartTime.Hour(), 13);
    // "All Jobs" stays; Beta's new hour joins the day's 3.5.
    EXPECT_EQ(w.JobMenu().GetSelectedID(), -1);
    EXPECT_EQ(w.TotalHoursLabel().Text(), "Total Hours: 4.50");
}

TEST_F(MainWindowEndToEnd, TimerStartedWithCtrlStoppedAndRecordedInPlace)
{
    MainWindow& w = launch();
    chooseJobFilter(w, acme);
    startTimerWithoutEditor(w);
    EXPECT_TRUE(modals.titles.isEmpty()); // no editor with Ctrl held
    const std::shared_ptr<HRVTimerBlock> timer = doc(w).GetTCTimer();
    ASSERT_NE(timer, nullptr);
    const qint64 id = timer->ID();
    const qint64 size = QFileInfo(path).size();
    EXPECT_EQ(w.TimerBtn().Caption(), "Stop Timer");
    EXPECT_EQ(qobject_cast<QPushButton*>(w.TimerBtn().Widget())->text(), "Stop Timer");
    EXPECT_EQ(w.TimerLabel().Text(), "Now Timing: Acme");
    EXPECT_TRUE(w.CancelTimerBtn().Widget()->isVisible());

    // An hour and a half later it is stopped and recorded.
    clock.Advance(5400);
    modals.steps = {recordAs(nullptr)};
    click(w.TimerBtn());
    EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});
    EXPECT_EQ(doc(w).GetTCTimer(), nullptr);
    const HRVTimeCardPtr entry = doc(w).GetTimeCard(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(QFileInfo(path).size(), size); // rewritten in place
    EXPECT_DOUBLE_EQ(entry->totalHours(), 1.5);
    EXPECT_EQ(w.TimeList().GetSelectedID(), id);
    EXPECT_EQ(w.TotalHoursLabel().Text(), "Total Hours: 3.50");
    EXPECT_EQ(w.TimerBtn().Caption(), "Start Timer");
    EXPECT_EQ(w.TimerLabel().Text(), "");
    EXPECT_FALSE(w.CancelTimerBtn().Widget()->isVisible());

    // Started again, then cleared: "Cancel" keeps it, "Clear" ends it.
    startTimerWithoutEditor(w);
    ASSERT_NE(doc(w).GetTCTimer(), nullptr);
    alerts.answers = {false, true};
    click(w.CancelTimerBtn());
    EXPECT_NE(doc(w).GetTCTimer(), nullptr);
    click(w.CancelTimerBtn());
    EXPECT_EQ(doc(w).GetTCTimer(), nullptr);
    ASSERT_EQ(alerts.asked.size(), 2u);
    EXPECT_EQ(alerts.asked[0].text, "Are you sure you want to clear the timer?");
    EXPECT_EQ(w.TimerBtn().Caption(), "Start Timer");
}

TEST_F(MainWindowEndToEnd, EditJobsAndDeleteThroughTheEditMenu)
{
    MainWindow& w = launch();
    ASSERT_EQ(listed(w).size(), 2);
    // Nothing selected: Delete is not offered.
    EXPECT_FALSE(chooseMenu(w, "Edit", "Delete"));
    EXPECT_TRUE(alerts.asked.empty());

    // Acme at 8:00, before Beta at 13:00.
    clickRow(w, 0);
    const qint64 id = w.TimeList().GetSelectedID();
    ASSERT_NE(id, -1);
    ASSERT_EQ(doc(w).GetTimeCard(id)->Job, acme);

    // The job list opens on its first row; a renamed job shows at once in
    // the filter and the list, and the row stays selected.
    modals.steps = {[&](fw::Window& win) {
        auto& editor = dynamic_cast<JobListWindow&>(win);
        ASSERT_NE(editor.SelectedJob(), nullptr);
        EXPECT_EQ(editor.SelectedJob()->Label, "Acme");
        editor.EditJobLabel().SetText("Acme Corp");
        editor.PushButton1().Push(); // Save
    }};
    ASSERT_TRUE(chooseMenu(w, "Edit", "Edit Jobs..."));
    EXPECT_EQ(modals.titles, QStringList{"Job List"});
    EXPECT_EQ(w.JobMenu().List(1), "Acme Corp");
    EXPECT_EQ(w.TimeList().Cell(0, 0), "Acme Corp");
    EXPECT_EQ(w.TimeList().GetSelectedID(), id);

    // The window takes no keys: Delete and Backspace in the list delete nothing.
    w.TimeList().SetFocus();
    hrvtest::key(Qt::Key_Delete);
    hrvtest::key(Qt::Key_Backspace);
    EXPECT_TRUE(alerts.asked.empty());
    EXPECT_NE(doc(w).GetTimeCard(id), nullptr);
    EXPECT_EQ(w.TimeList().GetSelectedID(), id);

    // Delete answered "Cancel", then "Delete".
    alerts.answers = {false};
    ASSERT_TRUE(chooseMenu(w, "Edit", "Delete"));
    EXPECT_NE(doc(w).GetTimeCard(id), nullptr);
    EXPECT_EQ(listed(w).size(), 2);
    alerts.answers = {true};
    ASSERT_TRUE(chooseMenu(w, "Edit", "Delete"));
    EXPECT_EQ(doc(w).GetTimeCard(id), nullptr);
    EXPECT_EQ(listed(w).size(), 1);
    EXPECT_EQ(alerts.asked.size(), 2u);
    EXPECT_EQ(alerts.asked.back().text, "Are you sure you want to delete this item?");
    EXPECT_EQ(w.TotalHoursLabel().Text(), "Total Hours: 1.50");
    // Nothing is selected after a delete: Delete is not offered again.
    EXPECT_FALSE(chooseMenu(w, "Edit", "Delete"));
}

TEST_F(MainWindowEndToEnd, TheListsMenuActsOnTheSelectedRowOnly)
{
    MainWindow& w = launch();
    // Below the last row: nothing is selected, so no menu.
    const QPoint belowRows(100, w.TimeList().Height() - 10);
    contextClick(w.TimeList(), belowRows);
    EXPECT_EQ(contextMenus.shown, 0);
    EXPECT_EQ(w.TimeList().GetSelectedID(), -1);

    // A right-click on a row selects it and offers the menu for it.
    QTreeView* view = w.TimeList().View();
    const QPoint onFirstRow = view->viewport()->mapTo(
        w.TimeList().Widget(), view->visualRect(view->model()->index(0, 0)).center());
    const QPoint inList = onFirstRow;
    clickRow(w, 1);
    const qint64 other = w.TimeList().GetSelectedID();
    contextMenus.choice = "Edit Item";
    modals.steps = {[](fw::Window& win) {
        dynamic_cast<TimeCardWindow&>(win).CancelBtn().Push();
    }};
    contextClick(w.TimeList(), inList);
    const qint64 id = w.TimeList().GetSelectedID();
    EXPECT_NE(id, other);
    EXPECT_EQ(contextMenus.shownTexts, (QStringList{"Edit Item", "Delete Item"}));
    EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});

    contextMenus.choice = "Delete Item";
    alerts.answers = {true};
    contextClick(w.TimeList(), inList);
    EXPECT_EQ(doc(w).GetTimeCard(id), nullptr);
    EXPECT_NE(doc(w).GetTimeCard(other), nullptr);
    EXPECT_EQ(w.TimeList().ListCount(), 1);
}

TEST_F(MainWindowEndToEnd, TheToolbarIsEnabledOnlyWhileTheWindowIsInFront)
{
    MainWindow& w = launch();
    EXPECT_TRUE(w.MainToolbar().Enabled());
    ASSERT_TRUE(chooseMenu(w, "Help", "About Horavel..."));
    ASSERT_NE(app->FrontWindow(), &w);
    fw::Window& about = *app->FrontWindow();
    hrvtest::waitActive(about);
    EXPECT_FALSE(w.MainToolbar().Enabled());
    hrvtest::key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(app->FrontWindow(), &w);
    hrvtest::waitActive(w);
    EXPECT_TRUE(w.MainToolbar().Enabled());
    EXPECT_TRUE(w.MainToolbar().Item(0)->Enabled);
}

TEST_F(MainWindowEndToEnd, QuickEntryThroughItsShortcutSavedAndCancelled)
{
    MainWindow& w = launch();
    chooseJobFilter(w, beta);
    QString preset;
    modals.steps = {[&](fw::Window& win) {
        auto& q = dynamic_cast<QuickEntryWindow&>(win);
        preset = q.jobField().Text();
        q.actionButton().Push(); // 15 minutes ending now
    }};
    hrvtest::key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(modals.titles, QStringList{"Quick Entry"});
    EXPECT_EQ(preset, "Beta");
    const HRVTimeCardPtr made = lastEntry(w);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Job, beta);
    EXPECT_EQ(w.TimeList().GetSelectedID(), made->ID());
    EXPECT_EQ(w.TotalHoursLabel().Text(), "Total Hours: 1.75");

    const qint64 size = QFileInfo(path).size();
    modals.steps = {[](fw::Window& win) {
        dynamic_cast<QuickEntryWindow&>(win).cancelButton().Push();
    }};
    ASSERT_TRUE(chooseMenu(w, "File", "Quick Entry..."));
    EXPECT_EQ(modals.titles.size(), 2);
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(w.TimeList().GetSelectedID(), made->ID());
}

TEST_F(MainWindowEndToEnd, TheViewClosedWithTheCloseShortcutComesBackAtTheNextLaunch)
{
    MainWindow* w = &launch();
    chooseJobFilter(*w, acme);
    hrvtest::chooseRow(w->ViewByMenu().Combo(), 0); // Days
    hrvtest::click(w->CalendarView().Widget(), calendarCell(*w, 3, 12));
    ASSERT_EQ(w->CalendarView().GetSelectionRunLength(), 1);
    ASSERT_EQ(w->CalendarView().GetSelectionRunDate().Day(), 12);
    ASSERT_EQ(listed(*w).size(), 1);

    hrvtest::key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(mainWindows().empty());
    EXPECT_TRUE(app->QuitRequested()); // the last window closed
    app.reset();

    w = &launch();
    EXPECT_EQ(w->ViewByMenu().SelectedRowIndex(), 0);
    EXPECT_EQ(w->CalendarView().GetSelectionRunLength(), 1);
    EXPECT_EQ(w->CalendarView().GetSelectionRunDate().Day(), 12);
    EXPECT_EQ(w->JobMenu().GetSelectedID(), acme);
    EXPECT_EQ(listed(*w), QStringList{"Acme 9:00 AM"});
    EXPECT_EQ(w->StatisticsLabel().Text(), "Daily Summary");
    EXPECT_EQ(w->TotalHoursLabel().Text(), "Total Hours: 7.50");
    EXPECT_EQ(w->TotalPayLabel().Text(), "Total Pay: $150.00");
}

// What a person meets on a desktop: windows that are activated, focused and
// given keys by the window system.

TEST_F(MainWindowEndToEnd, OneJobChosenUnderShowIsPrintedAndExportedAlone)
{
    hrvtest::RecordingPrinting printer;
    MainWindow& w = launch();
    chooseJobFilter(w, acme);
    ASSERT_EQ(w.JobMenu().GetSelectedID(), acme);

    // Print: the options window opens on the job chosen under "Show".
    QStringList jobRows;
    modals.steps = {[&](fw::Window& win) {
        auto& o = dynamic_cast<PrintOptionsWindow&>(win);
        for (int r = 0; r < o.JobListMenu().RowCount(); ++r)
            jobRows << o.JobListMenu().List(r);
        EXPECT_EQ(o.JobListMenu().GetSelectedID(), acme);
        EXPECT_FALSE(o.ExportOption().Value());
        EXPECT_EQ(o.DefaultBtn().Caption(), "Print...");
        hrvtest::key(Qt::Key_Return);
    }};
    hrvtest::key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(modals.titles, QStringList{"Print Options"});
    EXPECT_EQ(jobRows, (QStringList{"All Jobs", "Acme", "Beta"}));
    const QString printed = printer.Texts().join("\n");
    EXPECT_EQ(printed.count("Acme"), 2) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Beta")) << printed.toStdString();

    // Export: the box is ticked and the button says so on the first showing.
    const QString exported = tmp.file("elsewhere/acme.txt");
    files.saveAnswers = {exported};
    modals.titles.clear();
    modals.steps = {[&](fw::Window& win) {
        auto& o = dynamic_cast<PrintOptionsWindow&>(win);
        EXPECT_EQ(o.JobListMenu().GetSelectedID(), acme);
        EXPECT_TRUE(o.ExportOption().Value());
        EXPECT_EQ(o.DefaultBtn().Caption(), "Export...");
        hrvtest::key(Qt::Key_Return);
    }};
    ASSERT_TRUE(chooseMenu(w, "File", "Export..."));
    EXPECT_EQ(modals.titles, QStringList{"Print Options"});
    const QStringList lines = QString::fromUtf8(hrvtest::readFile(exported)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join("|").toStdString(); // the heads and Acme's two entries
    EXPECT_TRUE(lines[1].startsWith("Acme\t"));
    EXPECT_TRUE(lines[2].startsWith("Acme\t"));
}

// A job chosen in Print Options is the one printed, though the date picker
// came and went in between (and the window reloaded itself on its return).
TEST_F(MainWindowEndToEnd, AJobChosenInPrintOptionsOutlivesTheDatePicker)
{
    hrvtest::RecordingPrinting printer;
    MainWindow& w = launch();
    ASSERT_EQ(w.JobMenu().GetSelectedID(), -1);
    qint64 shownAfterPicker = 0;
    modals.steps = {
        [&](fw::Window& win) {
            auto& o = dynamic_cast<PrintOptionsWindow&>(win);
            chooseJob(o.JobListMenu(), beta);
            openFromDatePicker(o); // the picker's step below
            hrvtest::waitActive(o);
            shownAfterPicker = o.JobListMenu().GetSelectedID();
            hrvtest::click(o.EditRangeTo());
            hrvtest::type("2024-03-14");
            hrvtest::key(Qt::Key_Return);
        },
        [&](fw::Window& win) {
            auto& picker = dynamic_cast<CalSelectWindow&>(win);
            hrvtest::click(picker.SelDate().Widget(), calendarCell(picker, picker.SelDate(), 3, 12));
        },
    };
    hrvtest::key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(modals.titles, (QStringList{"Print Options", ""})); // the picker has no title
    EXPECT_EQ(shownAfterPicker, beta);
    // Both jobs have entries from the 12th to the 14th; only Beta's are printed.
    const QString printed = printer.Texts().join("\n");
    EXPECT_TRUE(printed.contains("Beta")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Acme")) << printed.toStdString();
    EXPECT_EQ(w.JobMenu().GetSelectedID(), -1) << "the main window's filter is its own";
}

// Cancel leaves nothing behind: the main window's filter and list are as
// they were, and the next opening starts from that filter again.
TEST_F(MainWindowEndToEnd, AJobChosenInPrintOptionsAndCancelledLeavesNoTrace)
{
    hrvtest::RecordingPrinting printer;
    MainWindow& w = launch();
    chooseJobFilter(w, acme);
    ASSERT_EQ(w.JobMenu().GetSelectedID(), acme);
    const QStringList before = listed(w);
    modals.steps = {[&](fw::Window& win) {
        auto& o = dynamic_cast<PrintOptionsWindow&>(win);
        chooseJob(o.JobListMenu(), beta);
        ASSERT_EQ(o.JobListMenu().GetSelectedID(), beta);
        hrvtest::click(o.CancelBtn());
    }};
    hrvtest::key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(modals.titles, QStringList{"Print Options"});
    EXPECT_EQ(printer.opened, 0);
    hrvtest::waitActive(w);
    EXPECT_EQ(w.JobMenu().GetSelectedID(), acme);
    EXPECT_EQ(listed(w), before);

    qint64 shown = 0;
    modals.titles.clear();
    modals.steps = {[&](fw::Window& win) {
        shown = dynamic_cast<PrintOptionsWindow&>(win).JobListMenu().GetSelectedID();
        hrvtest::key(Qt::Key_Return);
    }};
    hrvtest::key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(modals.titles, QStringList{"Print Options"});
    EXPECT_EQ(shown, acme);
    const QString printed = printer.Texts().join("\n");
    EXPECT_TRUE(printed.contains("Acme")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Beta")) << printed.toStdString();
}

TEST_F(MainWindowEndToEnd, DatesRetypedAfterARefusalAreTheOnesPrinted)
{
    fw::ServiceScope<fw::MessageService> boxes(fw::MessageBoxes());
    hrvtest::RecordingPrinting printer;
    launch();
    QStringList told;
    auto answerBox = [&](QWidget* box) {
        if (auto* m = qobject_cast<QMessageBox*>(box))
            told << m->text();
        hrvtest::key(Qt::Key_Return);
    };
    modals.steps = {[&](fw::Window& win) {
        auto& o = dynamic_cast<PrintOptionsWindow&>(win);
        openRangePage(o);
        hrvtest::click(o.EditRangeFrom());
        hrvtest::type("2025-01-01");
        hrvtest::click(o.EditRangeTo());
        hrvtest::type("junk");
        hrvtest::whenDialogShows(answerBox);
        hrvtest::key(Qt::Key_Return);
        ASSERT_EQ(told, QStringList{"You must enter a valid to date."});
        ASSERT_TRUE(o.IsOpen());

        // The window system gives the caret back to From; it is retyped
        // there without a click.
        QWidget* from = o.EditRangeFrom().Widget();
        hrvtest::waitActive(o);
        ASSERT_TRUE(hrvtest::waitFor([&] { return hrvtest::focused() == from; }))
            << "active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none")
            << ", focus: "
            << (hrvtest::focused() ? hrvtest::focused()->metaObject()->className() : "none")
            << " " << (hrvtest::focused() ? hrvtest::focused()->objectName().toStdString() : "");
        hrvtest::key(Qt::Key_A, Qt::ControlModifier);
        hrvtest::type("2024-03-01");
        hrvtest::click(o.EditRangeTo());
        hrvtest::key(Qt::Key_A, Qt::ControlModifier);
        hrvtest::type("2024-03-31");
        hrvtest::click(o.EditTitle());
        hrvtest::key(Qt::Key_Return);
    }};
    hrvtest::key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(told, QStringList{"You must enter a valid to date."});
    const QStringList texts = printer.Texts();
    ASSERT_FALSE(texts.isEmpty());
    const QString range = texts.filter("From Date:").value(0);
    EXPECT_TRUE(range.contains("3/1/2024")) << range.toStdString();
    EXPECT_TRUE(range.contains("3/31/2024")) << range.toStdString();
}

TEST_F(MainWindowEndToEnd, AJobTypedInANewEditorTakesTheJobsCaseWhenLeft)
{
    MainWindow& w = launch();
    ASSERT_EQ(w.JobMenu().GetSelectedID(), -1);
    QString typed, left;
    modals.steps = {[&](fw::Window& win) {
        auto& editor = dynamic_cast<TimeCardWindow&>(win);
        ASSERT_TRUE(hrvtest::waitFor(
            [&] { return hrvtest::focused() == editor.EditJob().Widget(); }));
        hrvtest::type("acm");
        typed = editor.EditJob().Text();
        hrvtest::click(editor.EditNote());
        left = editor.EditJob().Text();
        hrvtest::key(Qt::Key_Escape);
    }};
    hrvtest::key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});
    EXPECT_EQ(typed, "acme");
    EXPECT_EQ(left, "Acme");
}

TEST_F(MainWindowEndToEnd, ShortcutsWorkAfterAPopupChoiceMadeWithTheKeys)
{
    MainWindow& w = launch();
    const int view = w.ViewByMenu().SelectedRowIndex();
    QComboBox* viewBy = w.ViewByMenu().Combo();
    hrvtest::click(viewBy);
    ASSERT_TRUE(hrvtest::waitOpen(viewBy->view()));
    hrvtest::key(view + 1 < viewBy->count() ? Qt::Key_Down : Qt::Key_Up);
    hrvtest::key(Qt::Key_Return);
    ASSERT_TRUE(hrvtest::waitFor([&] { return !viewBy->view()->isVisible(); }));
    EXPECT_NE(w.ViewByMenu().SelectedRowIndex(), view);

    for (Qt::Key shortcut : {Qt::Key_N, Qt::Key_P}) {
        modals.titles.clear();
        modals.steps = {[](fw::Window&) { hrvtest::key(Qt::Key_Escape); }};
        hrvtest::key(shortcut, Qt::ControlModifier);
        EXPECT_EQ(modals.titles.size(), 1) << "Ctrl+" << char(shortcut);
    }
}

// Each dialog, opened as a person opens it, is put on the screen once
// between its making and its modal loop, never taken off on the way, and is
// exposed and active when the person reaches it.
TEST_F(MainWindowEndToEnd, EveryDialogGoesOnTheScreenOnceOnItsWayToBeingModal)
{
    hrvtest::FrameShowings frames;
    QStringList reached;
    auto shownOnce = [&](fw::Window& win) {
        reached << QString::fromLatin1(typeid(win).name());
        EXPECT_EQ(frames.of(win), QStringList{"show"}) << typeid(win).name();
        expectUpFront(win);
    };
    using Step = hrvtest::ScriptedModals::Step;
    auto printOptions = [] { hrvtest::key(Qt::Key_P, Qt::ControlModifier); };
    auto editJobs = [&] { ASSERT_TRUE(chooseMenu(*mainWindows().at(0), "Edit", "Edit Jobs...")); };
    const struct Row {
        const char* name;
        // Starts the program on this file version (the sample file when 0).
        qint32 fileVersion;
        std::function<void()> open;
        std::vector<Step> steps; // the last one is the dialog's own
    } rows[] = {
        {"print options", 0, printOptions, {shownOnce}},
        {"date picker", 0, printOptions,
         {openFromDatePicker,
          shownOnce}},
        {"job list", 0, editJobs, {shownOnce}},
        {"job delete window", 0, editJobs,
         {pressRemoveJob,
          shownOnce}},
        {"time card editor", 0, [] { hrvtest::key(Qt::Key_N, Qt::ControlModifier); }, {shownOnce}},
        {"quick entry", 0, [] { hrvtest::key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier); },
         {shownOnce}},
        {"update prompt", 100, [] {}, {shownOnce}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reached.clear();
        modals.titles.clear();
        modals.steps.assign(row.steps.begin(), row.steps.end());
        frames.clear();
        if (row.fileVersion != 0) {
            makeDataFile(dataPath(), row.fileVersion);
            start();
        } else {
            launch();
        }
        row.open();
        EXPECT_EQ(modals.titles.size(), row.steps.size()) << modals.titles.join("|").toStdString();
        EXPECT_EQ(reached.size(), 1);
        EXPECT_TRUE(modals.steps.empty());
        app.reset();
        hrvtest::closeAllWindows();
    }
}

// Print Options and the Job List opened and closed many times in a row by
// their shortcut and menu: every time the window comes up exposed and takes
// the keyboard, and Esc closes it.
TEST_F(MainWindowEndToEnd, PrintOptionsAndTheJobListComeUpEveryTime)
{
    MainWindow& w = launch();
    int reached = 0;
    auto escape = [&](fw::Window& win) {
        expectUpFront(win);
        ++reached;
        hrvtest::key(Qt::Key_Escape);
        EXPECT_FALSE(win.IsOpen()) << "Esc closes " << win.Title().toStdString();
    };
    constexpr int kRounds = 15;
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i);
        modals.steps = {escape};
        hrvtest::key(Qt::Key_P, Qt::ControlModifier);
        modals.steps = {escape};
        ASSERT_TRUE(chooseMenu(w, "Edit", "Edit Jobs..."));
        hrvtest::waitActive(w);
    }
    EXPECT_EQ(reached, 2 * kRounds);
    EXPECT_EQ(modals.titles.size(), 2 * kRounds);
}

// A point of the main window's list that no other window covers.
QPoint uncoveredPointOfTheList(MainWindow& w)
{
    QWidget* list = w.TimeList().View()->viewport();
    for (int y = list->height() - 10; y > 0; y -= 20)
        for (int x = 10; x < list->width(); x += 20)
            if (QApplication::topLevelAt(list->mapToGlobal(QPoint(x, y))) == w.Frame())
                return QPoint(x, y);
    ADD_FAILURE() << "the main window's list is covered";
    return QPoint(-1, -1);
}

// A click on the main window while a dialog blocks it: the window system
// hands the main window the keyboard, and the dialog must get it back, as
// Esc, typed next, goes to the window with the keyboard. Each dialog shown
// within the main window, and those shown modally to the whole program.
TEST_F(MainWindowEndToEnd, AClickOnTheBlockedMainWindowLeavesTheKeysWithTheDialog)
{
    using Step = hrvtest::ScriptedModals::Step;
    // The click, then a key that closes the dialog (Return for the delete
    // window, whose Cancel takes no Esc).
    auto clickMainThenPress = [&](Qt::Key closing) -> Step {
        return [this, closing](fw::Window& dialog) {
            MainWindow& w = *mainWindows().at(0);
            hrvtest::serverClick(w.TimeList().View()->viewport(), uncoveredPointOfTheList(w));
            // The program may have moved the keyboard to the window clicked.
            hrvtest::waitWindowSystem();
            EXPECT_TRUE(hrvtest::waitFor([&] { return hrvtest::keysGoTo(dialog.Frame()); }))
                << "the keys stayed with the main window";
            hrvtest::key(closing);
            EXPECT_FALSE(dialog.IsOpen()) << "the key closes " << dialog.Title().toStdString();
        };
    };
    const Step clickMainThenEscape = clickMainThenPress(Qt::Key_Escape);
    auto editJobs = [&] { ASSERT_TRUE(chooseMenu(*mainWindows().at(0), "Edit", "Edit Jobs...")); };
    auto printOptions = [] { hrvtest::key(Qt::Key_P, Qt::ControlModifier); };
    const struct Row {
        const char* name;
        std::function<void()> open;
        std::vector<Step> steps; // the last one is the dialog's own
    } rows[] = {
        {"time card editor", [] { hrvtest::key(Qt::Key_N, Qt::ControlModifier); },
         {clickMainThenEscape}},
        {"quick entry", [] { hrvtest::key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier); },
         {clickMainThenEscape}},
        {"job list", editJobs, {clickMainThenEscape}},
        {"print options", printOptions, {clickMainThenEscape}},
        {"job delete window", editJobs,
         {pressRemoveJob,
          clickMainThenPress(Qt::Key_Return)}},
        {"date picker", printOptions,
         {openFromDatePicker,
          clickMainThenEscape}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        modals.titles.clear();
        modals.steps.assign(row.steps.begin(), row.steps.end());
        launch();
        row.open();
        EXPECT_EQ(modals.titles.size(), row.steps.size()) << modals.titles.join("|").toStdString();
        EXPECT_TRUE(modals.steps.empty());
        app.reset();
        hrvtest::closeAllWindows();
    }
}

// Two quick clicks on New Time, as a double-click: the first opens the
// editor, the second meets the main window behind it.
TEST_F(MainWindowEndToEnd, ADoubleClickOnNewTimeLeavesTheEditorWithTheKeys)
{
    MainWindow& w = launch();
    chooseJobFilter(w, acme);
    const int releases = hrvtest::serverReleases();
    bool reached = false;
    modals.steps = {[&](fw::Window& editor) {
        reached = true;
        // The second click may have moved the keyboard to the main window.
        ASSERT_TRUE(hrvtest::waitFor([&] { return hrvtest::serverReleases() >= releases + 2; }));
        hrvtest::waitWindowSystem();
        EXPECT_TRUE(hrvtest::waitFor([&] { return hrvtest::keysGoTo(editor.Frame()); }))
            << "the keys stayed with the main window";
        hrvtest::key(Qt::Key_Escape);
        EXPECT_FALSE(editor.IsOpen());
    }};
    hrvtest::serverClick(w.MainToolbar().Widget(), toolbarPoint(w, "New Time"), 2, 60);
    EXPECT_TRUE(reached);
    EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});
}

// A point of the window where a click only brings it to the front: on a
// label, clear of `avoid` and of every other window of the program.
QPoint quietPoint(QWidget* top, const QRect& avoid)
{
    for (int y = 4; y < top->height(); y += 6)
        for (int x = 4; x < top->width(); x += 6) {
            const QPoint global = top->mapToGlobal(QPoint(x, y));
            if (qobject_cast<QLabel*>(top->childAt(x, y)) && !avoid.contains(global)
                && QApplication::topLevelAt(global) == top)
                return QPoint(x, y);
        }
    ADD_FAILURE() << "no label to click in " << top->windowTitle().toStdString();
    return QPoint(-1, -1);
}

// After a visit to another program, a dialog closed with its key gives the
// keyboard back to the window it came from, and that window's keys reach
// it. The visit: a click on the other program's window, then one on the
// dialog, which its key then closes (Esc, or Return where it has no cancel
// key). Each row ends with the main window, the last one left, taking
// Ctrl+N; a row whose dialog came from another window checks that one
// first, with a key of its own (Esc closes it).
TEST_F(MainWindowEndToEnd, AClosedDialogGivesTheKeysBackToItsWindowAfterAVisitToAnotherProgram)
{
    // Message boxes, alerts and the save dialog as the program shows them.
    fw::ServiceScope<fw::MessageService> boxes(fw::MessageBoxes());
    fw::ServiceScope<fw::AlertService> alertBoxes(fw::AlertService::Standard());
    fw::ServiceScope<fw::FileDialogService> dialogs(fw::FileDialogService::Standard());
    struct ResetFaults {
        ~ResetFaults() { fw::IOFaults::Reset(); }
    } resetFaults;
    std::unique_ptr<hrvtest::OtherProgramWindow> other;
    using Step = hrvtest::ScriptedModals::Step;
    using Where = std::function<QPoint(QWidget* dialog)>;
    const Where onALabel = [&](QWidget* dialog) { return quietPoint(dialog, other->geometry()); };
    auto visitThen = [&](QWidget* dialog, const Where& where, const std::function<void()>& close) {
        other->activate();
        hrvtest::serverClick(dialog, where(dialog));
        ASSERT_TRUE(hrvtest::waitFor([&] { return hrvtest::keysGoTo(dialog); }))
            << "the click did not give " << dialog->windowTitle().toStdString() << " the keys";
        const QString title = dialog->windowTitle();
        const QPointer<QWidget> shown = dialog;
        close();
        EXPECT_TRUE(!shown || !shown->isVisible()) << title.toStdString() << " stayed open";
    };
    auto visit = [&](QWidget* dialog, const Where& where, Qt::Key closing) {
        visitThen(dialog, where, [closing] { hrvtest::key(closing); });
    };
    auto visitDialog = [&](Qt::Key closing) -> Step {
        return [&visit, &onALabel, closing](fw::Window& dialog) {
            visit(dialog.Frame(), onALabel, closing);
        };
    };
    // The picker is one calendar: its title between the arrows does nothing.
    const Step visitThePicker = [&](fw::Window& picker) {
        ICCalendarControl& calendar = dynamic_cast<CalSelectWindow&>(picker).SelDate();
        const QPoint title(calendar.Width() / 2, 2);
        ASSERT_TRUE(calendar.isPointWithinTitle(title.x(), title.y())
                    && !calendar.isPointWithinNavigation(title.x(), title.y()));
        visit(
            picker.Frame(), [&](QWidget* frame) { return calendar.Widget()->mapTo(frame, title); },
            Qt::Key_Escape);
    };
    // Visits the next message box; it closes with Esc when it has a cancel
    // button, else with Return.
    int boxesVisited = 0;
    auto visitNextBox = [&](Qt::Key closing) {
        hrvtest::whenDialogShows([&, closing](QWidget* box) {
            ++boxesVisited;
            visit(box, onALabel, closing);
        });
    };
    // Print Options' Export, the save dialog answered with the name (and
    // Yes to replacing the file of that name), and the message that then
    // follows, after the save dialog has gone, visited and closed. The
    // clicks that close the save dialog come from the server and are not
    // waited for, so that the message follows at once, as for a person.
    auto exportAs = [&](const char* name, bool replacing, const QString& told,
                        std::function<void()> arm = {}) -> Step {
        return [&, name, replacing, told, arm](fw::Window&) {
            auto visitTheMessage = [&, told] {
                hrvtest::whenDialogShows([&, told](QWidget* box) {
                    ++boxesVisited;
                    fw::IOFaults::Reset();
                    auto* message = qobject_cast<QMessageBox*>(box);
                    ASSERT_NE(message, nullptr);
                    EXPECT_EQ(message->text(), told);
                    visit(box, onALabel, Qt::Key_Return);
                });
            };
            hrvtest::whenDialogShows([&, name, replacing, arm, visitTheMessage](QWidget* saveDialog) {
                ASSERT_NE(qobject_cast<QFileDialog*>(saveDialog), nullptr);
                hrvtest::type(QString::fromLatin1(name));
                if (replacing) {
                    hrvtest::whenDialogShows([visitTheMessage](QWidget* confirm) {
                        auto* question = qobject_cast<QMessageBox*>(confirm);
                        ASSERT_NE(question, nullptr);
                        visitTheMessage();
                        hrvtest::sendServerClick(question->button(QMessageBox::Yes));
                    });
                } else {
                    visitTheMessage();
                }
                if (arm)
                    arm();
                QPushButton* save = nullptr;
                for (QPushButton* b : saveDialog->findChildren<QPushButton*>())
                    if (b->text().remove('&') == "Save")
                        save = b;
                ASSERT_NE(save, nullptr);
                hrvtest::sendServerClick(save);
            });
            hrvtest::key(Qt::Key_Return); // "Export..."
        };
    };
    // Where the keys are once the dialog has closed.
    auto keysBackWith = [&](QWidget* window) {
        const bool back = hrvtest::waitFor([&] { return hrvtest::keysGoTo(window); });
        EXPECT_TRUE(back) << window->windowTitle().toStdString() << " did not get the keys back"
                          << (other->holdsKeyboard() ? "; the other program has them" : "");
        return back;
    };
    auto thenEscClosesIt = [&](fw::Window& window) {
        if (!keysBackWith(window.Frame()))
            return;
        hrvtest::key(Qt::Key_Escape);
        EXPECT_FALSE(window.IsOpen()) << "Esc reached " << window.Title().toStdString();
    };
    const Step escape = [](fw::Window&) { hrvtest::key(Qt::Key_Escape); };
    auto printOptions = [] { hrvtest::key(Qt::Key_P, Qt::ControlModifier); };
    auto newEntry = [] { hrvtest::key(Qt::Key_N, Qt::ControlModifier); };
    auto editJobs = [&] { ASSERT_TRUE(chooseMenu(*mainWindows().at(0), "Edit", "Edit Jobs...")); };
    auto exportEntries = [&] { ASSERT_TRUE(chooseMenu(*mainWindows().at(0), "File", "Export...")); };
    // The about box, visited and closed; it belongs to the main window.
    auto aboutBox = [&](std::function<void(QWidget* about)> close) {
        return [&, close] {
            MainWindow& w = *mainWindows().at(0);
            ASSERT_TRUE(chooseMenu(w, "Help", "About Horavel..."));
            ASSERT_NE(ICAboutBoxKit::ICAboutBoxWindow, nullptr);
            fw::Window& about = *ICAboutBoxKit::ICAboutBoxWindow;
            hrvtest::waitActive(about);
            QWidget* frame = about.Frame();
            EXPECT_EQ(hrvtest::transientFor(frame), w.Frame()->winId());
            visitThen(frame, onALabel, [frame, close] { close(frame); });
        };
    };

    const struct Row {
        const char* name;
        std::function<void()> open;
        std::vector<Step> steps; // the fw dialogs' own, in the order they open
        int boxes = 0;           // message boxes
    } rows[] = {
        {"print options", printOptions, {visitDialog(Qt::Key_Escape)}},
        {"date picker over print options", printOptions,
         {[&](fw::Window& options) {
              openFromDatePicker(options);
              thenEscClosesIt(options);
          },
          visitThePicker}},
        {"alert over the main window",
         [&] {
             MainWindow& w = *mainWindows().at(0);
             startTimerWithoutEditor(w); // a timer to clear
             visitNextBox(Qt::Key_Escape);
             click(w.CancelTimerBtn());
             EXPECT_NE(doc(w).GetTCTimer(), nullptr) << "Esc cancelled the clearing";
         },
         {},
         1},
        {"message box once print options has closed", printOptions,
         {[&](fw::Window& options) {
             auto& o = dynamic_cast<PrintOptionsWindow&>(options);
             openRangePage(o);
             hrvtest::click(o.EditRangeFrom());
             hrvtest::type("2020-01-01");
             hrvtest::click(o.EditRangeTo());
             hrvtest::type("2020-01-31");
             // No entry lies in the range, which a box says as soon as
             // Print has closed the window. A server click, so that nothing
             // of the window system's comes in between, as for a person.
             visitNextBox(Qt::Key_Return);
             hrvtest::serverClick(o.DefaultBtn().Widget());
             ASSERT_TRUE(hrvtest::waitFor([&] { return !o.IsOpen(); }));
         }},
         1},
        {"message box over the time card editor", newEntry,
         {[&](fw::Window& editor) {
             visitNextBox(Qt::Key_Return);
             click(dynamic_cast<TimeCardWindow&>(editor).RecordBtn()); // no job: refused
             thenEscClosesIt(editor);
         }},
         1},
        {"job delete window over the job list", editJobs,
         {[&](fw::Window& jobs) {
              pressRemoveJob(jobs);
              thenEscClosesIt(jobs);
          },
          visitDialog(Qt::Key_Return)}},
        // Shown within the main window: the keys went back before as well.
        {"time card editor", newEntry, {visitDialog(Qt::Key_Escape)}},
        // The save dialog that was active has gone when the message comes.
        {"the export's refusal once its save dialog has closed", exportEntries,
         {exportAs("Horavel Data", true,
                   "The export cannot replace a file that Horavel has open. Please choose another name.")},
         1},
        {"the export's failure once its save dialog has closed", exportEntries,
         {exportAs("Report.txt", false, "There was an error creating the file.",
                   [] { fw::IOFaults::FailWriteOpens(EACCES); })},
         1},
        {"about box, closed with Ctrl+W",
         aboutBox([](QWidget*) { hrvtest::key(Qt::Key_W, Qt::ControlModifier); })},
        {"about box, closed by the window manager", aboutBox([](QWidget* about) {
             const QPointer<QWidget> shown = about;
             hrvtest::askWindowManagerToClose(about);
             EXPECT_TRUE(hrvtest::waitFor([&] { return !shown || !shown->isVisible(); }));
         })},
    };
    // In the documents folder, where the save dialog opens, as the default
    // data file is.
    path = makeSampleFile(dataPath());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        modals.titles.clear();
        modals.steps.assign(row.steps.begin(), row.steps.end());
        boxesVisited = 0;
        MainWindow& w = launch();
        other = std::make_unique<hrvtest::OtherProgramWindow>();
        row.open();
        EXPECT_EQ(modals.titles.size(), row.steps.size()) << modals.titles.join("|").toStdString();
        EXPECT_EQ(boxesVisited, row.boxes);
        if (keysBackWith(w.Frame())) {
            modals.titles.clear();
            modals.steps = {escape};
            hrvtest::key(Qt::Key_N, Qt::ControlModifier);
            EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"})
                << "Ctrl+N reached the main window";
        }
        EXPECT_TRUE(modals.steps.empty());
        app.reset();
        hrvtest::closeAllWindows();
        other.reset();
    }
}

// A dialog that closes while another program has the keys, here closed by
// the window manager as a taskbar closes a window, leaves them there.
TEST_F(MainWindowEndToEnd, ADialogClosedWhileAnotherProgramHasTheKeysTakesNothingFromIt)
{
    fw::ServiceScope<fw::AlertService> alertBoxes(fw::AlertService::Standard());
    std::unique_ptr<hrvtest::OtherProgramWindow> other;
    auto closeFromTheTaskbar = [&](QWidget* dialog) {
        other->activate();
        const QPointer<QWidget> shown = dialog; // an about box goes once closed
        hrvtest::askWindowManagerToClose(dialog);
        EXPECT_TRUE(hrvtest::waitFor([&] { return !shown || !shown->isVisible(); })) << "the dialog stayed";
    };
    const struct Row {
        const char* name;
        std::function<void()> open;
    } rows[] = {
        {"print options",
         [&] {
             modals.steps = {[&](fw::Window& options) { closeFromTheTaskbar(options.Frame()); }};
             hrvtest::key(Qt::Key_P, Qt::ControlModifier);
             EXPECT_EQ(modals.titles, QStringList{"Print Options"});
         }},
        {"alert over the main window",
         [&] {
             MainWindow& w = *mainWindows().at(0);
             startTimerWithoutEditor(w);
             hrvtest::whenDialogShows(closeFromTheTaskbar);
             click(w.CancelTimerBtn());
             EXPECT_NE(doc(w).GetTCTimer(), nullptr) << "closing the alert cancelled the clearing";
         }},
        {"about box",
         [&] {
             ASSERT_TRUE(chooseMenu(*mainWindows().at(0), "Help", "About Horavel..."));
             ASSERT_NE(ICAboutBoxKit::ICAboutBoxWindow, nullptr);
             hrvtest::waitActive(*ICAboutBoxKit::ICAboutBoxWindow);
             closeFromTheTaskbar(ICAboutBoxKit::ICAboutBoxWindow->Frame());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        modals.titles.clear();
        launch();
        other = std::make_unique<hrvtest::OtherProgramWindow>();
        row.open();
        // Whatever the program asked of the window manager on the way has been done.
        hrvtest::waitWindowSystem();
        EXPECT_TRUE(other->holdsKeyboard());
        app.reset();
        hrvtest::closeAllWindows();
        other.reset();
    }
}

// The export's save dialog opens in the documents folder, the data file's
// default folder, with the suggested name, though the data file lies
// elsewhere and the program was started from yet another folder.
TEST_F(MainWindowEndToEnd, TheExportsSaveDialogOpensInTheDocumentsFolderWithTheSuggestedName)
{
    fw::ServiceScope<fw::FileDialogService> dialogs(fw::FileDialogService::Standard());
    MainWindow& w = launch();
    const QString documents = QDir(tmp.file("docs")).absolutePath();
    ASSERT_NE(QFileInfo(path).absolutePath(), documents);
    ASSERT_NE(QDir::currentPath(), documents);
    QString folder, name;
    modals.steps = {[&](fw::Window&) {
        hrvtest::whenDialogShows([&](QWidget* dialog) {
            auto* d = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(d, nullptr);
            folder = d->directory().absolutePath();
            name = d->selectedFiles().value(0);
            hrvtest::key(Qt::Key_Escape);
        });
        hrvtest::key(Qt::Key_Return); // "Export..."
    }};
    ASSERT_TRUE(chooseMenu(w, "File", "Export..."));
    EXPECT_EQ(modals.titles, QStringList{"Print Options"});
    EXPECT_EQ(folder, documents);
    EXPECT_EQ(name, QDir(documents).filePath("Untitled Report.txt"));
    EXPECT_TRUE(QDir(documents).entryList(QDir::Files).isEmpty()) << "cancelled: nothing written";
}

} // namespace
