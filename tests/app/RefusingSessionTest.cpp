// A session whose data file cannot be saved to, as a person meets it: the
// file opened for reading only, a file in a folder where its journal cannot
// be made, or a session stopped by a write that could not be taken back.
// Each thing the person does that needs a save is refused with one message;
// what the program would write on its own (the view at a change and at
// quitting) is left unwritten and unsaid.

#include "AppFixture.h"
#include "CoreTestServices.h"
#include "DocFixture.h"

#include "fw/core/BinaryStream.h"
#include "fw/ui/PushButton.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"
#include "store/Journal.h"
#include "store/UserDefaults.h"
#include "windows/entry/TimeCardWindow.h"
#include "windows/jobs/JobListWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

#include <cerrno>
#include <functional>

namespace {

using hrvtest::at;

// The program's message windows, shown for real: each is answered with
// Return once the window system has given it the keyboard, as a person
// answers it, and its text is noted.
class MessageWindows {
public:
    MessageWindows()
    {
        QObject::connect(&mWatch, &QTimer::timeout, [this] { answer(); });
        mWatch.start(10);
    }
    QStringList texts;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        texts << box->text();
        hrvtest::waitActive(box);
        hrvtest::key(Qt::Key_Return);
    }

    fw::ServiceScope<fw::MessageService> mBoxes{fw::MessageBoxes()};
    QTimer mWatch;
};

class RefusingSession : public AppFixture {
protected:
    // How the session comes to refuse commits, and what it then says ("%1":
    // the data file's name, "%2": its folder).
    enum class Cause { ReadOnlyFile, NoJournal, Stopped };
    struct State {
        const char* name;
        Cause cause;
        QString refusedBecause;
    };
    static std::vector<State> states()
    {
        return {{"open for reading only", Cause::ReadOnlyFile,
                 "it is open for reading only (Permission denied)."},
                {"in a folder where its journal cannot be made", Cause::NoJournal,
                 "it is open for reading only (could not create %1-journal in %2: Permission denied)."},
                {"stopped by a write that could not be taken back", Cause::Stopped,
                 "a change to it could not be taken back. Quit Horavel and open the file again to repair it."}};
    }

    // Four jobs; Acme 9:00 to 11:00 and Beta 13:00 to 14:00 on the fixed
    // day. Written and closed before the program starts.
    QString makeFile(const QString& name)
    {
        const QString file = makeDataFile(tmp.file("elsewhere/" + name));
        hrvtest::DocFixture maker;
        maker.doc = std::make_shared<HRVDocument>();
        EXPECT_TRUE(maker.doc->Open(fw::FolderItem(file)));
        const qint64 acme = maker.addJob("Acme")->ID();
        const qint64 beta = maker.addJob("Beta")->ID();
        maker.addJob("Cedar");
        maker.addJob("Delta");
        firstEntry = maker.addEntry(acme, at(2024, 3, 14, 9), at(2024, 3, 14, 11), 0, 20)->ID();
        maker.addEntry(beta, at(2024, 3, 14, 13), at(2024, 3, 14, 14), 0, 10);
        maker.doc->Close();
        maker.doc.reset();
        EXPECT_TRUE(maker.messages.texts.isEmpty()) << maker.messages.texts.join("|").toStdString();
        return file;
    }

    // Launches the program on a new sample file and brings the session into
    // the state; its main window, active.
    MainWindow& launchRefusing(const State& state, const QString& name)
    {
        fw::IOFaults::Reset();
        path = makeFile(name);
        // The preferences are opened and written before writing is refused:
        // only the data file is read-only.
        UserDefaults::UDGetPreferences()->CheckForUpdate();
        switch (state.cause) {
        case Cause::ReadOnlyFile:
            fw::IOFaults::FailWriteOpens(EACCES);
            start({path});
            fw::IOFaults::Reset();
            break;
        case Cause::NoJournal:
            // The journal the file was made with is gone, and the folder
            // takes no new file for the whole session.
            EXPECT_TRUE(QFile::remove(Journal::FileFor(fw::FolderItem(path)).NativePath()));
            fw::IOFaults::FailWriteOpens(EACCES, true);
            start({path});
            break;
        case Cause::Stopped:
            start({path});
            break;
        }
        auto windows = mainWindows();
        EXPECT_EQ(windows.size(), 1u);
        MainWindow& w = *windows.at(0);
        if (state.cause == Cause::Stopped) {
            // The record's rewrite is synced (2); the two tries to sync its
            // undo fail as well.
            fw::IOFaults::FailSync(2, EIO, 3);
            EXPECT_FALSE(w.Document()->GetTimeCard(firstEntry)->DoCommit());
            fw::IOFaults::Reset();
            EXPECT_EQ(messages.texts.size(), 1); // the failed write, told
            messages.texts.clear();
        }
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
        hrvtest::waitActive(w);
        return w;
    }

    QString refused(const State& state) const
    {
        const QFileInfo file(path);
        return "Horavel cannot save changes to " + path + ": "
               + QString(state.refusedBecause).replace("%1", file.fileName()).replace("%2", file.path());
    }

