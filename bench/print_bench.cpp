// A report of 10,000 entries, a note on every second one (about 500 Letter
// pages), laid out and printed to a PDF file; beside it a bare QPainter loop
// drawing the same fills and texts to the same PDF, the measuring alone, and
// the rise of peak memory while a report of 2,500 and of 40,000 entries
// prints. The closing lines set the figures against their goals.
// Run with QT_QPA_PLATFORM=offscreen. HRV_BENCH_PDF_DIR=<folder> keeps the
// PDF files there (to compare what is printed before and after a change).

#include "print/PrintDocument.h"
#include "print/PrintLayoutColumn.h"

#include "fw/core/ServiceScope.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/RecordingGraphics.h"
#include "fw/ui/Services.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const QString kTabs = QStringLiteral("0, 200, 275, 350, 425, 475");

PrintBlock row(const QString& text, const QString& font, bool bold, const QString& tabs)
{
    auto b = std::make_shared<PrintLayoutTextBlock>();
    b->Text = text;
    b->TextFont = font;
    b->Bold = bold;
    b->Scale = 1.0;
    b->Tabs = tabs;
    return b;
}

void buildReport(PrintDocument& doc, int entries)
{
    doc.Header->push_back(row("Untitled Report", "System", true, QString()));
    doc.Header->push_back(row("Job\tDate\tBegin\tEnd\tHrs\tPay\tNotes", "System", true, kTabs));
    // Rows as a time card gives them: four entries a day, times, hours and
    // pay that vary, so that few rows repeat another's words.
    auto time = [](int minutes) {
        const int h = minutes / 60 % 24;
        return QStringLiteral("%1:%2 %3")
            .arg(h % 12 == 0 ? 12 : h % 12)
            .arg(minutes % 60, 2, 10, QLatin1Char('0'))
            .arg(h < 12 ? "AM" : "PM");
    };
    const QDate first(2019, 1, 1);
    for (int i = 0; i < entries; ++i) {
        const int begin = 7 * 60 + (i * 35) % 300;
        const int quarters = 2 + (i * 7) % 30;
        const double hours = quarters / 4.0;
        const QString text = QStringLiteral("Job %1\t%2\t%3\t%4\t%5\t$%6\t")
                                 .arg(i % 12)
                                 .arg(first.addDays(i / 4).toString(QStringLiteral("MM/dd/yyyy")))
                                 .arg(time(begin))
                                 .arg(time(begin + quarters * 15))
                                 .arg(hours, 0, 'f', 2)
                                 .arg(hours * 17.5, 0, 'f', 2);
        doc.appendTextBlock(row(text, "System", false, kTabs));
        if (i % 2 == 0)
            doc.appendTextBlock(row(QStringLiteral("     Worked on the quarterly figures, item %1").arg(i),
                                    "SmallSystem", false, kTabs));
    }
    auto totals = row("Totals:\t\t\t\t80000.00\t$1,200,000.00\t", "SmallSystem", false, kTabs);
    totals->Background = fw::RGB(200, 200, 200);
    doc.appendTextBlock(totals);
}

// Where a benchmark writes its PDF: a temporary folder, or the one named
// by HRV_BENCH_PDF_DIR.
class PdfFolder {
public:
    QString file(const QString& name) const
    {
        const QString keep = qEnvironmentVariable("HRV_BENCH_PDF_DIR");
        return keep.isEmpty() ? mTemp.filePath(name) : QDir(keep).filePath(name);
    }

private:
    QTemporaryDir mTemp;
};

// Answers a recording surface and keeps what was drawn.
class Recorder final : public fw::PrinterService {
public:
    std::unique_ptr<fw::Graphics> Open() override
    {
        auto g = std::make_unique<Surface>(*this);
        return g;
    }
    std::vector<fw::RecordingGraphics::Op> ops;

private:
    class Surface final : public fw::RecordingGraphics {
    public:
        explicit Surface(Recorder& r) : mR(r) {}
        ~Surface() override { mR.ops = Ops(); }

    private:
        Recorder& mR;
    };
    fw::ServiceScope<fw::PrinterService> mScope{*this};
};

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The figures of this run, for the closing lines.
struct Figures {
    double bareMs = -1;
    double printMs = -1;
    double measureMs = -1;
    std::map<int, double> riseKiB;
} figures;

