// Replays the writes of a run of commits as a power cut could leave them
// on the disk, and opens every result.
#include "ModelFixtures.h"

#include "fw/core/BinaryStream.h"
#include "model/HRVJob.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVTimeCard.h"
#include "store/Journal.h"

#include <QFile>
#include <QtEndian>

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace modeltest;

namespace {

constexpr qint64 kSector = 512;

struct Event {
    int file; // 0 data, 1 journal
    fw::IOEvent::Kind kind;
    qint64 offset;
    QByteArray bytes;
};

// Writes bytes over the file in place: the journal knows the data file by
// its inode.
void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void apply(QByteArray& file, const Event& e, qint64 count)
{
    if (e.kind == fw::IOEvent::SetLength) {
        file.resize(e.offset, '\0');
        return;
    }
    if (e.kind != fw::IOEvent::Write)
        return;
    const qint64 end = e.offset + count;
    if (end > file.size())
        file.resize(end, '\0');
    std::memcpy(file.data() + e.offset, e.bytes.constData(), size_t(count));
}

// Each record of a data file by type and ID (free frames left out): what
// a reader of the file gets.
using State = std::map<QString, QByteArray>;

State stateOf(const QString& path)
{
    State s;
    for (const Frame& f : framesOf(path)) {
        if (f.type == QLatin1String("FREE"))
            continue;
        QString key = f.type;
        if (f.type != QLatin1String("Hrvl") && f.type != QLatin1String("ExSt"))
            key += QLatin1Char(':') + QString::number(int32At(f.payload, 0));
        s[key] = f.payload;
    }
    return s;
}

class Simulator {
public:
    explicit Simulator(DocFixture& fixture) : f(fixture), journal(Journal::FileFor(fixture.file()).NativePath()) {}

    // Runs the commits on doc, recording every write and sync of the data
    // file and its journal, and the state after each commit.
    void record(const HRVDocumentPtr& doc, const std::vector<std::function<bool(HRVDocument&)>>& commits)
    {
        baseData = readFile(f.path());
        baseJournal = readFile(journal);
        states.push_back(stateOf(f.path()));
        fw::IOFaults::SetObserver([this](const fw::IOEvent& e) {
            const int file = e.path == f.path() ? 0 : e.path == journal ? 1 : -1;
            if (file >= 0)
                events.push_back(Event{file, e.kind, e.offset, e.bytes});
        });
        for (const auto& commit : commits) {
            ASSERT_TRUE(commit(*doc));
            returnedAt.push_back(qint64(events.size()));
            states.push_back(stateOf(f.path()));
        }
        fw::IOFaults::SetObserver(nullptr);
        doc->Close();
    }

    // Every cut and variant; answers the number of files opened.
    int replayAll(int byteStride)
    {
        int opened = 0;
        for (qint64 k = 1; k <= qint64(events.size()); ++k) {
            SCOPED_TRACE(QStringLiteral("after event %1").arg(k).toStdString());
            // Durable: everything up to each file's last sync before the cut.
            qint64 lastSync[2] = {-1, -1};
            for (qint64 i = 0; i < k; ++i)
                if (events[size_t(i)].kind == fw::IOEvent::Sync)
                    lastSync[events[size_t(i)].file] = i;
            QByteArray durable[2] = {baseData, baseJournal};
            QByteArray full[2] = {baseData, baseJournal};
            std::vector<qint64> pending;
            for (qint64 i = 0; i < k; ++i) {
                const Event& e = events[size_t(i)];
                apply(full[e.file], e, e.bytes.size());
                if (i < lastSync[e.file])
                    apply(durable[e.file], e, e.bytes.size());
                else if (e.kind == fw::IOEvent::Write)
                    pending.push_back(i);
                else
                    apply(durable[e.file], e, e.bytes.size());
            }
            check(k, full[0], full[1]);
            ++opened;

            const Event& last = events[size_t(k - 1)];
            if (last.kind == fw::IOEvent::Write) {
                // The last write cut at every byte (sampled) and torn at
                // every sector boundary.
                QByteArray before[2] = {baseData, baseJournal};
                for (qint64 i = 0; i < k - 1; ++i)
                    apply(before[events[size_t(i)].file], events[size_t(i)], events[size_t(i)].bytes.size());
                std::vector<qint64> cuts;
                for (qint64 j = 1; j < last.bytes.size(); j += byteStride)
                    cuts.push_back(j);
                for (qint64 b : {kSector, qint64(4096)})
                    for (qint64 at = (last.offset / b + 1) * b; at < last.offset + last.bytes.size(); at += b)
                        cuts.push_back(at - last.offset);
                for (qint64 j : cuts) {
                    QByteArray torn[2] = {before[0], before[1]};
                    apply(torn[last.file], last, j);
                    check(k, torn[0], torn[1]);
                    ++opened;
                }
            }

            // Any subset of the sectors of the unsynced writes, those past
            // the old end reading as zeros.
            std::vector<std::pair<int, qint64>> sectors;
            for (qint64 i : pending) {
                const Event& e = events[size_t(i)];
                for (qint64 s = e.offset / kSector; s * kSector < e.offset + e.bytes.size(); ++s)
                    if (std::find(sectors.begin(), sectors.end(), std::make_pair(e.file, s)) == sectors.end())
                        sectors.emplace_back(e.file, s);
            }
            if (sectors.empty())
                continue;
            const int m = int(qMin<size_t>(sectors.size(), 10));
            for (quint32 mask = 0; mask < (1u << m); ++mask) {
                if (sectors.size() > 4 && __builtin_popcount(mask) > 4)
                    continue;
                QByteArray disk[2] = {durable[0], durable[1]};
                for (int file = 0; file < 2; ++file)
                    if (full[file].size() > disk[file].size())
                        disk[file].resize(full[file].size(), '\0');
                for (int b = 0; b < m; ++b) {
                    if (!(mask & (1u << b)))
                        continue;
                    const auto [file, s] = sectors[size_t(b)];
                    const qint64 from = s * kSector;
                    const qint64 to = qMin(full[file].size(), from + kSector);
                    std::memcpy(disk[file].data() + from, full[file].constData() + from, size_t(to - from));
                }
                check(k, disk[0], disk[1]);
                ++opened;
            }
        }
        return opened;
    }

private:
    // Opens the disk as the cut left it: it opens without a word, every
    // commit that returned is there, every other record is old or new.
    void check(qint64 cut, const QByteArray& data, const QByteArray& journalBytes)
    {
        overwrite(f.path(), data);
        overwrite(journal, journalBytes);
        f.messages.texts.clear();
        {
            auto doc = std::make_shared<HRVDocument>();
            ASSERT_TRUE(doc->Open(f.file()));
            doc->Close();
        }
        ASSERT_TRUE(f.messages.texts.isEmpty()) << f.messages.texts.join(" | ").toStdString();
        size_t done = 0;
        while (done < returnedAt.size() && returnedAt[done] <= cut)
            ++done;
        const State& old = states[done];
        const State& next = states[qMin(done + 1, states.size() - 1)];
        const State now = stateOf(f.path());
        std::set<QString> keys;
        for (const auto* s : {&old, &next, &now})
            for (const auto& [key, value] : *s)
                keys.insert(key);
        for (const QString& key : keys) {
            const auto get = [&key](const State& s) {
                auto it = s.find(key);
                return it == s.end() ? QByteArray("(none)") : it->second;
            };
            const QByteArray got = get(now);
            ASSERT_TRUE(got == get(old) || got == get(next))
                << "record " << key.toStdString() << " after " << done << " commits";
        }
    }

