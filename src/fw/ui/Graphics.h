#pragma once

#include "fw/ui/Color.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <memory>
#include <vector>

class QPaintDevice;

namespace fw {

class Picture;

// A drawing surface: a control's paint pass, a picture or a printed page.
// Wraps QPainter with antialiasing off; coordinates, sizes and text measures
// are real numbers in the surface's units (pixels on screen, points on
// paper). Text is placed by baseline: DrawString(text, x, y) puts the first
// line's baseline at y. Fonts are named: "System" and "SmallSystem" are the
// fonts the layouts were drawn for (one sans face, at 12 and 10 units), ""
// means "System"; a size of 0 is the font's default size. Every call sets the pen, brush and font it needs, so
// a surface may share its painter with other code.
class Graphics {
public:
    // Draws on a device of its own (a picture); the painter begins on first use.
    explicit Graphics(QPaintDevice* device);
    // Draws through a painter that someone else began (a paint event, a page).
    Graphics(QPainter* painter, double width, double height);
    virtual ~Graphics();

    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    double Width() const { return mWidth; }
    double Height() const { return mHeight; }

    Color ForeColor() const { return mForeColor; }
    void SetForeColor(Color c) { mForeColor = c; }

    QString TextFont() const { return mTextFont; }
    void SetTextFont(const QString& name)
    {
        mTextFont = name;
        fontChanged();
    }
    double TextSize() const { return mTextSize; }
    void SetTextSize(double size)
    {
        mTextSize = size;
        fontChanged();
    }
    bool Bold() const { return mBold; }
    void SetBold(bool on)
    {
        mBold = on;
        fontChanged();
    }
    bool Italic() const { return mItalic; }
    void SetItalic(bool on)
    {
        mItalic = on;
        fontChanged();
    }
    bool Underline() const { return mUnderline; }
    void SetUnderline(bool on)
    {
        mUnderline = on;
        fontChanged();
    }

    // Tab stops, in units right of where a text starts, in the order given
    // (not sorted). With stops set, a text with TABs is laid out in cells as
    // a report row is drawn: the text before the first TAB at the first
    // stop, the next at the second and so on, each cell wrapping on its own
    // at the wrap width; a cell that runs past the next stop is overlapped,
    // not moved on, and cells past the last stop are left out. Without
    // stops (the default) a TAB is a character of its line, moving on to
    // the font's default interval.
    const std::vector<double>& TabStops() const { return mTabStops; }
    void SetTabStops(std::vector<double> stops) { mTabStops = std::move(stops); }

    // Pen size for lines and outlines; below 1 counts as 1.
    int PenWidth() const { return mPenWidth; }
    void SetPenWidth(int w) { mPenWidth = w < 1 ? 1 : w; }
    int PenHeight() const { return mPenHeight; }
    void SetPenHeight(int h) { mPenHeight = h < 1 ? 1 : h; }

    // The drawing calls are virtual so that a surface can record them
    // instead of painting (RecordingGraphics).
    // Lines include both end points.
    virtual void DrawLine(double x1, double y1, double x2, double y2);
    // The outline lies inside the rectangle x .. x + width - 1.
    virtual void DrawRect(double x, double y, double width, double height);
    virtual void FillRect(double x, double y, double width, double height);
    void FillPolygon(const QPolygonF& points);
    // Flat list of vertices: x1, y1, x2, y2, ...
    void FillPolygon(std::initializer_list<double> xy);

    // wrap > 0 breaks lines at that width; line breaks in the text always
    // start a new line, each TextHeight below the one before. With tab
    // stops, a text with TABs is drawn in cells (TabStops).
    virtual void DrawString(const QString& text, double x, double y, double wrap = 0);
    // The lines DrawString makes of a text in the current font: every line
    // end starts a line, and wrap > 0 breaks at that width. A wrapped line
    // keeps its trailing blanks. In cells (TabStops), line i holds line i of
    // each cell, the cells joined by TABs.
    QStringList BreakLines(const QString& text, double wrap) const;
    // Whether the text is one line as BreakLines breaks it, known without
    // laying it out: no line end, and wrap <= 0 or plain characters whose
    // width, with room for any glyph reaching past its advance, fits the
    // wrap. False says nothing; BreakLines has the answer then.
    bool FitsOnOneLine(const QString& text, double wrap) const;
    double StringWidth(const QString& text) const;
    // Number of lines (as DrawString breaks them) times TextHeight.
    double StringHeight(const QString& text, double wrap) const;
    double TextHeight() const; // ascent + descent
    double TextAscent() const;
    double TextDescent() const;

