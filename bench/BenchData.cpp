#include "BenchData.h"

#include "fw/core/Date.h"
#include "fw/core/FolderItem.h"
#include "model/HRVDocument.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"
#include "store/Journal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace benchdata {
namespace {

// A small fixed generator, so a given n gives the same file on every machine.
class Numbers {
public:
    quint64 next()
    {
        mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
        return mState >> 33;
    }
    int below(int n) { return int(next() % quint64(n)); }

private:
    quint64 mState = 0x4d595df4d0f33173ULL;
};

} // namespace

bool MakeDataFile(const QString& path, qint64 n)
{
    QFile::remove(path);
    const fw::FolderItem file(path);
    {
        auto maker = std::make_shared<HRVDocument>();
        if (!maker->Create(file))
            return false;
    }
    auto doc = std::make_shared<HRVDocument>();
    if (!doc->Open(file))
        return false;

    // Fixed view settings and job times (a new job's are "now"), so the
    // file does not depend on the day it was made.
    const fw::Date fixed(2024, 12, 1);
    doc->ExpandedSettings->LastSelDate = fixed;
    doc->ExpandedSettings->LastJobSelected = -1;
    if (!doc->ExpandedSettings->DoCommit())
        return false;

    Numbers rnd;
    std::vector<qint64> jobs;
    for (int j = 0; j < 10; ++j) {
        auto job = doc->NewJob();
        job->Label = QStringLiteral("Job %1").arg(j + 1);
        job->Description = QStringLiteral("Generated job %1").arg(j + 1);
        job->LastRate = 15 + 5 * j;
        job->CalculateOvertime = j % 3 != 0;
        job->OvertimeHourlyUnit = j % 3 == 1;
        job->OvertimeExceed = j % 3 == 1 ? 8 : 40;
        job->OvertimeMultiplier = 1.5f;
        job->FirstDayOfWeek = 2;
        job->LastStart = fixed;
        job->LastEnd = fixed;
        if (!job->DoCommit())
            return false;
        jobs.push_back(job->ID());
    }

    const double first = fw::Date(2015, 1, 1).TotalSeconds();
    const double days = double(fw::Date::DaysFromCivil(2025, 1, 1) - fw::Date::DaysFromCivil(2015, 1, 1));
    for (qint64 i = 0; i < n; ++i) {
        auto card = doc->NewTimeCard();
        const int j = rnd.below(10);
        card->Job = jobs[size_t(j)];
        const qint64 day = qint64(double(i) * days / double(n));
        const double start = first + double(day) * 86400 + (7 + rnd.below(4)) * 3600 + rnd.below(4) * 900;
        card->StartTime.SetTotalSeconds(start);
        card->EndTime.SetTotalSeconds(start + (4 + rnd.below(6)) * 3600 + rnd.below(4) * 900);
        card->CreationDate.SetTotalSeconds(start);
        card->Unpaid = rnd.below(3) * 1800;
        card->Rate = 15 + 5 * j;
        card->Bonus = rnd.below(10) == 0 ? 25 : 0;
        if (rnd.below(8) == 0) {
            card->OTHours = 1;
            card->OTMinutes = rnd.below(4) * 15;
            card->OTMultiplier = 1.5f;
        }
        if (!card->DoCommit())
            return false;
    }
    doc->Close();
    return true;
}

QString FastFolder()
{
    // Every commit is synced; in shared memory a sync costs next to nothing.
    if (QDir(QStringLiteral("/dev/shm")).exists())
        return QStringLiteral("/dev/shm");
    return QDir::tempPath();
}

namespace {

// Makes the data file of n entries in a folder of its own in parent and
// hands its path to place; the folder goes, with the journal the store
// left beside the file, when place has returned.
bool makeThen(const QString& parent, qint64 n, const std::function<bool(const QString&)>& place)
{
    QTemporaryDir work(parent + QStringLiteral("/horavel-make-data-XXXXXX"));
    const QString made = work.filePath(QStringLiteral("data.hrvdb"));
    return work.isValid() && MakeDataFile(made, n) && place(made);
}

} // namespace

bool MakeDataFileQuickly(const QString& path, qint64 n)
{
    return makeThen(FastFolder(), n, [&path](const QString& made) {
        QFile::remove(path);
        return QFile::copy(made, path);
    });
}

QString CachedDataFile(qint64 n)
{
    QString folder = qEnvironmentVariable("HRV_BENCH_DATA");
    if (folder.isEmpty())
        folder = FastFolder() + QStringLiteral("/horavel-bench-data");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/entries-%1.hrvdb").arg(n);
    // Renamed into place whole; runs that make it at the same time each
    // make their own, and the first one's stays.
    if (!QFile::exists(path)
        && !makeThen(folder, n, [&path](const QString& made) {
               return QFile::rename(made, path) || QFile::exists(path);
           }))
        return QString();
    return path;
}

QString RunFolder()
{
    static QTemporaryDir folder(FastFolder() + QStringLiteral("/horavel-bench-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

QString CopyDataFile(qint64 n, const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    const QString cached = CachedDataFile(n);
    const QString path = QDir(folder).filePath(QStringLiteral("entries-%1.hrvdb").arg(n));
    RemoveDataFile(path);
    return !cached.isEmpty() && QFile::copy(cached, path) ? path : QString();
}

void RemoveDataFile(const QString& path)
{
    QFile::remove(path);
    Journal::Remove(fw::FolderItem(path));
}

qint64 HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

} // namespace benchdata
