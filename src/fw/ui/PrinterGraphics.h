#pragma once

#include "fw/ui/Graphics.h"

#include <QImage>
#include <QString>

#include <memory>

class QPrinter;

namespace fw {

// The surface of a print job, in points (72 per inch) whatever the printer's
// resolution. Width and Height are the printable area of the chosen paper
// and orientation, the origin its top-left corner; drawing past it is cut.
// Text is measured on a 1 x 1 picture, as the layout measures it, so a
// page's line breaks are the layout's. The job begins at once; NextPage
// starts the next page; EndJob or releasing the surface ends the job.
class PrinterGraphics final : public Graphics {
public:
    // Takes a printer that is set up (by a dialog or for a PDF file).
    explicit PrinterGraphics(std::unique_ptr<QPrinter> printer);
    ~PrinterGraphics() override;

    bool NextPage() override;
    bool EndJob(QString* why = nullptr) override;
    int PageCount() const { return mPages; }

private:
    void fail(const QString& reason);
    void clipToPage();
    QString target() const;

    std::unique_ptr<QPrinter> mPrinter;
    QImage mMetrics;
    int mPages = 1;
    bool mEnded = false;
    bool mFailed = false;
    QString mWhy;
};

} // namespace fw
