// The block store's costs: parsing a file of N frames with 64-byte payloads
// beside the plain read of the same bytes, the memory each block takes
// after parsing, and one synced commit in place beside one append.
#include "fw/core/MessageService.h"
#include "fw/core/ServiceScope.h"
#include "store/BlockDocument.h"
#include "store/HRVDocumentManager.h"
#include "store/HRVHeader.h"
#include "store/HRVHeaderDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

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

class Document : public HRVHeaderDocument {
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
        return HRVHeaderDocument::NewBlockForType(type);
    }
    qint64 ProvideFixedPayloadSize(const QString& type) override
    {
        return SameType(type, QStringLiteral("TIME")) ? kPayload : 0;
    }
};

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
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

void BM_CommitInPlace(benchmark::State& state)
{
    auto doc = std::make_shared<Document>();
    doc->Open(fw::FolderItem(fileOf(10000)));
    auto record = std::dynamic_pointer_cast<Record>(doc->FindBlock(QStringLiteral("TIME"), 5000));
    for (auto _ : state) {
        record->job += 1;
        if (!record->DoCommit())
            state.SkipWithError("the commit failed");
    }
    // Put the file back for the other benchmarks.
    record->job = 1000 + (5000 - 1000) % 10;
    record->DoCommit();
}

void BM_CommitAppend(benchmark::State& state)
{
    const QString path = QDir(folder().path()).filePath(QStringLiteral("append"));
    QFile::remove(path);
    QFile::copy(fileOf(10000), path);
    auto doc = std::make_shared<Document>();
    doc->Open(fw::FolderItem(path));
    for (auto _ : state) {
        auto record = doc->NewRecord();
        record->job = 1001;
        if (!record->DoCommit())
            state.SkipWithError("the commit failed");
    }
}

} // namespace

BENCHMARK(BM_PlainRead)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFile)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitAppend)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
