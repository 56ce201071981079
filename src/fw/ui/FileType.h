#pragma once

#include <QString>

namespace fw {

// A document file type known to the program by name. Registering makes the
// name resolve (dialog filters, file creation); nothing is told to the
// desktop.
class FileType {
public:
    QString Name;
    QString Extensions; // ".txt" or several separated by ";"
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = true;
    QString ConformsTo;
    QString UTI;

    // Registers the type on first use and answers its name.
    QString ToString();
    bool IsRegistered() const { return mRegistered; }

private:
    friend void ClearFileTypes();
    bool mRegistered = false;
};

// The registered type of that name (exact match), or nullptr. The registry
// does not own the types: their module keeps them for the run.
FileType* FindFileType(const QString& name);
int RegisteredFileTypeCount();
void RegisterFileType(FileType* type);
// Forgets every registration (tests).
void ClearFileTypes();
// A dialog filter for the named type ("TextSpreadsheet (*.txt)"); empty for
// an empty or unknown name, so any file can be chosen.
QString FileTypeFilter(const QString& typeName);

} // namespace fw
