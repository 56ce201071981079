// Draws the program's pictures into the resources folder:
//   HRVIconPic.png  64 x 64, the program icon (alpha for its edges)
//   newTimePic.png  32 x 64, a clock with a plus sign above its mask
//   PrintIcon.png   32 x 64, a printer above its mask
// The masks are black where the picture is opaque and white elsewhere.
//
// Build and run from the repository root:
//   g++ -std=c++20 -fPIC scripts/make-pictures.cpp -o /tmp/make-pictures \
//       $(pkg-config --cflags --libs Qt6Gui) && /tmp/make-pictures resources

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Draws the shape twice: in colour on top, as a black silhouette below.
QImage withMask(int size, const std::function<void(QPainter&, bool silhouette)>& draw)
{
    QImage out(size, size * 2, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p, false);
    p.translate(0, size);
    draw(p, true);
    return out;
}

void clock(QPainter& p, QRectF r, bool silhouette, const QColor& face)
{
    p.setPen(QPen(silhouette ? Qt::black : QColor(40, 60, 110), 2));
    p.setBrush(silhouette ? QBrush(Qt::black) : QBrush(face));
    p.drawEllipse(r);
    if (silhouette)
        return;
    QPointF c = r.center();
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(c, c + QPointF(0, -r.height() * 0.32));
    p.drawLine(c, c + QPointF(r.width() * 0.25, 0));
}

} // namespace

int main(int argc, char** argv)
{
    QDir dir(argc > 1 ? argv[1] : ".");

    // The icon: a clock face on a time card.
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.setBrush(QColor(250, 246, 228));
        p.drawRoundedRect(QRectF(6, 10, 44, 50), 4, 4);
        p.setPen(QPen(QColor(170, 170, 170), 1));
        for (int y = 22; y < 56; y += 7)
            p.drawLine(12, y, 44, y);
        clock(p, QRectF(26, 4, 34, 34), false, QColor(210, 228, 250));
    }

    QImage newTime = withMask(32, [](QPainter& p, bool s) {
        clock(p, QRectF(2, 4, 24, 24), s, QColor(210, 228, 250));
        p.setPen(Qt::NoPen);
        p.setBrush(s ? QColor(Qt::black) : QColor(30, 140, 60));
        p.drawRect(22, 18, 10, 4);
        p.drawRect(25, 15, 4, 10);
    });

    QImage print = withMask(32, [](QPainter& p, bool s) {
        p.setPen(QPen(s ? Qt::black : QColor(60, 60, 60), 1));
        p.setBrush(s ? QBrush(Qt::black) : QBrush(Qt::white));
        p.drawRect(9, 3, 14, 10); // paper in
        p.setBrush(s ? QBrush(Qt::black) : QBrush(QColor(150, 155, 165)));
        p.drawRect(3, 12, 26, 12); // body
        p.setBrush(s ? QBrush(Qt::black) : QBrush(Qt::white));
        p.drawRect(8, 20, 16, 9); // paper out
        if (!s) {
            p.setPen(QColor(90, 90, 90));
            p.drawLine(11, 23, 21, 23);
            p.drawLine(11, 26, 19, 26);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 170, 60));
            p.drawRect(24, 15, 2, 2);
        }
    });

    bool ok = icon.save(dir.filePath("HRVIconPic.png")) && newTime.save(dir.filePath("newTimePic.png"))
              && print.save(dir.filePath("PrintIcon.png"));
    if (!ok)
        std::fprintf(stderr, "could not write the pictures\n");
    return ok ? 0 : 1;
}
