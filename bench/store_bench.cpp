// The block store's costs: parsing a file of N frames with 64-byte payloads
// beside the plain read of the same bytes, the memory each block takes
// after parsing, and the synced commits (in place, append, delete) beside a
// raw 72-byte write with its sync on the same file system, each with its
// median and 99th percentile. HRV_BENCH_DIR picks the folder (the default
// temporary folder may sit on a file system where a sync costs nothing).
#include "fw/core/MessageService.h"
#include "fw/core/ServiceScope.h"
#include "store/BlockDocument.h"
#include "store/HRVDocumentManager.h"
#include "store/HRVHeader.h"
#include "store/HeaderDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <unistd.h>

namespace {

constexpr qint64 kPayload = 64;

// A record like a time entry: ID at 0 and a few fields read on load.
class Record : public HRVBlock {
public:
    qint32 job = 0;
    double start = 0;
    double end = 0;

protected:
    void Open() override
    {
        Data = HRVDocumentManager::HRVNewMemoryBlock(kPayload);
        BlockIDLocation = 0;
    }
    void Commit() override
    {
        Data.writeInt32(4, job);
        Data.writeDouble(8, start);
        Data.writeDouble(16, end);
    }
    void Rollback() override
    {
        job = Data.readInt32(4);
        start = Data.readDouble(8);
        end = Data.readDouble(16);
    }
    QString ProvideType() override { return QStringLiteral("TIME"); }
};

class Document : public HeaderDocument {
public:
    std::shared_ptr<Record> NewRecord()
    {
        auto r = HRVBlock::New<Record>();
        r->setDocument(this);
        r->init();
        return r;
    }

protected:
    HRVBlockPtr NewBlockForType(const QString& type) override
    {
        if (SameType(type, QStringLiteral("TIME")))
            return HRVBlock::New<Record>();
        return HeaderDocument::NewBlockForType(type);
    }
    qint64 ProvideFixedPayloadSize(const QString& type) override
    {
        return SameType(type, QStringLiteral("TIME")) ? kPayload : 0;
    }
};

QTemporaryDir& folder()
{
    static QTemporaryDir dir(qEnvironmentVariableIsSet("HRV_BENCH_DIR")
                                 ? QDir(qEnvironmentVariable("HRV_BENCH_DIR")).filePath(QStringLiteral("store-XXXXXX"))
                                 : QDir::tempPath() + QStringLiteral("/store-XXXXXX"));
    return dir;
}

// A file of a header and n TIME frames, written once per n.
QString fileOf(qint64 n)
{
    static std::map<qint64, QString> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    const QString path = QDir(folder().path()).filePath(QStringLiteral("frames-%1").arg(n));
    QByteArray bytes;
    bytes.reserve(264 + n * (kPayload + 8));
    char head[264] = {};
    qToLittleEndian<qint32>(264, head);
    std::memcpy(head + 4, "Hrvl", 4);
    qToLittleEndian<qint32>(130, head + 8);
    qToLittleEndian<qint32>(1, head + 13);
    bytes.append(head, 264);
    char frame[kPayload + 8] = {};
    qToLittleEndian<qint32>(qint32(kPayload + 8), frame);
    std::memcpy(frame + 4, "TIME", 4);
    for (qint64 i = 0; i < n; ++i) {
        qToLittleEndian<qint32>(qint32(1000 + i), frame + 8);
        qToLittleEndian<qint32>(qint32(1000 + i % 10), frame + 12);
        const double start = 1.6e9 + double(i) * 3600.0;
        std::memcpy(frame + 16, &start, 8);
        bytes.append(frame, sizeof frame);
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    made[n] = path;
    return path;
}

class Silent final : public fw::MessageService {
public:
    void Present(const QString&) override {}
};

using Clock = std::chrono::steady_clock;

void reportPercentiles(benchmark::State& state, std::vector<double>& samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[std::min(samples.size() - 1, size_t(double(samples.size()) * 0.99))];
}

// Times each iteration of step on its own and reports the median and the
// 99th percentile in microseconds beside the mean.
template <class Step>
void timeEach(benchmark::State& state, Step step)
{
    std::vector<double> samples;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        step();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        samples.push_back(s * 1e6);
    }
    reportPercentiles(state, samples);
}

void BM_PlainRead(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(fileOf(state.range(0)));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY);
        const off_t size = ::lseek(fd, 0, SEEK_END);
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        qint64 got = 0;
        while (got < size) {
            const ssize_t r = ::pread(fd, bytes.data() + got, size_t(size - got), got);
            if (r <= 0)
                break;
            got += r;
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * (264 + state.range(0) * (kPayload + 8)));
}

