#include "fw/ui/Graphics.h"

#include "fw/core/TextFunctions.h"

#include "fw/ui/Picture.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QTextLayout>

#include <cmath>

namespace fw {

namespace {

bool isSmallSystem(const QString& name)
{
    return name.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0;
}

bool isSystem(const QString& name)
{
    return name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0;
}

QFont applicationFont()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::font();
    return QFont();
}

// The layouts were drawn for system fonts narrower than the desktop's sans
// faces; this face has the widths of the common desktop sans, and at these
// sizes every caption fits its control. Fixed sizes, not the desktop's
// font size, since the layouts do not grow with the text.
const QString kSystemFace = QStringLiteral("Liberation Sans");
constexpr double kSystemSize = 12;
constexpr double kSmallSystemSize = 10;

} // namespace

Graphics::Graphics(QPaintDevice* device)
    : mDevice(device),
      mWidth(device ? device->width() : 0),
      mHeight(device ? device->height() : 0)
{
}

Graphics::Graphics(QPainter* painter, double width, double height)
    : mPainter(painter), mWidth(width), mHeight(height)
{
    if (mPainter)
        mPainter->setRenderHint(QPainter::Antialiasing, false);
}

Graphics::~Graphics()
{
    Suspend();
}

QPainter* Graphics::Painter()
{
    if (mPainter)
        return mPainter;
    if (mClosed)
        return nullptr;
    // A picture of no size has nothing to draw on.
    if (!mDevice || mDevice->width() <= 0 || mDevice->height() <= 0)
        return nullptr;
    if (!mOwnPainter)
        mOwnPainter = std::make_unique<QPainter>();
    if (!mOwnPainter->isActive()) {
        mOwnPainter->begin(mDevice);
        mOwnPainter->setRenderHint(QPainter::Antialiasing, false);
        mOwnPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return mOwnPainter.get();
}

void Graphics::Suspend()
{
    if (mOwnPainter && mOwnPainter->isActive())
        mOwnPainter->end();
}

void Graphics::Close()
{
    Suspend();
    mClosed = true;
}

QPaintDevice* Graphics::metricsDevice() const
{
    if (mMetricsDevice)
        return mMetricsDevice;
    if (mDevice)
        return mDevice;
    if (mPainter)
        return mPainter->device();
    return nullptr;
}

double Graphics::DefaultTextSize(const QString& name)
{
    return isSmallSystem(name) ? kSmallSystemSize : kSystemSize;
}

QFont Graphics::ResolveFont(const QString& name, double size, bool bold, bool italic,
                            bool underline)
{
    QFont f = applicationFont();
    if (isSystem(name) || isSmallSystem(name)) {
        f.setFamily(kSystemFace);
        f.setStyleHint(QFont::SansSerif);
    } else {
        f.setFamily(name);
    }
    double px = size > 0 ? size : DefaultTextSize(name);
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QFont Graphics::CurrentFont() const
{
    return ResolveFont(mTextFont, mTextSize, mBold, mItalic, mUnderline);
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2)
{
    QPainter* p = Painter();
    if (!p)
        return;
    QColor c = mForeColor;
    if (y1 == y2 || x1 == x2) {
        // Straight lines as rectangles: exact pixels, both ends included,
        // the pen hanging right of and below the line.
        double x = std::min(x1, x2), y = std::min(y1, y2);
        double w = std::abs(x2 - x1) + mPenWidth;
        double h = std::abs(y2 - y1) + mPenHeight;
        p->fillRect(QRectF(x, y, w, h), c);
        return;
    }
    QPen pen(c);
    pen.setWidth(std::max(mPenWidth, mPenHeight));
    pen.setCapStyle(Qt::SquareCap);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Graphics::DrawRect(double x, double y, double width, double height)
{
    QPainter* p = Painter();
    if (!p || width <= 0 || height <= 0)
        return;
    QColor c = mForeColor;
    double pw = std::min<double>(mPenWidth, width), ph = std::min<double>(mPenHeight, height);
    p->fillRect(QRectF(x, y, width, ph), c);
    p->fillRect(QRectF(x, y + height - ph, width, ph), c);
    p->fillRect(QRectF(x, y, pw, height), c);
    p->fillRect(QRectF(x + width - pw, y, pw, height), c);
}

void Graphics::FillRect(double x, double y, double width, double height)
{
    QPainter* p = Painter();
    if (!p || width <= 0 || height <= 0)
        return;
    p->fillRect(QRectF(x, y, width, height), QColor(mForeColor));
}

void Graphics::FillPolygon(const QPolygonF& points)
{
    QPainter* p = Painter();
    if (!p || points.size() < 3)
        return;
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(mForeColor));
    p->drawPolygon(points);
    p->setBrush(Qt::NoBrush);
}

void Graphics::FillPolygon(std::initializer_list<double> xy)
{
    QPolygonF poly;
    for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2)
        poly << QPointF(*it, *(it + 1));
    FillPolygon(poly);
}

QStringList Graphics::BreakLines(const QString& text, double wrap) const
{
    QStringList out;
    const QStringList paragraphs = fw::SplitLines(text);
    QFont font = CurrentFont();
    for (const QString& para : paragraphs) {
        if (wrap <= 0 || para.isEmpty()) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font, metricsDevice());
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(wrap);
            out << para.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return out;
}

void Graphics::DrawString(const QString& text, double x, double y, double wrap)
{
    QPainter* p = Painter();
    if (!p || text.isEmpty())
        return;
    p->setFont(CurrentFont());
    p->setPen(QColor(mForeColor));
    double lineHeight = TextHeight();
    const QStringList lines = BreakLines(text, wrap);
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        while (line.endsWith(QLatin1Char(' ')) && wrap > 0)
            line.chop(1);
        p->drawText(QPointF(x, y + i * lineHeight), line);
    }
}

double Graphics::StringWidth(const QString& text) const
{
    QFontMetricsF fm(CurrentFont(), metricsDevice());
    return fm.horizontalAdvance(text);
}

double Graphics::StringHeight(const QString& text, double wrap) const
{
    return BreakLines(text, wrap).size() * TextHeight();
}

// Vertical measures are whole units, so lines of text stay on pixel rows.
double Graphics::TextHeight() const
{
    return TextAscent() + TextDescent();
}

double Graphics::TextAscent() const
{
    return QFontMetrics(CurrentFont(), metricsDevice()).ascent();
}

double Graphics::TextDescent() const
{
    return QFontMetrics(CurrentFont(), metricsDevice()).descent();
}

void Graphics::DrawPicture(const Picture* picture, double x, double y)
{
    if (!picture)
        return;
    QImage img = picture->Composite();
    QPainter* p = Painter();
    if (!p)
        return;
    p->drawImage(QPointF(x, y), img);
}

void Graphics::DrawPicture(const Picture* picture, double x, double y, double dw, double dh,
                           double sx, double sy, double sw, double sh)
{
    if (!picture || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    QImage img = picture->Composite();
    QPainter* p = Painter();
    if (!p)
        return;
    p->drawImage(QRectF(x, y, dw, dh), img, QRectF(sx, sy, sw, sh));
}

} // namespace fw
