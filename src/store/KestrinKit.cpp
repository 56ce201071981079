#include "store/KestrinKit.h"

#include "fw/core/StandardFolders.h"

namespace KestrinKit {
namespace {

// A candidate counts only when it is a folder: a plain file of that name
// could not hold the subfolder.
fw::FolderItem findFolder(const QString& subfolder, const fw::FolderItem& fallback)
{
    fw::FolderItem candidate;
    const fw::FolderItem base = fw::StandardFolders::Program().Parent();
    if (!base.isNull()) {
        candidate = base.Child(QStringLiteral("Kestrin Mobile Data"));
        if (!candidate.isFolder())
            candidate = base.Child(QStringLiteral("devuser"));
    }
    if (candidate.isNull() || !candidate.isFolder())
        candidate = fw::StandardFolders::Desktop().Child(QStringLiteral("devuser"));
    if (!candidate.isFolder())
        return fallback;
    const fw::FolderItem child = candidate.Child(subfolder);
    if (!child.Exists())
        child.CreateAsFolder();
    return child;
}

} // namespace

fw::FolderItem DocumentsFolder()
{
    return findFolder(QStringLiteral("Documents"), fw::StandardFolders::Documents());
}

fw::FolderItem PreferencesFolder()
{
    return findFolder(QStringLiteral("Preferences"), fw::StandardFolders::Preferences());
}

} // namespace KestrinKit
