/*
 * Drives application startup through AppFixture. Each test arranges files, the lock or queued
 * modal answers, then calls start() with optional launch paths. It then checks the collected
 * message texts, modal titles, open main windows, whether a quit was requested and what is left on
 * disk. Cases cover the default data file, files named at launch, conversion of older files with a
 * backup, damaged or unreadable files, the single-instance lock, and a second process that holds
 * the data file open. Tests that start more than once call app.reset() between runs. FrameShowings
 * records show events of the frame window, so a test can prove that window never appears.
 */
#include "AppFixture.h"

#include "app/DocumentUpdateWindow.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "store/UserDefaults.h"

#include <QLockFile>
#include <QWidget>
#include <QWindow>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, NoFileCreatesTheDefaultDataFileAndShowsIt)
{
    App& a = start();
    // The joined texts are streamed into the failure message, so a failing run shows what the
    // program actually said.
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    EXPECT_FALSE(a.QuitRequested());
    EXPECT_TRUE(a.AllowAutoQuit);
    ASSERT_TRUE(QFile::exists(dataPath()));
    auto windows = mainWindows();
    ASSERT_EQ(windows.size(), 1u);
    // With no launch path, the window's document is the file at dataPath(), which start() has just
    // created.
    EXPECT_EQ(windows[0]->documentFile.NativePath(), dataPath());
    ASSERT_NE(windows[0]->Document(), nullptr);
    EXPECT_NE(windows[0]->Document()->ExpandedSettings, nullptr);
    EXPECT_TRUE(windows[0]->Visible());
    EXPECT_EQ(windows[0]->Title(), "Horavel");

    // Preferences first: the file now holds its "Pref" block.
    EXPECT_TRUE(QFile::exists(tmp.file("prefs/Horavel Preferences")));
    EXPECT_GT(QFileInfo(tmp.file("prefs/Horavel Preferences")).size(), 264);
    // The frame window keeps this placement but stays hidden while a document window is open.
    EXPECT_EQ(a.MDIWindow().geometry(), QRect(25, 25, 640, 480));
    EXPECT_FALSE(a.MDIWindow().isVisible()); // a document window is open

    // Closing the window closes its document; closing the last window quits.
    auto doc = windows[0]->Document();
    // doc is taken before Close so the document can still be inspected after its window has gone.
    // Its Header being null afterwards shows the document was closed along with the window.
    windows[0]->Close();
    EXPECT_EQ(doc->Header, nullptr);
    EXPECT_TRUE(a.QuitRequested());
}

TEST_F(StartupTest, MissingDocumentsFolderIsMadeForTheDefaultFile)
{
    // The documents folder is removed before start, so the default file can only appear if startup
    // makes the folder again.
    QDir(tmp.file("docs")).removeRecursively();
    start();
    EXPECT_TRUE(QFile::exists(dataPath()));
    EXPECT_EQ(mainWindows().size(), 1u);
}

TEST_F(StartupTest, FileGivenAtLaunchIsOpenedWhereverItLies)
{
    // The file lies outside the documents folder. The later check on dataPath() shows that naming
    // a file at launch stops the default file from being created.
    QString path = makeDataFile(tmp.file("elsewhere/My Hours.hrvdb"));
    App& a = start({path});
    EXPECT_TRUE(messages.texts.isEmpty());
    auto windows = mainWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->documentFile.NativePath(), path);
    EXPECT_FALSE(QFile::exists(dataPath()));

    // The same file again brings its window forward; no second document.
    auto* first = windows[0];
    a.OpenDocument(fw::FolderItem(path));
    EXPECT_EQ(mainWindows().size(), 1u);
    // The front window is the very window opened at launch, not a new one for the same path.
    EXPECT_EQ(a.FrontWindow(), first);
}

TEST_F(StartupTest, MissingFileIsCreatedOnlyInAFolderThatExists)
{
    QString inFolder = tmp.file("elsewhere/New Data");
    start({inFolder});
    EXPECT_TRUE(QFile::exists(inFolder));
    EXPECT_EQ(mainWindows().size(), 1u);
    // Ends the first application before the second start in the same test.
    app.reset();

    QString nowhere = tmp.file("no/such/folder/Data");
    App& a = start({nowhere});
    EXPECT_EQ(messages.texts, QStringList({"Can't find or create data file."}));
    EXPECT_TRUE(a.QuitRequested());
    // None of the missing folders is made, not even the top one.
    EXPECT_FALSE(QDir(tmp.file("no")).exists());
    EXPECT_TRUE(mainWindows().empty());
}

