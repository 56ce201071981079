/*
 * Tests how UserDefaults finds, creates, reads and rewrites the preferences file, with the
 * standard folders pointed at a temporary tree. Each test starts from UDResetForTesting, so
 * UDGetPreferences opens the file anew instead of handing back the document it cached.
 * RecordedMessages captures what the user would be told, and the fixture counts quit requests. The
 * cases cover a first start, rewriting the stored flag, unreadable files that are deleted before a
 * quit, unknown frames, a missing folder, deletion, and a second copy opening a file that
 * something has locked.
 */
#include "StoreFixtures.h"

#include "fw/core/StandardFolders.h"
#include "store/HRVPrefDocument.h"
#include "store/HRVUserDefaultsBlock.h"
#include "store/UserDefaults.h"

#include <QDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace storetest;

namespace {

// The text that follows any more specific parse message whenever an unreadable preferences file is
// deleted; it must match the program's message character for character.
const char* const kUnreadable = "The preferences file could not be read.  It has been deleted and a new one "
                                "will be created in it's place on next launch.";

// Points the folders at a temporary tree with no candidate folders, so the
// preferences go to <tmp>/prefs, and counts quit requests.
class PreferencesTest : public ::testing::Test {
protected:
    // Only the program, desktop and preferences folders are set, so UDPreferencesFile resolves to
    // prefs/Horavel Preferences under the temporary tree.
    void SetUp() override
    {
        QDir(dir.path()).mkpath("app/bin");
        QDir(dir.path()).mkpath("prefs");
        QDir(dir.path()).mkpath("desktop");
        using K = fw::StandardFolders::Kind;
        folders.Set(K::Program, fw::FolderItem(dir.file("app/bin")));
        folders.Set(K::Desktop, fw::FolderItem(dir.file("desktop")));
        folders.Set(K::Preferences, fw::FolderItem(dir.file("prefs")));
        // Drops any document cached by an earlier test so the first call here opens the file
        // afresh; TearDown repeats this so nothing carries forward.
        UserDefaults::UDResetForTesting();
    }
    void TearDown() override
    {
        UserDefaults::UDResetForTesting();
    }
    QString prefsPath() const { return dir.file("prefs/Horavel Preferences"); }
    // A 1032-byte Pref frame: 8 leading bytes, then a 1024-byte payload whose first byte is the
    // flag, which is why each flag in the cases below sits at its frame's start plus 8.
    static QByteArray prefFrame(bool flag)
    {
        QByteArray payload(1024, '\0');
        payload[0] = flag ? 1 : 0;
        return frame("Pref", payload);
    }

    hrvtest::TempFolder dir;
    hrvtest::FixedFolders folders;
    hrvtest::RecordedQuits quits;
};

} // namespace

TEST_F(PreferencesTest, FirstStartMakesThe1296ByteFile)
{
    EXPECT_EQ(UserDefaults::UDPreferencesFile(), fw::FolderItem(prefsPath()));
    hrvtest::RecordedMessages messages;
    auto prefs = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(UserDefaults::UDGetPreferences(), prefs);
    EXPECT_EQ(readFile(prefsPath()), headerFrame());
    // With no Pref frame yet the answer is true, and asking appends a frame that holds it.
    EXPECT_TRUE(prefs->CheckForUpdate());

    // The expected frame: 4 leading bytes, the code, a set flag and 1023 zero bytes, so 264 + 8 +
    // 1024 = 1296 bytes in all.
    QByteArray pref = QByteArray::fromHex("08040000") + "Pref" + '\x01';
    pref.append(QByteArray(1023, '\0'));
    EXPECT_EQ(readFile(prefsPath()), headerFrame() + pref);
    EXPECT_EQ(readFile(prefsPath()).size(), 1296);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(quits.count, 0);
    ASSERT_TRUE(prefs->myHeader());
    EXPECT_EQ(prefs->myHeader(), prefs->Header);
}

