// Damage in a data file: everything readable stays in the working file.
#include "ModelFixtures.h"

#include "fw/core/BinaryStream.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "store/Journal.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/HRVJobMatchList.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimerBlock.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace modeltest;

namespace {

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    putInt32(b, 0, v);
    return b;
}

QStringList damagedCopies(const QString& path)
{
    const QFileInfo info(path);
    return QDir(info.path()).entryList({info.fileName() + ".damaged-*"}, QDir::Files);
}

// A file of 60 body frames: 58 entries, a job and the view settings.
QByteArray sixtyFrames()
{
    QByteArray bytes = headerFrame();
    for (int i = 0; i < 58; ++i)
        bytes += frame("TIME", timePayload(1000 + i, 1000, 1.7e9 + i * 3600, 1.7e9 + i * 3600 + 1800));
    bytes += frame("JOB_", jobPayload(1000, "Acme"));
    bytes += frame("ExSt", payload(512));
    return bytes;
}

qint64 entries(HRVDocument& doc)
{
    auto t = doc.BlockTable(QStringLiteral("TIME"));
    return t ? t->count() : 0;
}

// Every record of the document by type code and ID, free frames aside.
using Records = std::set<std::pair<QString, qint64>>;
Records records(HRVDocument& doc)
{
    Records out;
    for (const QString& type : doc.BlockTypes()) {
        if (type == "FREE" || type == "Hrvl")
            continue;
        for (const auto& block : doc.BlockTable(type)->blocks())
            out.insert({type, block->ID()});
    }
    return out;
}

// Where the free frames the document files lie.
std::vector<qint64> freeFrames(HRVDocument& doc)
{
    std::vector<qint64> out;
    if (const auto table = doc.BlockTable(QStringLiteral("FREE")))
        for (const auto& block : table->blocks())
            out.push_back(block->Pointer);
    return out;
}

// The entries that the main window lists: those of every job it knows.
qint64 listed(HRVDocument& doc)
{
    HRVJobMatchList all;
    all.Job = -1;
    doc.MatchForList(all);
    return all.Count();
}

const Frame& firstFrame(const std::vector<Frame>& frames, const QString& type, qint64 skip = 0)
{
    for (const Frame& f : frames)
        if (f.type == type && skip-- == 0)
            return f;
    ADD_FAILURE() << "no " << type.toStdString() << " frame";
    return frames.front();
}

// A file as the program makes one: two jobs with entries, a note, the view
// settings and a running timer; the records stay in fx.doc.
void makeFile(DocFixture& fx)
{
    fx.doc = fx.createAndOpen();
    const qint64 jobs[] = {fx.addJob("Acme")->ID(), fx.addJob("Bolt")->ID()};
    auto note = fx.doc->NewNote();
    note->Text = "Bring the ladder";
    ASSERT_TRUE(note->DoCommit());
    for (int i = 0; i < 12; ++i) {
        auto entry = fx.addEntry(jobs[i % 2], 1.7e9 + i * 86400, 1.7e9 + i * 86400 + 3600, 0, 20);
        if (i == 3) {
            entry->Note = note->ID();
            ASSERT_TRUE(entry->DoCommit());
        }
    }
    auto timer = fx.doc->NewTCTimer();
    timer->Job = jobs[0];
    timer->StartTime.SetTotalSeconds(DocFixture::fixedNow() - 600);
    ASSERT_TRUE(timer->DoCommit());
}

// Closes fx.doc and reads the records of the file as it is.
Records closeFile(DocFixture& fx, qint64* listedEntries = nullptr)
{
    fx.doc->Close();
    fx.doc.reset();
    auto doc = std::make_shared<HRVDocument>();
    EXPECT_TRUE(doc->Open(fx.file()));
    const Records found = records(*doc);
    if (listedEntries)
        *listedEntries = listed(*doc);
    doc->Close();
    fx.messages.texts.clear();
    return found;
}

} // namespace

// A bad length with its type code beside it is the entry's, which keeps
// its place; with the code gone too, the frame becomes free.
TEST(Salvage, OneBadLengthNearTheTopKeepsEveryOtherFrame)
{
    const QByteArray good = sixtyFrames();
    for (const bool codeLost : {false, true}) {
        for (qint32 badLength : {3, 0, -1, 0x7fffffff, 71}) {
            if (codeLost && badLength == 71)
                continue; // a whole frame of an unknown code
            SCOPED_TRACE(testing::Message() << badLength << (codeLost ? ", code lost" : ", code kept"));
            DocFixture fx;
            QByteArray bytes = good;
            bytes.replace(264, 4, le32(badLength));
            if (codeLost)
                bytes.replace(268, 4, QByteArray(4, '\0'));
            auto doc = fx.openBytes(bytes);
            EXPECT_EQ(entries(*doc), codeLost ? 57 : 58);
            EXPECT_EQ(doc->GetTimeCard(1000) != nullptr, !codeLost);
            EXPECT_TRUE(doc->GetTimeCard(1057));
            EXPECT_EQ(doc->GetJobList()->Item.size(), 1u);
            EXPECT_TRUE(doc->blockTrash.empty());
            ASSERT_EQ(fx.messages.texts.size(), 1);
            const QStringList copies = damagedCopies(fx.path());
            ASSERT_EQ(copies.size(), 1);
            EXPECT_TRUE(fx.messages.texts[0].contains(copies[0]));
            EXPECT_EQ(readFile(QFileInfo(fx.path()).dir().filePath(copies[0])), bytes);

            // The damaged frame is a free frame now, or the entry again;
            // the other 59 stay.
            const auto frames = framesOf(fx.path());
            ASSERT_EQ(frames.size(), 61u);
            EXPECT_EQ(frames[1].type, codeLost ? "FREE" : "TIME");
            EXPECT_EQ(frames[1].length, 72);
            EXPECT_EQ(readFile(fx.path()).mid(272), good.mid(272));

            fx.messages.texts.clear();
            auto again = fx.reopen(doc);
            EXPECT_EQ(entries(*again), codeLost ? 57 : 58);
            EXPECT_TRUE(fx.messages.texts.isEmpty());
        }
    }
}

TEST(Salvage, ShortEntryBecomesFreeAndTheEntriesAfterItLoad)
{
    DocFixture fx;
    QByteArray bytes = headerFrame() + frame("ExSt", payload(512));
    for (int i = 0; i < 3; ++i)
        bytes += frame("TIME", timePayload(1000 + i, 0, 1.7e9, 1.7e9 + 60));
    const qint64 shortAt = bytes.size();
    bytes += frame("TIME", timePayload(1003, 0, 1.7e9, 1.7e9).left(40));
    for (int i = 4; i < 7; ++i)
        bytes += frame("TIME", timePayload(1000 + i, 0, 1.7e9, 1.7e9 + 60));
    auto doc = fx.openBytes(bytes);
    EXPECT_EQ(entries(*doc), 6);
    EXPECT_FALSE(doc->GetTimeCard(1003));
    EXPECT_TRUE(doc->GetTimeCard(1006));
    EXPECT_EQ(fx.messages.texts.size(), 1);
    EXPECT_EQ(damagedCopies(fx.path()).size(), 1);
    const QByteArray after = readFile(fx.path());
    EXPECT_EQ(after.mid(shortAt, 8), le32(48) + "FREE");
    EXPECT_EQ(after.size(), bytes.size());
}

