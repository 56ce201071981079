#pragma once

#include "CoreTestServices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Readable QStrings in failure messages.
void PrintTo(const QString& s, std::ostream* os);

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

// Seconds of a wall-clock moment (Date's TotalSeconds).
double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Writes the file whole; a failure fails the test.
void writeFile(const QString& path, const QByteArray& bytes);

// Block-file bytes made by hand, for files the program would not write.
QByteArray le32(qint32 value);
// One frame: length, four-character code, payload.
QByteArray frame(const QByteArray& code, const QByteArray& payload);
QByteArray frame(const QString& code, const QByteArray& payload);
QByteArray frame(const char* code, const QByteArray& payload);
// The header frame as a new document writes it, stamped with the version
// (times 100) and the selected tab.
QByteArray headerFrame(qint32 versionTimes100 = 130, qint32 selectedTab = 1);

} // namespace hrvtest
