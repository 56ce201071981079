/*
 * Tests the static overrides of fw::StandardFolders: each kind answers a set folder until that
 * override or all of them are cleared. It also checks that RequestQuit reaches a handler from
 * SetQuitHandler and that, with none set, the quit is only queued.
 */
#include "TestSupport.h"
#include "fw/core/QuitService.h"
#include "fw/core/StandardFolders.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(StandardFolders, OverridesReplaceTheRealFoldersUntilCleared)
{
    using K = fw::StandardFolders::Kind;
    const fw::FolderItem realDocuments = fw::StandardFolders::Documents();
    EXPECT_FALSE(realDocuments.isNull());
    EXPECT_EQ(fw::StandardFolders::Program(), fw::FolderItem(QCoreApplication::applicationDirPath()));

    hrvtest::TempFolder dir;
    const std::vector<std::pair<K, fw::FolderItem (*)()>> kinds = {
        {K::Documents, &fw::StandardFolders::Documents},
        {K::Preferences, &fw::StandardFolders::Preferences},
        {K::Desktop, &fw::StandardFolders::Desktop},
        {K::Program, &fw::StandardFolders::Program},
    };
    // Every kind gets a distinct path named after its enum value, and the getter must return it at
    // once.
    for (const auto& [kind, get] : kinds) {
        const fw::FolderItem mine(dir.file(QString::number(int(kind))));
        fw::StandardFolders::setOverride(kind, mine);
        EXPECT_EQ(get(), mine);
    }
    // Clearing one kind brings back the real Documents while the others stay overridden.
    fw::StandardFolders::clearOverride(K::Documents);
    EXPECT_EQ(fw::StandardFolders::Documents(), realDocuments);
    fw::StandardFolders::clearOverrides();
    EXPECT_EQ(fw::StandardFolders::Program(), fw::FolderItem(QCoreApplication::applicationDirPath()));
}

TEST(QuitService, RequestGoesToTheInstalledHandler)
{
    int asked = 0;
    fw::SetQuitHandler([&] { ++asked; });
    fw::RequestQuit();
    EXPECT_EQ(asked, 1);
    // Resetting to nullptr returns to the default before the captured local goes out of scope.
    fw::SetQuitHandler(nullptr);
    // The default only queues the quit; nothing runs it here.
    fw::RequestQuit();
    // Removes the posted quit so it never reaches a later event loop.
    QCoreApplication::removePostedEvents(QCoreApplication::instance());
    EXPECT_EQ(asked, 1);
}
