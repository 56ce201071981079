#include "fw/ui/PrinterGraphics.h"

#include <QPrinter>

namespace fw {
namespace {

// The surface measures in points whatever the printer's own resolution.
QPrinter* inPoints(QPrinter* printer)
{
    printer->setResolution(72);
    return printer;
}

} // namespace

PrinterGraphics::PrinterGraphics(std::unique_ptr<QPrinter> printer)
    : Graphics(inPoints(printer.get())), mPrinter(std::move(printer))
{
}

PrinterGraphics::~PrinterGraphics()
{
    // Ends the job while the printer still exists.
    Suspend();
}

void PrinterGraphics::NextPage()
{
    if (Painter() && mPrinter->newPage())
        ++mPages;
}

} // namespace fw
