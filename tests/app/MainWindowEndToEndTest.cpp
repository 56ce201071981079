// The main window as a person meets it: the data file opened as the program
// opens one at launch, commands reached through the window's menu bar, its
// shortcuts, the toolbar, the buttons and the contextual menus, the editors
// answered through the modal runner.

#include "AppFixture.h"
#include "CoreTestServices.h"
#include "DocFixture.h"

#include "controls/drawn/ICToolbarItem.h"
#include "fw/ui/ListBox.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimeList.h"
#include "model/HRVTimerBlock.h"
#include "windows/entry/QuickEntryWindow.h"
#include "windows/entry/TimeCardWindow.h"
#include "windows/jobs/JobListWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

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
    // Written and closed before the program starts, as a file on disk is.
    QString makeSampleFile()
    {
        const QString path = makeDataFile(tmp.file("elsewhere/Hours"));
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
        QApplication::setActiveWindow(w.Frame());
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

    // Opens a menu of the window's menu bar as a person does (the enabling
    // pass runs as it opens) and picks the item with the keyboard. Answers
    // whether the item was enabled; a disabled one is not picked.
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
            menu->popup(w.Frame()->mapToGlobal(QPoint(10, 10)));
            for (QAction* a : menu->actions()) {
                if (caption(a) != itemText)
                    continue;
                if (!a->isEnabled()) {
                    menu->hide();
                    return false;
                }
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                EXPECT_FALSE(menu->isVisible());
                return true;
            }
            menu->hide();
        }
        ADD_FAILURE() << "no menu item " << menuTitle.toStdString() << " > "
                      << itemText.toStdString();
        return false;
    }

    // A click on the toolbar item with that label.
    void clickToolbarItem(MainWindow& w, const QString& label)
    {
        ICToolbar& bar = w.MainToolbar();
        for (int i = 0; i < bar.ItemCount(); ++i) {
            if (bar.Item(i)->Label != label)
                continue;
            for (int y = 0; y < bar.Height(); ++y)
                for (int x = 0; x < bar.Width(); ++x)
                    if (bar.FindToolAtPoint(x, y) == i) {
                        // Well inside the item, away from its edges.
                        QTest::mouseClick(bar.Widget(), Qt::LeftButton, {}, QPoint(x + 8, y + 8));
                        return;
                    }
        }
        ADD_FAILURE() << "no toolbar item " << label.toStdString();
    }

    void click(fw::Control& button)
    {
        QTest::mouseClick(button.Widget(), Qt::LeftButton, {},
                          button.Widget()->rect().center());
    }

    // A click on a row of the time list.
    void clickRow(MainWindow& w, int row)
    {
        QTreeView* view = w.TimeList().View();
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    // The point of a day cell of the calendar as last painted (month, day).
    QPoint calendarCell(MainWindow& w, int month, int day)
    {
        w.Frame()->grab(); // paints: the hit test uses the last paint's geometry
        ICCalendarControl& cal = w.CalendarView();
        for (int y = 0; y < cal.Height(); ++y)
            for (int x = 0; x < cal.Width(); ++x)
                if (const fw::DatePtr d = cal.findDateForCellAtPoint(x, y);
                    d && d->Day() == day && d->Month() == month)
                    return QPoint(x + 3, y + 3);
        ADD_FAILURE() << "no cell for " << month << "/" << day;
        return QPoint(-1, -1);
    }

    // What the window system sends on a right-click.
    void contextClick(fw::Control& control, QPoint p)
    {
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, control.Widget()->mapToGlobal(p));
        QApplication::sendEvent(control.Widget(), &e);
    }

    // The filter chosen in its pop-up, as a person chooses it.
    void chooseJobFilter(MainWindow& w, qint64 job)
    {
        const std::vector<qint64>& ids = w.JobMenu().IDList();
        for (size_t row = 0; row < ids.size(); ++row)
            if (ids[row] == job) {
                w.JobMenu().Combo()->setCurrentIndex(int(row));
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
        {"Ctrl+N",
         [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.Frame(),
                               Qt::Key_N, Qt::ControlModifier); },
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
    {
        hrvtest::FixedKeyboard ctrl(Qt::ControlModifier);
        click(w.TimerBtn());
    }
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
    {
        hrvtest::FixedKeyboard ctrl(Qt::ControlModifier);
        click(w.TimerBtn());
    }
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
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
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
    const QPoint inList(100, 40);
    contextClick(w.TimeList(), inList);
    EXPECT_EQ(contextMenus.shown, 0); // no row selected: no menu

    clickRow(w, 0);
    const qint64 id = w.TimeList().GetSelectedID();
    contextMenus.choice = "Edit Item";
    modals.steps = {[](fw::Window& win) {
        dynamic_cast<TimeCardWindow&>(win).CancelBtn().Push();
    }};
    contextClick(w.TimeList(), inList);
    EXPECT_EQ(contextMenus.shownTexts, (QStringList{"Edit Item", "Delete Item"}));
    EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});

    contextMenus.choice = "Delete Item";
    alerts.answers = {true};
    contextClick(w.TimeList(), inList);
    EXPECT_EQ(doc(w).GetTimeCard(id), nullptr);
    EXPECT_EQ(w.TimeList().ListCount(), 1);
}

TEST_F(MainWindowEndToEnd, TheToolbarIsEnabledOnlyWhileTheWindowIsInFront)
{
    MainWindow& w = launch();
    EXPECT_TRUE(w.MainToolbar().Enabled());
    ASSERT_TRUE(chooseMenu(w, "Help", "About Horavel..."));
    ASSERT_NE(app->FrontWindow(), &w);
    EXPECT_FALSE(w.MainToolbar().Enabled());
    app->FrontWindow()->Close();
    EXPECT_EQ(app->FrontWindow(), &w);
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
    QTest::keyClick(w.Frame(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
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
    w->ViewByMenu().Combo()->setCurrentIndex(0); // Days
    QTest::mouseClick(w->CalendarView().Widget(), Qt::LeftButton, {}, calendarCell(*w, 3, 12));
    ASSERT_EQ(w->CalendarView().GetSelectionRunLength(), 1);
    ASSERT_EQ(w->CalendarView().GetSelectionRunDate().Day(), 12);
    ASSERT_EQ(listed(*w).size(), 1);

    QTest::keyClick(w->Frame(), Qt::Key_W, Qt::ControlModifier);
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

} // namespace
