#pragma once

#include "fw/ui/Control.h"

#include <QImage>

namespace fw {

// Shows one image at its top-left corner and draws nothing else; no image
// leaves the area empty. Takes no focus.
class ImageWell : public Control {
public:
    QImage Image() const { return mImage; }
    void SetImage(const QImage& image);
    bool AcceptsFocus() const override { return false; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    QImage mImage;
};

} // namespace fw
