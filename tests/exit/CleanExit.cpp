// Starts the program as main() does, on a data file with entries listed,
// quits through File > Quit from the event loop and must return from main
// normally: a hang at teardown fails by the test's timeout.

#include "app/App.h"
#include "app/FileTypes.h"
#include "controls/drawn/DrawnControls.h"
#include "controls/fields/FieldControls.h"
#include "controls/lists/ListControls.h"
#include "fw/core/Date.h"
#include "fw/core/FolderItem.h"
#include "fw/core/LockFolder.h"
#include "fw/core/ServiceScope.h"
#include "fw/core/StandardFolders.h"
#include "fw/ui/Application.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/Services.h"
#include "fw/ui/StandardControls.h"
#include "model/HRVDocument.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"
#include "windows/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <map>

namespace {

class Folders final : public fw::StandardFolders {
public:
    explicit Folders(const QString& root) : mRoot(root) {}
    fw::FolderItem Folder(Kind kind) override
    {
        const QString name = kind == Kind::Documents     ? "docs"
                             : kind == Kind::Preferences ? "prefs"
                             : kind == Kind::Desktop     ? "desktop"
                                                         : "prog/bin";
        QDir(mRoot).mkpath(name);
        return fw::FolderItem(QDir(mRoot).filePath(name));
    }

private:
    QString mRoot;
    fw::ServiceScope<fw::StandardFolders> mScope{*this};
};

class Lock final : public fw::LockFolder {
public:
    explicit Lock(const QString& path) : mPath(path) {}
    QString Path() override { return mPath; }

private:
    QString mPath;
    fw::ServiceScope<fw::LockFolder> mScope{*this};
};

class Resources final : public fw::ResourcesService {
public:
    QString Folder() override { return QStringLiteral(HRV_RESOURCES_DIR); }

private:
    fw::ServiceScope<fw::ResourcesService> mScope{*this};
};

MainWindow* mainWindow(fw::Application& app)
{
    for (int i = 0; i < app.WindowCount(); ++i)
        if (auto* w = dynamic_cast<MainWindow*>(app.WindowAt(i)))
            return w;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir tmp;
    Folders folders(tmp.path());
    Lock lock(tmp.path());
    QDir(tmp.path()).mkpath("docs");
    const QString data = QDir(tmp.path()).filePath("docs/Horavel Data");

    int rc = 0;
    bool listed = false;
    {
        fw::GuiApplication qtApp(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        Resources resources;
        fw::RegisterStandardControls();
        RegisterDrawnControls();
        RegisterListControls();
        RegisterFieldControls();
        FileTypes::Initialize();
        {
            App app;
            app.Launch({data});
            QTimer::singleShot(0, [&] {
                MainWindow* w = mainWindow(app);
                if (!w || !w->Document()) {
                    app.Quit();
                    return;
                }
                auto job = w->Document()->NewJob();
                job->Label = QStringLiteral("Acme");
                job->DoCommit();
                fw::Date now;
                for (int i = 0; i < 5; ++i) {
                    auto card = w->Document()->NewTimeCard();
                    card->Job = job->ID();
                    card->StartTime.SetTotalSeconds(now.TotalSeconds() - 3600.0 * (i + 1));
                    card->EndTime.SetTotalSeconds(now.TotalSeconds() - 3600.0 * i);
                    card->DoCommit();
                }
                w->ShowSelectedView();
                listed = true;
                fw::FindMenuItem(QStringLiteral("FileQuit"))->QtAction()->trigger();
            });
            rc = app.Run();
        }
    }
    if (!listed || !QFileInfo(data).isFile()) {
        std::fprintf(stderr, "the data file was not opened with its entries listed\n");
        return 1;
    }
    std::printf("returned from the event loop and tore down cleanly\n");
    return rc;
}
