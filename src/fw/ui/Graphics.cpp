#include "fw/ui/Graphics.h"

#include "fw/core/TextFunctions.h"

#include "fw/ui/Picture.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QTextLayout>

#include <bitset>
#include <functional>
#include <cmath>
#include <vector>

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

struct Graphics::FontInfo {
    FontInfo(const QString& name, double size, bool bold, bool italic, bool underline,
             QPaintDevice* device, int dpi);

    // What it was made for.
    QString name;
    double size;
    bool bold, italic, underline;
    int dpi; // of the metrics device; -1 without one

    QFont resolved; // as ResolveFont answers it
    QFont bound;    // at the metrics device's resolution, as its metrics see it
    QFontMetricsF metrics;
    double ascent = 0, descent = 0;
    // Latin-1 characters that the font itself draws and that break nothing
    // (no tab, control character or soft hyphen): a line of them is as wide
    // as its advance.
    std::bitset<256> plain;
    // How far a glyph may reach past its advance, plus a unit for rounding:
    // the line breaker counts that overhang at the end of a line.
    double overhang = 1;
    // The widest advance among the plain characters.
    double widest = 0;
    // The distance of the layout's tab stops on the metrics device, 0 when
    // they are not evenly spaced from the line's start.
    double tabStop = 0;

    // The advance of a short word between tabs. A report's rows repeat
    // their words (job names, dates, times, hours), and shaping them again
    // costs more than the rest of fitting a row.
    double wordWidth(QStringView word) const
    {
        if (word.size() > 24)
            return metrics.horizontalAdvance(word.toString());
        const QString key = word.toString();
        const auto found = words.constFind(key);
        if (found != words.constEnd())
            return *found;
        if (words.size() >= 512)
            words.clear();
        const double w = metrics.horizontalAdvance(key);
        words.insert(key, w);
        return w;
    }
    mutable QHash<QString, double> words;
};

Graphics::FontInfo::FontInfo(const QString& name_, double size_, bool bold_, bool italic_,
                             bool underline_, QPaintDevice* device, int dpi_)
    : name(name_), size(size_), bold(bold_), italic(italic_), underline(underline_), dpi(dpi_),
      resolved(ResolveFont(name_, size_, bold_, italic_, underline_)),
      bound(device ? QFont(resolved, device) : resolved),
      metrics(bound, device)
{
    const QFontMetrics whole(bound, device);
    ascent = whole.ascent();
    descent = whole.descent();
    double reach = std::max(0.0, -metrics.minRightBearing());
    for (int c = 0x20; c <= 0xFF; ++c) {
        if (c >= 0x7F && c < 0xA0)
            continue;
        if (c == 0xAD)
            continue;
        const QChar ch(c);
        if (!metrics.inFont(ch))
            continue;
        plain.set(std::size_t(c));
        reach = std::max(reach, -metrics.rightBearing(ch));
        widest = std::max(widest, metrics.horizontalAdvance(ch));
    }
    overhang = reach + 1;

    // Where the layout puts text after one and two tabs, and after a tab
    // that follows a word.
    auto after = [&](const QString& text) {
        QTextLayout layout(text, bound, device);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        double x = -1;
        if (line.isValid()) {
            line.setLineWidth(1e6);
            x = line.cursorToX(text.size() - 1);
        }
        layout.endLayout();
        return x;
    };
    const double stop = after(QStringLiteral("\tX"));
    if (stop > 0 && after(QStringLiteral("\t\tX")) == 2 * stop
        && (metrics.horizontalAdvance(QStringLiteral("ii")) >= stop
            || after(QStringLiteral("ii\tX")) == stop))
        tabStop = stop;
}

namespace {

// Calls back when the application font changes; lives as long as the
// application.
class FontChangeFilter final : public QObject {
public:
    FontChangeFilter(QCoreApplication* app, std::function<void()> changed)
        : QObject(app), mChanged(std::move(changed))
    {
        app->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationFontChange
            && watched == QCoreApplication::instance())
            mChanged();
        return false;
    }

private:
    std::function<void()> mChanged;
};

} // namespace

