// The time-entry list box on generated data files of 10,000 and 100,000
// entries (made on first use by BenchData): filling it from a time list and
// repainting the rows in view. Goal: a fill and repaint of 10,000 entries
// under 50 ms.
#include "BenchData.h"

#include "controls/lists/HRVTimeCardListBox.h"
#include "controls/lists/ListControls.h"
#include "fw/core/FolderItem.h"
#include "fw/ui/Application.h"
#include "fw/ui/StandardControls.h"
#include "fw/ui/Window.h"
#include "model/HRVDocument.h"
#include "model/HRVJobMatchList.h"

#include <QApplication>
#include <QLocale>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The list as the main window places it.
class ListWindow : public fw::Window {
public:
    ListWindow()
        : fw::Window({.title = "List", .width = 562, .height = 324},
                     {{.name = "TimeList", .cls = "HRVTimeCardListBox", .width = 562,
                       .height = 324, .text = "Job\tDate\tBegin\tEnd\tHours\tPay",
                       .settings = {{"ColumnCount", 6}, {"ColumnWidths", "1*,75,75,75,75,75"},
                                    {"HasHeader", true}, {"DefaultRowHeight", 20},
                                    {"HasBorder", true}, {"HasVerticalScrollbar", true}}}})
    {
    }

    HRVTimeCardListBox& list() const { return Get<HRVTimeCardListBox>("TimeList"); }
};

struct Loaded {
    HRVDocumentPtr doc;
    HRVTimeListPtr entries;
};

// Every entry of this run's copy of a generated file, as the main window's
// "All Jobs" filter hands them over.
const Loaded& loaded(benchmark::State& state)
{
    static std::map<qint64, Loaded> cache;
    const qint64 n = state.range(0);
    auto it = cache.find(n);
    if (it == cache.end()) {
        Loaded l;
        const QString path = benchdata::CopyDataFile(n, benchdata::RunFolder());
        l.doc = std::make_shared<HRVDocument>();
        if (path.isEmpty() || !l.doc->Open(fw::FolderItem(path))) {
            state.SkipWithError("could not open the data file");
            l.doc.reset();
        } else {
            auto list = std::make_shared<HRVJobMatchList>();
            list->Job = -1;
            l.doc->MatchForList(*list);
            l.entries = list;
        }
        it = cache.emplace(n, l).first;
    }
    return it->second;
}

std::shared_ptr<ListWindow> window()
{
    static std::shared_ptr<ListWindow> w = [] {
        auto made = fw::New<ListWindow>();
        QApplication::processEvents();
        return made;
    }();
    return w;
}

// A refill as the main window's refresh makes it, then one paint.
void BM_FillAndRepaint(benchmark::State& state)
{
    const Loaded& l = loaded(state);
    if (!l.entries)
        return;
    HRVTimeCardListBox& list = window()->list();
    for (auto _ : state) {
        list.initWithTimeList(l.entries);
        list.View()->viewport()->repaint();
    }
    state.counters["entries"] = double(list.ListCount());
    state.counters["per_entry_ns"] = benchmark::Counter(
        double(list.ListCount()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The fill alone.
void BM_Fill(benchmark::State& state)
{
    const Loaded& l = loaded(state);
    if (!l.entries)
        return;
    HRVTimeCardListBox& list = window()->list();
    for (auto _ : state)
        list.initWithTimeList(l.entries);
}

// Repainting the rows in view of a full list, scrolled to its middle.
void BM_RepaintVisibleRows(benchmark::State& state)
{
    const Loaded& l = loaded(state);
    if (!l.entries)
        return;
    HRVTimeCardListBox& list = window()->list();
    list.initWithTimeList(l.entries);
    list.SetListIndex(list.ListCount() / 2);
    for (auto _ : state)
        list.View()->viewport()->repaint();
}

BENCHMARK(BM_FillAndRepaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintVisibleRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fw::Application app;
    fw::RegisterStandardControls();
    RegisterListControls();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window()->Close();
    return 0;
}