TEST(Salvage, DamagedTailIsCutAndTwoDamagesAreToldOnce)
{
    {
        SCOPED_TRACE("torn tail");
        DocFixture fx;
        const QByteArray good = headerFrame() + frame("ExSt", payload(512))
                                + frame("TIME", timePayload(1000, 0, 1.7e9, 1.7e9 + 60));
        auto doc = fx.openBytes(good + frame("TIME", timePayload(1001, 0, 1.7e9, 1.7e9)).left(50));
        EXPECT_EQ(entries(*doc), 1);
        EXPECT_EQ(readFile(fx.path()), good);
        EXPECT_EQ(fx.messages.texts.size(), 1);
        EXPECT_EQ(damagedCopies(fx.path()).size(), 1);
    }
    {
        SCOPED_TRACE("two damaged spots");
        DocFixture fx;
        QByteArray bytes = headerFrame() + frame("ExSt", payload(512));
        for (int i = 0; i < 24; ++i)
            bytes += frame("TIME", timePayload(1000 + i, 0, 1.7e9, 1.7e9 + 60));
        // Far enough apart that eight whole frames follow the first.
        const qint64 first = 264 + 520 + 2 * 72;
        const qint64 second = 264 + 520 + 14 * 72;
        bytes.replace(first, 8, le32(2) + QByteArray(4, '\0'));
        bytes.replace(second, 8, le32(-5) + "\x01\x02\x03\x04");
        auto doc = fx.openBytes(bytes);
        EXPECT_EQ(entries(*doc), 22);
        EXPECT_EQ(fx.messages.texts.size(), 1);
        EXPECT_EQ(damagedCopies(fx.path()).size(), 1);
        const QByteArray after = readFile(fx.path());
        EXPECT_EQ(after.mid(first, 8), le32(72) + "FREE");
        EXPECT_EQ(after.mid(second, 8), le32(72) + "FREE");
    }
}

// Only a hole's size is on the disk: reading it allocates a window, not
// the file, and salvage cuts it off.
TEST(Salvage, AHoleAfterTheFramesIsCutWithoutReadingItWhole)
{
    DocFixture fx;
    const QByteArray good = headerFrame() + frame("ExSt", payload(512))
                            + frame("TIME", timePayload(1000, 0, 1.7e9, 1.7e9 + 60));
    writeFile(fx.path(), good);
    {
        QFile f(fx.path());
        ASSERT_TRUE(f.resize(good.size() + 64 * 1024 * 1024));
    }
    auto doc = std::make_shared<HRVDocument>();
    ASSERT_TRUE(doc->Open(fx.file()));
    EXPECT_EQ(entries(*doc), 1);
    EXPECT_EQ(readFile(fx.path()), good);
    EXPECT_EQ(fx.messages.texts.size(), 1);
    for (const QString& copy : damagedCopies(fx.path()))
        QFile::remove(QFileInfo(fx.path()).dir().filePath(copy));
}

// Two bytes of one length field (72 to 1512) made a frame swallow the 20
// entries after it without a word. Now the entry keeps its place with its
// one length, and a free frame grown the same way is damage.
TEST(Salvage, ALengthGrownOverTheEntriesAfterItIsDamage)
{
    for (const char* code : {"TIME", "FREE"}) {
        SCOPED_TRACE(code);
        const bool entry = QByteArray(code) == "TIME";
        DocFixture fx;
        QByteArray bytes = headerFrame() + frame("ExSt", payload(512));
        const qint64 grownAt = bytes.size() + 10 * 72;
        for (int i = 0; i < 75; ++i)
            bytes += frame("TIME", timePayload(1000 + i, 0, 1.7e9 + i * 3600, 1.7e9 + i * 3600 + 60));
        bytes.replace(grownAt, 4, le32(1512));
        bytes.replace(grownAt + 4, 4, code);
        auto doc = fx.openBytes(bytes);
        EXPECT_EQ(entries(*doc), entry ? 75 : 74);
        EXPECT_EQ(doc->GetTimeCard(1010) != nullptr, entry);
        EXPECT_TRUE(doc->GetTimeCard(1011));
        EXPECT_TRUE(doc->GetTimeCard(1074));
        ASSERT_EQ(fx.messages.texts.size(), 1);
        ASSERT_EQ(damagedCopies(fx.path()).size(), 1);
        EXPECT_EQ(readFile(fx.path()).mid(grownAt, 8), le32(72) + (entry ? "TIME" : "FREE"));
    }
}

// Holes cost nothing: a copy keeps them as holes, and the search for whole
// frames after damage jumps over them.
TEST(Salvage, HolesStayHolesInTheCopyAndTheFramesAfterAHoleAreKept)
{
    DocFixture fx;
    const QByteArray good = headerFrame() + frame("ExSt", payload(512))
                            + frame("TIME", timePayload(1000, 0, 1.7e9, 1.7e9 + 60));
    // Enough whole frames after the hole for reading to resume there.
    QByteArray after;
    for (int i = 1; i < 10; ++i)
        after += frame("TIME", timePayload(1000 + i, 0, 1.7e9, 1.7e9 + 60));
    constexpr qint64 kHole = qint64(1) << 30;
    {
        QFile f(fx.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(good);
        ASSERT_TRUE(f.seek(good.size() + kHole));
        f.write(after);
        ASSERT_TRUE(f.resize(good.size() + kHole + after.size() + kHole)); // and one at the end
    }
    const auto blocks = [](const QString& p) {
        struct stat st;
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
    };
    if (blocks(fx.path()) > (1 << 20))
        GTEST_SKIP() << "this file system keeps no holes";
    const qint64 length = fx.fileSize();

    auto doc = std::make_shared<HRVDocument>();
    ASSERT_TRUE(doc->Open(fx.file()));
    EXPECT_EQ(entries(*doc), 10);
    EXPECT_EQ(fx.messages.texts.size(), 1);
    const QStringList copies = damagedCopies(fx.path());
    ASSERT_EQ(copies.size(), 1);
    const QString copy = QFileInfo(fx.path()).dir().filePath(copies[0]);
    EXPECT_EQ(fw::FolderItem(copy).Length(), length);
    EXPECT_LT(blocks(copy), 1 << 20);
    // The hole before the entries became one free frame; the one at the
    // end was cut.
    EXPECT_EQ(fx.fileSize(), good.size() + kHole + after.size());
    QFile data(fx.path());
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    ASSERT_TRUE(data.seek(good.size()));
    EXPECT_EQ(data.read(8), le32(qint32(kHole)) + "FREE");
    data.close();
    doc->Close();

    fx.messages.texts.clear();
    auto again = fx.reopen();
    EXPECT_EQ(entries(*again), 10);
    EXPECT_TRUE(fx.messages.texts.isEmpty());
    again->Close();
    QFile::remove(copy);
}

// A deleted job keeps its bytes in a free frame. A 29-byte label ending in
// "H" leaves 72, 0, 0, 0 at the end of its slot, and a description that
// starts with a type code then reads as the head of a 72-byte entry whose
// text runs on as if a torn frame followed it: none of that is damage.
TEST(Salvage, ADeletedJobWhoseTextReadsAsAFrameHeadIsAFreeFrame)
{
    const QString label = QString(28, 'x') + "H";
    ASSERT_EQ(label.toUtf8().size(), 29);
    for (const char* code : {"TIME", "TMR_"}) {
        for (const bool last : {true, false}) {
            SCOPED_TRACE(std::string(code) + (last ? ", last frame" : ", entries after it"));
            DocFixture fx;
            fx.doc = fx.createAndOpen();
            auto kept = fx.addJob("Kept");
            fx.addEntry(kept->ID(), 1.7e9, 1.7e9 + 3600);
            auto job = fx.doc->NewJob();
            job->Label = label;
            job->Description = QString::fromLatin1(code)
                               + " and materials, invoiced monthly with the receipts for every part bought";
            ASSERT_TRUE(job->DoCommit());
            if (!last)
                for (int i = 0; i < 3; ++i)
                    fx.addEntry(kept->ID(), 1.8e9 + i * 3600, 1.8e9 + i * 3600 + 60);
            ASSERT_TRUE(job->Delete());
            fx.doc->Close();
            fx.doc.reset();
            const QByteArray bytes = readFile(fx.path());
            fx.messages.texts.clear();

            fx.doc = fx.reopen();
            EXPECT_TRUE(fx.messages.texts.isEmpty()) << fx.messages.texts.join('|').toStdString();
            EXPECT_TRUE(damagedCopies(fx.path()).isEmpty());
            EXPECT_EQ(readFile(fx.path()), bytes);
            EXPECT_EQ(entries(*fx.doc), last ? 1 : 4);
            EXPECT_EQ(fx.doc->BlockTable("TMR_"), nullptr);
            const auto jobs = fx.doc->GetJobList();
            ASSERT_EQ(jobs->Item.size(), 1u);
            EXPECT_EQ(jobs->Item[0]->Label, "Kept");
        }
    }
}

// A damaged span longer than one frame can be (here a hole, which reads as
// zeros and costs nothing on the disk) becomes as many free frames as it
// needs, and every entry after it stays; also where they can only be made
// in memory.
TEST(Salvage, ASpanLongerThanTheLongestFrameKeepsTheEntriesAfterIt)
{
    const QByteArray good = headerFrame() + frame("ExSt", payload(512))
                            + frame("TIME", timePayload(1000, 0, 1.7e9, 1.7e9 + 60));
    QByteArray after;
    for (int i = 1; i < 4; ++i)
        after += frame("TIME", timePayload(1000 + i, 0, 1.7e9, 1.7e9 + 60));
    constexpr qint64 kSpan = (qint64(1) << 31) + 4096;
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only medium" : "writable");
        DocFixture fx;
        {
            QFile f(fx.path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(good);
            ASSERT_TRUE(f.seek(good.size() + kSpan));
            f.write(after);
        }
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(fx.path()).constData(), &st), 0);
        if (qint64(st.st_blocks) * 512 > (1 << 20))
            GTEST_SKIP() << "this file system keeps no holes";

        if (readOnly)
            fw::IOFaults::FailWriteOpens(EROFS);
        auto doc = std::make_shared<HRVDocument>();
        const bool opened = doc->Open(fx.file());
        fw::IOFaults::Reset();
        ASSERT_TRUE(opened);
        EXPECT_EQ(entries(*doc), 4);
        EXPECT_TRUE(doc->GetTimeCard(1003));
        EXPECT_EQ(fx.messages.texts.size(), 1);
        const QStringList copies = damagedCopies(fx.path());
        ASSERT_EQ(copies.size(), readOnly ? 0 : 1);
        EXPECT_EQ(fx.fileSize(), good.size() + kSpan + after.size());
        doc->Close();
        if (readOnly) {
            QFile data(fx.path());
            ASSERT_TRUE(data.open(QIODevice::ReadOnly));
            EXPECT_EQ(data.read(good.size() + 8), good + QByteArray(8, '\0'));
            continue;
        }

        // Free frames, each of a length a frame can have, fill the span.
        QFile data(fx.path());
        ASSERT_TRUE(data.open(QIODevice::ReadOnly));
        int frees = 0;
        qint64 at = good.size();
        while (at < good.size() + kSpan) {
            ASSERT_TRUE(data.seek(at));
            const QByteArray head = data.read(8);
            ASSERT_EQ(QString::fromLatin1(head.mid(4)), "FREE") << "at " << at;
            const qint32 length = int32At(head, 0);
            ASSERT_GE(length, 9);
            at += length;
            ++frees;
        }
        EXPECT_EQ(at, good.size() + kSpan);
        EXPECT_EQ(frees, 2);
        data.close();

        fx.messages.texts.clear();
        auto again = fx.reopen();
        EXPECT_EQ(entries(*again), 4);
        EXPECT_TRUE(fx.messages.texts.isEmpty());
        again->Close();
        QFile::remove(QFileInfo(fx.path()).dir().filePath(copies[0]));
    }
}

