#pragma once

#include "fw/ui/Graphics.h"

#include <memory>

class QPrinter;

namespace fw {

// The surface of a print job, in points: drawing goes to the current page,
// NextPage starts the next one, and releasing the surface ends the job.
class PrinterGraphics final : public Graphics {
public:
    // Takes a printer that is set up (by a dialog or for a PDF file).
    explicit PrinterGraphics(std::unique_ptr<QPrinter> printer);
    ~PrinterGraphics() override;

    void NextPage() override;
    int PageCount() const { return mPages; }

private:
    std::unique_ptr<QPrinter> mPrinter;
    int mPages = 1;
};

} // namespace fw
