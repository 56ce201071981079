#include "StoreFixtures.h"

#include "CoreTestServices.h"

#include <functional>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

QByteArray fixture()
{
    return readFile(hrvtest::dataFile(QStringLiteral("store-frames.hrvdb")));
}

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

TEST(Damage, KnownTypeShorterThanItsPayloadIsDamage)
{
    // 2024-03-05 06:07:08 on the wall clock.
    hrvtest::FixedClock clock(19787 * 86400.0 + 6 * 3600 + 7 * 60 + 8);
    hrvtest::TempFolder dir;
    const QString path = dir.file("data");
    const QByteArray good = headerFrame() + recordFrame("TIME", 1000, 1, "a");
    const QByteArray bytes = good + recordFrame("TIME", 1001, 2, "b", 10) + recordFrame("TIME", 1002, 3, "c");
    writeFile(path, bytes);
    hrvtest::RecordedMessages messages;
    bool ok = false;
    auto doc = openDocument(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(doc->count("TIME"), 1);
    EXPECT_EQ(readFile(path), good);
    const QString copy = dir.file("data.damaged-20240305-060708");
    EXPECT_EQ(readFile(copy), bytes);
    EXPECT_EQ(messages.texts, QStringList{damageText(path, copy)});

    // Damage found again in the same second gets a copy of its own.
    writeFile(path, bytes);
    hrvtest::RecordedMessages second;
    openDocument(path);
    EXPECT_EQ(second.texts, QStringList{damageText(path, copy + "-2")});
    EXPECT_EQ(readFile(copy + "-2"), bytes);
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

TEST(Damage, NoCopyNoCut)
{
    const QByteArray bytes = fixture().left(400);
    struct Case {
        const char* name;
        std::function<void()> arm;
        bool copyLeft;
    };
    const std::vector<Case> cases = {
        {"copy cannot be written", [] { fw::IOFaults::FailWrite(1); }, false},
        {"copy cannot be synced", [] { fw::IOFaults::FailSync(1); }, false},
        {"cut cannot be synced", [] { fw::IOFaults::FailSync(2); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultGuard guard;
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        writeFile(path, bytes);
        hrvtest::RecordedMessages messages;
        c.arm();
        bool ok = true;
        openDocument(path, &ok);
        EXPECT_FALSE(ok);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_FALSE(messages.texts[0].contains("A copy of the file as it was is kept"));
        const QStringList copies = filesStartingWith(dir.path(), "data.damaged-");
        EXPECT_EQ(copies.size(), c.copyLeft ? 1 : 0);
        if (!c.copyLeft) {
            EXPECT_EQ(readFile(path), bytes);
            EXPECT_EQ(filesStartingWith(dir.path(), "").size(), 1);
        }
    }
}