    // A picture drawn with its mask (black opaque, white transparent) or its
    // Transparent setting. A null picture draws nothing.
    void DrawPicture(const Picture* picture, double x, double y);
    void DrawPicture(const std::shared_ptr<Picture>& picture, double x, double y)
    {
        DrawPicture(picture.get(), x, y);
    }
    // The source rectangle (sx, sy, sw, sh) scaled into (x, y, dw, dh).
    void DrawPicture(const Picture* picture, double x, double y, double dw, double dh,
                     double sx, double sy, double sw, double sh);
    void DrawPicture(const std::shared_ptr<Picture>& picture, double x, double y, double dw,
                     double dh, double sx, double sy, double sw, double sh)
    {
        DrawPicture(picture.get(), x, y, dw, dh, sx, sy, sw, sh);
    }

    // Printing surfaces move to a fresh page and answer false when the
    // printer refused it; others do nothing.
    virtual bool NextPage() { return true; }
    // Printing surfaces end their job here (or when released) and answer
    // whether every page reached the printer or file; on failure `why` gets
    // the printer or file and, where the system gives one, the reason.
    // Other surfaces answer true.
    virtual bool EndJob(QString* why = nullptr)
    {
        (void)why;
        return true;
    }

    // The font that text is drawn and measured in right now.
    QFont CurrentFont() const;
    QPainter* Painter();

    // Ends a painter this surface began itself (pictures call it before
    // their pixels are read); the next drawing call begins a new one.
    void Suspend();

    // The font for a name, size (0 = default), bold, italic and underline:
    // the one mapping of font names that every control shares.
    static QFont ResolveFont(const QString& name, double size, bool bold = false,
                             bool italic = false, bool underline = false);
    static double DefaultTextSize(const QString& name);

protected:
    // Text is measured on this device instead of the one drawn on, so a
    // page measures exactly like the measuring picture.
    void SetMetricsDevice(QPaintDevice* device)
    {
        mMetricsDevice = device;
        fontChanged();
    }
    void SetSize(double width, double height)
    {
        mWidth = width;
        mHeight = height;
    }
    // Ends the painter this surface began and begins no other.
    void Close();

private:
    struct FontInfo;
    struct FontCache;
    static FontCache& fontCache();
    static void forgetFonts();
    static void watchApplication();
    QPaintDevice* metricsDevice() const;
    // Whether the text is laid out in cells: tab stops are set and it has
    // a TAB.
    bool inCells(const QString& text) const;
    QStringList breakCells(const QString& text, double wrap) const;
    // A line's cells, split at its TABs, without those past the last stop.
    QStringList shownCells(const QString& line) const;
    // The current font's resolved QFont and metrics on the metrics device,
    // shared by every surface: resolving a font and building its metrics
    // cost more than most of the drawing calls that need them.
    const FontInfo& fontInfo() const;
    void fontChanged() { mFontInfo = nullptr; }

    QPaintDevice* mMetricsDevice = nullptr;
    bool mClosed = false;

    QPaintDevice* mDevice = nullptr;
    std::unique_ptr<QPainter> mOwnPainter;
    QPainter* mPainter = nullptr;
    double mWidth = 0;
    double mHeight = 0;

    Color mForeColor;
    QString mTextFont = QStringLiteral("System");
    double mTextSize = 0;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    int mPenWidth = 1;
    int mPenHeight = 1;
    std::vector<double> mTabStops;

    // The last fontInfo() answer and the cache generation it came from.
    mutable const FontInfo* mFontInfo = nullptr;
    mutable unsigned mFontGeneration = 0;
};

} // namespace fw
