// make-data N FILE: writes a data file of N time entries through the store
// (in shared memory, where synced commits are cheap, then copied to FILE).
#include "BenchData.h"

#include "fw/core/MessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool ok = false;
    const qint64 n = argc == 3 ? QString::fromLocal8Bit(argv[1]).toLongLong(&ok) : 0;
    if (!ok || n < 0) {
        std::fprintf(stderr, "usage: make-data N FILE\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    if (!benchdata::MakeDataFileQuickly(QString::fromLocal8Bit(argv[2]), n)) {
        std::fprintf(stderr, "make-data: could not write %s\n", argv[2]);
        return 1;
    }
    std::printf("%lld entries written to %s in %.1f s\n", static_cast<long long>(n), argv[2],
                double(timer.elapsed()) / 1000.0);
    return 0;
}
