// The main window on generated data files (10 jobs over 10 years, made on
// first use by BenchData, each benchmark opening a copy of its own):
// opening a file to a filled window, and the refresh after a change of
// view. Goals: a filled window within 300 ms of opening at 100,000 entries;
// a month refresh within 16 ms at 100,000.
#include "BenchData.h"

#include "controls/drawn/DrawnControls.h"
#include "controls/fields/FieldControls.h"
#include "controls/lists/ListControls.h"
#include "fw/core/FolderItem.h"
#include "fw/core/ServiceScope.h"
#include "fw/ui/Application.h"
#include "fw/ui/PopupMenu.h"
#include "fw/ui/Services.h"
#include "fw/ui/StandardControls.h"
#include "model/HRVDocument.h"
#include "windows/main/MainWindow.h"

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class Resources final : public fw::ResourcesService {
public:
    QString Folder() override { return QStringLiteral(HRV_RESOURCES_DIR); }

private:
    fw::ServiceScope<fw::ResourcesService> mScope{*this};
};

HRVDocumentPtr openPath(benchmark::State& state, const QString& path)
{
    auto doc = std::make_shared<HRVDocument>();
    if (path.isEmpty() || !doc->Open(fw::FolderItem(path))) {
        state.SkipWithError("could not open the data file");
        return nullptr;
    }
    return doc;
}

std::shared_ptr<MainWindow> openWindow(const HRVDocumentPtr& doc)
{
    auto w = fw::New<MainWindow>();
    w->OpenFile(doc);
    return w;
}

// A copy of the cached file that was last closed in the Month view (the
// month of the newest entries), as a person reopens it.
QString fileClosedInMonthView(benchmark::State& state)
{
    const QString path = benchdata::CopyDataFile(state.range(0), benchdata::RunFolder());
    if (path.isEmpty())
        return QString();
    HRVDocumentPtr doc = openPath(state, path);
    if (!doc)
        return QString();
    auto w = openWindow(doc);
    w->ViewByMenu().SetListIndex(2);
    w->Close();
    w.reset();
    doc.reset();
    QApplication::processEvents();
    return path;
}

// Opening the file, the window shown with its list filled and summary written.
void BM_OpenToFilledWindow(benchmark::State& state)
{
    const QString path = fileClosedInMonthView(state);
    if (path.isEmpty()) {
        state.SkipWithError("could not prepare the data file");
        return;
    }
    qint64 listed = 0;
    int view = -1;
    bool shown = false;
    for (auto _ : state) {
        HRVDocumentPtr doc = openPath(state, path);
        if (!doc)
            return;
        auto w = openWindow(doc);
        QApplication::processEvents();
        state.PauseTiming();
        listed = w->TimeList().ListCount();
        view = w->ViewByMenu().SelectedRowIndex();
        shown = w->Visible();
        w->Close();
        w.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // The view it opened in (2 = Month) and the rows it listed.
    state.counters["view"] = view;
    state.counters["shown"] = shown;
    state.counters["listed"] = double(listed);
    benchdata::RemoveDataFile(path);
}

// The refresh after a change of view: row 0 Days (a calendar day), 2 Month.
// Each call opens a fresh copy of the cached file, as it was made: closing
// the window saves its view settings into the file it shows.
void refresh(benchmark::State& state, int viewRow)
{
    const QString path = benchdata::CopyDataFile(state.range(0), benchdata::RunFolder());
    HRVDocumentPtr doc = openPath(state, path);
    if (!doc)
        return;
    auto w = openWindow(doc);
    w->ViewByMenu().SetListIndex(viewRow);
    for (auto _ : state)
        w->ShowSelectedView();
    // The rows each refresh listed.
    state.counters["listed"] = double(w->TimeList().ListCount());
    w->Close();
    benchdata::RemoveDataFile(path);
}

void BM_DayRefresh(benchmark::State& state) { refresh(state, 0); }
void BM_MonthRefresh(benchmark::State& state) { refresh(state, 2); }

BENCHMARK(BM_OpenToFilledWindow)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DayRefresh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthRefresh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        fw::Application app;
        Resources resources;
        fw::RegisterStandardControls();
        RegisterDrawnControls();
        RegisterListControls();
        RegisterFieldControls();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
