// Damage in a data file: everything readable stays in the working file.
#include "ModelFixtures.h"

#include "fw/core/BinaryStream.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/HRVTimeCard.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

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

} // namespace

TEST(Salvage, OneBadLengthNearTheTopKeepsEveryOtherFrame)
{
    const QByteArray good = sixtyFrames();
    for (qint32 badLength : {3, 0, -1, 0x7fffffff, 71}) {
        SCOPED_TRACE(badLength);
        DocFixture fx;
        QByteArray bytes = good;
        bytes.replace(264, 4, le32(badLength));
        auto doc = fx.openBytes(bytes);
        EXPECT_EQ(entries(*doc), 57);
        EXPECT_FALSE(doc->GetTimeCard(1000));
        EXPECT_TRUE(doc->GetTimeCard(1057));
        EXPECT_EQ(doc->GetJobList()->Item.size(), 1u);
        EXPECT_TRUE(doc->blockTrash.empty());
        ASSERT_EQ(fx.messages.texts.size(), 1);
        const QStringList copies = damagedCopies(fx.path());
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(fx.messages.texts[0].contains(copies[0]));
        EXPECT_EQ(readFile(QFileInfo(fx.path()).dir().filePath(copies[0])), bytes);

        // The damaged frame is a free frame now; the other 59 stay.
        const auto frames = framesOf(fx.path());
        ASSERT_EQ(frames.size(), 61u);
        EXPECT_EQ(frames[1].type, "FREE");
        EXPECT_EQ(frames[1].length, 72);
        EXPECT_EQ(readFile(fx.path()).mid(272), good.mid(272));

        fx.messages.texts.clear();
        auto again = fx.reopen(doc);
        EXPECT_EQ(entries(*again), 57);
        EXPECT_TRUE(fx.messages.texts.isEmpty());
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
        bytes.replace(first, 4, le32(2));
        bytes.replace(second, 4, le32(-5));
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
// entries after it without a word. Now whole frames inside a frame longer
// than its type make it damage; the same for a free frame.
TEST(Salvage, ALengthGrownOverTheEntriesAfterItIsDamage)
{
    for (const char* code : {"TIME", "FREE"}) {
        SCOPED_TRACE(code);
        DocFixture fx;
        QByteArray bytes = headerFrame() + frame("ExSt", payload(512));
        const qint64 grownAt = bytes.size() + 10 * 72;
        for (int i = 0; i < 75; ++i)
            bytes += frame("TIME", timePayload(1000 + i, 0, 1.7e9 + i * 3600, 1.7e9 + i * 3600 + 60));
        bytes.replace(grownAt, 4, le32(1512));
        bytes.replace(grownAt + 4, 4, code);
        auto doc = fx.openBytes(bytes);
        EXPECT_EQ(entries(*doc), 74);
        EXPECT_FALSE(doc->GetTimeCard(1010));
        EXPECT_TRUE(doc->GetTimeCard(1011));
        EXPECT_TRUE(doc->GetTimeCard(1074));
        ASSERT_EQ(fx.messages.texts.size(), 1);
        ASSERT_EQ(damagedCopies(fx.path()).size(), 1);
        EXPECT_EQ(readFile(fx.path()).mid(grownAt, 8), le32(72) + "FREE");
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
