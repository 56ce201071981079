// horavel-totals DATAFILE: opens a data file and prints, per job and month,
// the hours and pay of its time entries (entries of disabled or missing
// jobs left out), then the totals.
#include "fw/core/FolderItem.h"
#include "model/HRVDocument.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/HRVJobMatchList.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <utility>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: horavel-totals DATAFILE\n");
        return 2;
    }
    auto doc = std::make_shared<HRVDocument>();
    if (!doc->Open(fw::FolderItem(QString::fromLocal8Bit(argv[1])))) {
        std::fprintf(stderr, "horavel-totals: could not open %s\n", argv[1]);
        return 1;
    }
    HRVJobMatchList list;
    list.Job = -1;
    doc->MatchForList(list);

    struct Sum {
        double hours = 0;
        double pay = 0;
    };
    // (position of the job in the job list, year * 100 + month) -> sums
    const auto jobs = doc->GetJobList();
    std::map<qint64, size_t> order;
    for (size_t i = 0; i < jobs->Item.size(); ++i)
        order.emplace(jobs->Item[i]->ID(), i);
    std::map<std::pair<size_t, int>, Sum> sums;
    for (qint64 i = 0; i < list.Count(); ++i) {
        const auto card = list.Item(i);
        const int month = card->StartTime.Year() * 100 + card->StartTime.Month();
        Sum& s = sums[{order[card->Job], month}];
        s.hours += card->totalHours();
        s.pay += card->totalPay();
    }
    for (const auto& [key, s] : sums) {
        std::printf("%s\t%04d-%02d\t%.2f\t%.2f\n", qPrintable(jobs->Item[key.first]->Label), key.second / 100,
                    key.second % 100, s.hours, s.pay);
    }
    std::printf("Total\t%lld entries\t%.2f\t%.2f\n", static_cast<long long>(list.Count()), list.TotalHours(),
                list.TotalPay());
    doc->Close();
    return 0;
}
