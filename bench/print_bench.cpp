// A report of 10,000 entries, a note on every second one (about 700 Letter
// pages), laid out and printed to a PDF file; beside it a bare QPainter loop
// drawing the same fills and texts to the same PDF, and the measuring alone.
// Run with QT_QPA_PLATFORM=offscreen.

#include "print/PrintDocument.h"
#include "print/PrintLayoutColumn.h"

#include "fw/core/ServiceScope.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/RecordingGraphics.h"
#include "fw/ui/Services.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
    for (int i = 0; i < entries; ++i) {
        doc.appendTextBlock(row(QStringLiteral("Job %1\t03/14/2024\t9:00 AM\t5:00 PM\t8.00\t$120.00\t")
                                    .arg(i % 12),
                                "System", false, kTabs));
        if (i % 2 == 0)
            doc.appendTextBlock(row(QStringLiteral("     Worked on the quarterly figures, item %1").arg(i),
                                    "SmallSystem", false, kTabs));
    }
    auto totals = row("Totals:\t\t\t\t80000.00\t$1,200,000.00\t", "SmallSystem", false, kTabs);
    totals->Background = fw::RGB(200, 200, 200);
    doc.appendTextBlock(totals);
}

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

void BM_PrintReportToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    fw::PdfPrinter pdf(dir.filePath("report.pdf"));
    fw::ServiceScope<fw::PrinterService> scope(pdf);
    for (auto _ : state) {
        PrintDocument doc;
        buildReport(doc, int(state.range(0)));
        benchmark::DoNotOptimize(doc.Print());
    }
}
BENCHMARK(BM_PrintReportToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MeasureReport(benchmark::State& state)
{
    PrintDocument doc;
    buildReport(doc, int(state.range(0)));
    for (auto _ : state) {
        std::int64_t total = 0;
        for (const PrintBlock& b : doc.textBlocks()) {
            std::int64_t h = 0;
            b->measure(h, 558);
            total += h;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_MeasureReport)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BarePainterToPdf(benchmark::State& state)
{
    Recorder recorder;
    {
        PrintDocument doc;
        buildReport(doc, int(state.range(0)));
        doc.Print();
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("bare.pdf"));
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
    }
}
BENCHMARK(BM_BarePainterToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