TEST_F(StartupTest, OlderFileAnsweredUpdateIsBackedUpConvertedAndShown)
{
    // Writes a data file stored at version 100, which startup treats as older and offers to
    // update.
    QString path = makeDataFile(dataPath(), 100);
    QByteArray before = hrvtest::readFile(path);
    // Queued steps run one per modal prompt, in order. This one checks the prompt's title and
    // accepts it with Return.
    modals.steps.push_back([](fw::Window& w) {
        EXPECT_EQ(w.Title(), "Document Update");
        hrvtest::key(Qt::Key_Return); // "Update" is the default button
    });
    // Created before start, so it records every showing of the frame window during startup and
    // conversion.
    hrvtest::FrameShowings frames;
    App& a = start();
    EXPECT_EQ(modals.titles, QStringList({"Document Update"}));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    EXPECT_FALSE(a.QuitRequested());
    // The backup beside the data file holds the original bytes unchanged.
    EXPECT_EQ(hrvtest::readFile(tmp.file("docs/~Horavel Data")), before);
    // After conversion the file reports version 130.
    EXPECT_EQ(storedVersion(path), 130);
    auto windows = mainWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NE(windows[0]->Document()->ExpandedSettings, nullptr);
    // Between the prompt and the main window the bare frame never shows.
    EXPECT_TRUE(frames.of(&a.MDIWindow()).isEmpty())
        << frames.of(&a.MDIWindow()).join(",").toStdString();
}

TEST_F(StartupTest, OlderFileAnsweredCancelOrClosedIsLeftAlone)
{
    QString path = makeDataFile(dataPath(), 100);
    QByteArray before = hrvtest::readFile(path);
    // Cancel, then closing the prompt by the window system.
    modals.steps.push_back(
        [](fw::Window& w) { hrvtest::click(w.Get<fw::PushButton>("PushButton2")); });
    modals.steps.push_back([](fw::Window& w) { w.Frame()->windowHandle()->close(); });
    hrvtest::FrameShowings frames;
    // Both runs must end the same way. The first run uses the first queued step (the Cancel
    // button), the second uses the close by the window system.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Each run starts with an empty record of frame showings.
        frames.clear();
        App& a = start();
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_FALSE(a.QuitRequested());
        EXPECT_TRUE(mainWindows().empty());
        EXPECT_EQ(hrvtest::readFile(path), before);
        EXPECT_FALSE(QFile::exists(tmp.file("docs/~Horavel Data")));
        EXPECT_TRUE(a.MDIWindow().isVisible()); // the program runs on with its menu bar
        // With no document window left, the frame shows exactly once, so the menu bar is still
        // reachable.
        EXPECT_EQ(frames.of(&a.MDIWindow()), QStringList{"show"});
        app.reset();
    }
    // Each of the two runs put up exactly one prompt.
    EXPECT_EQ(modals.titles.size(), 2);
}

TEST_F(StartupTest, FailedBackupStopsTheConversion)
{
    QString path = makeDataFile(dataPath(), 100);
    QByteArray before = hrvtest::readFile(path);
    // The usual backup name is taken, and the name the user gives cannot be written.
    QFile::copy(path, tmp.file("docs/~Horavel Data"));
    files.saveAnswers = {tmp.file("no/such/folder/backup")};
    // The prompt is answered with PushButton1, which goes on into the backup step.
    modals.steps.push_back(
        [](fw::Window& w) { hrvtest::click(w.Get<fw::PushButton>("PushButton1")); });
    App& a = start();
    ASSERT_FALSE(messages.texts.isEmpty());
    // The last message reports that the file was not converted, and the bytes on disk stay as they
    // were.
    EXPECT_TRUE(messages.texts.last().contains("not converted"));
    EXPECT_EQ(hrvtest::readFile(path), before);
    EXPECT_TRUE(mainWindows().empty());
    EXPECT_FALSE(a.QuitRequested());
}

