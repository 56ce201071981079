#include "StoreFixtures.h"

#include "CoreTestServices.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

// Frame ends in the fixture and the TIME records whole up to each.
struct Boundary {
    qint64 end;
    int times;
};
const std::vector<Boundary> kBoundaries = {{264, 0}, {336, 1}, {376, 1}, {448, 2}, {520, 2}, {592, 3}};

QString damageText(const QString& path, const QString& copy)
{
    return QStringLiteral("Part of the file ") + path
           + QStringLiteral(" could not be read. A copy of the file as it was is kept at ") + copy
           + QStringLiteral(".");
}

// The IDs of the document's TIME records, in order.
std::vector<qint64> timeIDs(const TestDocumentPtr& doc)
{
    std::vector<qint64> ids;
    for (const auto& block : doc->BlockTable("TIME")->blocks())
        ids.push_back(block->ID());
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST(Damage, EveryPrefixKeepsItsWholeFramesAndStaysAppendable)
{
    const QByteArray full = fixture();
    for (qint64 k = 0; k <= full.size(); ++k) {
        SCOPED_TRACE(k);
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        const QByteArray prefix = full.left(k);
        writeFile(path, prefix);
        hrvtest::RecordedMessages messages;
        bool ok = false;
        auto doc = openDocument(path, &ok);
        if (k < 264) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(messages.texts, QStringList{"Not a valid file.  Header too small."});
            EXPECT_EQ(readFile(path), prefix);
            EXPECT_TRUE(filesStartingWith(dir.path(), "data.damaged-").isEmpty());
            continue;
        }
        ASSERT_TRUE(ok);
        Boundary kept{0, 0};
        for (const auto& b : kBoundaries)
            if (b.end <= k)
                kept = b;
        EXPECT_EQ(doc->count("TIME"), kept.times);
        EXPECT_EQ(readFile(path), full.left(kept.end));
        const QStringList copies = filesStartingWith(dir.path(), "data.damaged-");
        if (kept.end == k) {
            EXPECT_TRUE(messages.texts.isEmpty());
            EXPECT_TRUE(copies.isEmpty());
        } else {
            ASSERT_EQ(copies.size(), 1);
            EXPECT_EQ(readFile(dir.file(copies[0])), prefix);
            EXPECT_EQ(messages.texts, QStringList{damageText(path, dir.file(copies[0]))});
        }

        auto added = doc->NewRecord();
        added->Value = 77;
        ASSERT_TRUE(added->DoCommit());
        EXPECT_EQ(added->Pointer, kept.end);
        doc->Close();
        hrvtest::RecordedMessages again;
        bool reopenedOk = false;
        auto reopened = openDocument(path, &reopenedOk);
        EXPECT_TRUE(reopenedOk);
        EXPECT_TRUE(again.texts.isEmpty());
        EXPECT_EQ(reopened->count("TIME"), kept.times + 1);
        ASSERT_TRUE(reopened->Record("TIME", added->ID()));
        EXPECT_EQ(reopened->Record("TIME", added->ID())->Value, 77);
    }
}

TEST(Damage, FlippedBytesNeverCrashAndLeaveAReadableFile)
{
    const QByteArray full = fixture();
    for (char mask : {char(0xFF), char(0x01), char(0x80)}) {
        for (qint64 i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "byte " << i << " mask " << int(quint8(mask)));
            hrvtest::TempFolder dir;
            const QString path = dir.file("data");
            QByteArray bytes = full;
            bytes[i] = char(bytes[i] ^ mask);
            writeFile(path, bytes);
            hrvtest::RecordedMessages messages;
            bool ok = false;
            auto doc = openDocument(path, &ok);
            if (!ok) {
                EXPECT_LT(i, 264); // only the header can make the file unreadable
                EXPECT_EQ(readFile(path), bytes);
                continue;
            }
            const bool damaged = !filesStartingWith(dir.path(), "data.damaged-").isEmpty();
            EXPECT_EQ(damaged, readFile(path) != bytes);
            EXPECT_LE(messages.texts.size(), 2);

            auto added = doc->NewRecord();
            ASSERT_TRUE(added->DoCommit());
            doc->Close();
            hrvtest::RecordedMessages again;
            bool reopenedOk = false;
            auto reopened = openDocument(path, &reopenedOk);
            EXPECT_TRUE(reopenedOk);
            for (const QString& text : again.texts)
                EXPECT_FALSE(text.startsWith("Part of the file"));
            EXPECT_TRUE(reopened->Record("TIME", added->ID()));
        }
    }
}

