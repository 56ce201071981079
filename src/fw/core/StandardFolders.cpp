/*
 * Supplies the standard StandardFolders service. A hidden SystemFolders answers each Kind from the
 * QStandardPaths writable location, or from the application directory for Program, and makes the
 * preferences folder when it is missing. Standard() hands out its single instance, made on the
 * first call, which Current() falls back to when no ServiceScope has installed a replacement.
 */
#include "fw/core/StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace fw {
namespace {

FolderItem standard(QStandardPaths::StandardLocation location)
{
    return FolderItem(QStandardPaths::writableLocation(location));
}

class SystemFolders final : public StandardFolders {
public:
    FolderItem Folder(Kind kind) override
    {
        switch (kind) {
        case Kind::Documents:
            return standard(QStandardPaths::DocumentsLocation);
        case Kind::Preferences: {
            // Unlike the documents folder, the program's own configuration
            // folder is not there until someone makes it.
            const FolderItem real = standard(QStandardPaths::AppConfigLocation);
            if (!real.isNull() && !real.Exists())
                QDir().mkpath(real.NativePath());
            return real;
        }
        case Kind::Desktop:
            return standard(QStandardPaths::DesktopLocation);
        case Kind::Program:
            return FolderItem(QCoreApplication::applicationDirPath());
        }
        // Reached only for a value outside the four Kinds; it gives a default FolderItem.
        return FolderItem();
    }
};

} // namespace

StandardFolders& StandardFolders::Standard()
{
    return StandardInstance<SystemFolders>();
}

} // namespace fw
