/*
 * Supplies the widget behind ImageWell: a private QWidget that paints a stored QImage at its
 * origin and nothing when the image is null. SetImage keeps its own copy first, so an image set
 * before the widget exists is kept, then hands it to the widget and schedules a repaint.
 */
#include "fw/ui/ImageWell.h"

#include <QPainter>
#include <QWidget>

namespace fw {
namespace {

class ImageWidget final : public QWidget {
public:
    explicit ImageWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }
    QImage image;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (image.isNull())
            return;
        QPainter p(this);
        p.drawImage(0, 0, image);
    }
};

} // namespace

QWidget* ImageWell::CreateWidget(QWidget* parent)
{
    return new ImageWidget(parent);
}

void ImageWell::SetImage(const QImage& image)
{
    mImage = image;
    if (auto* w = static_cast<ImageWidget*>(Widget())) {
        w->image = image;
        w->update();
    }
}

} // namespace fw