// One bit of a job's length (520 to 521) made the job free, and its entries
// left every list. A record of a fixed-length type whose code is whole and
// after whose fixed length whole frames follow keeps its place; its head is
// written back with the one length it can have.
TEST(Salvage, ARecordWhoseLengthAloneIsDamagedIsKept)
{
    struct Case {
        const char* name;
        const char* type;
        qint64 skip; // frames of the type before it
        qint32 length;
    };
    const Case cases[] = {
        {"a job's length one bit off", "JOB_", 0, 521},
        {"an entry's length zeroed", "TIME", 5, 0},
        {"the last entry's length cut", "TIME", 11, 40},
        {"a note's length grown past the file's end", "NOTE", 0, 0x7fffffff},
        {"a job's length grown over the frames after it", "JOB_", 0, 520 + 288},
        {"the timer's length short by one", "TMR_", 0, 71},
        {"the view settings' length negative", "ExSt", 0, -520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture fx;
        makeFile(fx);
        qint64 listedBefore = 0;
        const Records before = closeFile(fx, &listedBefore);
        const QByteArray good = readFile(fx.path());
        const auto frames = framesOf(fx.path());
        const Frame& damaged = firstFrame(frames, c.type, c.skip);
        QByteArray bytes = good;
        bytes.replace(damaged.position, 4, le32(c.length));

        fx.doc = fx.openBytes(bytes);
        EXPECT_EQ(records(*fx.doc), before);
        EXPECT_EQ(listed(*fx.doc), listedBefore);
        EXPECT_EQ(readFile(fx.path()), good);
        const QStringList copies = damagedCopies(fx.path());
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(readFile(QFileInfo(fx.path()).dir().filePath(copies[0])), bytes);
        ASSERT_EQ(fx.messages.texts.size(), 1);
        EXPECT_TRUE(fx.messages.texts[0].contains(copies[0]));

        // Whole again: the next opening has nothing to say.
        fx.messages.texts.clear();
        fx.doc = fx.reopen(fx.doc);
        EXPECT_EQ(records(*fx.doc), before);
        EXPECT_TRUE(fx.messages.texts.isEmpty());
    }
}

// A deleted job keeps its text in a free frame. Typed so that it reads as
// the head of an entry or a timer and more text after it, it must make no
// record when real damage lies beside it, and the timer stays the user's.
TEST(Salvage, ADeletedJobsTextMakesNoRecordBesideRealDamage)
{
    enum class Damage { NextHeadZeroed, NextEntryTornAtTheEnd, HeadBeforeZeroed, OwnLengthZeroed };
    const std::pair<Damage, const char*> damages[] = {
        {Damage::NextHeadZeroed, "the next entry's head zeroed"},
        {Damage::NextEntryTornAtTheEnd, "the next entry torn at the file's end"},
        {Damage::HeadBeforeZeroed, "the head of the entry before it zeroed"},
        {Damage::OwnLengthZeroed, "its own length zeroed"},
    };
    for (const char* code : {"TIME", "TMR_"}) {
        for (const auto& [damage, name] : damages) {
            SCOPED_TRACE(std::string(code) + ", " + name);
            DocFixture fx;
            makeFile(fx);
            const qint64 timer = fx.doc->GetTCTimer()->ID();
            const qint64 job = fx.doc->GetJobList()->Item[0]->ID();
            const qint64 entryBefore = fx.addEntry(job, 1.8e9, 1.8e9 + 60)->ID();
            auto typed = fx.doc->NewJob();
            typed->Label = QString(28, 'x') + "H";
            typed->Description = QString::fromLatin1(code)
                                 + " and materials, invoiced monthly with the receipts for every part bought";
            ASSERT_TRUE(typed->DoCommit());
            std::vector<qint64> after;
            for (int i = 0; i < 3; ++i)
                after.push_back(fx.addEntry(job, 1.9e9 + i * 3600, 1.9e9 + i * 3600 + 60)->ID());
            ASSERT_TRUE(typed->Delete());
            Records expected = closeFile(fx);

            const auto frames = framesOf(fx.path());
            const Frame& freed = firstFrame(frames, "FREE");
            ASSERT_EQ(freed.length, 520);
            QByteArray bytes = readFile(fx.path());
            const qint64 next = freed.position + freed.length;
            switch (damage) {
            case Damage::NextHeadZeroed:
                bytes.replace(next, 8, QByteArray(8, '\0'));
                expected.erase({"TIME", after[0]});
                break;
            case Damage::NextEntryTornAtTheEnd:
                bytes.truncate(next + 40);
                for (qint64 id : after)
                    expected.erase({"TIME", id});
                break;
            case Damage::HeadBeforeZeroed:
                bytes.replace(freed.position - 72, 8, QByteArray(8, '\0'));
                expected.erase({"TIME", entryBefore});
                break;
            case Damage::OwnLengthZeroed:
                bytes.replace(freed.position, 4, le32(0));
                break;
            }

            fx.doc = fx.openBytes(bytes);
            EXPECT_EQ(records(*fx.doc), expected);
            ASSERT_TRUE(fx.doc->GetTCTimer());
            EXPECT_EQ(fx.doc->GetTCTimer()->ID(), timer);
            EXPECT_EQ(fx.messages.texts.size(), 1);

            fx.messages.texts.clear();
            fx.doc = fx.reopen(fx.doc);
            EXPECT_EQ(records(*fx.doc), expected);
            EXPECT_TRUE(fx.messages.texts.isEmpty());
        }
    }
}

// Whole heads (length and type code) zeroed a few entries apart: every
// intact entry between them stays.
TEST(Salvage, IntactEntriesBetweenTwoDamagedHeadsAreKept)
{
    for (const int apart : {8, 2, 5}) {
        SCOPED_TRACE(apart);
        DocFixture fx;
        QByteArray bytes = headerFrame() + frame("ExSt", payload(512));
        const qint64 first = bytes.size();
        for (int i = 0; i < 30; ++i)
            bytes += frame("TIME", timePayload(1000 + i, 0, 1.7e9 + i * 3600, 1.7e9 + i * 3600 + 60));
        constexpr int kDamaged = 10;
        bytes.replace(first + kDamaged * 72, 8, QByteArray(8, '\0'));
        bytes.replace(first + (kDamaged + apart) * 72, 8, QByteArray(8, '\0'));

        auto doc = fx.openBytes(bytes);
        EXPECT_EQ(entries(*doc), 28);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(doc->GetTimeCard(1000 + i) != nullptr, i != kDamaged && i != kDamaged + apart) << i;
        EXPECT_EQ(fx.messages.texts.size(), 1);
        const QByteArray after = readFile(fx.path());
        EXPECT_EQ(after.mid(first + kDamaged * 72, 8), le32(72) + "FREE");
        EXPECT_EQ(after.mid(first + (kDamaged + apart) * 72, 8), le32(72) + "FREE");
    }
}

namespace {

// A job label of 29 bytes ending in "H": with the slot's padding its last
// four bytes read as the length 72, and a description that starts with a
// type code makes them the head of an entry.
QString headLabel()
{
    return QString(28, 'x') + "H";
}

// A description that starts with code, holds word 72 bytes after the
// label's end (where the fake entry's successor would start, after four
// characters) and runs on as typed text.
QString typedDescription(const char* code, const char* word)
{
    QByteArray text = QByteArray(code) + " and materials, invoiced monthly with every receipt kept";
    text = text.leftJustified(68, '.', true) + "bill" + word + " at the end of the month";
    return QString::fromLatin1(text);
}

// A file as the program makes one, with many records around the damage:
// ten jobs, then 200 entries with a note on every twentieth, and a
// running timer. With a description given, a job with that text and a
// head-shaped label stands among the entries, before an entry; it is
// deleted unless kept live.
struct BigFile {
    std::vector<qint64> jobs;
    qint64 typedJob = -1;
    qint64 timer = -1;
};

BigFile makeBigFile(DocFixture& fx, const QString& description = {}, bool keepTyped = false)
{
    BigFile made;
    fx.doc = fx.createAndOpen();
    for (int i = 0; i < 10; ++i)
        made.jobs.push_back(fx.addJob(QStringLiteral("Job %1").arg(i + 1))->ID());
    HRVJobPtr typed;
    for (int i = 0; i < 200; ++i) {
        if (i == 100 && !description.isEmpty()) {
            typed = fx.doc->NewJob();
            typed->Label = headLabel();
            typed->Description = description;
            EXPECT_TRUE(typed->DoCommit());
            made.typedJob = typed->ID();
        }
        auto entry = fx.addEntry(made.jobs[i % 10], 1.7e9 + i * 86400, 1.7e9 + i * 86400 + 3600, 0, 20);
        if (i % 20 == 7) {
            auto note = fx.doc->NewNote();
            note->Text = QStringLiteral("Note for entry %1").arg(i);
            EXPECT_TRUE(note->DoCommit());
            entry->Note = note->ID();
            EXPECT_TRUE(entry->DoCommit());
        }
    }
    auto timer = fx.doc->NewTCTimer();
    timer->Job = made.jobs[0];
    timer->StartTime.SetTotalSeconds(DocFixture::fixedNow() - 600);
    EXPECT_TRUE(timer->DoCommit());
    made.timer = timer->ID();
    if (typed && !keepTyped) {
        EXPECT_TRUE(typed->Delete());
    }
    return made;
}

// makeBigFile's file, and with unnamed an eleventh job that no entry
// names; answers the records of the file as closed, and how many entries
// are listed.
Records makeNamedFile(DocFixture& fx, bool unnamed, qint64* listedEntries)
{
    makeBigFile(fx);
    if (unnamed) {
        fx.doc->Close();
        fx.doc = fx.reopen();
        fx.addJob("Nobody's");
        fx.addEntry(fx.doc->GetJobList()->Item[0]->ID(), 1.9e9, 1.9e9 + 60);
    }
    return closeFile(fx, listedEntries);
}

// The texts the document showed that speak of damage (and not only of
// unknown data).
QStringList damageTold(const QStringList& texts)
{
    QStringList told;
    for (const QString& text : texts)
        if (text.contains("could not be read"))
            told << text;
    return told;
}

// What one set of records lacks and holds beyond the other, for a
// failure message that fits on a line.
std::string difference(const Records& found, const Records& expected)
{
    std::string out;
    for (const auto& [type, id] : expected)
        if (!found.count({type, id}))
            out += " missing " + type.toStdString() + " " + std::to_string(id);
    for (const auto& [type, id] : found)
        if (!expected.count({type, id}))
            out += " extra " + type.toStdString() + " " + std::to_string(id);
    return out;
}

#define EXPECT_RECORDS(found, expected) EXPECT_EQ(difference(found, expected), "")

// Opens the damaged bytes, then the file salvage left: both read
// `expected`, and the second opening finds nothing to repair. Answers the
// messages the first opening showed.
QStringList expectSameReadingTwice(DocFixture& fx, const QByteArray& damaged, const Records& expected)
{
    fx.doc = fx.openBytes(damaged);
    EXPECT_RECORDS(records(*fx.doc), expected);
    const std::vector<qint64> frees = freeFrames(*fx.doc);
    const qint64 copies = damagedCopies(fx.path()).size();
    const QByteArray salvaged = readFile(fx.path());
    const QStringList told = fx.messages.texts;
    fx.messages.texts.clear();
    fx.doc = fx.reopen(fx.doc);
    EXPECT_RECORDS(records(*fx.doc), expected);
    EXPECT_EQ(freeFrames(*fx.doc), frees);
    EXPECT_TRUE(damageTold(fx.messages.texts).isEmpty()) << fx.messages.texts.join('|').toStdString();
    EXPECT_EQ(damagedCopies(fx.path()).size(), copies);
    fx.doc->Close();
    fx.doc.reset();
    EXPECT_TRUE(readFile(fx.path()) == salvaged);
    return told;
}

} // namespace

// A job's typed text can read as the head of an entry or a timer, followed
// 72 bytes on by four characters and a code word. Beside real damage none
// of it is a record: not when the job is deleted and the entry after it
// loses its head or its type code, nor when the live job loses its own
// head.
TEST(Salvage, AJobsTypedTextNeverBecomesARecordBesideDamage)
{
    enum class Damage { NextHeadZeroed, NextCodeUnreadable, OwnHeadZeroed };
    struct Case {
        const char* code;
        const char* word;
        Damage damage;
    };
    std::vector<Case> cases;
    for (const char* code : {"TIME", "TMR_"})
        for (const char* word : {"NOTE", "TIME", "FREE"})
            for (const Damage damage : {Damage::NextHeadZeroed, Damage::NextCodeUnreadable})
                cases.push_back({code, word, damage});
    cases.push_back({"TIME", "NOTE", Damage::OwnHeadZeroed});
    ASSERT_EQ(cases.size(), 13u);

    for (const Case& c : cases) {
        const bool live = c.damage == Damage::OwnHeadZeroed;
        const char* damage = live                                 ? ", the live job's head zeroed"
                             : c.damage == Damage::NextHeadZeroed ? ", the next entry's head zeroed"
                                                                  : ", the next entry's code unreadable";
        SCOPED_TRACE(std::string(c.code) + " ... " + c.word + damage);
        DocFixture fx;
        const BigFile made = makeBigFile(fx, typedDescription(c.code, c.word), live);
        const qint64 next = fx.doc->GetTimeCard(1100) ? 1100 : -1;
        ASSERT_EQ(next, 1100);
        Records expected = closeFile(fx);

        const auto frames = framesOf(fx.path());
        const Frame& job = firstFrame(frames, live ? "JOB_" : "FREE", live ? 10 : 0);
        ASSERT_EQ(job.length, 520);
        ASSERT_EQ(job.payload.mid(32, 8), QByteArray("H\0\0\0", 4) + c.code);
        QByteArray bytes = readFile(fx.path());
        const qint64 entryAt = job.position + job.length;
        ASSERT_EQ(bytes.mid(entryAt + 4, 4), "TIME");
        switch (c.damage) {
        case Damage::NextHeadZeroed:
            bytes.replace(entryAt, 8, QByteArray(8, '\0'));
            expected.erase({"TIME", next});
            break;
        case Damage::NextCodeUnreadable:
            bytes.replace(entryAt + 4, 4, QByteArray("\x01\x02\xfe\xff", 4));
            expected.erase({"TIME", next});
            break;
        case Damage::OwnHeadZeroed:
            bytes.replace(job.position, 8, QByteArray(8, '\0'));
            expected.erase({"JOB_", made.typedJob});
            break;
        }

        expectSameReadingTwice(fx, bytes, expected);
        fx.doc = fx.reopen();
        ASSERT_TRUE(fx.doc->GetTCTimer());
        EXPECT_EQ(fx.doc->GetTCTimer()->ID(), made.timer);
    }
}

// Records whose lengths alone are damaged, several near each other: each
// is repaired where reading reaches it, and every record between them
// stays.
TEST(Salvage, SeveralDamagedLengthsNearEachOtherAreEachRepaired)
{
    struct Damaged {
        const char* type;
        qint64 skip;
        qint32 length;
    };
    struct Case {
        const char* name;
        std::vector<Damaged> damaged;
    };
    const Case cases[] = {
        {"the 3rd and 9th jobs 520 to 521", {{"JOB_", 2, 521}, {"JOB_", 8, 521}}},
        {"two entries side by side 72 to 73", {{"TIME", 50, 73}, {"TIME", 51, 73}}},
        {"two entries three apart 72 to 73", {{"TIME", 50, 73}, {"TIME", 53, 73}}},
        {"two entries eight apart 72 to 73", {{"TIME", 50, 73}, {"TIME", 58, 73}}},
        {"bit 0x1000 in two entries' lengths", {{"TIME", 60, 72 ^ 0x1000}, {"TIME", 64, 72 ^ 0x1000}}},
        {"one entry's length zeroed, the next but one 72 to 73", {{"TIME", 70, 0}, {"TIME", 72, 73}}},
        {"the 2nd, 5th and 10th jobs' lengths zeroed", {{"JOB_", 1, 0}, {"JOB_", 4, 0}, {"JOB_", 9, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture fx;
        makeBigFile(fx);
        const Records before = closeFile(fx);
        const QByteArray good = readFile(fx.path());
        const auto frames = framesOf(fx.path());
        QByteArray bytes = good;
        for (const Damaged& d : c.damaged)
            bytes.replace(firstFrame(frames, d.type, d.skip).position, 4, le32(d.length));

        EXPECT_EQ(expectSameReadingTwice(fx, bytes, before).size(), 1);
        EXPECT_TRUE(readFile(fx.path()) == good);
        EXPECT_EQ(damagedCopies(fx.path()).size(), 1);
    }
}

// Text written over a record's head, its code word that of a longer
// record: the whole records inside that length show the head false. The
// record under the text is lost, those after it stay.
TEST(Salvage, TextOverAHeadIsNoRecordWhereWholeFramesStartInsideItsLength)
{
    for (const char* text : {"the NOTE", "the JOB_", "our ExSt"}) {
        SCOPED_TRACE(text);
        DocFixture fx;
        makeBigFile(fx);
        Records expected = closeFile(fx);
        const auto frames = framesOf(fx.path());
        const Frame& entry = firstFrame(frames, "TIME", 100);
        QByteArray bytes = readFile(fx.path());
        bytes.replace(entry.position, 8, text);
        expected.erase({"TIME", int32At(entry.payload, 0)});

        expectSameReadingTwice(fx, bytes, expected);
        const QByteArray after = readFile(fx.path());
        EXPECT_EQ(after.mid(entry.position, 8), le32(72) + "FREE");
        EXPECT_EQ(after.mid(entry.position + 72), bytes.mid(entry.position + 72));
    }
}

// A deleted record's free frame whose length alone is damaged, 8 bytes
// short or otherwise off: the record after it stays, and the free frame
// gets its length back.
TEST(Salvage, AFreeFrameWithADamagedLengthLosesNoRecordAfterIt)
{
    struct Case {
        const char* type;
        qint64 skip;
        qint32 length;
    };
    const Case cases[] = {
        {"TIME", 30, 64}, {"JOB_", 4, 512}, {"TIME", 30, 68}, {"TIME", 30, 71},        {"JOB_", 4, 508},
        {"TIME", 30, 80}, {"TIME", 30, 0},  {"JOB_", 4, 0},   {"NOTE", 3, 0x7fffffff}, {"NOTE", 3, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.length);
        DocFixture fx;
        makeBigFile(fx);
        fx.doc->Close();
        fx.doc = fx.reopen();
        const auto live = framesOf(fx.path());
        const Frame& target = firstFrame(live, c.type, c.skip);
        const qint64 id = int32At(target.payload, 0);
        ASSERT_TRUE(fx.doc->FindBlock(c.type, id)->Delete());
        const Records expected = closeFile(fx);
        const QByteArray good = readFile(fx.path());
        ASSERT_EQ(good.mid(target.position + 4, 4), "FREE");
        QByteArray bytes = good;
        bytes.replace(target.position, 4, le32(c.length));

        expectSameReadingTwice(fx, bytes, expected);
        EXPECT_TRUE(readFile(fx.path()) == good);
    }
}

// One opening reads what the next one reads. A job's length one bit off
// (520 to 2568, over the five jobs after it), a note's type code damaged
// and an entry's head zeroed: the first opening once took the job as one
// long frame and dropped the jobs inside it, and the second brought them
// back.
TEST(Salvage, TheFirstOpeningReadsWhatTheSecondReads)
{
    for (const char flip : {'\x80', '\x01', '\x20'}) {
        for (int zeroed = 0; zeroed < 8; ++zeroed) {
            SCOPED_TRACE(testing::Message() << "code bit " << int(quint8(flip)) << ", entry " << zeroed);
            DocFixture fx;
            fx.doc = fx.createAndOpen();
            std::vector<qint64> jobs;
            for (int i = 0; i < 10; ++i)
                jobs.push_back(fx.addJob(QStringLiteral("Job %1").arg(i + 1))->ID());
            auto note = fx.doc->NewNote();
            note->Text = "Bring the ladder";
            ASSERT_TRUE(note->DoCommit());
            for (int i = 0; i < 8; ++i)
                fx.addEntry(jobs[i], 1.7e9 + i * 86400, 1.7e9 + i * 86400 + 3600, 0, 20);
            Records expected = closeFile(fx);

            const auto frames = framesOf(fx.path());
            QByteArray bytes = readFile(fx.path());
            const Frame& job = firstFrame(frames, "JOB_", 4);
            bytes.replace(job.position, 4, le32(520 | 2048));
            const Frame& noteFrame = firstFrame(frames, "NOTE");
            bytes[noteFrame.position + 4] = char(bytes[noteFrame.position + 4] ^ flip);
            const Frame& entry = firstFrame(frames, "TIME", zeroed);
            bytes.replace(entry.position, 8, QByteArray(8, '\0'));
            // A letter's case aside, the code is still a note's.
            if (flip != '\x20')
                expected.erase({"NOTE", note->ID()});
            expected.erase({"TIME", int32At(entry.payload, 0)});

            expectSameReadingTwice(fx, bytes, expected);
        }
    }
}

namespace {

// A big file whose live job, among the entries, has the label and text
// that spell an entry's head 40 bytes in, and an entry some frames before
// it deleted: its free frame 72 long.
struct TypedJobFile {
    BigFile made;
    Records expected; // what the file holds
    std::vector<Frame> frames;
    qint64 jobAt = 0;
    qint64 freeAt = 0;
    QByteArray bytes;
};

void makeTypedJobFile(DocFixture& fx, qint64 deleted, qint64 entriesBefore, TypedJobFile& file)
{
    file.made = makeBigFile(fx, typedDescription("TIME", "NOTE"), true);
    fx.doc->Close();
    fx.doc = fx.reopen();
    ASSERT_TRUE(fx.doc->GetTimeCard(deleted)->Delete());
    file.expected = closeFile(fx);
    file.frames = framesOf(fx.path());
    const Frame& job = firstFrame(file.frames, "JOB_", 10);
    ASSERT_EQ(job.payload.mid(32, 8), QByteArray("H\0\0\0TIME", 8));
    file.jobAt = job.position;
    file.freeAt = job.position - entriesBefore * 72;
    file.bytes = readFile(fx.path());
    ASSERT_EQ(file.bytes.mid(file.freeAt, 8), le32(72) + "FREE");
}

} // namespace

// A deleted entry's free frame whose length, damaged, ends exactly where a
// fake entry in the next job's typed text would end, and damage a few
// records on that leaves its own length unproven. The job's head lies
// inside that length with its own, running past the end: nothing after it
// is a frame, and no record is read out of the text.
TEST(Salvage, AFreeFrameEndingWhereAFakeFrameInTextEndsMakesNoRecord)
{
    DocFixture fx;
    TypedJobFile file;
    ASSERT_NO_FATAL_FAILURE(makeTypedJobFile(fx, 1098, 2, file));
    QByteArray& bytes = file.bytes;
    ASSERT_EQ(bytes.mid(file.jobAt + 520 + 4, 4), "TIME");
    // The fake entry stands 40 bytes into the job and is 72 long.
    bytes.replace(file.freeAt, 4, le32(qint32(file.jobAt + 40 + 72 - file.freeAt)));
    // Two heads zeroed side by side: a span of no record's length.
    const qint64 damagedAt = file.jobAt + 520 + 72;
    bytes.replace(damagedAt, 8, QByteArray(8, '\0'));
    bytes.replace(damagedAt + 72, 8, QByteArray(8, '\0'));
    // Nothing proves the free frame's length, so what lies between it and
    // the span is lost with them.
    Records expected = file.expected;
    for (const qint64 id : {1099, 1100, 1101, 1102})
        expected.erase({"TIME", id});
    expected.erase({"JOB_", file.made.typedJob});

    expectSameReadingTwice(fx, bytes, expected);
    fx.doc = fx.reopen();
    EXPECT_TRUE(fx.doc->GetTimeCard(1103));
}

namespace {

// The frame that stands at position.
const Frame& frameAt(const std::vector<Frame>& frames, qint64 position)
{
    for (const Frame& f : frames)
        if (f.position == position)
            return f;
    ADD_FAILURE() << "no frame at " << position;
    return frames.front();
}

// A free frame of 100 bytes, no record's length, as salvage leaves one over
// damage.
QByteArray salvagedFreeFrame()
{
    return le32(100) + "FREE" + QByteArray(92, 'q');
}

} // namespace

// A head whose type code is exact claims its record's length: nothing
// inside it is a frame, whatever its length field says, and a file cut
// inside that length is cut at the head. A job's typed text that reads as
// an entry's head 40 bytes in never becomes one: not beside a free frame
// whose damaged length ends where that entry would end, a job whose own
// length is damaged and random bytes over the next head; not in a torn
// tail.
TEST(Salvage, AnExactHeadClaimsItsRecordsLength)
{
    const QByteArray random("\x9c\x3f\xd1\x07\xe2\x55\x0b\x8a", 8);
    for (const qint32 jobLength : {521, 509, -16448001}) {
        SCOPED_TRACE(testing::Message() << "a free frame grown to the text's entry's end, the job's length "
                                        << jobLength << ", random bytes over the next head");
        DocFixture fx;
        TypedJobFile file;
        ASSERT_NO_FATAL_FAILURE(makeTypedJobFile(fx, 1097, 3, file));
        QByteArray& bytes = file.bytes;
        // One bit: 72 to 328, the end of the entry the text spells.
        bytes.replace(file.freeAt, 4, le32(72 | 256));
        ASSERT_EQ(file.freeAt + 328, file.jobAt + 40 + 72);
        bytes.replace(file.jobAt, 4, le32(jobLength));
        const qint64 nextAt = file.jobAt + 520;
        Records expected = file.expected;
        expected.erase({"TIME", int32At(frameAt(file.frames, nextAt).payload, 0)});
        bytes.replace(nextAt, 8, random);

        expectSameReadingTwice(fx, bytes, expected);
        const QByteArray after = readFile(fx.path());
        EXPECT_EQ(after.mid(file.freeAt, 8), le32(72) + "FREE");
        EXPECT_EQ(after.mid(file.jobAt, 8), le32(520) + "JOB_");
    }
    for (qint64 cut = 112; cut < 120; ++cut) {
        SCOPED_TRACE(testing::Message() << "a job added last, the file cut " << cut << " bytes into it");
        DocFixture fx;
        makeBigFile(fx);
        auto typed = fx.doc->NewJob();
        typed->Label = headLabel();
        typed->Description = typedDescription("TIME", "NOTE");
        ASSERT_TRUE(typed->DoCommit());
        Records expected = closeFile(fx);
        expected.erase({"JOB_", typed->ID()});
        const QByteArray good = readFile(fx.path());
        const qint64 jobAt = good.size() - 520;
        ASSERT_EQ(good.mid(jobAt + 4, 4), "JOB_");

        EXPECT_EQ(expectSameReadingTwice(fx, good.left(jobAt + cut), expected).size(), 1);
        EXPECT_TRUE(readFile(fx.path()) == good.left(jobAt));
    }
}

// A free frame that salvage left (no record's length) is a frame like any
// other in the run that proves a damaged length before it: the entry whose
// length alone is damaged a few entries before it is repaired, and so is a
// deleted entry's free frame, and nothing between them is lost.
TEST(Salvage, AFreeFrameSalvageLeftBearsOutTheFramesBeforeIt)
{
    struct Case {
        bool deleted; // the damaged length is a deleted entry's free frame's
        qint32 length;
        int apart; // entries between it and the free frame salvage left
    };
    std::vector<Case> cases;
    for (const int apart : {0, 3, 7})
        for (const qint32 length : {0, 73, 72 + 512})
            cases.push_back({false, length, apart});
    for (const qint32 length : {0, 64})
        cases.push_back({true, length, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.deleted ? "a deleted entry's free frame" : "an entry") << ", length "
                                        << c.length << ", " << c.apart << " entries before the free frame");
        DocFixture fx;
        makeBigFile(fx);
        fx.doc->Close();
        fx.doc = fx.reopen();
        // Entries 140 on stand side by side, no note among them.
        if (c.deleted) {
            ASSERT_TRUE(fx.doc->GetTimeCard(1140)->Delete());
        }
        const Records expected = closeFile(fx);
        const auto frames = framesOf(fx.path());
        QByteArray good = readFile(fx.path());
        const qint64 entryAt = firstFrame(frames, c.deleted ? "FREE" : "TIME", c.deleted ? 0 : 140).position;
        const qint64 insertAt = entryAt + 72 * (1 + c.apart);
        for (qint64 at = entryAt; at < insertAt; at += 72)
            ASSERT_EQ(frameAt(frames, at).length, 72);
        good.insert(insertAt, salvagedFreeFrame());
        writeFile(fx.path(), good);
        fx.doc = fx.reopen();
        EXPECT_TRUE(fx.messages.texts.isEmpty()) << fx.messages.texts.join('|').toStdString();
        fx.doc->Close();
        fx.doc.reset();

        QByteArray bytes = good;
        bytes.replace(entryAt, 4, le32(c.length));
        EXPECT_EQ(expectSameReadingTwice(fx, bytes, expected).size(), 1);
        EXPECT_TRUE(readFile(fx.path()) == good);
    }
}

// A job's or a note's head damaged: where the span is exactly one record's
// length and the ID in it is one that entries name and no record has, the
// record is back, and its entries with it. Nothing else comes back that
// way.
TEST(Salvage, ADamagedHeadOfARecordThatEntriesNameIsThatRecordAgain)
{
    struct Case {
        const char* name;
        const char* type;
        qint64 skip;
        QByteArray head;     // written over the record's head
        bool unnamed = false; // a job added that no entry names
        bool nextZeroed = false; // the next record's head zeroed too
        enum { Own, Other, Zero } id = Own; // the ID in it: its own, another record's, 0
        bool back = true;
    };
    const QByteArray random("\x9c\x3f\xd1\x07\xe2\x55\x0b\x8a", 8);
    const Case cases[] = {
        {"a job's head zeroed", "JOB_", 3, QByteArray(8, '\0')},
        {"the last job's head zeroed", "JOB_", 9, QByteArray(8, '\0')},
        {"a job's head random", "JOB_", 3, random},
        {"a note's head zeroed", "NOTE", 4, QByteArray(8, '\0')},
        {"a note's head random", "NOTE", 4, random},
        {"a job that no entry names", "JOB_", 10, QByteArray(8, '\0'), true, false, Case::Own, false},
        {"two jobs' heads side by side", "JOB_", 3, QByteArray(8, '\0'), false, true, Case::Own, false},
        {"a job whose ID another job has", "JOB_", 3, QByteArray(8, '\0'), false, false, Case::Other, false},
        {"a note whose ID is zeroed too", "NOTE", 4, QByteArray(8, '\0'), false, false, Case::Zero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture fx;
        qint64 listedBefore = 0;
        Records expected = makeNamedFile(fx, c.unnamed, &listedBefore);
        const QByteArray good = readFile(fx.path());
        const auto frames = framesOf(fx.path());
        const Frame& target = firstFrame(frames, c.type, c.skip);
        QByteArray bytes = good;
        bytes.replace(target.position, 8, c.head);
        if (c.nextZeroed)
            bytes.replace(target.position + target.length, 8, QByteArray(8, '\0'));
        if (c.id != Case::Own)
            bytes.replace(target.position + 8, 4,
                          le32(c.id == Case::Zero ? 0 : int32At(firstFrame(frames, c.type, 5).payload, 0)));
        if (!c.back) {
            expected.erase({c.type, int32At(target.payload, 0)});
            if (c.nextZeroed)
                expected.erase({c.type, int32At(frameAt(frames, target.position + target.length).payload, 0)});
        }

        expectSameReadingTwice(fx, bytes, expected);
        fx.doc = fx.reopen();
        if (c.back) {
            EXPECT_EQ(listed(*fx.doc), listedBefore);
            EXPECT_TRUE(readFile(fx.path()) == good);
        } else if (!c.unnamed && QByteArray(c.type) == "JOB_") {
            EXPECT_LT(listed(*fx.doc), listedBefore);
        }
    }
}

// A running timer may keep the ID of a job deleted under it: when the
// deleted job's free frame loses its head, the job stays deleted.
TEST(Salvage, AJobDeletedUnderTheRunningTimerStaysDeleted)
{
    DocFixture fx;
    makeBigFile(fx);
    fx.doc->Close();
    fx.doc = fx.reopen();
    auto gone = fx.addJob("Gone");
    auto timer = fx.doc->GetTCTimer();
    ASSERT_TRUE(timer);
    timer->Job = gone->ID();
    ASSERT_TRUE(timer->DoCommit());
    // More records after it, so that a run follows its frame.
    for (int i = 0; i < 3; ++i)
        fx.addEntry(fx.doc->GetJobList()->Item[0]->ID(), 1.9e9 + i * 3600, 1.9e9 + i * 3600 + 60);
    ASSERT_TRUE(gone->Delete());
    const Records expected = closeFile(fx);

    const auto frames = framesOf(fx.path());
    const Frame& freed = firstFrame(frames, "FREE");
    ASSERT_EQ(freed.length, 520);
    ASSERT_EQ(int32At(freed.payload, 0), gone->ID());
    QByteArray bytes = readFile(fx.path());
    bytes.replace(freed.position, 8, QByteArray(8, '\0'));

    expectSameReadingTwice(fx, bytes, expected);
}

// Where the file cannot be written, a repaired head lives in what is read:
// a length written back, or a job that its entries name back; the file
// stays as it is.
TEST(Salvage, ARepairThatCannotBeWrittenIsReadFromMemory)
{
    struct Case {
        const char* name;
        bool big; // makeBigFile, else makeFile
        qint64 skip;
        QByteArray head;
    };
    const Case cases[] = {
        {"a job's length one bit off", false, 0, le32(521)},
        {"a job's head zeroed, its entries naming it", true, 3, QByteArray(8, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture fx;
        if (c.big)
            makeBigFile(fx);
        else
            makeFile(fx);
        qint64 listedBefore = 0;
        const Records before = closeFile(fx, &listedBefore);
        QByteArray bytes = readFile(fx.path());
        const auto frames = framesOf(fx.path());
        bytes.replace(firstFrame(frames, "JOB_", c.skip).position, c.head.size(), c.head);
        writeFile(fx.path(), bytes);

        fw::IOFaults::FailWriteOpens(EROFS);
        fx.doc = std::make_shared<HRVDocument>();
        const bool opened = fx.doc->Open(fx.file());
        fw::IOFaults::Reset();
        ASSERT_TRUE(opened);
        EXPECT_EQ(records(*fx.doc), before);
        EXPECT_EQ(listed(*fx.doc), listedBefore);
        EXPECT_TRUE(readFile(fx.path()) == bytes);
        EXPECT_TRUE(damagedCopies(fx.path()).isEmpty());
        ASSERT_EQ(fx.messages.texts.size(), 1);
        EXPECT_TRUE(fx.messages.texts[0].contains("open for reading only"));
    }
}

// A job's or a note's type code damaged, its length whole: where the ID in
// it is one that entries name and no record has, the record is back, its
// code written back and its entries listed again. A frame that nothing
// names stays what it was: unknown data, left as it is.
TEST(Salvage, ARecordWhoseCodeAloneIsDamagedIsBackWhereEntriesNameIt)
{
    struct Case {
        const char* name;
        const char* type;
        qint64 skip;
        QByteArray code;
        bool unnamed = false; // the job is one added that no entry names
    };
    const Case cases[] = {
        {"a job's code zeroed", "JOB_", 3, QByteArray(4, '\0')},
        {"a job's code one byte off", "JOB_", 3, "JNB_"},
        {"the last job's code, its last byte off", "JOB_", 9, "JOB\x7f"},
        {"a note's code zeroed", "NOTE", 4, QByteArray(4, '\0')},
        {"a note's code one byte off", "NOTE", 4, "NOTF"},
        {"a job that no entry names, its code one byte off", "JOB_", 10, "JNB_", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture fx;
        qint64 listedBefore = 0;
        Records expected = makeNamedFile(fx, c.unnamed, &listedBefore);
        const QByteArray good = readFile(fx.path());
        const Frame target = firstFrame(framesOf(fx.path()), c.type, c.skip);
        QByteArray bytes = good;
        bytes.replace(target.position + 4, 4, c.code);
        if (c.unnamed)
            expected.erase({c.type, int32At(target.payload, 0)});

        const QStringList told = expectSameReadingTwice(fx, bytes, expected);
        fx.messages.texts.clear();
        fx.doc = fx.reopen();
        EXPECT_EQ(listed(*fx.doc), listedBefore);
        if (c.unnamed) {
            EXPECT_EQ(told, QStringList{"Unknown data was found in the document " + fx.path()});
            EXPECT_TRUE(damagedCopies(fx.path()).isEmpty());
            EXPECT_TRUE(readFile(fx.path()) == bytes);
        } else {
            ASSERT_EQ(told.size(), 1);
            const QStringList copies = damagedCopies(fx.path());
            ASSERT_EQ(copies.size(), 1);
            EXPECT_TRUE(told[0].contains("could not be read") && told[0].contains(copies[0])) << told[0].toStdString();
            EXPECT_TRUE(readFile(fx.path()) == good);
            EXPECT_TRUE(fx.messages.texts.isEmpty());
        }
    }
}

namespace {

// A big file damaged so that salvage brings a job or a note back, among
// other writes; what an uninterrupted salvage of it reads and leaves.
struct BroughtBack {
    QByteArray good;   // the file before the damage, and after salvage
    QByteArray bytes;  // damaged
    Records expected;  // what every opening reads
    qint64 listed = 0; // the entries listed
    std::vector<qint64> frees;
};

struct BackCase {
    const char* name;
    // Damages bytes, whose frames are given.
    std::function<void(const std::vector<Frame>&, QByteArray&)> damage;
};

const std::vector<BackCase>& backCases()
{
    static const std::vector<BackCase> cases = {
        {"a job's head zeroed",
         [](const std::vector<Frame>& frames, QByteArray& b) {
             b.replace(firstFrame(frames, "JOB_", 3).position, 8, QByteArray(8, '\0'));
         }},
        {"a note's head zeroed",
         [](const std::vector<Frame>& frames, QByteArray& b) {
             b.replace(firstFrame(frames, "NOTE", 4).position, 8, QByteArray(8, '\0'));
         }},
        {"a job's code zeroed",
         [](const std::vector<Frame>& frames, QByteArray& b) {
             b.replace(firstFrame(frames, "JOB_", 3).position + 4, 4, QByteArray(4, '\0'));
         }},
        {"a job's head zeroed, an entry's length one bit off after it, and an entry torn at the end",
         [](const std::vector<Frame>& frames, QByteArray& b) {
             b.replace(firstFrame(frames, "JOB_", 3).position, 8, QByteArray(8, '\0'));
             b.replace(firstFrame(frames, "TIME", 150).position, 4, le32(73));
             // A cut append: an entry's head with its own length, and
             // part of its payload.
             b += b.mid(firstFrame(frames, "TIME", 0).position, 40);
         }},
    };
    return cases;
}

void restore(DocFixture& fx, const QByteArray& bytes)
{
    writeFile(fx.path(), bytes);
    QFile::remove(Journal::FileFor(fx.file()).NativePath());
    for (const QString& copy : damagedCopies(fx.path()))
        QFile::remove(QFileInfo(fx.path()).dir().filePath(copy));
}

BroughtBack bringBack(DocFixture& fx, const BackCase& c)
{
    BroughtBack made;
    makeBigFile(fx);
    made.expected = closeFile(fx, &made.listed);
    made.good = readFile(fx.path());
    made.bytes = made.good;
    c.damage(framesOf(fx.path()), made.bytes);
    // Uninterrupted: everything is back, and the file is as it was.
    fx.doc = fx.openBytes(made.bytes);
    EXPECT_RECORDS(records(*fx.doc), made.expected);
    made.frees = freeFrames(*fx.doc);
    fx.doc->Close();
    fx.doc.reset();
    EXPECT_TRUE(readFile(fx.path()) == made.good);
    restore(fx, made.bytes);
    fx.messages.texts.clear();
    return made;
}

// The opening after a salvage that stopped or failed: it reads what an
// uninterrupted one reads; where it tells, it names the one copy of the
// file as it was. The next opening is quiet and finds the file whole.
// Answers how many times it told of damage.
qsizetype expectWholeAfterwards(DocFixture& fx, const BroughtBack& made)
{
    fx.messages.texts.clear();
    fx.doc = fx.reopen();
    EXPECT_RECORDS(records(*fx.doc), made.expected);
    EXPECT_EQ(listed(*fx.doc), made.listed);
    EXPECT_EQ(freeFrames(*fx.doc), made.frees);
    const QStringList told = damageTold(fx.messages.texts);
    const QStringList copies = damagedCopies(fx.path());
    EXPECT_EQ(copies.size(), 1);
    for (const QString& text : told) {
        EXPECT_TRUE(!copies.isEmpty() && text.contains(copies[0])) << text.toStdString();
        EXPECT_FALSE(text.contains("open for reading only")) << text.toStdString();
    }
    if (!copies.isEmpty()) {
        EXPECT_TRUE(readFile(QFileInfo(fx.path()).dir().filePath(copies[0])) == made.bytes);
    }

    fx.messages.texts.clear();
    fx.doc = fx.reopen(fx.doc);
    EXPECT_TRUE(fx.messages.texts.isEmpty()) << fx.messages.texts.join('|').toStdString();
    fx.doc->Close();
    fx.doc.reset();
    EXPECT_TRUE(readFile(fx.path()) == made.good);
    return told.size();
}

} // namespace

// A salvage that brings a record back, killed right after any of its
// writes, syncs or cuts (the copy of the file, the journal's records, the
// heads, the cut): the next opening reads what an uninterrupted salvage
// reads, and tells the person, once, unless they were told already.
TEST(Salvage, AKilledSalvageIsReadAndToldAsAWholeOneAtTheNextOpening)
{
    for (const BackCase& c : backCases()) {
        SCOPED_TRACE(c.name);
        DocFixture fx;
        const BroughtBack made = bringBack(fx, c);
        int k = 1;
        for (;; ++k) {
            SCOPED_TRACE(testing::Message() << "killed after event " << k);
            restore(fx, made.bytes);
            // Exit codes: 10 killed, 11 killed after it told, 12 finished.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int seen = 0;
                fw::IOFaults::SetObserver([&](const fw::IOEvent&) {
                    if (++seen == k)
                        ::_exit(damageTold(fx.messages.texts).isEmpty() ? 10 : 11);
                });
                auto doc = std::make_shared<HRVDocument>();
                doc->Open(fx.file());
                doc->Close();
                ::_exit(12);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            if (code == 12)
                break;
            ASSERT_TRUE(code == 10 || code == 11) << code;
            const qsizetype told = expectWholeAfterwards(fx, made);
            if (code == 10)
                EXPECT_EQ(told, 1);
            else
                EXPECT_LE(told, 1);
        }
        EXPECT_GT(k, 8);
    }
}

// The same salvage where one of its writes or syncs fails: the opening
// reads every record all the same and says the file could not be repaired
// (or copied); the next one, the fault gone, finishes the salvage from the
// copy of the file as it was, and tells of it once.
TEST(Salvage, ASalvageWhoseWriteFailsIsFinishedAtTheNextOpening)
{
    for (const BackCase& c : backCases()) {
        for (const bool sync : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (sync ? ", a sync fails" : ", a write fails"));
            DocFixture fx;
            const BroughtBack made = bringBack(fx, c);
            int k = 1;
            for (;; ++k) {
                SCOPED_TRACE(testing::Message() << (sync ? "sync " : "write ") << k);
                restore(fx, made.bytes);
                fw::IOFaults::Reset();
                if (sync)
                    fw::IOFaults::FailSync(k);
                else
                    fw::IOFaults::FailWrite(k);
                fx.doc = std::make_shared<HRVDocument>();
                EXPECT_TRUE(fx.doc->Open(fx.file()));
                const bool failed = (sync ? fw::IOFaults::SyncsSeen() : fw::IOFaults::WritesSeen()) >= k;
                EXPECT_RECORDS(records(*fx.doc), made.expected);
                EXPECT_EQ(listed(*fx.doc), made.listed);
                EXPECT_EQ(damageTold(fx.messages.texts).size(), 1) << fx.messages.texts.join('|').toStdString();
                const bool unfinished = fx.messages.texts.join('|').contains("open for reading only");
                fx.doc->Close();
                fx.doc.reset();
                fw::IOFaults::Reset();
                if (!failed)
                    break;
                const qsizetype told = expectWholeAfterwards(fx, made);
                if (unfinished)
                    EXPECT_EQ(told, 1);
                else
                    EXPECT_LE(told, 1);
            }
            EXPECT_GT(k, 3);
        }
    }
}