// Every surface's fonts, made once per name, size, style and resolution.
// Emptied when the application font changes (ResolveFont starts from it)
// and when the application ends, before Qt's font caches go.
struct Graphics::FontCache {
    std::vector<std::unique_ptr<FontInfo>> fonts;
    unsigned generation = 1;
    bool watching = false; // the application's font and its end
};

Graphics::FontCache& Graphics::fontCache()
{
    static FontCache cache;
    return cache;
}

void Graphics::forgetFonts()
{
    FontCache& cache = fontCache();
    cache.fonts.clear();
    ++cache.generation;
}

void Graphics::watchApplication()
{
    FontCache& cache = fontCache();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (cache.watching || !app)
        return;
    cache.watching = true;
    new FontChangeFilter(app, [] { forgetFonts(); });
    qAddPostRoutine([] {
        forgetFonts();
        fontCache().watching = false;
    });
}

const Graphics::FontInfo& Graphics::fontInfo() const
{
    FontCache& cache = fontCache();
    if (mFontInfo && mFontGeneration == cache.generation)
        return *mFontInfo;
    watchApplication();
    QPaintDevice* device = metricsDevice();
    const int dpi = device ? device->logicalDpiY() : -1;
    const FontInfo* found = nullptr;
    for (const auto& f : cache.fonts) {
        if (f->size == mTextSize && f->bold == mBold && f->italic == mItalic
            && f->underline == mUnderline && f->dpi == dpi && f->name == mTextFont) {
            found = f.get();
            break;
        }
    }
    if (!found) {
        cache.fonts.push_back(std::make_unique<FontInfo>(mTextFont, mTextSize, mBold, mItalic,
                                                         mUnderline, device, dpi));
        found = cache.fonts.back().get();
    }
    mFontInfo = found;
    mFontGeneration = cache.generation;
    return *found;
}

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
    return fontInfo().resolved;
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

namespace {

// An upper bound of a plain text's width: its length alone, without shaping
// it, when that is enough (each character takes at most the widest
// advance, and kerning moves a pair by far less than that again), else its
// advance.
double widthAtMost(QStringView text, const QFontMetricsF& metrics, double widest, double enough)
{
    const double bound = double(text.size()) * 2 * widest;
    return bound <= enough ? bound : metrics.horizontalAdvance(text.toString());
}

} // namespace

bool Graphics::inCells(const QString& text) const
{
    return !mTabStops.empty() && text.contains(QLatin1Char('\t'));
}

QStringList Graphics::shownCells(const QString& line) const
{
    QStringList cells = line.split(QLatin1Char('\t'));
    if (cells.size() > qsizetype(mTabStops.size()))
        cells.resize(qsizetype(mTabStops.size()));
    return cells;
}

bool Graphics::FitsOnOneLine(const QString& text, double wrap) const
{
    if (inCells(text)) {
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
            return false;
        for (const QString& cell : shownCells(text))
            if (!FitsOnOneLine(cell, wrap))
                return false;
        return true;
    }
    const FontInfo& fi = fontInfo();
    bool tabs = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n')
            return false;
        if (wrap <= 0)
            continue;
        if (u == u'\t' && fi.tabStop > 0)
            tabs = true;
        else if (u > 0xFF || !fi.plain.test(u))
            return false;
    }
    if (wrap <= 0 || text.isEmpty())
        return true;
    const double room = wrap - fi.overhang;
    if (!tabs)
        return widthAtMost(text, fi.metrics, fi.widest, room) <= room;
    // Each tab moves on to the next stop; words between tabs are laid out
    // apart. A word is shaped only when its length alone leaves open which
    // stop comes next or whether it ends within the line. Positions err
    // late, never early. Tabs after the last word hang past the end like
    // blanks, unless they and the word's blanks alone are wider than the
    // line; each of them moves on by a stop at most.
    const double stop = fi.tabStop;
    double x = 0, lastWidth = 0;
    int tabsAfter = 0;
    for (qsizetype start = 0;;) {
        const qsizetype tab = text.indexOf(QLatin1Char('\t'), start);
        const QStringView word = QStringView(text).mid(start, tab < 0 ? -1 : tab - start);
        double end = x;
        if (!word.isEmpty()) {
            end = x + double(word.size()) * 2 * fi.widest;
            const bool sameCell = std::floor((end + 0.1) / stop) == std::floor(x / stop);
            if (end > room || (tab >= 0 && !sameCell))
                end = x + fi.wordWidth(word);
            if (end > room)
                return false;
            lastWidth = end - x;
            tabsAfter = 0;
        }
        if (tab < 0)
            break;
        x = (std::floor((end + 0.1) / stop) + 1) * stop;
        ++tabsAfter;
        start = tab + 1;
    }
    return lastWidth + tabsAfter * stop < wrap;
}