    DocFixture& f;
    QString journal;
    QByteArray baseData, baseJournal;
    std::vector<Event> events;
    std::vector<qint64> returnedAt;
    std::vector<State> states;
};

} // namespace

TEST(CrashSimulator, EveryCutLeavesReturnedCommitsAndWholeRecords)
{
    DocFixture f;
    auto doc = f.createAndOpen();
    std::vector<qint64> times;
    for (int i = 0; i < 3; ++i) {
        auto card = doc->NewTimeCard();
        card->Rate = 10 + i;
        ASSERT_TRUE(card->DoCommit());
        times.push_back(card->ID());
    }
    auto job = doc->NewJob();
    job->Label = QStringLiteral("Acme");
    ASSERT_TRUE(job->DoCommit());
    const qint64 jobID = job->ID();
    auto note = doc->NewNote();
    note->Text = QStringLiteral("first");
    ASSERT_TRUE(note->DoCommit());
    const qint64 noteID = note->ID();
    doc->Close();
    doc = f.reopen();

    Simulator sim(f);
    sim.record(doc, {
        [](HRVDocument& d) { // new entry: an append
            auto card = d.NewTimeCard();
            card->Rate = 99;
            return card->DoCommit();
        },
        [&](HRVDocument& d) { // an entry edited in place
            auto card = d.GetTimeCard(times[0]);
            card->Rate = 42.5;
            card->Bonus = 7;
            return card->DoCommit();
        },
        [&](HRVDocument& d) { // a deleted entry
            return d.GetTimeCard(times[1])->Delete();
        },
        [](HRVDocument& d) { return d.setSelectedTab(3); }, // the header
        [&](HRVDocument& d) { // a job edited in place (its frame spans sectors)
            auto j = std::dynamic_pointer_cast<HRVJob>(d.FindBlock(QStringLiteral("JOB_"), jobID));
            j->Label = QStringLiteral("Acme and Sons");
            j->Description = QString(200, QLatin1Char('d'));
            return j->DoCommit();
        },
        [](HRVDocument& d) { // a new job
            auto j = d.NewJob();
            j->Label = QStringLiteral("Beta");
            return j->DoCommit();
        },
        [&](HRVDocument& d) { // a note edited in place
            auto n = std::dynamic_pointer_cast<HRVNoteBlock>(d.FindBlock(QStringLiteral("NOTE"), noteID));
            n->Text = QStringLiteral("second, longer than the first");
            return n->DoCommit();
        },
        [](HRVDocument& d) { // a new note
            auto n = d.NewNote();
            n->Text = QStringLiteral("third");
            return n->DoCommit();
        },
    });
    const int opened = sim.replayAll(1);
    EXPECT_GT(opened, 5000);
    std::printf("[          ] %d disks opened\n", opened);
}