TEST(Damage, KnownTypeShorterThanItsPayloadBecomesFreeAndTheRestIsRead)
{
    // 2024-03-05 06:07:08 on the wall clock.
    hrvtest::FixedClock clock(19787 * 86400.0 + 6 * 3600 + 7 * 60 + 8);
    hrvtest::TempFolder dir;
    const QString path = dir.file("data");
    const QByteArray first = headerFrame() + recordFrame("TIME", 1000, 1, "a");
    const QByteArray shortFrame = recordFrame("TIME", 1001, 2, "b", 10);
    const QByteArray last = recordFrame("TIME", 1002, 3, "c");
    const QByteArray bytes = first + shortFrame + last;
    writeFile(path, bytes);
    hrvtest::RecordedMessages messages;
    bool ok = false;
    auto doc = openDocument(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(doc->count("TIME"), 2);
    EXPECT_EQ(doc->Record("TIME", 1002)->Value, 3);
    EXPECT_EQ(doc->count("FREE"), 1);
    // Only the frame head changes: the short frame is now a free frame.
    EXPECT_EQ(readFile(path), first + le32(shortFrame.size()) + "FREE" + shortFrame.mid(8) + last);
    const QString copy = dir.file("data.damaged-20240305-060708");
    EXPECT_EQ(readFile(copy), bytes);
    EXPECT_EQ(messages.texts, QStringList{damageText(path, copy)});

    // Other damage found in the same second gets a copy of its own.
    doc->Close();
    QByteArray other = bytes;
    other[other.size() - 1] = 'z';
    writeFile(path, other);
    hrvtest::RecordedMessages second;
    openDocument(path);
    EXPECT_EQ(second.texts, QStringList{damageText(path, copy + "-2")});
    EXPECT_EQ(readFile(copy + "-2"), other);
}

// Where reading resumes: at a whole frame of a known type and its fixed
// length, followed by frames that make sense.
TEST(Damage, ReadingResumesOnlyAtARunOfWholeFrames)
{
    const QByteArray head = headerFrame() + recordFrame("TIME", 1000, 1, "a");
    const QByteArray bad = le32(3) + "TIME" + QByteArray(20, 'z');
    const QByteArray t1 = recordFrame("TIME", 1001, 2, "b");
    const QByteArray j1 = recordFrame("JOB_", 1000, 7, "j", 32);
    struct Case {
        const char* name;
        QByteArray body;  // after head
        qint64 freeLength; // 0: the tail is cut at the damage
        int times;
    };
    const Case cases[] = {
        {"a whole frame follows", bad + t1 + j1, bad.size(), 2},
        {"the code spelled otherwise is no anchor", bad + recordFrame("time", 1001, 2, "b"), 0, 1},
        {"a known code of another length is no anchor", bad + recordFrame("TIME", 1001, 2, "b", 40), 0, 1},
        {"a frame without a fixed length is no anchor", bad + frame("FREE", QByteArray(30, '\0')), 0, 1},
        {"followed by nonsense", bad + t1 + le32(2) + "JOB_", 0, 1},
        {"followed by a torn tail", bad + t1 + j1.left(20), bad.size(), 2},
        {"an anchor too close is skipped", le32(5) + t1 + t1, 4 + t1.size(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        writeFile(path, head + c.body);
        hrvtest::RecordedMessages messages;
        bool ok = false;
        auto doc = openDocument(path, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(doc->count("TIME"), c.times);
        const QByteArray after = readFile(path);
        if (c.freeLength == 0) {
            EXPECT_EQ(after, head);
        } else {
            EXPECT_EQ(after.mid(head.size(), 8), le32(qint32(c.freeLength)) + "FREE");
        }
    }
}

// A record of a fixed length whose length alone is damaged keeps its place
// where whole frames (or the file's end) follow its fixed length: its head
// is written back with that length. Otherwise the record is lost, its bytes
// a free frame of that length, and the damage after it another.
TEST(Damage, ARecordWithADamagedLengthIsKeptWhereWholeFramesFollowIt)
{
    const QByteArray head = headerFrame() + recordFrame("TIME", 1000, 1, "a");
    const QByteArray t1001 = recordFrame("TIME", 1001, 2, "b");
    const QByteArray after = recordFrame("TIME", 1002, 3, "c") + recordFrame("JOB_", 1000, 7, "j", 32);
    const auto withHead = [](QByteArray f, qint32 length, const QByteArray& code) {
        f.replace(0, 8, le32(length) + code);
        return f;
    };
    const QByteArray freed = withHead(t1001, 72, "FREE");
    struct Case {
        const char* name;
        QByteArray body;     // after head
        QByteArray expected; // the file after salvage, after head
        int times;
    };
    const Case cases[] = {
        {"zeroed, frames after", withHead(t1001, 0, "TIME") + after, t1001 + after, 3},
        {"off by one, the file's end after", withHead(t1001, 73, "TIME"), t1001, 2},
        {"past the end, a torn entry after", withHead(t1001, 0x7fffffff, "TIME") + after.left(30), t1001, 2},
        {"zeroed, bytes that make no frame after", withHead(t1001, 0, "TIME") + QByteArray(30, 'q') + after,
         freed + le32(30) + "FREE" + QByteArray(22, 'q') + after, 2},
        {"zeroed, a frame torn by bytes that make none after",
         withHead(t1001, 0, "TIME") + after.left(30) + after, freed + withHead(after.left(30), 30, "FREE") + after,
         2},
        {"an unknown code", withHead(t1001, 0, "TIMX") + after, freed + after, 2},
        {"the code spelled otherwise", withHead(t1001, 0, "time") + after, freed + after, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        writeFile(path, head + c.body);
        hrvtest::RecordedMessages messages;
        bool ok = false;
        auto doc = openDocument(path, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(doc->count("TIME"), c.times);
        EXPECT_EQ(readFile(path), head + c.expected);
        const QStringList copies = filesStartingWith(dir.path(), "data.damaged-");
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(readFile(dir.file(copies[0])), head + c.body);
        EXPECT_EQ(messages.texts, QStringList{damageText(path, dir.file(copies[0]))});
    }
}

TEST(Damage, LengthsThatCannotBeAFrame)
{
    const QByteArray good = headerFrame() + recordFrame("JOB_", 1000, 1, "a", 32);
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"length 8", le32(8) + "FREE"},
        {"length 0", le32(0) + "FREExxxx"},
        {"negative", le32(-72) + QByteArray(68, 'x')},
        {"huge", le32(0x7fffffff) + "FREE" + QByteArray(100, 'x')},
        {"past the end by one", le32(20) + "FREE" + QByteArray(11, 'x')},
        {"three stray bytes", QByteArray("abc")},
    };
    for (const auto& [name, tail] : cases) {
        SCOPED_TRACE(name);
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        writeFile(path, good + tail);
        hrvtest::RecordedMessages messages;
        bool ok = false;
        auto doc = openDocument(path, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(doc->count("JOB_"), 1);
        EXPECT_EQ(readFile(path), good);
        EXPECT_EQ(messages.texts.size(), 1);
    }
}

// Where salvage cannot be written (no copy can be made, the file or its
// medium is read-only, the repair's own write fails), it happens in memory:
// what can be read is shown, the file is left as it is and opens for
// reading only, and the person is told once; each change refused later
// says why.
TEST(Damage, SalvageThatCannotBeWrittenHappensInMemoryAndTheFileOpensForReadingOnly)
{
    const QByteArray bytes = fixture().left(400); // the last frame torn
    const QString intro = QStringLiteral("Part of the file %1 could not be read");
    const QString readOnly = QStringLiteral("It is open for reading only: nothing can be saved to it.");
    struct Case {
        const char* name;
        std::function<void()> arm;
        // The message after intro, with %1 the folder, %2 the copy.
        QString told;
        bool copyLeft;
        const char* why; // null: a change could not be taken back
    };
    const std::vector<Case> cases = {
        {"copy cannot be written", [] { fw::IOFaults::FailWrite(1); },
         ", and a copy of it could not be made at %2: No space left on device. The file is left as it is. ", false,
         "No space left on device"},
        {"copy cannot be synced", [] { fw::IOFaults::FailSync(1); },
         ", and a copy of it could not be made at %2: Input/output error. The file is left as it is. ", false,
         "Input/output error"},
        {"read-only medium: no copy is tried", [] { fw::IOFaults::FailWriteOpens(EROFS); },
         ", and the file cannot be changed: Read-only file system. The file is left as it is. ", false,
         "Read-only file system"},
        {"the journal's note of the copy cannot be synced", [] { fw::IOFaults::FailSync(2); },
         ". A copy of the file as it was is kept at %2. The file could not be repaired: could not write to "
         "%1-journal: Input/output error. ",
         true, "could not write to %1-journal: Input/output error"},
        {"the file cannot be synced before the cut", [] { fw::IOFaults::FailSync(3); },
         ". A copy of the file as it was is kept at %2. The file could not be repaired: Input/output error. ", true,
         "Input/output error"},
        // What was cut cannot be put back: the journal keeps its record
        // for the next opening, and nothing more is saved until then.
        {"the cut cannot be synced", [] { fw::IOFaults::FailSync(4); },
         ". A copy of the file as it was is kept at %2. The file could not be repaired: Input/output error. ", true,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultGuard guard;
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        writeFile(path, bytes);
        hrvtest::RecordedMessages messages;
        hrvtest::FixedClock clock(19787 * 86400.0);
        c.arm();
        bool ok = false;
        auto doc = openDocument(path, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(doc->count("TIME"), 1);
        EXPECT_EQ(doc->count("JOB_"), 1);
        const QString copy = dir.file("data.damaged-20240305-000000");
        EXPECT_EQ(messages.texts, QStringList{intro.arg(path)
                                              + QString(c.told).replace("%2", copy).replace("%1", path) + readOnly});
        EXPECT_EQ(QFile::exists(copy), c.copyLeft);
        // The data file, and the copy with the journal that noted it.
        EXPECT_EQ(filesStartingWith(dir.path(), "").size(), c.copyLeft ? 3 : 1);
        if (!c.copyLeft) {
            EXPECT_EQ(readFile(path), bytes);
        } else if (!c.why) {
            const QByteArray cut = readFile(path);
            EXPECT_TRUE(cut.size() < bytes.size() && bytes.startsWith(cut));
        }

        fw::IOFaults::Reset();
        messages.texts.clear();
        auto r = doc->NewRecord();
        EXPECT_FALSE(r->DoCommit());
        auto old = doc->Record("TIME", 1000);
        old->Value = 9;
        EXPECT_FALSE(old->DoCommit());
        const QString refused =
            QStringLiteral("Horavel cannot save changes to ") + path
            + (c.why ? ": it is open for reading only (" + QString(c.why).replace("%1", path) + ")."
                     : QStringLiteral(": a change to it could not be taken back. Quit Horavel and open the file "
                                      "again to repair it."));
        EXPECT_EQ(messages.texts, QStringList({refused, refused}));
    }
}

// A file that stays damaged (here: read-only, so salvage happens in
// memory at every start) gets no new copy while the newest one holds the
// same bytes.
TEST(Damage, NoSecondCopyOfTheSameBytes)
{
    FaultGuard guard;
    hrvtest::TempFolder dir;
    const QString path = dir.file("data");
    const QByteArray bytes = fixture().left(400);
    writeFile(path, bytes);
    hrvtest::RecordedMessages messages;
    hrvtest::FixedClock clock(19787 * 86400.0);
    // First start: the copy is made, then the cut fails.
    fw::IOFaults::FailSync(2);
    openDocument(path);
    fw::IOFaults::Reset();
    writeFile(path, bytes);
    const QStringList copies = filesStartingWith(dir.path(), "data.damaged-");
    ASSERT_EQ(copies.size(), 1);

    // Later starts find the same damage: the copy made is the one told.
    for (int start = 0; start < 2; ++start) {
        clock.Advance(3600);
        messages.texts.clear();
        bool ok = false;
        openDocument(path, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(filesStartingWith(dir.path(), "data.damaged-"), copies);
        EXPECT_EQ(messages.texts, QStringList{damageText(path, dir.file(copies[0]))});
        writeFile(path, bytes);
    }
    // Other bytes get a copy of their own.
    writeFile(path, fixture().left(401));
    clock.Advance(3600);
    openDocument(path);
    EXPECT_EQ(filesStartingWith(dir.path(), "data.damaged-").size(), 2);
}

// A frame longer than its type's fixed length, or a free frame, hides the
// frames after it when its length field is damaged. A record of a fixed
// length is kept when whole frames follow its fixed length, its head put
// right; otherwise a longer frame is damage when whole frames start inside
// it. A free frame keeps whatever bytes its block had, so it is damage only
// when its length is shown to be: whole frames inside it run up to exactly
// its end, or its end lands where no whole frame starts and whole frames
// start inside it.
TEST(Damage, AFrameLongerThanItsTypeWithWholeFramesInsideIsDamage)
{
    const QByteArray head = headerFrame() + recordFrame("TIME", 1000, 1, "a");
    const QByteArray t1001 = recordFrame("TIME", 1001, 2, "b");
    const QByteArray hidden = recordFrame("TIME", 1002, 3, "c") + recordFrame("JOB_", 1000, 7, "j", 32);
    const QByteArray after = recordFrame("TIME", 1003, 4, "d");
    const auto grown = [](QByteArray f, qint64 by) {
        f.replace(0, 4, le32(qint32(f.size() + by)));
        return f;
    };
    QByteArray freed = t1001;
    freed.replace(4, 4, "FREE");
    const QByteArray more = recordFrame("TIME", 1004, 5, "e");
    // Text of a deleted block: a length and a code, then words.
    const QByteArray wordsAfterAHead = frame(
        "FREE", QByteArray(20, 'x') + le32(72) + "TIME"
                    + "and materials, invoiced monthly with the receipts for every part bought and fitted");
    enum Outcome { AsIs, Freed, Repaired };
    struct Case {
        const char* name;
        QByteArray body; // after head
        Outcome outcome;
        int times;
        int jobs;
    };
    const Case cases[] = {
        {"an entry grown over the frames after it", grown(t1001, hidden.size()) + hidden + after, Repaired, 4, 1},
        {"a free frame grown the same way", grown(freed, hidden.size()) + hidden + after, Freed, 3, 1},
        {"an entry longer than its type, nothing inside", recordFrame("TIME", 1001, 2, "b", 80) + after, AsIs, 3,
         0},
        {"a free frame of any length, nothing inside", frame("FREE", QByteArray(300, 'z')) + after, AsIs, 2, 0},
        {"an entry grown by a frame that is torn", grown(t1001, 30) + hidden.left(30) + after, AsIs, 3, 0},
        {"a free frame grown onto a later frame boundary",
         grown(freed, hidden.size() + after.size()) + hidden + after + more, Freed, 4, 1},
        {"a free frame grown onto the file's end", grown(freed, hidden.size() + after.size()) + hidden + after,
         Freed, 3, 1},
        {"a free frame grown into a later frame", grown(freed, hidden.size() + 20) + hidden + after, Freed, 3, 1},
        {"a free frame whose bytes read as a head, then words", wordsAfterAHead + after, AsIs, 2, 0},
        {"a free frame holding an old frame, then other bytes",
         frame("FREE", QByteArray(20, 'x') + recordFrame("TIME", 1009, 9, "i") + QByteArray(40, 'y')) + after,
         AsIs, 2, 0},
        {"a free frame holding frames that run past its end",
         frame("FREE", QByteArray(20, 'x') + recordFrame("TIME", 1009, 9, "i") + recordFrame("TIME", 1010, 9, "i").left(30))
             + after,
         AsIs, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        writeFile(path, head + c.body);
        hrvtest::RecordedMessages messages;
        bool ok = false;
        auto doc = openDocument(path, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(doc->count("TIME"), c.times);
        EXPECT_EQ(doc->count("JOB_"), c.jobs);
        const QStringList copies = filesStartingWith(dir.path(), "data.damaged-");
        if (c.outcome != AsIs) {
            ASSERT_EQ(copies.size(), 1);
            EXPECT_EQ(readFile(dir.file(copies[0])), head + c.body);
            EXPECT_EQ(messages.texts, QStringList{damageText(path, dir.file(copies[0]))});
            // The frame keeps its bytes as a free frame of the type's
            // length, or as the record it was.
            EXPECT_EQ(readFile(path),
                      head + le32(72) + (c.outcome == Freed ? "FREE" : c.body.mid(4, 4)) + c.body.mid(8));
        } else {
            EXPECT_TRUE(copies.isEmpty());
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
            EXPECT_EQ(readFile(path), head + c.body);
        }
        doc->Close();
        messages.texts.clear();
        openDocument(path);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}

// Typed text in a deleted record can read as the head of a record and more
// text after it. Beside real damage it must make no record, whichever side
// the damage lies on.
TEST(Damage, TypedTextShapedIntoAFakeFrameBesideRealDamageMakesNoRecord)
{
    const QByteArray head = headerFrame() + recordFrame("TIME", 1000, 1, "a");
    const QByteArray typed = frame(
        "FREE", QByteArray(20, 'x') + le32(72) + "TIME"
                    + "and materials, invoiced monthly with the receipts for every part bought and fitted");
    const QByteArray t1001 = recordFrame("TIME", 1001, 2, "b");
    const QByteArray after = recordFrame("TIME", 1002, 3, "c") + recordFrame("TIME", 1003, 4, "d");
    const auto withHead = [](QByteArray f, const QByteArray& newHead) {
        f.replace(0, 8, newHead);
        return f;
    };
    const QByteArray zeroed(8, '\0');
    struct Case {
        const char* name;
        QByteArray body;     // after head
        QByteArray expected; // the file after salvage, after head
        std::vector<qint64> ids;
    };
    const Case cases[] = {
        {"the next record's head zeroed", typed + withHead(t1001, zeroed) + after,
         withHead(typed, le32(qint32(typed.size() + 72)) + "FREE") + withHead(t1001, zeroed) + after,
         {1000, 1002, 1003}},
        {"the next record torn at the file's end", typed + t1001.left(40), typed, {1000}},
        {"the next record's length zeroed", typed + withHead(t1001, le32(0) + "TIME") + after, typed + t1001 + after,
         {1000, 1001, 1002, 1003}},
        {"the head before it zeroed", withHead(t1001, zeroed) + typed + after,
         withHead(t1001, le32(qint32(72 + typed.size())) + "FREE") + typed + after, {1000, 1002, 1003}},
        {"its own length zeroed", withHead(typed, le32(0) + "FREE") + t1001 + after, typed + t1001 + after,
         {1000, 1001, 1002, 1003}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        writeFile(path, head + c.body);
        hrvtest::RecordedMessages messages;
        bool ok = false;
        auto doc = openDocument(path, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(timeIDs(doc), c.ids);
        EXPECT_EQ(readFile(path), head + c.expected);
        EXPECT_EQ(messages.texts.size(), 1);
    }
}

// A run of whole frames shorter than nine is a place to resume where it
// ends at one damaged frame (the next run starts one frame length on, or
// the file ends there); damage longer than that proves nothing of it.
TEST(Damage, ARecordsBetweenTwoDamagedFramesAreKept)
{
    const QByteArray head = headerFrame() + recordFrame("TIME", 1000, 1, "a");
    const auto records = [](qint32 from, int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += recordFrame("TIME", from + i, i, "r");
        return out;
    };
    const auto zeroedHead = [](QByteArray f) {
        f.replace(0, 8, QByteArray(8, '\0'));
        return f;
    };
    const QByteArray z1 = zeroedHead(records(1100, 1));
    const QByteArray z2 = zeroedHead(records(1101, 1));
    const auto ids = [](std::initializer_list<std::pair<qint64, int>> runs) {
        std::vector<qint64> out{1000};
        for (const auto& [from, count] : runs)
            for (int i = 0; i < count; ++i)
                out.push_back(from + i);
        return out;
    };
    struct Case {
        const char* name;
        QByteArray body; // after head
        std::vector<qint64> ids;
    };
    const Case cases[] = {
        {"one record between two zeroed heads", z1 + records(1001, 1) + z2 + records(1010, 9),
         ids({{1001, 1}, {1010, 9}})},
        {"seven records between two zeroed heads", z1 + records(1001, 7) + z2 + records(1010, 9),
         ids({{1001, 7}, {1010, 9}})},
        {"three records before a zeroed last record", z1 + records(1001, 3) + z2, ids({{1001, 3}})},
        {"three records before a damaged span longer than a frame",
         z1 + records(1001, 3) + QByteArray(100, '\0') + records(1010, 9), ids({{1010, 9}})},
        {"three records before a zeroed head and two to the end", z1 + records(1001, 3) + z2 + records(1010, 2),
         ids({{1001, 3}, {1010, 2}})},
        // Away from the damage a lone record before a damaged frame is no
        // place to resume: a fake head in text looks the same. The opening
        // ends (it once judged the free frame it made again, for ever).
        {"a span no record's length long, one record, a zeroed head",
         QByteArray(4, '\0') + QByteArray(96, 'q') + records(1001, 1) + z2 + records(1010, 9), ids({{1010, 9}})},
        {"a span no record's length long, two records, a zeroed head",
         QByteArray(4, '\0') + QByteArray(96, 'q') + records(1001, 2) + z2 + records(1010, 9),
         ids({{1001, 2}, {1010, 9}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        writeFile(path, head + c.body);
        hrvtest::RecordedMessages messages;
        bool ok = false;
        auto doc = openDocument(path, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(timeIDs(doc), c.ids);
        EXPECT_EQ(messages.texts.size(), 1);
        doc->Close();
        messages.texts.clear();
        openDocument(path);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}
