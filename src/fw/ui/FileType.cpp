/*
 * Keeps a process-wide list of FileType pointers that ToString fills on a type's first use; name
 * lookups search it in registration order, and FileTypeFilter builds a file dialog filter from a
 * type's extensions.
 */
#include "fw/ui/FileType.h"

#include <QStringList>

#include <vector>

namespace fw {
namespace {

std::vector<FileType*>& registry()
{
    // A function-local static, so the list exists whenever a type first registers; it holds
    // pointers only.
    static std::vector<FileType*> types;
    return types;
}

} // namespace

QString FileType::ToString()
{
    if (!mRegistered) {
        mRegistered = true;
        registry().push_back(this);
    }
    return Name;
}

FileType* FindFileType(const QString& name)
{
    for (FileType* t : registry())
        if (t->Name == name)
            return t;
    return nullptr;
}

int RegisteredFileTypeCount()
{
    return int(registry().size());
}

void RegisterFileType(FileType* type)
{
    if (!type || type->IsRegistered())
        return;
    type->ToString();
}

void ClearFileTypes()
{
    // Flags are reset before the list empties, so a later ToString registers the type again.
    for (FileType* t : registry())
        t->mRegistered = false;
    registry().clear();
}

QString FileTypeFilter(const QString& typeName)
{
    FileType* t = FindFileType(typeName);
    if (!t)
        return QString();
    QStringList patterns;
    // Example: ".txt; csv" gives "*.txt *.csv": empty parts are skipped, blanks trimmed and a
    // leading dot dropped.
    for (const QString& ext : t->Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString e = ext.trimmed();
        if (e.startsWith(QLatin1Char('.')))
            e.remove(0, 1);
        patterns << QStringLiteral("*.") + e;
    }
    if (patterns.isEmpty())
        return t->Name + QStringLiteral(" (*)");
    return t->Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace fw
