#include "fw/core/StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <array>

namespace fw {
namespace {

std::array<FolderItem, 4> gOverrides;

FolderItem overrideOf(StandardFolders::Kind kind)
{
    return gOverrides[size_t(kind)];
}

FolderItem standard(QStandardPaths::StandardLocation location)
{
    return FolderItem(QStandardPaths::writableLocation(location));
}

} // namespace

FolderItem StandardFolders::Documents()
{
    const FolderItem o = overrideOf(Kind::Documents);
    return o.isNull() ? standard(QStandardPaths::DocumentsLocation) : o;
}

FolderItem StandardFolders::Preferences()
{
    const FolderItem o = overrideOf(Kind::Preferences);
    if (!o.isNull())
        return o;
    // Unlike the documents folder, the program's own configuration folder
    // is not there until someone makes it.
    const FolderItem real = standard(QStandardPaths::AppConfigLocation);
    if (!real.isNull() && !real.Exists())
        QDir().mkpath(real.NativePath());
    return real;
}

FolderItem StandardFolders::Desktop()
{
    const FolderItem o = overrideOf(Kind::Desktop);
    return o.isNull() ? standard(QStandardPaths::DesktopLocation) : o;
}

FolderItem StandardFolders::Program()
{
    const FolderItem o = overrideOf(Kind::Program);
    return o.isNull() ? FolderItem(QCoreApplication::applicationDirPath()) : o;
}

void StandardFolders::setOverride(Kind kind, const FolderItem& folder)
{
    gOverrides[size_t(kind)] = folder;
}

void StandardFolders::clearOverride(Kind kind)
{
    gOverrides[size_t(kind)] = FolderItem();
}

void StandardFolders::clearOverrides()
{
    gOverrides.fill(FolderItem());
}

} // namespace fw
