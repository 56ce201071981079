/*
 * Runs the program's launch path. The constructor sets the version data and the shared menu bar
 * and registers the menu handlers, and OnOpen reads the preferences. OnNewDocument and
 * OnOpenDocument first test a single-instance lock file, then find or create the data file,
 * convert it if it is of an older format, and show it in a new main window. The lock is a
 * QLockFile kept in instanceMutex until the application object is destroyed. Failures are reported
 * in a message box; most then end the run with Quit, while a declined conversion or a failed
 * backup only returns.
 */
#include "app/App.h"

#include "app/DocumentUpdateWindow.h"
#include "app/FileDoctorWindow.h"
#include "app/ICAboutBoxKit.h"
#include "app/MainMenu.h"
#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "fw/core/LockFolder.h"
#include "fw/core/MessageService.h"
#include "fw/ui/DocumentWindow.h"
#include "fw/ui/Services.h"
#include "help/HelpWindow.h"
#include "model/HRVDocument.h"
#include "program/ProgramInfo.h"
#include "program/ProgramResources.h"
#include "store/KestrinKit.h"
#include "store/HRVPrefDocument.h"
#include "store/UserDefaults.h"
#include "windows/main/MainWindow.h"

#include <QDir>
#include <QWidget>

namespace {

const QString kAlreadyRunning = QStringLiteral("A copy of Horavel is already running.");
const QString kCantFindOrCreate = QStringLiteral("Can't find or create data file.");
const QString kCouldNotOpen = QStringLiteral("The data file could not be opened.");
const QString kProblemOpening = QStringLiteral("Sorry.  There was a problem opening the file.");
const QString kCouldNotConvert = QStringLiteral("Could not convert document to current version.");
const QString kNoBackupNoConversion = QStringLiteral(
    "The document was not converted, because its backup copy could not be made. "
    "The file has not been changed.");

} // namespace

App::App()
{
    MajorVersion = ProgramInfo::kMajorVersion;
    MinorVersion = ProgramInfo::kMinorVersion;
    BugVersion = ProgramInfo::kBugVersion;
    // Stage 3 falls to the default case of AboutWindow::VersionText, so the about box shows no
    // stage suffix and NonReleaseVersion 5 is not shown.
    StageCode = 3;
    NonReleaseVersion = 5;
    ShortVersion = QString::fromLatin1(ProgramInfo::kShortVersion);
    LongVersion = QString::fromUtf8(ProgramInfo::kCopyright);
    PackageInfo = ShortVersion + QLatin1Char(' ') + LongVersion;
    SetMenuBar(&MainMenu::Instance());
    // ApplicationAddMenuHandlers reaches this object through App::Instance(), which throws if
    // fw::Application::Instance() does not answer it at this point.
    ApplicationAddMenuHandlers();
}

App::~App()
{
    // Releases the lock, when this process holds it.
    instanceMutex.reset();
}

App& App::Instance()
{
    auto* app = dynamic_cast<App*>(fw::Application::Instance());
    if (!app)
        throw fw::NilObjectException("no application object");
    return *app;
}

QString App::LockFilePath()
{
    // The file is named after ProgramInfo::kLockIdentifier with ".lock" appended, inside the
    // folder that fw::LockFolder::Current() reports.
    return QDir(fw::LockFolder::Current().Path())
        .filePath(QString::fromLatin1(ProgramInfo::kLockIdentifier) + ".lock");
}

bool App::isAppAlreadyRunning()
{
    if (instanceMutex)
        return false;
    instanceMutex = std::make_unique<QLockFile>(LockFilePath());
    // A lock left by a copy that died is stale by its process id, whatever
    // its age; a live holder's lock never is.
    instanceMutex->setStaleLockTime(0);
    // A zero timeout makes tryLock fail at once instead of waiting for the holder.
    if (instanceMutex->tryLock(0))
        return false;
    // LockFailedError is QLockFile's answer when another process holds the lock.
    if (instanceMutex->error() == QLockFile::LockFailedError)
        return true;
    // The lock could not be made at all (no runtime folder): run on
    // rather than refuse to start.
    return false;
}

void App::OnOpen()
{
    // This is set before the preferences are read, so it stays on even when they are unreadable
    // and OnOpen returns early.
    AllowAutoQuit = true;
    HRVPrefDocumentPtr prefs = UserDefaults::UDGetPreferences();
    if (!prefs)
        return; // unreadable: deleted, reported, quit asked for
    MDIWindow().setGeometry(25, 25, 640, 480);
    prefs->CheckForUpdate();
}

void App::OnEnableMenuItems()
{
    if (fw::AppleMenuItem* about = AppleAbout())
        about->SetEnabled(true);
}

bool App::HandleAppleEvent(const QString&, const QString&)
{
    return false;
}

fw::FolderItem App::GetDocumentsFolder()
{
    return KestrinKit::DocumentsFolder();
}

