#pragma once

#include "CoreTestServices.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace hrvtest {

// A temporary folder removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    QString path() const;
    QString file(const QString& name) const;

private:
    QTemporaryDir mDir;
};

QString dataFile(const QString& name);

} // namespace hrvtest
