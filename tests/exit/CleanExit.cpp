// Starts the program as main() does, on a data file with entries, on a
// desktop of its own; a person chooses the job and the month view, then
// quits with the shortcut of File > Quit from the event loop. The program
// must return from main normally (a hang at teardown fails by the test's
// timeout) and have written the view it showed.

#include "CoreTestServices.h"
#include "GuiTestSupport.h"
#include "UiTestServices.h"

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
#include "fw/ui/Services.h"
#include "fw/ui/StandardControls.h"
#include "model/HRVDocument.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"
#include "windows/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

MainWindow* mainWindow(fw::Application& app)
{
    for (int i = 0; i < app.WindowCount(); ++i)
        if (auto* w = dynamic_cast<MainWindow*>(app.WindowAt(i)))
            return w;
    return nullptr;
}

// The data file as a person brings it: one job with five entries, the last
// ending now.
qint64 makeDataFile(const QString& path)
{
    HRVDocument doc;
    if (!doc.Create(fw::FolderItem(path)))
        return 0;
    auto job = doc.NewJob();
    job->Label = QStringLiteral("Acme");
    job->DoCommit();
    fw::Date now;
    for (int i = 0; i < 5; ++i) {
        auto card = doc.NewTimeCard();
        card->Job = job->ID();
        card->StartTime.SetTotalSeconds(now.TotalSeconds() - 3600.0 * (i + 1));
        card->EndTime.SetTotalSeconds(now.TotalSeconds() - 3600.0 * i);
        card->DoCommit();
    }
    const qint64 id = job->ID();
    doc.Close();
    return id;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir tmp;
    QDir root(tmp.path());
    for (const char* d : {"docs", "prefs", "desktop", "prog/bin"})
        root.mkpath(QString::fromLatin1(d));
    using K = fw::StandardFolders::Kind;
    hrvtest::FixedFolders folders({{K::Documents, fw::FolderItem(root.filePath("docs"))},
                                   {K::Preferences, fw::FolderItem(root.filePath("prefs"))},
                                   {K::Desktop, fw::FolderItem(root.filePath("desktop"))},
                                   {K::Program, fw::FolderItem(root.filePath("prog/bin"))}});
    hrvtest::FixedLockFolder lock(tmp.path());
    const QString data = root.filePath("docs/Horavel Data");
    const qint64 acmeID = makeDataFile(data);
    if (acmeID == 0) {
        std::fprintf(stderr, "the data file could not be made\n");
        return 1;
    }

    int rc = 0;
    bool listed = false;
    qint64 shownYear = 0;
    {
        fw::GuiApplication qtApp(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        hrvtest::startFollowingTheWindowSystemFocus();
        hrvtest::FixedResources resources(QStringLiteral(HRV_RESOURCES_DIR));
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
                hrvtest::waitActive(*w);
                // Acme under "Show", the month view, March of the year
                // shown: what the window must write as it closes.
                const std::vector<qint64>& ids = w->JobMenu().IDList();
                const auto acme = std::find(ids.begin(), ids.end(), acmeID);
                if (acme == ids.end()) {
                    std::fprintf(stderr, "the job is not offered under Show\n");
                    app.Quit();
                    return;
                }
                listed = true;
                hrvtest::chooseRow(w->JobMenu().Combo(), int(acme - ids.begin()));
                hrvtest::chooseRow(w->ViewByMenu().Combo(), 2);
                hrvtest::click(w->MonthSelectorBtn(3));
                shownYear = w->MonthYearStatic().Text().toLongLong();
                hrvtest::key(Qt::Key_Q, Qt::ControlModifier);
            });
            rc = app.Run();
        }
    }
    if (!listed || !QFileInfo(data).isFile()) {
        std::fprintf(stderr, "the data file was not opened with its job offered\n");
        return 1;
    }
    // The view as it was at the quit, read back from the file.
    {
        HRVDocument doc;
        if (!doc.Open(fw::FolderItem(data))) {
            std::fprintf(stderr, "the data file did not open again after the quit\n");
            return 1;
        }
        const HRVExpandedSettingsBlock& s = *doc.ExpandedSettings;
        const QString march = fw::Date(shownYear, 3, 1).SQLDate();
        if (doc.SelectedTab() != 2 || s.LastJobSelected != acmeID
            || s.LastSelDate.SQLDate() != march || s.LastDateRunLength != 31) {
            std::fprintf(stderr, "the view settings were not written at the quit: tab %lld, job %lld "
                                 "(want %lld), date %s (want %s), run %lld (want 31)\n",
                         (long long)doc.SelectedTab(), (long long)s.LastJobSelected,
                         (long long)acmeID, qPrintable(s.LastSelDate.SQLDate()),
                         qPrintable(march), (long long)s.LastDateRunLength);
            return 1;
        }
        doc.Close();
    }
    std::printf("returned from the event loop, tore down cleanly and wrote its view\n");
    return rc;
}