TEST_F(PreferencesTest, EveryAskRewritesTheStoredFlag)
{
    struct Case {
        const char* name;
        QByteArray body;
        bool answer;
        qint64 flagAt; // where the flag of the block that is rewritten sits
    };
    // flagAt counts from the 264-byte header to the rewritten frame's payload: after two Pref
    // frames the later one, at 264 + 1032, is the one rewritten, and an ExSt frame with 512
    // payload bytes takes 520.
    const std::vector<Case> cases = {
        {"header only: appended", QByteArray(), true, 264 + 8},
        {"flag off", prefFrame(false), false, 264 + 8},
        {"two frames: the later wins", prefFrame(true) + prefFrame(false), false, 264 + 1032 + 8},
        {"view settings kept quietly", frame("ExSt", QByteArray(512, 'e')) + prefFrame(true), true, 264 + 520 + 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::UDResetForTesting();
        writeFile(prefsPath(), headerFrame() + c.body);
        hrvtest::RecordedMessages messages;
        auto prefs = UserDefaults::UDGetPreferences();
        ASSERT_TRUE(prefs);
        const int writes = fw::IOFaults::WritesSeen();
        EXPECT_EQ(prefs->CheckForUpdate(), c.answer);
        // The journal's record, then the frame.
        EXPECT_EQ(fw::IOFaults::WritesSeen(), writes + 2);
        const QByteArray after = readFile(prefsPath());
        // The ask writes back the flag it read, so every byte that was there before stays the
        // same.
        EXPECT_EQ(after.left(264 + c.body.size()), headerFrame() + c.body);

        prefs->setCheckForUpdate(!c.answer);
        // Flipping the answer lands on that one byte; in the flag-off case, byte 272 goes from 0
        // to 1.
        EXPECT_EQ(readFile(prefsPath()).at(c.flagAt), c.answer ? 0 : 1);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}

TEST_F(PreferencesTest, UnreadableFileIsDeletedToldAndQuits)
{
    QByteArray wrongSignature = headerFrame();
    // Offset 4 of the header frame holds its four-letter code, so the size stays the same but the
    // signature is wrong.
    wrongSignature.replace(4, 4, "Junk");
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"version 1.0", headerFrame(100) + prefFrame(true), {kUnreadable}},
        {"too small", QByteArray("short"), {"Not a valid file.  Header too small.", kUnreadable}},
        {"other signature", wrongSignature, {"Not a valid file.", kUnreadable}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::UDResetForTesting();
        quits.count = 0;
        writeFile(prefsPath(), c.bytes);
        hrvtest::RecordedMessages messages;
        EXPECT_FALSE(UserDefaults::UDGetPreferences());
        EXPECT_EQ(messages.texts, c.messages);
        // Each unreadable file leads to exactly one quit request and is gone before the null
        // result comes back.
        EXPECT_EQ(quits.count, 1);
        EXPECT_FALSE(fw::FolderItem(prefsPath()).Exists());
        // Asked again, it starts afresh with a new file.
        auto fresh = UserDefaults::UDGetPreferences();
        ASSERT_TRUE(fresh);
        EXPECT_EQ(readFile(prefsPath()), headerFrame());
    }
}

TEST_F(PreferencesTest, UnknownFramesAreToldAndTheFileStillOpens)
{
    writeFile(prefsPath(), headerFrame() + frame("FREE", QByteArray(16, 'f')) + prefFrame(false));
    hrvtest::RecordedMessages messages;
    auto prefs = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Unknown data was found in the document ") + prefsPath()});
    EXPECT_FALSE(prefs->CheckForUpdate());
}

TEST_F(PreferencesTest, FileThatCannotBeMadeIsToldAndTheProgramGoesOn)
{
    // With the folder gone the file cannot be created; this is reported as ENOENT, but unlike an
    // unreadable file it never asks to quit.
    QDir(dir.path()).rmdir("prefs");
    hrvtest::RecordedMessages messages;
    EXPECT_FALSE(UserDefaults::UDGetPreferences());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Horavel could not write to the file ") + prefsPath()
                                          + ": No such file or directory"});
    EXPECT_EQ(quits.count, 0);
    // A later call tries again.
    QDir(dir.path()).mkpath("prefs");
    EXPECT_TRUE(UserDefaults::UDGetPreferences());
}

TEST_F(PreferencesTest, DeletePreferenceFileOnlyWhenThere)
{
    // With no file present this call must simply return; the second call then removes the file
    // just written.
    UserDefaults::UDDeletePreferenceFile();
    writeFile(prefsPath(), "x");
    UserDefaults::UDDeletePreferenceFile();
    EXPECT_FALSE(fw::FolderItem(prefsPath()).Exists());
}

// The preferences file is never locked: a second copy of the program, or
// anything holding a lock on the file, must not make it look unreadable,
// since an unreadable preferences file is deleted.
TEST_F(PreferencesTest, ASecondCopyOpensThePreferencesAndNeverDeletesThem)
{
    hrvtest::RecordedMessages messages;
    auto first = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(first);
    first->CheckForUpdate();
    const QByteArray bytes = readFile(prefsPath());
    // Another holder takes a lock of the file as the data document would.
    const int fd = ::open(QFile::encodeName(prefsPath()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The non-blocking exclusive flock succeeds, which also shows that the first document holds no
    // flock on the file.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    UserDefaults::UDResetForTesting(); // the second copy's first call
    auto second = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->CheckForUpdate());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(quits.count, 0);
    // The second ask writes back the same true flag the first one stored, so the file's bytes do
    // not change.
    EXPECT_EQ(readFile(prefsPath()), bytes);
    ::close(fd);
}
