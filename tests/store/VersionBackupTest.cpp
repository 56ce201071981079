/*
 * Tests converting an old document by its version field and making backup copies of a document's
 * file. Conversion runs through TestDocument, which accepts only version 1.0. A backup goes beside
 * the file as "~" plus the file's name; when that name is taken, a ScriptedSaveLocation stands in
 * for the save dialog and records what it was asked. A backup may also go straight to a given
 * target. Failed writes are injected through IOFaults under a FaultGuard.
 */
#include "StoreFixtures.h"

#include "fw/core/SaveLocationService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace storetest;

namespace {

using hrvtest::ScriptedSaveLocation;

QByteArray oldFixture()
{
    return readFile(hrvtest::dataFile(QStringLiteral("store-version-1.0.hrvdb")));
}

} // namespace

TEST(VersionAndBackup, OldFileConvertsByItsVersionFieldOnly)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file("Horavel Data");
    writeFile(path, oldFixture());
    hrvtest::RecordedMessages messages;
    auto doc = std::make_shared<TestDocument>();
    // Open refuses a 1.0 file and sets BadVersion; checking whether it may convert leaves the
    // bytes untouched.
    EXPECT_FALSE(doc->Open(fw::FolderItem(path)));
    EXPECT_TRUE(doc->BadVersion);
    EXPECT_TRUE(doc->ConvertVersionCheck());
    EXPECT_EQ(readFile(path), oldFixture());

    EXPECT_TRUE(doc->ConvertDocumentToCurrentVersion());
    EXPECT_TRUE(doc->BadVersion);
    QByteArray expected = oldFixture();
    // Conversion rewrites only the four version bytes at offset 8, to 130 for 1.3; every record
    // stays where it was.
    expected.replace(8, 4, le32(130));
    EXPECT_EQ(readFile(path), expected);
    EXPECT_EQ(doc->count("TIME"), 3);
    EXPECT_EQ(doc->count("JOB_"), 1);
    EXPECT_DOUBLE_EQ(doc->header()->Version(), 1.3);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(VersionAndBackup, OnlyTheVersionTheDocumentAcceptsMayConvert)
{
    hrvtest::TempFolder dir;
    // TestDocument accepts only qint64(version * 100) == 100, so near misses such as 99 and 101
    // are refused, as are newer versions and zero.
    for (qint32 stored : {120, 99, 101, 0}) {
        SCOPED_TRACE(stored);
        const QString path = dir.file("f");
        writeFile(path, headerFrame(stored));
        auto doc = openDocument(path);
        EXPECT_TRUE(doc->BadVersion);
        EXPECT_FALSE(doc->ConvertVersionCheck());
    }
    // A document that handles no conversion never converts.
    const QString path = dir.file("pref");
    writeFile(path, headerFrame(100));
    // A BlockDocument that was never opened is enough: its conversion check answers false here.
    BlockDocument plain;
    EXPECT_FALSE(plain.ConvertVersionCheck());
}

TEST(VersionAndBackup, BackupBesideTheFileWithoutAsking)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file("Horavel Data");
    writeFile(path, oldFixture());
    // An unusual mode shows that the backup takes the file's own permissions rather than a
    // default.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    auto doc = openDocument(path);
    ScriptedSaveLocation dialog;
    hrvtest::RecordedMessages messages;
    EXPECT_TRUE(doc->CreateBackup());
    EXPECT_EQ(readFile(dir.file("~Horavel Data")), oldFixture());
    // With the file's own permissions.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir.file("~Horavel Data")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(dialog.requests.empty());
    EXPECT_TRUE(messages.texts.isEmpty());
    // Only the two files: no temporary is left behind.
    EXPECT_EQ(filesStartingWith(dir.path(), "").size(), 2);
}

TEST(VersionAndBackup, ExistingBackupAsksForAnotherName)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file("Horavel Data");
    writeFile(path, oldFixture());
    writeFile(dir.file("~Horavel Data"), "older backup");
    auto doc = openDocument(path);

    {
        // CreateBackup still returns true when the dialog is cancelled; its only effect is the
        // message, and the old backup is left alone.
        ScriptedSaveLocation dialog; // cancels
        hrvtest::RecordedMessages messages;
        EXPECT_TRUE(doc->CreateBackup());
        ASSERT_EQ(dialog.requests.size(), 1u);
        const auto& r = dialog.requests[0];
        EXPECT_EQ(r.prompt, "Backup file already exists, choose new name for new backup file.");
        EXPECT_EQ(r.suggestedName, "Backup Horavel Data");
        EXPECT_EQ(r.title, "Save Backup File");
        EXPECT_EQ(r.folder, fw::FolderItem(dir.path()));
        EXPECT_EQ(messages.texts, QStringList{"No backup will be saved."});
        EXPECT_EQ(filesStartingWith(dir.path(), "").size(), 2);
        EXPECT_EQ(readFile(dir.file("~Horavel Data")), "older backup");
    }
    {
        ScriptedSaveLocation dialog;
        dialog.answer = fw::FolderItem(dir.file("Backup Horavel Data"));
        EXPECT_TRUE(doc->CreateBackup());
        EXPECT_EQ(readFile(dir.file("Backup Horavel Data")), oldFixture());
    }
}

TEST(VersionAndBackup, GivenTargetIsCopiedOverWithoutAsking)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file("Horavel Data");
    writeFile(path, oldFixture());
    writeFile(dir.file("~Horavel Data"), "older backup");
    // The whole-file equality check below shows that none of the old content survives past the
    // copied bytes.
    writeFile(dir.file("target"), "something longer than nothing at all, to be replaced whole");
    auto doc = openDocument(path);
    ScriptedSaveLocation dialog;
    EXPECT_TRUE(doc->CreateBackup(fw::FolderItem(dir.file("target"))));
    EXPECT_TRUE(dialog.requests.empty());
    EXPECT_EQ(readFile(dir.file("target")), oldFixture());
}

TEST(VersionAndBackup, FailedCopyIsToldAndLeavesTheOldTarget)
{
    FaultGuard faults;
    hrvtest::TempFolder dir;
    const QString path = dir.file("Horavel Data");
    writeFile(path, oldFixture());
    writeFile(dir.file("target"), "kept");
    auto doc = openDocument(path);
    for (const QString& name : {QStringLiteral("target"), QStringLiteral("~Horavel Data")}) {
        SCOPED_TRACE(name.toStdString());
        hrvtest::RecordedMessages messages;
        // Armed in each round, so each backup attempt meets one failing write, which is reported
        // as no space left on the device.
        fw::IOFaults::FailWrite(1);
        const bool ok = name == "target" ? doc->CreateBackup(fw::FolderItem(dir.file(name))) : doc->CreateBackup();
        EXPECT_FALSE(ok);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Horavel could not make a backup copy of the file ")
                                              + path + " at " + dir.file(name) + ": No space left on device"});
    }
    EXPECT_EQ(readFile(dir.file("target")), "kept");
    // The failed backup beside the file leaves no partial copy, and the folder holds only the
    // document and the kept target.
    EXPECT_FALSE(fw::FolderItem(dir.file("~Horavel Data")).Exists());
    EXPECT_EQ(filesStartingWith(dir.path(), "").size(), 2);
}