// The bare loop runs first, so that the whole run can be set against it.
void BM_BarePainterToPdf(benchmark::State& state)
{
    Recorder recorder;
    {
        PrintDocument doc;
        buildReport(doc, int(state.range(0)));
        doc.Print();
    }
    PdfFolder dir;
    for (auto _ : state) {
        const auto start = Clock::now();
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file("bare.pdf"));
        printer.setResolution(72);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        QPainter p(&printer);
        for (const auto& op : recorder.ops) {
            switch (op.kind) {
            case fw::RecordingGraphics::Op::Page:
                printer.newPage();
                break;
            case fw::RecordingGraphics::Op::Fill:
                p.fillRect(QRectF(op.x, op.y, op.w, op.h), QColor(op.color));
                break;
            case fw::RecordingGraphics::Op::Text:
                p.setFont(fw::Graphics::ResolveFont(op.font, op.size, op.bold));
                p.setPen(QColor(op.color));
                p.drawText(QPointF(op.x, op.y), op.text);
                break;
            default:
                break;
            }
        }
        p.end();
        figures.bareMs = msSince(start);
    }
}
BENCHMARK(BM_BarePainterToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Fonts loaded, shaping and the PDF engine set up: what a program has
// done long before the user prints, and the bare loop's own recording pass
// does for it.
void warmUp()
{
    PrintDocument warm;
    buildReport(warm, 200);
    warm.Print();
}

// Layout and printing, the PDF closed; the document is built before and
// freed after the one timed run.
void BM_PrintReportToPdf(benchmark::State& state)
{
    PdfFolder dir;
    fw::PdfPrinter pdf(dir.file("report.pdf"));
    fw::ServiceScope<fw::PrinterService> scope(pdf);
    warmUp();
    PrintDocument doc;
    buildReport(doc, int(state.range(0)));
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(doc.Print());
        figures.printMs = msSince(start);
    }
    if (figures.bareMs > 0)
        state.counters["x_bare"] = figures.printMs / figures.bareMs;
}
BENCHMARK(BM_PrintReportToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MeasureReport(benchmark::State& state)
{
    PrintDocument doc;
    buildReport(doc, int(state.range(0)));
    for (auto _ : state) {
        const auto start = Clock::now();
        std::int64_t total = 0;
        for (const PrintBlock& b : doc.textBlocks()) {
            std::int64_t h = 0;
            b->measure(h, 558);
            total += h;
        }
        benchmark::DoNotOptimize(total);
        figures.measureMs = msSince(start);
    }
}
BENCHMARK(BM_MeasureReport)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A field of /proc/self/status in KiB; -1 when there is none.
double statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// Sets the peak resident size back to the present one (Linux 4.0 on).
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// How far the peak resident size rises while Print runs; the document is
// built before and freed after the one timed run, and both sizes start
// from a warmed-up program.
void BM_PrintPeakRise(benchmark::State& state)
{
    PdfFolder dir;
    fw::PdfPrinter pdf(dir.file(QStringLiteral("peak-%1.pdf").arg(state.range(0))));
    fw::ServiceScope<fw::PrinterService> scope(pdf);
    warmUp();
    PrintDocument doc;
    buildReport(doc, int(state.range(0)));
#if defined(__GLIBC__)
    // What earlier runs freed goes back to the system, so that both sizes
    // start from their live memory alone.
    malloc_trim(0);
#endif
    const bool reset = resetPeak();
    const double before = statusKiB("VmRSS");
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Print());
    const double rise = reset ? statusKiB("VmHWM") - before : -1;
    figures.riseKiB[int(state.range(0))] = rise;
    state.counters["rise_KiB"] = rise;
}
BENCHMARK(BM_PrintPeakRise)->Arg(2500)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

void printSummary()
{
    if (figures.measureMs >= 0)
        std::printf("measuring 10,000 entries: %.0f ms (goal: under 150 ms)\n", figures.measureMs);
    if (figures.printMs >= 0 && figures.bareMs > 0)
        std::printf("whole run %.0f ms, bare QPainter loop %.0f ms: %.2fx (goal: within 1.3x)\n",
                    figures.printMs, figures.bareMs, figures.printMs / figures.bareMs);
    for (const auto& [entries, rise] : figures.riseKiB)
        std::printf("peak memory rise during Print, %d entries: %.0f KiB\n", entries, rise);
    if (figures.riseKiB.size() == 2) {
        const double small = figures.riseKiB.begin()->second;
        const double large = figures.riseKiB.rbegin()->second;
        std::printf("rise at %d minus rise at %d entries: %.0f KiB (goal: the same)\n",
                    figures.riseKiB.rbegin()->first, figures.riseKiB.begin()->first,
                    large - small);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
