/*
 * Tests fw::SpecialFolders overrides, global settings that replace each kind's folder until
 * cleared singly or all at once. It also checks that RequestQuit calls a handler set with
 * SetQuitHandler, while the default only queues the quit.
 */
#include "TestSupport.h"
#include "fw/core/QuitService.h"
#include "fw/core/SpecialFolders.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(SpecialFolders, OverridesReplaceTheRealFoldersUntilCleared)
{
    using K = fw::SpecialFolders::Kind;
    const fw::FolderItem realDocuments = fw::SpecialFolders::Documents();
    EXPECT_FALSE(realDocuments.isNull());
    EXPECT_EQ(fw::SpecialFolders::Program(), fw::FolderItem(QCoreApplication::applicationDirPath()));

    hrvtest::TempFolder dir;
    const std::vector<std::pair<K, fw::FolderItem (*)()>> kinds = {
        {K::Documents, &fw::SpecialFolders::Documents},
        {K::Preferences, &fw::SpecialFolders::Preferences},
        {K::Desktop, &fw::SpecialFolders::Desktop},
        {K::Program, &fw::SpecialFolders::Program},
    };
    for (const auto& [kind, get] : kinds) {
        // Names come from the enum value, so each kind gets its own path.
        const fw::FolderItem mine(dir.file(QString::number(int(kind))));
        // An override stays in force after this test unless cleared, so the test ends by clearing
        // them.
        fw::SpecialFolders::setOverride(kind, mine);
        EXPECT_EQ(get(), mine);
    }
    fw::SpecialFolders::clearOverride(K::Documents);
    EXPECT_EQ(fw::SpecialFolders::Documents(), realDocuments);
    // Program answering the application folder again shows the rest were cleared too.
    fw::SpecialFolders::clearOverrides();
    EXPECT_EQ(fw::SpecialFolders::Program(), fw::FolderItem(QCoreApplication::applicationDirPath()));
}

TEST(QuitService, RequestGoesToTheInstalledHandler)
{
    int asked = 0;
    fw::SetQuitHandler([&] { ++asked; });
    fw::RequestQuit();
    EXPECT_EQ(asked, 1);
    // The handler captures the local asked by reference, so it is removed before the test returns.
    fw::SetQuitHandler(nullptr);
    // The default only queues the quit; nothing runs it here.
    fw::RequestQuit();
    // Drops the queued quit so no later event loop acts on it.
    QCoreApplication::removePostedEvents(QCoreApplication::instance());
    EXPECT_EQ(asked, 1);
}
