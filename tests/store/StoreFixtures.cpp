/*
 * Shared store-test helpers: the record fixture read from the test data folder, a prefix filter
 * over a folder's files (hidden ones included), and a guard that resets injected I/O faults both
 * when it is made and when it goes.
 */
#include "StoreFixtures.h"

#include <QDir>

namespace storetest {

QByteArray fixture()
{
    return readFile(hrvtest::dataFile(QStringLiteral("store-frames.hrvdb")));
}

QStringList filesStartingWith(const QString& folder, const QString& prefix)
{
    QStringList out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(prefix))
            out << name;
    return out;
}

FaultGuard::FaultGuard()
{
    fw::IOFaults::Reset();
}

FaultGuard::~FaultGuard()
{
    fw::IOFaults::Reset();
}

} // namespace storetest