    // Ctrl+Q once the main window has the keyboard again.
    void quit(MainWindow& w)
    {
        hrvtest::waitActive(w);
        hrvtest::key(Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(mainWindows().empty());
        EXPECT_TRUE(app->QuitRequested());
    }

    // Opens a menu of the window's menu bar with a click and clicks the item.
    void chooseMenu(MainWindow& w, const QString& menuTitle, const QString& itemText)
    {
        auto* bar = w.Frame()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        auto caption = [](const QAction* a) { return a->text().section('\t', 0, 0).remove('&'); };
        for (QAction* top : bar->actions()) {
            QMenu* menu = top->menu();
            if (!menu || caption(top) != menuTitle)
                continue;
            hrvtest::click(bar, bar->actionGeometry(top).center());
            ASSERT_TRUE(hrvtest::waitOpen(menu)) << "the menu " << menuTitle.toStdString() << " did not open";
            for (QAction* a : menu->actions())
                if (caption(a) == itemText) {
                    ASSERT_TRUE(a->isEnabled()) << itemText.toStdString();
                    hrvtest::click(menu, menu->actionGeometry(a).center());
                    return;
                }
        }
        FAIL() << "no menu item " << menuTitle.toStdString() << " > " << itemText.toStdString();
    }

    struct ResetFaults {
        ~ResetFaults() { fw::IOFaults::Reset(); }
    } resetFaults;
    hrvtest::FixedClock clock{hrvtest::DocFixture::fixedNow()};
    hrvtest::ScriptedContextMenus contextMenus;
    QString path;
    qint64 firstEntry = 0;
};

// Opening, changing the view and quitting ask for no save: nothing is
// written and nothing is said, however the session came to refuse.
TEST_F(RefusingSession, QuittingAndChangingTheViewSayNothing)
{
    struct Before {
        const char* name;
        std::function<void(MainWindow&)> act;
    };
    const Before befores[] = {
        {"quit at once", [](MainWindow&) {}},
        {"the view changed, then quit",
         [](MainWindow& w) {
             const int days = 0;
             ASSERT_NE(w.ViewByMenu().SelectedRowIndex(), days);
             hrvtest::chooseRow(w.ViewByMenu().Combo(), days);
             ASSERT_EQ(w.ViewByMenu().SelectedRowIndex(), days);
         }},
    };
    int round = 0;
    for (const State& state : states()) {
        for (const Before& before : befores) {
            SCOPED_TRACE(std::string(state.name) + ": " + before.name);
            MainWindow& w = launchRefusing(state, QStringLiteral("Hours%1").arg(++round));
            const QByteArray bytes = hrvtest::readFile(path);
            MessageWindows shown;
            before.act(w);
            EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join("|").toStdString();
            quit(w);
            EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join("|").toStdString();
            EXPECT_EQ(hrvtest::readFile(path), bytes);
            app.reset();
        }
    }
}

// One Save in the Job List (it commits every job), one Record in the
// editor, one delete: each is refused with one message, in the state's
// words, and the file stays as it was.
TEST_F(RefusingSession, EachRefusedActionIsToldOnce)
{
    struct Action {
        const char* name;
        std::function<void(MainWindow&)> act;
    };
    const Action actions[] = {
        {"Save in the Job List",
         [&](MainWindow& w) {
             modals.steps = {[](fw::Window& win) {
                 auto& jobs = dynamic_cast<JobListWindow&>(win);
                 hrvtest::click(jobs.PushButton1()); // Save
                 EXPECT_TRUE(jobs.IsOpen());
                 // The person closes it once it has the keyboard back.
                 hrvtest::waitActive(jobs);
             }};
             chooseMenu(w, "Edit", "Edit Jobs...");
             EXPECT_EQ(modals.titles, QStringList{"Job List"});
         }},
        {"Record in the editor",
         [&](MainWindow&) {
             modals.steps = {[](fw::Window& win) {
                 auto& editor = dynamic_cast<TimeCardWindow&>(win);
                 hrvtest::type("Acme");
                 hrvtest::click(editor.RecordBtn());
                 EXPECT_TRUE(editor.IsOpen());
                 hrvtest::waitActive(editor);
             }};
             hrvtest::key(Qt::Key_N, Qt::ControlModifier);
             EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});
         }},
        {"delete",
         [&](MainWindow& w) {
             QTreeView* view = w.TimeList().View();
             ASSERT_EQ(w.TimeList().ListCount(), 2);
             const QPoint row = view->viewport()->mapTo(
                 w.TimeList().Widget(), view->visualRect(view->model()->index(0, 0)).center());
             contextMenus.choice = "Delete Item";
             alerts.answers = {true};
             hrvtest::click(w.TimeList().Widget(), row, Qt::RightButton);
             EXPECT_EQ(alerts.asked.size(), 1u);
             EXPECT_EQ(w.TimeList().ListCount(), 2);
         }},
    };
    int round = 0;
    for (const State& state : states()) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(state.name) + ": " + action.name);
            modals.titles.clear();
            alerts.asked.clear();
            MainWindow& w = launchRefusing(state, QStringLiteral("Hours%1").arg(++round));
            const QByteArray bytes = hrvtest::readFile(path);
            MessageWindows shown;
            action.act(w);
            EXPECT_EQ(shown.texts, QStringList{refused(state)});
            shown.texts.clear();
            quit(w);
            EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join("|").toStdString();
            EXPECT_EQ(hrvtest::readFile(path), bytes);
            app.reset();
        }
    }
}

} // namespace