void App::OnNewDocument()
{
    // Both launch events check the lock, and only the first check of the run can answer true.
    if (isAppAlreadyRunning()) {
        fw::MsgBox(kAlreadyRunning);
        Quit();
        return;
    }
    fw::FolderItem folder = GetDocumentsFolder();
    // A fresh account may have no documents folder yet; the default file
    // belongs there, so it is made (a path given at launch makes none).
    if (!folder.isNull() && !folder.Exists())
        QDir().mkpath(folder.NativePath());
    // With no documents folder the file stays null, and OnOpenDocument answers a null file with
    // kCantFindOrCreate and Quit.
    fw::FolderItem file = folder.isNull() ? fw::FolderItem() : folder.Child(QStringLiteral("Horavel Data"));
    OpenDocument(file);
}

bool App::CheckForOpenFile(const fw::FolderItem& file)
{
    for (int i = 0; i < WindowCount(); ++i) {
        auto* w = dynamic_cast<fw::DocumentWindow*>(WindowAt(i));
        if (w && !w->documentFile.isNull() && w->documentFile == file) {
            w->Show();
            return true;
        }
        fw::BackgroundTask();
    }
    return false;
}

void App::OnOpenDocument(const fw::FolderItem& file)
{
    if (isAppAlreadyRunning()) {
        fw::MsgBox(kAlreadyRunning);
        Quit();
        return;
    }
    if (file.isNull()) {
        fw::MsgBox(kCantFindOrCreate);
        Quit();
        return;
    }
    if (!file.Exists()) {
        // Only in a folder that exists: a mistyped path makes no folders.
        fw::FolderItem parent = file.Parent();
        if (!parent.isNull() && parent.Exists() && parent.isFolder()) {
            // This document only creates the file. The document that opens it is made separately
            // below.
            auto maker = std::make_shared<HRVDocument>();
            maker->Create(file);
        }
    }
    // The open-window check comes after creation and before opening, so a file that is already
    // shown gets its window brought forward instead of a second document on it.
    if (CheckForOpenFile(file))
        return;
    auto doc = std::make_shared<HRVDocument>();
    // This is reached when creation was skipped for a missing parent folder or did not produce the
    // file.
    if (!file.Exists()) {
        fw::MsgBox(kCantFindOrCreate);
        Quit();
        return;
    }
    if (!doc->Open(file)) {
        // BadVersion marks a file of an older format; any other failure to open ends the run.
        if (!doc->BadVersion) {
            fw::MsgBox(kCouldNotOpen);
            Quit();
            return;
        }
        // Conversion follows this order: check that the file can be converted, ask the user, back
        // up, then convert. A declined prompt or a failed backup returns with no window, leaves
        // the file unconverted, and lets the run go on.
        if (!doc->ConvertVersionCheck()) {
            fw::MsgBox(kProblemOpening);
            return;
        }
        if (!DocumentUpdateWindow::Instance()->ShouldUpdate())
            return;
        if (!doc->CreateBackup()) {
            // The store has said why the copy failed; the file stays as it was.
            fw::MsgBox(kNoBackupNoConversion);
            return;
        }
        if (!doc->ConvertDocumentToCurrentVersion()) {
            fw::MsgBox(kCouldNotConvert);
            Quit();
            return;
        }
    }
    // This is reached only when the file opened or its conversion succeeded. The window records
    // the file so CheckForOpenFile can find it later.
    auto window = fw::New<MainWindow>();
    window->documentFile = file;
    window->OpenFile(doc);
}

bool App::_AppleAbout_Action()
{
    ICAboutBoxKit::ICAboutShowStandardAbout(HRVIconPic(), QString::fromLatin1(ProgramInfo::kName),
                                            QString::fromUtf8(ProgramInfo::kCopyright));
    return true;
}

bool App::_HelpFileDoctor_Action()
{
    // Each call makes another File Doctor window; none is reused.
    fw::New<FileDoctorWindow>();
    return true;
}

bool App::_HelpHoravelHelp_Action()
{
    HelpWindow::Instance()->Show();
    return true;
}

bool App::_HelpProvideFeedback_Action()
{
    fw::ShowURL(QString::fromLatin1(ProgramInfo::kSupportPage));
    return true;
}

bool App::_HelpVisitKestrinSoftware_Action()
{
    fw::ShowURL(QString::fromLatin1(ProgramInfo::kHomePage));
    return true;
}

void ApplicationAddMenuHandlers()
{
    App& app = App::Instance();
    // Each handler holds a reference to the application object, which main keeps alive until Run
    // returns.
    app.AddMenuHandler(QStringLiteral("AppleAbout"), [&app] { return app._AppleAbout_Action(); });
    app.AddMenuHandler(QStringLiteral("HelpFileDoctor"),
                       [&app] { return app._HelpFileDoctor_Action(); });
    app.AddMenuHandler(QStringLiteral("HelpHoravelHelp"),
                       [&app] { return app._HelpHoravelHelp_Action(); });
    app.AddMenuHandler(QStringLiteral("HelpProvideFeedback"),
                       [&app] { return app._HelpProvideFeedback_Action(); });
    app.AddMenuHandler(QStringLiteral("HelpVisitKestrinSoftware"),
                       [&app] { return app._HelpVisitKestrinSoftware_Action(); });
}
