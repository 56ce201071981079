#pragma once

#include "print/PrintLayoutColumn.h"

#include <memory>
#include <vector>

// A printed page: columns side by side, each as wide as the page divided
// among them and as high as the page, painted from x 18 at y 18.
class PrintLayout {
public:
    std::vector<std::shared_ptr<PrintLayoutColumn>> Column;

    void Draw(fw::Graphics* g);
    // The first column left with blocks over; null when none is.
    std::shared_ptr<PrintLayoutColumn> getClippingColumn() const;
    bool isClipping() const;
    void setNotesFiller(bool on);
    void setScale(double scale);
    void setTextFont(const QString& font);
    void setupColumnsForDraw(fw::Graphics* g);
};
