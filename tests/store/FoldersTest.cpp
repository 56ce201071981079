/*
 * Checks how KestrinKit::DocumentsFolder and PreferencesFolder choose where to put the user's
 * files. Each test builds a temporary tree, points the program, desktop, documents and preferences
 * folders at it, and then creates candidate folders. Candidates are "Kestrin Mobile Data" and
 * "devuser" beside the program's folder, then "devuser" on the desktop. The first candidate found,
 * in that order, gets Documents and Preferences subfolders. With no candidate, the user's own
 * folders are returned and nothing is created.
 */
#include "StoreFixtures.h"

#include "fw/core/StandardFolders.h"
#include "store/KestrinKit.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using K = fw::StandardFolders::Kind;

// A tree: <tmp>/base/program is the program's folder, <tmp>/desktop the
// desktop, <tmp>/docs and <tmp>/prefs the user's own folders.
class FoldersTest : public ::testing::Test {
protected:
    // Every test starts pointed at the fixture's tree; a test that builds its own tree calls
    // pointAt again, which sets all four kinds over.
    void SetUp() override { pointAt(dir); }
    void pointAt(const hrvtest::TempFolder& tree)
    {
        for (const char* d : {"base/program", "desktop", "docs", "prefs"})
            QDir(tree.path()).mkpath(d);
        // The program sits one level down, so candidates "beside" it live in base.
        folders.Set(K::Program, fw::FolderItem(tree.file("base/program")));
        folders.Set(K::Desktop, fw::FolderItem(tree.file("desktop")));
        folders.Set(K::Documents, fw::FolderItem(tree.file("docs")));
        folders.Set(K::Preferences, fw::FolderItem(tree.file("prefs")));
    }
    void make(const char* path) { QDir(dir.path()).mkpath(path); }

    hrvtest::TempFolder dir;
    hrvtest::FixedFolders folders;
};

} // namespace

TEST_F(FoldersTest, FirstCandidateFoundWinsAndGetsItsSubfolders)
{
    struct Case {
        const char* name;
        std::vector<const char*> folders;
        const char* root; // where Documents and Preferences go; null = the user's own
    };
    const std::vector<Case> cases = {
        {"none", {}, nullptr},
        {"desktop only", {"desktop/devuser"}, "desktop/devuser"},
        {"both beside", {"base/Kestrin Mobile Data", "base/devuser"}, "base/Kestrin Mobile Data"},
        {"beside beats desktop", {"base/devuser", "desktop/devuser"}, "base/devuser"},
        {"all three", {"base/Kestrin Mobile Data", "base/devuser", "desktop/devuser"}, "base/Kestrin Mobile Data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hrvtest::TempFolder tree;
        // A fresh tree per case keeps one case's folders out of the next.
        pointAt(tree);
        for (const char* f : c.folders)
            QDir(tree.path()).mkpath(f);
        // The case makes only the candidate folder, so the isFolder checks below show that these
        // calls create the subfolders.
        const fw::FolderItem docs = KestrinKit::DocumentsFolder();
        const fw::FolderItem prefs = KestrinKit::PreferencesFolder();
        if (!c.root) {
            EXPECT_EQ(docs, fw::FolderItem(tree.file("docs")));
            EXPECT_EQ(prefs, fw::FolderItem(tree.file("prefs")));
            // In the fallback nothing is made: docs stays empty and base still holds only program.
            EXPECT_TRUE(QDir(tree.file("docs")).isEmpty());
            EXPECT_TRUE(QDir(tree.file("base")).entryList(QDir::Dirs | QDir::NoDotAndDotDot) == QStringList{"program"});
        } else {
            const QString root = tree.file(QString::fromUtf8(c.root));
            EXPECT_EQ(docs, fw::FolderItem(root + "/Documents"));
            EXPECT_EQ(prefs, fw::FolderItem(root + "/Preferences"));
            EXPECT_TRUE(docs.isFolder());
            EXPECT_TRUE(prefs.isFolder());
        }
    }
}

// Nothing is cached: the answer moves from docs to desktop/devuser and then to base/devuser as
// each folder appears.
TEST_F(FoldersTest, EachCallDecidesAnew)
{
    EXPECT_EQ(KestrinKit::DocumentsFolder(), fw::FolderItem(dir.file("docs")));
    make("desktop/devuser");
    EXPECT_EQ(KestrinKit::DocumentsFolder(), fw::FolderItem(dir.file("desktop/devuser/Documents")));
    make("base/devuser");
    EXPECT_EQ(KestrinKit::DocumentsFolder(), fw::FolderItem(dir.file("base/devuser/Documents")));
}

TEST_F(FoldersTest, PlainFileNamedLikeACandidateIsPassedOver)
{
    // A plain file with the first candidate's name does not count, so base/devuser is chosen.
    storetest::writeFile(dir.file("base/Kestrin Mobile Data"), "not a folder");
    make("base/devuser");
    EXPECT_EQ(KestrinKit::PreferencesFolder(), fw::FolderItem(dir.file("base/devuser/Preferences")));
}

TEST_F(FoldersTest, ProgramAtTheRootGoesOnWithTheDesktop)
{
    // A program at the root has nothing beside it, and the search moves on to the desktop instead
    // of failing.
    folders.Set(K::Program, fw::FolderItem("/"));
    make("desktop/devuser");
    EXPECT_EQ(KestrinKit::DocumentsFolder(), fw::FolderItem(dir.file("desktop/devuser/Documents")));
}
