/*
 * Helpers shared by the tests: a temporary folder that lives as long as its owner, paths into the
 * test data folder, wall-clock seconds, whole-file reads and writes, and block-file bytes built by
 * hand. The frame overloads all reduce to the QByteArray one, which writes a little-endian 32-bit
 * length, then the code, then the payload; headerFrame builds its payload and passes it through
 * frame under the "Hrvl" code.
 */
#include "TestSupport.h"

#include "fw/core/Date.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace hrvtest {

TempFolder::TempFolder()
{
    EXPECT_TRUE(mDir.isValid());
}

QString TempFolder::path() const
{
    return mDir.path();
}

QString TempFolder::file(const QString& name) const
{
    return QDir(mDir.path()).filePath(name);
}

QString dataFile(const QString& name)
{
    return QDir(QStringLiteral(HRV_TEST_DATA_DIR)).filePath(name);
}

double at(int year, int month, int day, int hour, int minute, int second)
{
    return fw::Date(year, month, day, hour, minute, second).TotalSeconds();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_* in a void helper returns only from this helper, so the calling test goes on after
    // the failure is recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray le32(qint32 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(value, b.data());
    return b;
}

QByteArray frame(const QByteArray& code, const QByteArray& payload)
{
    // The length counts itself and the code as well as the payload: a 10-byte payload with a
    // four-byte code gives 18. The +8 matches only a four-byte code.
    return le32(qint32(payload.size() + 8)) + code + payload;
}

QByteArray frame(const QString& code, const QByteArray& payload)
{
    return frame(code.toLatin1(), payload);
}

QByteArray frame(const char* code, const QByteArray& payload)
{
    return frame(QByteArray(code), payload);
}

QByteArray headerFrame(qint32 versionTimes100, qint32 selectedTab)
{
    QByteArray payload(256, '\0');
    qToLittleEndian<qint32>(versionTimes100, payload.data());
    // The tab is written at offset 5, one byte past the version's four bytes; every other byte of
    // the 256 stays zero.
    qToLittleEndian<qint32>(selectedTab, payload.data() + 5);
    return frame("Hrvl", payload);
}

} // namespace hrvtest