QStringList Graphics::BreakLines(const QString& text, double wrap) const
{
    // Laying a text out costs far more than measuring its width, and most
    // texts fit.
    if (FitsOnOneLine(text, wrap))
        return {text};
    if (inCells(text))
        return breakCells(text, wrap);
    QStringList out;
    const QStringList paragraphs = fw::SplitLines(text);
    const FontInfo& fi = fontInfo();
    for (const QString& para : paragraphs) {
        if (wrap <= 0 || para.isEmpty()) {
            out << para;
            continue;
        }
        QTextLayout layout(para, fi.bound, metricsDevice());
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

QStringList Graphics::breakCells(const QString& text, double wrap) const
{
    QStringList out;
    for (const QString& para : fw::SplitLines(text)) {
        std::vector<QStringList> cellLines;
        qsizetype rows = 1;
        for (const QString& cell : shownCells(para)) {
            cellLines.push_back(BreakLines(cell, wrap));
            rows = std::max(rows, cellLines.back().size());
        }
        for (qsizetype r = 0; r < rows; ++r) {
            QStringList row;
            for (const QStringList& lines : cellLines)
                row << (r < lines.size() ? lines[r] : QString());
            out << row.join(QLatin1Char('\t'));
        }
    }
    return out;
}

void Graphics::DrawString(const QString& text, double x, double y, double wrap)
{
    QPainter* p = Painter();
    if (!p || text.isEmpty())
        return;
    const FontInfo& fi = fontInfo();
    // Setting a painter's font makes it look the font up again, even when
    // it is the one it has.
    if (p->font() != fi.resolved)
        p->setFont(fi.resolved);
    p->setPen(QColor(mForeColor));
    const double lineHeight = TextHeight();
    const QStringList lines = BreakLines(text, wrap);
    const bool cells = inCells(text);
    auto draw = [&](QString piece, double at, double baseline) {
        while (piece.endsWith(QLatin1Char(' ')) && wrap > 0)
            piece.chop(1);
        if (!piece.isEmpty())
            p->drawText(QPointF(at, baseline), piece);
    };
    for (int i = 0; i < lines.size(); ++i) {
        const double baseline = y + i * lineHeight;
        if (!cells) {
            draw(lines[i], x, baseline);
            continue;
        }
        const QStringList pieces = shownCells(lines[i]);
        for (qsizetype j = 0; j < pieces.size(); ++j)
            draw(pieces[j], x + mTabStops[size_t(j)], baseline);
    }
}

double Graphics::StringWidth(const QString& text) const
{
    return fontInfo().metrics.horizontalAdvance(text);
}

double Graphics::StringHeight(const QString& text, double wrap) const
{
    const double lines = FitsOnOneLine(text, wrap) ? 1 : BreakLines(text, wrap).size();
    return lines * TextHeight();
}

// Vertical measures are whole units, so lines of text stay on pixel rows.
double Graphics::TextHeight() const
{
    const FontInfo& fi = fontInfo();
    return fi.ascent + fi.descent;
}

double Graphics::TextAscent() const
{
    return fontInfo().ascent;
}

double Graphics::TextDescent() const
{
    return fontInfo().descent;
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