TEST_F(StartupTest, VersionThatCannotBeConvertedShowsSorryAndRunsOn)
{
    // Version 200 cannot be converted, so no update prompt appears and the file is left untouched.
    QString path = makeDataFile(dataPath(), 200);
    QByteArray before = hrvtest::readFile(path);
    hrvtest::FrameShowings frames;
    App& a = start();
    EXPECT_EQ(messages.texts, QStringList({"Sorry.  There was a problem opening the file."}));
    EXPECT_FALSE(a.QuitRequested());
    EXPECT_TRUE(modals.titles.isEmpty());
    EXPECT_EQ(hrvtest::readFile(path), before);
    EXPECT_EQ(frames.of(&a.MDIWindow()), QStringList{"show"}); // the menu bar stays in reach
    EXPECT_TRUE(a.MDIWindow().isVisible());
}

// However the program ends, the bare frame window with the menu bar never
// shows on the way: it is for a program that runs on with no window.
TEST_F(StartupTest, QuittingNeverShowsTheFrameWindow)
{
    // Each row is one way of quitting. Every row starts a fresh application and ends with
    // app.reset().
    const struct Row {
        const char* name;
        std::function<void(MainWindow&)> quit;
    } rows[] = {
        {"Ctrl+Q", [](MainWindow&) { hrvtest::key(Qt::Key_Q, Qt::ControlModifier); }},
        {"Ctrl+W on the last window", [](MainWindow&) { hrvtest::key(Qt::Key_W, Qt::ControlModifier); }},
        {"the window system closes the last window",
         [](MainWindow& w) { w.Frame()->windowHandle()->close(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        App& a = start();
        ASSERT_EQ(mainWindows().size(), 1u);
        // The window must be active before the key shortcuts are sent to it.
        hrvtest::waitActive(*mainWindows()[0]);
        // Created after start, so only showings during the quit are recorded.
        hrvtest::FrameShowings frames;
        row.quit(*mainWindows()[0]);
        EXPECT_TRUE(a.QuitRequested());
        EXPECT_TRUE(mainWindows().empty());
        EXPECT_TRUE(frames.of(&a.MDIWindow()).isEmpty())
            << frames.of(&a.MDIWindow()).join(",").toStdString();
        app.reset();
    }
}

TEST_F(StartupTest, DamagedFileIsReportedAndTheProgramQuits)
{
    // Three hundred 'x' bytes are not a data file the program can open.
    hrvtest::writeFile(dataPath(), QByteArray(300, 'x'));
    App& a = start();
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_EQ(messages.texts.last(), "The data file could not be opened.");
    EXPECT_TRUE(a.QuitRequested());
    EXPECT_TRUE(mainWindows().empty());
}

TEST_F(StartupTest, UnreadablePreferencesAreDeletedAndTheProgramQuitsBeforeTheDataFile)
{
    // The preferences are read before the data file. A preferences file that is not a block file
    // is deleted, and the program quits before it creates any data file.
    hrvtest::writeFile(tmp.file("prefs/Horavel Preferences"), "not a block file");
    App& a = start();
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.last().contains("preferences file could not be read"));
    EXPECT_TRUE(a.QuitRequested());
    EXPECT_FALSE(QFile::exists(tmp.file("prefs/Horavel Preferences")));
    EXPECT_FALSE(QFile::exists(dataPath()));
    EXPECT_TRUE(mainWindows().empty());
}

TEST_F(StartupTest, SecondCopyWhileTheLockIsHeldSaysSoAndQuits)
{
    // This process takes the single-instance lock first, standing in for a running copy.
    // tryLock(0) does not wait.
    QLockFile other(App::LockFilePath());
    ASSERT_TRUE(other.tryLock(0));
    App& a = start();
    EXPECT_EQ(messages.texts, QStringList({"A copy of Horavel is already running."}));
    EXPECT_TRUE(a.QuitRequested());
    EXPECT_FALSE(QFile::exists(dataPath()));
    // Only the first call tries the lock.
    EXPECT_FALSE(a.isAppAlreadyRunning());
    app.reset();
    // Releasing it lets the next start take the lock.
    other.unlock();

    // The first copy holds it until its application object goes.
    App& first = start();
    // While the application object lives, its instanceMutex holds the lock, so another probe of
    // the same path fails until app.reset().
    EXPECT_TRUE(first.instanceMutex && first.instanceMutex->isLocked());
    QLockFile probe(App::LockFilePath());
    EXPECT_FALSE(probe.tryLock(0));
    app.reset();
    EXPECT_TRUE(probe.tryLock(0));
}

TEST_F(StartupTest, LockLeftByACopyThatDiedIsTakenOver)
{
    // The child takes the lock and leaves through _exit. _exit skips destructors, so QLockFile
    // never removes the lock file, and the file stays behind naming a process that no longer
    // exists.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child takes the lock and dies without letting it go.
        QLockFile lock(App::LockFilePath());
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit status 0 means the child did get the lock.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(App::LockFilePath()));

    App& a = start();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    EXPECT_FALSE(a.QuitRequested());
    EXPECT_EQ(mainWindows().size(), 1u);
}


// A second copy whose single-instance lock lives elsewhere (another runtime
// folder, another user, a sandbox) meets the data file's own lock: it says
// so, writes nothing to the data file or its journal, goes on as when the
// file cannot be opened, and leaves the preferences alone.
TEST_F(StartupTest, SecondCopyWithAnotherLockFolderFindsTheDataFileInUseAndWritesNothing)
{
    QString path = makeDataFile(dataPath());
    {
        // The preferences are loaded and checked, then the cached instance is reset. This leaves
        // the preferences file on disk before its bytes are taken for comparison.
        auto prefs = UserDefaults::UDGetPreferences();
        ASSERT_TRUE(prefs);
        prefs->CheckForUpdate();
        UserDefaults::UDResetForTesting();
    }
    const QString prefsPath = tmp.file("prefs/Horavel Preferences");
    const QByteArray prefsBytes = hrvtest::readFile(prefsPath);

    // The first copy: another process with the data file open.
    int opened[2], done[2];
    // Two pipes coordinate the processes. On opened, the child reports whether its Open succeeded
    // ('1' or '0'); done holds the child until the parent lets it close.
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(done), 0);
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The child opens the document directly, not through an application object, so the only
        // lock it holds is the data file's own.
        auto doc = std::make_shared<HRVDocument>();
        const bool ok = doc->Open(fw::FolderItem(path));
        char c = ok ? '1' : '0';
        // If either pipe call fails, the child exits with status 2.
        if (write(opened[1], &c, 1) != 1 || read(done[0], &c, 1) != 1)
            _exit(2);
        doc->Close();
        _exit(ok ? 0 : 1);
    }
    char c = 0;
    // Blocks until the child reports that it has the file open.
    ASSERT_EQ(read(opened[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    const QByteArray dataBytes = hrvtest::readFile(path);
    const QString journal = path + "-journal";
    const QByteArray journalBytes = hrvtest::readFile(journal);
    // A non-empty journal shows the child's open left one on disk, so the later byte comparisons
    // have something to guard.
    ASSERT_FALSE(journalBytes.isEmpty());

    App& a = start();
    // Both messages are expected, in this order: first that the file is in use, then the general
    // open failure.
    EXPECT_EQ(messages.texts, QStringList({"Horavel Data is open in another copy of Horavel.",
                                           "The data file could not be opened."}));
    EXPECT_TRUE(a.QuitRequested());
    EXPECT_TRUE(mainWindows().empty());
    EXPECT_EQ(hrvtest::readFile(path), dataBytes);
    EXPECT_EQ(hrvtest::readFile(journal), journalBytes);
    // Only the size of the preferences file is compared, not its bytes.
    EXPECT_EQ(hrvtest::readFile(prefsPath).size(), prefsBytes.size());
    app.reset();

    // Lets the child close its document and exit. The test expects the child to exit with status
    // 0.
    EXPECT_EQ(write(done[1], "x", 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // All four pipe ends are closed in the parent.
    for (int fd : {opened[0], opened[1], done[0], done[1]})
        close(fd);
}

} // namespace
