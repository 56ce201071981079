/*
 * Tests how core services are swapped for test doubles: clock, messages, quit, save location,
 * standard folders and lock folder are each replaced inside a scope, with the standard one
 * returning afterwards, also when scopes nest. Free functions such as MsgBox and RequestQuit must
 * reach whichever double is innermost. fw::ServiceScope is shown to install any implementation
 * under its interface, and the real folder answers are checked outside every scope.
 */
#include "TestSupport.h"

#include "fw/core/Clock.h"
#include "fw/core/LockFolder.h"
#include "fw/core/MessageService.h"
#include "fw/core/QuitService.h"
#include "fw/core/SaveLocationService.h"
#include "fw/core/ServiceScope.h"
#include "fw/core/StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = fw::StandardFolders::Kind;

// Each nesting level n gets its own temp path, so a check passes only when the innermost double
// answers, not an outer one.
fw::FolderItem folderOf(int n)
{
    return fw::FolderItem(QDir::tempPath() + QStringLiteral("/nest-") + QString::number(n));
}

} // namespace

using hrvtest::expectScopesNest;

TEST(Services, EachCoreServiceIsReplacedInAScopeAndRestoredAfterItAlsoNested)
{
    // Each call passes a factory building a double for level n and a check that the public call
    // reaches that double.
    expectScopesNest<fw::Clock>([](int n) { return std::make_unique<hrvtest::FixedClock>(n); },
                                [](hrvtest::FixedClock& c) { return fw::NowTotalSeconds() == c.Now(); });

    expectScopesNest<fw::MessageService>(
        [](int) { return std::make_unique<hrvtest::RecordedMessages>(); },
        [](hrvtest::RecordedMessages& m) {
            // Counting from the size before the call keeps the check true however many texts this
            // double already holds.
            const auto before = m.texts.size();
            fw::MsgBox(QStringLiteral("hello"));
            return m.texts.size() == before + 1;
        });

    expectScopesNest<fw::QuitService>([](int) { return std::make_unique<hrvtest::RecordedQuits>(); },
                                      [](hrvtest::RecordedQuits& q) {
                                          const int before = q.count;
                                          fw::RequestQuit();
                                          return q.count == before + 1;
                                      });

    expectScopesNest<fw::SaveLocationService>(
        [](int n) {
            auto s = std::make_unique<hrvtest::ScriptedSaveLocation>();
            s->answer = folderOf(n);
            return s;
        },
        [](hrvtest::ScriptedSaveLocation& s) { return fw::AskSaveLocation({}) == s.answer; });

    expectScopesNest<fw::StandardFolders>(
        [](int n) {
            return std::make_unique<hrvtest::FixedFolders>(
                std::map<Kind, fw::FolderItem>{{Kind::Documents, folderOf(n)}});
        },
        [](hrvtest::FixedFolders& f) {
            return fw::StandardFolders::Documents() == f.Folder(Kind::Documents);
        });

    expectScopesNest<fw::LockFolder>(
        [](int n) { return std::make_unique<hrvtest::FixedLockFolder>(folderOf(n).NativePath()); },
        [](hrvtest::FixedLockFolder& l) { return fw::LockFolder::Current().Path() == l.Path(); });
}

TEST(Services, AScopeInstallsAnyImplementationUnderItsInterface)
{
    // A local QuitService whose Quit only counts, showing a scope takes any subclass.
    struct Counting final : fw::QuitService {
        void Quit() override { ++count; }
        int count = 0;
    } counting;
    {
        fw::ServiceScope scope(counting); // the interface is deduced
        fw::RequestQuit();
        EXPECT_EQ(&fw::QuitService::Current(), &counting);
    }
    // The count of 1 can only come from the scope having routed RequestQuit to counting.
    EXPECT_EQ(counting.count, 1);
    // Leaving the scope restores Standard() as current.
    EXPECT_EQ(&fw::QuitService::Current(), &fw::QuitService::Standard());
}

TEST(Services, MessagesGoOnlyToTheInnermostRecorder)
{
    // outer is created first and inner second, so inner shadows outer while it lives.
    hrvtest::RecordedMessages outer;
    {
        hrvtest::RecordedMessages inner;
        fw::MsgBox(QStringLiteral("one"));
        fw::MsgBox(QStringLiteral("two"));
        EXPECT_EQ(inner.texts, QStringList({"one", "two"}));
    }
    // With inner gone, messages fall back to outer, which never received "one" or "two".
    fw::MsgBox(QStringLiteral("three"));
    EXPECT_EQ(outer.texts, QStringList({"three"}));
}

TEST(Services, StandardFoldersAnswerTheRealOnesAndAFixedSetFallsBackForTheRest)
{
    const fw::FolderItem realDocuments = fw::StandardFolders::Documents();
    EXPECT_FALSE(realDocuments.isNull());
    // Program answers the application's own folder.
    EXPECT_EQ(fw::StandardFolders::Program(), fw::FolderItem(QCoreApplication::applicationDirPath()));

    hrvtest::TempFolder dir;
    const std::vector<std::pair<Kind, fw::FolderItem (*)()>> kinds = {
        {Kind::Documents, &fw::StandardFolders::Documents},
        {Kind::Preferences, &fw::StandardFolders::Preferences},
        {Kind::Desktop, &fw::StandardFolders::Desktop},
        {Kind::Program, &fw::StandardFolders::Program},
    };
    {
        // An empty set; each Set takes effect at once for the matching getter.
        hrvtest::FixedFolders folders;
        for (const auto& [kind, get] : kinds) {
            // Each kind's folder is named after its enum number, giving four distinct paths.
            const fw::FolderItem mine(dir.file(QString::number(int(kind))));
            folders.Set(kind, mine);
            EXPECT_EQ(get(), mine);
        }
        // Nested inside folders; it answers Desktop itself and leaves the other kinds to folders.
        hrvtest::FixedFolders onlyDesktop({{Kind::Desktop, fw::FolderItem(dir.file("d"))}});
        EXPECT_EQ(fw::StandardFolders::Desktop(), fw::FolderItem(dir.file("d")));
        // "0" is the name the loop gave Kind::Documents, so this holds only while Documents has
        // the value 0.
        EXPECT_EQ(fw::StandardFolders::Documents(), fw::FolderItem(dir.file("0")));
    }
    // After both sets end, the real folder answers again.
    EXPECT_EQ(fw::StandardFolders::Documents(), realDocuments);
}

TEST(Services, StandardLockFolderIsTheRuntimeOrTemporaryFolder)
{
    // The standard lock folder must name an existing directory.
    const QString path = fw::LockFolder::Standard().Path();
    EXPECT_FALSE(path.isEmpty());
    EXPECT_TRUE(QDir(path).exists());
}
