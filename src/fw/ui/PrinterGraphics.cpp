#include "fw/ui/PrinterGraphics.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace fw {
namespace {

QPrinter* inPoints(QPrinter* printer)
{
    printer->setResolution(72);
    return printer;
}

} // namespace

PrinterGraphics::PrinterGraphics(std::unique_ptr<QPrinter> printer)
    : Graphics(inPoints(printer.get())),
      mPrinter(std::move(printer)),
      mMetrics(1, 1, QImage::Format_ARGB32)
{
    SetMetricsDevice(&mMetrics);
    const QRectF area = mPrinter->pageRect(QPrinter::Point);
    SetSize(area.width(), area.height());
    // Begun now, so that a job without drawing still gives its one page and
    // a printer or file that refuses the job is known at once.
    QPainter* p = Painter();
    if (!p || !p->isActive()) {
        fail(QString());
        Close();
    } else
        clipToPage();
}

PrinterGraphics::~PrinterGraphics()
{
    EndJob();
}

QString PrinterGraphics::target() const
{
    if (!mPrinter->outputFileName().isEmpty())
        return QFileInfo(mPrinter->outputFileName()).absoluteFilePath();
    return mPrinter->printerName();
}

void PrinterGraphics::fail(const QString& reason)
{
    if (mFailed)
        return;
    mFailed = true;
    QString why = reason;
    const QString file = mPrinter->outputFileName();
    if (why.isEmpty() && !file.isEmpty()) {
        // Qt gives no reason for a file it could not write; ask the file
        // system by opening it the same way, without truncating it.
        QFile probe(file);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            why = probe.errorString();
    }
    mWhy = target();
    if (!why.isEmpty())
        mWhy += QStringLiteral(": ") + why;
}

void PrinterGraphics::clipToPage()
{
    if (QPainter* p = Painter())
        p->setClipRect(QRectF(0, 0, Width(), Height()));
}

bool PrinterGraphics::NextPage()
{
    if (mEnded || mFailed)
        return false;
    if (!mPrinter->newPage()) {
        fail(QStringLiteral("the printer refused a page"));
        return false;
    }
    ++mPages;
    clipToPage();
    return true;
}

bool PrinterGraphics::EndJob(QString* why)
{
    if (!mEnded) {
        mEnded = true;
        Close();
        if (mPrinter->printerState() == QPrinter::Error)
            fail(QStringLiteral("the printer reported an error"));
        else if (mPrinter->printerState() == QPrinter::Aborted)
            fail(QStringLiteral("the job was aborted"));
        const QString file = mPrinter->outputFileName();
        if (!mFailed && !file.isEmpty() && QFileInfo(file).size() <= 0)
            fail(QString());
    }
    if (mFailed && why)
        *why = mWhy;
    return !mFailed;
}

} // namespace fw
