// The data model on generated data files of 10,000, 100,000 and 1,000,000
// time entries over 10 jobs and 10 years (made on first use by BenchData
// and kept in its cache). Each run reads copies of its own, and each commit
// benchmark changes a copy of its own in the temporary folder.
#include "BenchData.h"

#include "fw/core/FolderItem.h"
#include "fw/core/MessageService.h"
#include "model/HRVDocument.h"
#include "model/HRVJobMatchList.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimeDateMatchList.h"
#include "model/OvertimeEngine.h"
#include "store/BlockMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// This run's copy of the data file, which the reading benchmarks share.
const QString& dataFile(benchmark::State& state)
{
    static std::map<qint64, QString> files;
    const qint64 n = state.range(0);
    auto it = files.find(n);
    if (it == files.end())
        it = files.emplace(n, benchdata::CopyDataFile(n, benchdata::RunFolder())).first;
    if (it->second.isEmpty())
        state.SkipWithError("could not make the data file");
    return it->second;
}

HRVDocumentPtr openDocument(const QString& path)
{
    auto doc = std::make_shared<HRVDocument>();
    if (!doc->Open(fw::FolderItem(path)))
        return nullptr;
    return doc;
}

// The plain read of the same bytes, for scale.
void BM_ReadFileBytes(benchmark::State& state)
{
    const QString path = dataFile(state);
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["entries"] = double(state.range(0));
}

