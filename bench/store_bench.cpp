// The block store's costs: parsing a file of N frames with 64-byte payloads
// beside the plain read of the same bytes, the memory each block takes
// after parsing, and the synced commits (in place, append, delete).
//
// Each commit benchmark times, in turns with every commit, the raw write
// the commit stands for on a file of its own in the same folder: a 72-byte
// pwrite in place with its fdatasync (for commits in place and deletes), or
// at the end of a growing file (for appends). It reports both medians, the
// ratio of the commit's to the raw one (in_place_ratio, append_ratio), and
// the spread: 10th, 90th and 99th percentiles. A commit writes and syncs
// the journal and then the data, so two syncs are the floor; the goal for
// commits in place and deletes is at most 2.4 times the raw write.
// HRV_BENCH_DIR picks the folder (the default temporary folder may sit on
// a file system where a sync costs nothing, such as tmpfs).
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

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(double(samples.size()) * p))];
}

void reportPercentiles(benchmark::State& state, const std::vector<double>& samples, const char* prefix = "")
{
    if (samples.empty())
        return;
    const std::string p(prefix);
    state.counters[p + "median_us"] = percentile(samples, 0.5);
    state.counters[p + "p10_us"] = percentile(samples, 0.1);
    state.counters[p + "p90_us"] = percentile(samples, 0.9);
    state.counters[p + "p99_us"] = percentile(samples, 0.99);
}

// Times each iteration of step on its own and reports the median and the
// percentiles in microseconds beside the mean.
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

// The raw write a commit stands for: 72 bytes with their fdatasync, in
// place on a file of one frame, or at the end of a file that grows.
class RawWrite {
public:
    RawWrite(const QString& name, bool append) : mAppend(append)
    {
        const QByteArray path = QFile::encodeName(QDir(folder().path()).filePath(name));
        mFd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ::pwrite(mFd, mFrame, sizeof mFrame, 0);
        ::fdatasync(mFd);
        mEnd = sizeof mFrame;
    }
    ~RawWrite() { ::close(mFd); }
    // Microseconds, or a negative number when the write failed.
    double timed()
    {
        mFrame[9] += 1;
        const auto t0 = Clock::now();
        const off_t at = mAppend ? mEnd : 0;
        if (::pwrite(mFd, mFrame, sizeof mFrame, at) != ssize_t(sizeof mFrame) || ::fdatasync(mFd) != 0)
            return -1;
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (mAppend)
            mEnd += sizeof mFrame;
        return us;
    }

private:
    bool mAppend;
    int mFd = -1;
    off_t mEnd = 0;
    char mFrame[72] = {};
};

// Times step against the raw write, in turns, and reports both and their
// ratio under ratioName. untimed runs before each step, off the clock.
template <class Step, class Untimed>
void timeAgainstRaw(benchmark::State& state, RawWrite& raw, const char* ratioName, Untimed untimed, Step step)
{
    std::vector<double> samples, rawSamples;
    for (auto _ : state) {
        untimed();
        const auto t0 = Clock::now();
        step();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        samples.push_back(s * 1e6);
        const double r = raw.timed();
        if (r < 0)
            state.SkipWithError("the raw write failed");
        rawSamples.push_back(r);
    }
    reportPercentiles(state, samples);
    reportPercentiles(state, rawSamples, "raw_");
    if (!rawSamples.empty())
        state.counters[ratioName] = percentile(samples, 0.5) / percentile(rawSamples, 0.5);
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
    RawWrite raw(QStringLiteral("raw"), false);
    timeEach(state, [&] {
        if (raw.timed() < 0)
            state.SkipWithError("the write failed");
    });
}

void BM_RawAppendSync(benchmark::State& state)
{
    RawWrite raw(QStringLiteral("raw-append"), true);
    timeEach(state, [&] {
        if (raw.timed() < 0)
            state.SkipWithError("the write failed");
    });
}

// A copy of the file of 10,000 frames for a commit benchmark to change, so
// that the file the parse reads stays as it was made.
QString copyOfTenThousand(const QString& name)
{
    const QString path = QDir(folder().path()).filePath(name);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::copy(fileOf(10000), path);
    return path;
}

void BM_CommitInPlace(benchmark::State& state)
{
    auto doc = std::make_shared<Document>();
    doc->Open(fw::FolderItem(copyOfTenThousand(QStringLiteral("in-place"))));
    auto record = std::dynamic_pointer_cast<Record>(doc->FindBlock(QStringLiteral("TIME"), 5000));
    RawWrite raw(QStringLiteral("raw-in-place"), false);
    timeAgainstRaw(state, raw, "in_place_ratio", [] {}, [&] {
        record->job += 1;
        if (!record->DoCommit())
            state.SkipWithError("the commit failed");
    });
}

void BM_CommitAppend(benchmark::State& state)
{
    auto doc = std::make_shared<Document>();
    doc->Open(fw::FolderItem(copyOfTenThousand(QStringLiteral("append"))));
    RawWrite raw(QStringLiteral("raw-append-turns"), true);
    timeAgainstRaw(state, raw, "append_ratio", [] {}, [&] {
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
    RawWrite raw(QStringLiteral("raw-delete-turns"), false);
    std::shared_ptr<Record> record;
    timeAgainstRaw(
        state, raw, "in_place_ratio",
        [&] {
            record = doc->NewRecord();
            if (!record->DoCommit())
                state.SkipWithError("the commit failed");
        },
        [&] {
            if (!record->Delete())
                state.SkipWithError("the delete failed");
        });
}

} // namespace

BENCHMARK(BM_PlainRead)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFile)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteSync)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawAppendSync)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitInPlace)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitAppend)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitDelete)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
