#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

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

} // namespace hrvtest