// Parse and tables; the heap the open document holds, per entry.
void BM_OpenDocument(benchmark::State& state)
{
    const QString path = dataFile(state);
    double perEntry = 0;
    for (auto _ : state) {
        const qint64 before = benchdata::HeapInUse();
        auto doc = openDocument(path);
        if (!doc) {
            state.SkipWithError("open failed");
            break;
        }
        perEntry = double(benchdata::HeapInUse() - before) / double(state.range(0));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_entry"] = perEntry;
}

// Opening a file in which every other entry is deleted: each free frame is
// judged as it is read. The file is written once; opening changes nothing.
void BM_OpenWithDeletedEntries(benchmark::State& state)
{
    QFile source(dataFile(state));
    if (!source.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no data file");
        return;
    }
    QByteArray bytes = source.readAll();
    qint64 deleted = 0, kept = 0;
    for (qint64 at = 0, k = 0; at + 8 <= bytes.size(); ++k) {
        const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + at);
        if (length < 9)
            break;
        if (bytes.mid(at + 4, 4) == "TIME" && k % 2 == 0) {
            bytes.replace(at + 4, 4, "FREE");
            ++deleted;
        } else if (bytes.mid(at + 4, 4) == "TIME") {
            ++kept;
        }
        at += length;
    }
    const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/horavel-bench-XXXXXX"));
    const QString path = folder.path() + QStringLiteral("/Horavel Data");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("could not write the file");
        return;
    }
    file.close();
    for (auto _ : state) {
        auto doc = openDocument(path);
        if (!doc || doc->BlockTable(QStringLiteral("TIME"))->count() != kept) {
            state.SkipWithError("the entries left were not all read");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["deleted"] = double(deleted);
}

// Opening a file whose records have damage: two entries' lengths in the
// middle, three entries apart (one bit off, and zeroed). Salvage sets a
// copy of the file aside, proves both records and writes their heads back;
// the intact file's opening is BM_OpenDocument. Each round opens the
// damaged bytes afresh, written back outside the timing.
void BM_OpenWithTwoDamagedLengths(benchmark::State& state)
{
    QFile source(dataFile(state));
    if (!source.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no data file");
        return;
    }
    QByteArray bytes = source.readAll();
    // The entries' frames, walked from the header on.
    std::vector<qint64> entries;
    for (qint64 at = 0; at + 8 <= bytes.size();) {
        const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + at);
        if (length < 9)
            break;
        if (bytes.mid(at + 4, 4) == "TIME")
            entries.push_back(at);
        at += length;
    }
    if (entries.size() < 8) {
        state.SkipWithError("too few entries");
        return;
    }
    const qint64 middle = entries[entries.size() / 2];
    qToLittleEndian<qint32>(72 ^ 1, bytes.data() + middle);
    qToLittleEndian<qint32>(0, bytes.data() + entries[entries.size() / 2 + 3]);

    const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/horavel-bench-XXXXXX"));
    const QString path = folder.path() + QStringLiteral("/Horavel Data");
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.path() + QLatin1Char('/') + name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("could not write the damaged file");
            break;
        }
        file.close();
        state.ResumeTiming();
        auto doc = openDocument(path);
        if (!doc || doc->BlockTable(QStringLiteral("TIME"))->count() != qint64(entries.size())) {
            state.SkipWithError("the damaged records were not kept");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

// A copy of the data file that a commit benchmark may change, in a folder
// of its own in the temporary folder, so that the syncs reach a disk; the
// folder goes, journal and all, when the benchmark ends.
struct ScratchCopy {
    explicit ScratchCopy(benchmark::State& state)
        : path(benchdata::CopyDataFile(state.range(0), folder.isValid() ? folder.path() : QString()))
    {
    }
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/horavel-bench-XXXXXX")};
    QString path;
};

class OpenDoc {
public:
    explicit OpenDoc(benchmark::State& state) : doc(openDocument(dataFile(state)))
    {
        if (!doc)
            state.SkipWithError("open failed");
    }
    HRVDocumentPtr doc;
};

std::shared_ptr<HRVTimeDateMatchList> monthList(HRVDocument& doc)
{
    auto list = std::make_shared<HRVTimeDateMatchList>();
    list->Job = -1;
    list->FromYear = list->ToYear = 2020;
    list->FromMonth = list->ToMonth = 6;
    list->FromDay = 1;
    list->ToDay = 30;
    doc.MatchForList(*list);
    return list;
}

// The least any filter over the entries can cost: one field of each entry
// read in table order, nothing else.
void BM_TouchEveryEntry(benchmark::State& state)
{
    OpenDoc open(state);
    if (!open.doc)
        return;
    const auto table = open.doc->BlockTable(QStringLiteral("TIME"));
    for (auto _ : state) {
        double sum = 0;
        for (const auto& entry : *table)
            sum += static_cast<const HRVTimeCard*>(entry.block.get())->StartTime.TotalSeconds();
        benchmark::DoNotOptimize(sum);
    }
}

// One month, all jobs, with its totals: what the main window does on a refresh.
void BM_MonthListWithTotals(benchmark::State& state)
{
    OpenDoc open(state);
    if (!open.doc)
        return;
    qint64 count = 0;
    for (auto _ : state) {
        auto list = monthList(*open.doc);
        benchmark::DoNotOptimize(list->TotalHours());
        benchmark::DoNotOptimize(list->TotalPay());
        OvertimeEngine engine;
        engine.initWithList(*list);
        benchmark::DoNotOptimize(engine.totalHours());
        benchmark::DoNotOptimize(engine.totalPay());
        count = list->Count();
    }
    state.counters["listed"] = double(count);
}

// The overtime engine alone over one month's list.
void BM_OvertimeEngineMonth(benchmark::State& state)
{
    OpenDoc open(state);
    if (!open.doc)
        return;
    auto list = monthList(*open.doc);
    for (auto _ : state) {
        OvertimeEngine engine;
        engine.initWithList(*list);
        benchmark::DoNotOptimize(engine.totalHours());
        benchmark::DoNotOptimize(engine.totalPay());
    }
    state.counters["listed"] = double(list->Count());
}

// One job over all time.
void BM_OneJobAllTime(benchmark::State& state)
{
    OpenDoc open(state);
    if (!open.doc)
        return;
    qint64 count = 0;
    for (auto _ : state) {
        HRVJobMatchList list;
        list.Job = 1003;
        open.doc->MatchForList(list);
        benchmark::DoNotOptimize(list.TotalPay());
        count = list.Count();
    }
    state.counters["listed"] = double(count);
}

// One edited entry, rewritten in place and synced.
void BM_CommitEditedEntry(benchmark::State& state)
{
    const ScratchCopy scratch(state);
    auto doc = openDocument(scratch.path);
    if (!doc) {
        state.SkipWithError("open failed");
        return;
    }
    auto card = doc->GetTimeCard(1000 + state.range(0) / 2);
    if (!card) {
        state.SkipWithError("no entry");
        return;
    }
    for (auto _ : state) {
        card->Bonus += 1;
        if (!card->DoCommit())
            state.SkipWithError("commit failed");
    }
    doc->Close();
}

// One new entry, appended and synced.
void BM_CommitNewEntry(benchmark::State& state)
{
    const ScratchCopy scratch(state);
    auto doc = openDocument(scratch.path);
    if (!doc) {
        state.SkipWithError("open failed");
        return;
    }
    doc->NewTimeCard();  // the first ID search walks past every entry once
    for (auto _ : state) {
        auto card = doc->NewTimeCard();
        card->Job = 1000;
        card->Rate = 20;
        if (!card->DoCommit())
            state.SkipWithError("commit failed");
    }
    doc->Close();
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadFileBytes)->Apply(sizes);
BENCHMARK(BM_OpenDocument)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_OpenWithDeletedEntries)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenWithTwoDamagedLengths)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TouchEveryEntry)->Apply(sizes);
BENCHMARK(BM_MonthListWithTotals)->Apply(sizes);
BENCHMARK(BM_OvertimeEngineMonth)->Apply(sizes);
BENCHMARK(BM_OneJobAllTime)->Apply(sizes);
BENCHMARK(BM_CommitEditedEntry)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitNewEntry)->Apply(sizes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