void BM_ParseFile(benchmark::State& state)
{
    Silent silent;
    fw::ServiceScope scope(silent);
    const fw::FolderItem file(fileOf(state.range(0)));
    double bytesPerBlock = 0;
    for (auto _ : state) {
        auto doc = std::make_shared<Document>();
        const size_t before = mallinfo2().uordblks;
        const auto t0 = Clock::now();
        const bool ok = doc->Open(file);
        const auto t1 = Clock::now();
        const size_t after = mallinfo2().uordblks;
        if (!ok || doc->BlockTable(QStringLiteral("TIME"))->count() != state.range(0))
            state.SkipWithError("the file did not parse");
        bytesPerBlock = double(after - before) / double(state.range(0));
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_block"] = bytesPerBlock;
    state.SetBytesProcessed(state.iterations() * (264 + state.range(0) * (kPayload + 8)));
}

// The floor of every commit: one 72-byte write and its sync.
void BM_RawWriteSync(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(QDir(folder().path()).filePath(QStringLiteral("raw")));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    char frame[72] = {};
    ::pwrite(fd, frame, sizeof frame, 0);
    ::fdatasync(fd);
    timeEach(state, [&] {
        frame[9] += 1;
        if (::pwrite(fd, frame, sizeof frame, 0) != ssize_t(sizeof frame) || ::fdatasync(fd) != 0)
            state.SkipWithError("the write failed");
    });
    ::close(fd);
}

void BM_CommitInPlace(benchmark::State& state)
{
    auto doc = std::make_shared<Document>();
    doc->Open(fw::FolderItem(fileOf(10000)));
    auto record = std::dynamic_pointer_cast<Record>(doc->FindBlock(QStringLiteral("TIME"), 5000));
    timeEach(state, [&] {
        record->job += 1;
        if (!record->DoCommit())
            state.SkipWithError("the commit failed");
    });
    // Put the file back for the other benchmarks.
    record->job = 1000 + (5000 - 1000) % 10;
    record->DoCommit();
}

QString copyOfTenThousand(const QString& name)
{
    const QString path = QDir(folder().path()).filePath(name);
    QFile::remove(path);
    QFile::copy(fileOf(10000), path);
    return path;
}

void BM_CommitAppend(benchmark::State& state)
{
    auto doc = std::make_shared<Document>();
    doc->Open(fw::FolderItem(copyOfTenThousand(QStringLiteral("append"))));
    timeEach(state, [&] {
        auto record = doc->NewRecord();
        record->job = 1001;
        if (!record->DoCommit())
            state.SkipWithError("the commit failed");
    });
}

// A delete rewrites the frame as a free frame; the records it deletes are
// appended while the clock is stopped.
void BM_CommitDelete(benchmark::State& state)
{
    auto doc = std::make_shared<Document>();
    doc->Open(fw::FolderItem(copyOfTenThousand(QStringLiteral("delete"))));
    std::vector<double> samples;
    for (auto _ : state) {
        auto record = doc->NewRecord();
        if (!record->DoCommit())
            state.SkipWithError("the commit failed");
        const auto t0 = Clock::now();
        if (!record->Delete())
            state.SkipWithError("the delete failed");
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        samples.push_back(s * 1e6);
    }
    reportPercentiles(state, samples);
}

} // namespace

BENCHMARK(BM_PlainRead)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFile)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteSync)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitInPlace)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitAppend)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitDelete)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
