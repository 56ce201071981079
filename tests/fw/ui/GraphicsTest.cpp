/*
 * Checks fw::Graphics and fw::Picture by drawing into off-screen pictures and measuring the result
 * with the hrvtest extent helpers. The Graphics tests cover exact pixel coverage of rectangles and
 * lines, text baselines and line spacing, font measures, and line breaking compared with
 * QTextLayout at many wrap widths, with and without tab stops. The Picture tests cover masks,
 * white as the transparent colour, scaled drawing, the RGBSurface view of the pixels and loading
 * from a QImage, and a last test checks Color's packing and clamping. Most tests draw through a
 * Picture's Graphics; the layout tests draw on a 1-by-1 QImage only to measure.
 */
#include "GuiTestSupport.h"

#include "fw/core/TextFunctions.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/Picture.h"

#include <QApplication>
#include <QImage>
#include <QTextLayout>

#include <gtest/gtest.h>

using fw::Color;
using fw::Graphics;
using fw::Picture;
using hrvtest::Extent;
using hrvtest::extentOf;
using hrvtest::inkOf;

// Each case gives the inclusive bounds of the pixels in the fore colour. FillRect(x, y, w, h)
// covers columns x to x+w-1 and rows y to y+h-1, so (3,4,5,6) gives 3,4 to 7,9.
TEST(Graphics, RectanglesAndLinesCoverExactPixels)
{
    struct Case {
        const char* what;
        std::function<void(Graphics&)> draw;
        int left, top, right, bottom;
    };
    // DrawLine covers both end points in either direction, and a line from a point to itself is
    // one pixel. A pen 3 wide and 2 high reaches right and down from each point, so the line from
    // 1 to 5 covers columns 1 to 7 and rows 1 to 2. A zero-width fill paints nothing, which
    // extentOf reports as the 1<<30 and -1 bounds.
    const std::vector<Case> cases = {
        {"fill", [](Graphics& g) { g.FillRect(3, 4, 5, 6); }, 3, 4, 7, 9},
        {"outline", [](Graphics& g) { g.DrawRect(2, 2, 10, 5); }, 2, 2, 11, 6},
        {"horizontal line", [](Graphics& g) { g.DrawLine(1, 5, 8, 5); }, 1, 5, 8, 5},
        {"line drawn backwards", [](Graphics& g) { g.DrawLine(8, 5, 1, 5); }, 1, 5, 8, 5},
        {"vertical line", [](Graphics& g) { g.DrawLine(4, 0, 4, 9); }, 4, 0, 4, 9},
        {"thick line", [](Graphics& g) { g.SetPenWidth(3); g.SetPenHeight(2); g.DrawLine(1, 1, 5, 1); },
         1, 1, 7, 2},
        {"single point", [](Graphics& g) { g.DrawLine(6, 6, 6, 6); }, 6, 6, 6, 6},
        {"empty fill", [](Graphics& g) { g.FillRect(3, 3, 0, 4); }, 1 << 30, 1 << 30, -1, -1},
    };
    for (const Case& c : cases) {
        Picture pic(20, 20);
        Graphics& g = pic.Graphics();
        g.SetForeColor(Color(0x123456));
        c.draw(g);
        Extent e = extentOf(pic.Image(), 0x123456);
        EXPECT_EQ(e.left, c.left) << c.what;
        EXPECT_EQ(e.top, c.top) << c.what;
        EXPECT_EQ(e.right, c.right) << c.what;
        EXPECT_EQ(e.bottom, c.bottom) << c.what;
    }
}

// The inside keeps the white a new picture starts with. At x=2 with width 10, column 11 is the
// right edge and column 12 lies outside.
TEST(Graphics, OutlineLeavesTheInsideAlone)
{
    Picture pic(20, 20);
    Graphics& g = pic.Graphics();
    g.SetForeColor(Color(0xFF0000));
    g.DrawRect(2, 2, 10, 5);
    EXPECT_EQ(hrvtest::rgbAt(pic, 5, 4), 0xFFFFFFu);
    EXPECT_EQ(hrvtest::rgbAt(pic, 11, 4), 0xFF0000u);
    EXPECT_EQ(hrvtest::rgbAt(pic, 12, 4), 0xFFFFFFu);
}

TEST(Graphics, FillPolygonPaintsTheTriangle)
{
    Picture pic(20, 20);
    Graphics& g = pic.Graphics();
    g.SetForeColor(Color(0x00FF00));
    // The points are x,y pairs: (2,10), (17,2) and (17,18).
    g.FillPolygon({2, 10, 17, 2, 17, 18}); // pointing left
    EXPECT_EQ(hrvtest::rgbAt(pic, 15, 10), 0x00FF00u);
    EXPECT_EQ(hrvtest::rgbAt(pic, 3, 3), 0xFFFFFFu);
    EXPECT_EQ(hrvtest::rgbAt(pic, 3, 17), 0xFFFFFFu);
    Extent e = extentOf(pic.Image(), 0x00FF00);
    EXPECT_GE(e.left, 2);
    EXPECT_LE(e.right, 17);
}

// y is the baseline: at size 20 the capitals' ink ends on row 39 and reaches more than 10 pixels
// above y.
TEST(Graphics, DrawStringPutsTheBaselineAtY)
{
    Picture pic(80, 60);
    Graphics& g = pic.Graphics();
    g.SetForeColor(Color(0x000000));
    g.SetTextSize(20);
    g.DrawString("HH", 10, 40);
    Extent e = inkOf(pic.Image());
    ASSERT_FALSE(e.empty());
    // Capitals sit on the baseline: ink ends on the row above y.
    EXPECT_EQ(e.bottom, 39);
    EXPECT_LT(e.top, 40 - 10);
    EXPECT_GE(e.left, 10);
}

TEST(Graphics, TextMeasures)
{
    // Measuring needs only a surface, so the picture is 1 by 1.
    Picture pic(1, 1, 1);
    Graphics& g = pic.Graphics();
    g.SetTextFont("System");
    // Size 0 stands for the font's default size, and DefaultTextSize gives that size for a named
    // font.
    g.SetTextSize(0);
    const double defaultHeight = g.TextHeight();
    EXPECT_DOUBLE_EQ(g.TextHeight(), g.TextAscent() + g.TextDescent());
    EXPECT_GT(g.TextAscent(), 0);

    g.SetTextSize(Graphics::DefaultTextSize("System"));
    EXPECT_DOUBLE_EQ(g.TextHeight(), defaultHeight) << "size 0 is the default size";

    g.SetTextFont("SmallSystem");
    g.SetTextSize(0);
    EXPECT_LT(g.TextHeight(), defaultHeight);
    g.SetTextFont("");
    EXPECT_DOUBLE_EQ(g.TextHeight(), defaultHeight) << "an empty name is System";

    g.SetTextSize(30);
    EXPECT_GT(g.TextHeight(), defaultHeight);
    EXPECT_GT(g.StringWidth("WWW"), g.StringWidth("W"));
    EXPECT_DOUBLE_EQ(g.StringWidth(""), 0);

    g.SetTextSize(0);
    g.SetBold(true);
    double bold = g.StringWidth("Print");
    g.SetBold(false);
    EXPECT_GT(bold, g.StringWidth("Print"));
}

// StringHeight is the number of lines times TextHeight. An empty text counts as one line, and \n,
// \r\n and \r each break. A wrap of 0 never wraps. At 1.5 word widths each "word" gets a line of
// its own.
TEST(Graphics, StringHeightCountsLines)
{
    Picture pic(1, 1, 1);
    Graphics& g = pic.Graphics();
    const double th = g.TextHeight();
    struct Case {
        QString text;
        double wrap;
        int lines;
    };
    const double word = g.StringWidth("word");
    const std::vector<Case> cases = {
        {"#", 100, 1},
        {"", 100, 1},
        {"one\ntwo", 0, 2},
        {"one\r\ntwo\rthree", 500, 3},
        {"word word word", word * 1.5, 3},
        {"word word word", 0, 1},
        {"word word word", word * 20, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(g.StringHeight(c.text, c.wrap), c.lines * th) << c.text.toStdString();
}

namespace {

// The lines QTextLayout makes of a text at a wrap width, as BreakLines
// made them before it learned to skip the layout for texts that fit.
QStringList laidOutLines(const QString& text, const QFont& font, QPaintDevice* device,
                         double wrap)
{
    QStringList out;
    for (const QString& para : fw::SplitLines(text)) {
        // A zero or negative wrap, or an empty paragraph, gives the paragraph as one line without
        // building a layout.
        if (wrap <= 0 || para.isEmpty()) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font, device);
        QTextOption opt;
        // Breaks at word boundaries where it can and inside a word otherwise, so a word wider than
        // the wrap still splits.
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Each line gets the wrap width before its range is read; textStart and textLength
            // index into para.
            line.setLineWidth(wrap);
            out << para.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return out;
}

} // namespace

// Texts that fit skip the layout; the lines and heights must be the ones
// the layout gives, however close to the wrap width the text ends.
TEST(Graphics, LineBreaksMatchTheTextLayoutAtEveryWidth)
{
    struct Font {
        const char* name;
        double size;
        bool bold, italic;
    };
    const std::vector<Font> fonts = {
        {"System", 0, false, false},
        {"SmallSystem", 0, false, false},
        {"System", 0, true, false},
        {"System", 30, false, true}, // italic glyphs reach past their advance
    };
    const std::vector<QString> texts = {
        "",
        "a",
        "f",
        "word word word",
        "03/14/2024",
        "$1,200,000.00",
        "     Worked on the quarterly figures, item 1234",
        "Supercalifragilisticexpialidocious",
        "fi ff ffi AVAVAV Wolf",
        "trailing blanks   ",
        QString::fromUtf8("\u00c0\u00e9\u00ee\u00f5\u00fc \u00df\u00e6 \u00bc\u00be"),
        QString::fromUtf8("soft\u00adhyphen and no\u00a0break"),
        QString::fromUtf8("outside Latin-1: \u0192 \u2014 \u4e2d"),
        "tab\tstops\t1.00\t",
        "Totals:\t\t\t\t80000.00\t$1,200,000.00\t",
        "Job 11\t03/14/2024\t9:00 AM\t5:00 PM\t8.00\t$120.00\t",
        "\tleading tab and a last word",
        "\t\t\t",
        "\t\t\t\t\t\t\t\t\t\tmany",
        "line\nbreak\r\nand more",
    };
    QImage device(1, 1, QImage::Format_ARGB32);
    for (const Font& f : fonts) {
        Graphics g(&device);
        g.SetTextFont(f.name);
        g.SetTextSize(f.size);
        g.SetBold(f.bold);
        g.SetItalic(f.italic);
        const double th = g.TextHeight();
        for (const QString& text : texts) {
            const double w = g.StringWidth(text);
            // w is the text's own width. Widths from 2 under to 5 over w probe where the text just
            // fits or just fails to; the fixed widths cover no wrap, a tiny wrap and report
            // widths.
            std::vector<double> wraps = {0, 3, w / 2, 2 * w, 80, 160, 240, 520, 530, 1000};
            for (double d : {-2.0, -1.0, -0.5, -0.01, 0.0, 0.01, 0.5, 1.0, 1.5, 2.0, 3.0, 5.0})
                wraps.push_back(w + d);
            for (double wrap : wraps) {
                const QStringList expected = laidOutLines(text, g.CurrentFont(), &device, wrap);
                const std::string what = QStringLiteral("%1 %2%3 \"%4\" at %5 (width %6)")
                                             .arg(f.name)
                                             .arg(f.bold ? "bold " : "")
                                             .arg(f.italic ? "italic" : "")
                                             .arg(text)
                                             .arg(wrap)
                                             .arg(w)
                                             .toStdString();
                // BreakLines and StringHeight must match the layout exactly. When FitsOnOneLine
                // answers true, the layout must indeed give the whole text as a single line.
                EXPECT_EQ(g.BreakLines(text, wrap), expected) << what;
                EXPECT_DOUBLE_EQ(g.StringHeight(text, wrap), expected.size() * th) << what;
                if (g.FitsOnOneLine(text, wrap)) {
                    EXPECT_EQ(expected, QStringList{text}) << what;
                }
            }
        }
    }
    // The shortcut is taken where it matters: a field of a report row, a
    // note, a text with no wrap.
    Graphics g(&device);
    EXPECT_TRUE(g.FitsOnOneLine("03/14/2024", 530));
    EXPECT_TRUE(g.FitsOnOneLine("     Worked on the quarterly figures, item 1234", 520));
    EXPECT_TRUE(g.FitsOnOneLine("Job 11\t03/14/2024\t9:00 AM\t5:00 PM\t8.00\t$120.00\t", 520));
    // A wrap of 0 means no wrap: the text is one line unless it holds a line break.
    EXPECT_TRUE(g.FitsOnOneLine("tab\tstops", 0));
    EXPECT_FALSE(g.FitsOnOneLine("line\nbreak", 0));
}

// Fonts are resolved once and kept; a new application font must still
// reach every measure and drawing.
// With tab stops a text is laid out in cells, as a report row is drawn:
// cell i at stop i, each wrapping at the wrap width on its own, cells past
// the last stop left out. Measures count the lines so laid out.
TEST(Graphics, TabStopsLayATextOutInCells)
{
    QImage device(1, 1, QImage::Format_ARGB32);
    Graphics g(&device);
    const std::vector<double> stops = {0, 200, 275, 350, 425, 475};
    const double th = g.TextHeight();
    const double wrap = 556; // a Letter page's row, as the report measures it
    const QString longLabel = "Globex Corporation Consulting";
    // A label wider than 80 shows that tab positions come from the stops and not from the font's
    // default interval.
    ASSERT_GT(g.StringWidth(longLabel), 80) << "past the font's default interval";
    const QString tooLong = QString("word ").repeated(40).trimmed();
    ASSERT_GT(g.StringWidth(tooLong), wrap);
    // The expected lines for the overwide cell: it breaks on its own, and each continuation line
    // starts with a tab so that it stays in the same cell.
    QStringList wrappedCell;
    for (const QString& line : g.BreakLines(tooLong, wrap))
        wrappedCell << (wrappedCell.isEmpty() ? "A\t" : "\t") + line;
    ASSERT_GT(wrappedCell.size(), 1);

    struct Case {
        const char* name;
        QString text;
        QStringList lines; // empty: the text as one line
    };
    // The long label row stays one line even though its expanded text passes 556. The Notes cell
    // past the last stop is left out of the measure. A cell that runs past the next stop is not
    // wrapped.
    const std::vector<Case> cases = {
        {"a row whose expanded text passes the wrap",
         longLabel + "\t3/12/2024\t9:00 AM\t5:30 PM\t7.50\t$1,234.50\t", {}},
        {"a head past the last stop", "Job\tDate\tBegin\tEnd\tHrs\tPay\tNotes", {}},
        {"a cell that runs past the next stop", tooLong.left(60) + "\tB", {}},
        {"a cell wider than the wrap", "A\t" + tooLong, wrappedCell},
        {"two paragraphs", "A\tB\nC\tD", {"A\tB", "C\tD"}},
        {"no TAB", "plain words", {}},
    };
    g.SetTabStops(stops);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = c.lines.isEmpty() ? QStringList{c.text} : c.lines;
        EXPECT_EQ(g.BreakLines(c.text, wrap), lines);
        EXPECT_DOUBLE_EQ(g.StringHeight(c.text, wrap), lines.size() * th);
    }
    // Without stops TABs are characters of the line at the font's interval:
    // the long row breaks.
    g.SetTabStops({});
    // Without stops, the first case's row wraps onto two lines.
    EXPECT_DOUBLE_EQ(g.StringHeight(cases[0].text, wrap), 2 * th);

    // Drawn: each cell at its stop, nothing past the last stop.
    Picture pic(400, 40);
    Graphics& d = pic.Graphics();
    d.SetForeColor(Color(0x000000));
    d.SetTabStops({0, 150});
    // Stops 0 and 150 are measured from x=10, so the first cell starts at 10 and the second at
    // 160. The third cell has no stop and is not drawn, so the ink right of x=150 ends within one
    // "HH".
    d.DrawString("HH\tHH\tHHHHHHHHHH", 10, 30, 300);
    const Extent first = inkOf(pic.Image().copy(0, 0, 150, 40));
    const Extent second = inkOf(pic.Image().copy(150, 0, 250, 40));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_GE(first.left, 10);
    EXPECT_LT(first.right, 10 + d.StringWidth("HH") + 2);
    EXPECT_GE(second.left + 150, 160);
    EXPECT_LT(second.left + 150, 163);
    EXPECT_LT(second.right + 150, 160 + d.StringWidth("HH") + 2) << "the third cell has no stop";
}

// A change to the application font reaches surfaces made before it as well as after. Letter
// spacing 4 adds 4 per character, which is 40 for the 10 characters of "spaced out", and restoring
// the font brings back the plain width.
TEST(Graphics, MeasuresFollowTheApplicationFont)
{
    Picture pic(1, 1, 1);
    Graphics& g = pic.Graphics();
    const QFont before = QApplication::font();
    const double plain = g.StringWidth("spaced out");
    QFont spaced = before;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    QApplication::setFont(spaced);
    Graphics fresh(&pic.Image());
    EXPECT_DOUBLE_EQ(fresh.StringWidth("spaced out"), plain + 10 * 4);
    EXPECT_DOUBLE_EQ(g.StringWidth("spaced out"), plain + 10 * 4) << "a surface made before";
    QApplication::setFont(before);
    EXPECT_DOUBLE_EQ(g.StringWidth("spaced out"), plain);
}

TEST(Graphics, WrappedLinesAreOneTextHeightApart)
{
    Picture pic(200, 100);
    Graphics& g = pic.Graphics();
    g.SetTextSize(16);
    const double th = g.TextHeight();
    // The second line's baseline is 30 + TextHeight, and the capitals' ink ends one row above it.
    g.DrawString("HH\nHH", 5, 30);
    Extent e = inkOf(pic.Image());
    EXPECT_EQ(e.bottom, int(30 + th) - 1);
}

TEST(Graphics, UnderlineDrawsBelowTheBaseline)
{
    Picture pic(80, 40);
    Graphics& g = pic.Graphics();
    g.SetTextSize(16);
    g.SetUnderline(true);
    g.DrawString("HH", 5, 20);
    // The underline's ink reaches the baseline row or below it.
    EXPECT_GE(inkOf(pic.Image()).bottom, 20);
}

// New pictures are white. Mask(false) only reads the mask, so it is null here. Mask(true) makes a
// black mask once and returns that same mask on later calls.
TEST(Picture, NewPictureIsWhiteAndItsMaskBlack)
{
    Picture pic(4, 3, 32);
    EXPECT_EQ(pic.Width(), 4);
    EXPECT_EQ(pic.Height(), 3);
    EXPECT_EQ(hrvtest::rgbAt(pic, 3, 2), 0xFFFFFFu);
    EXPECT_FALSE(pic.HasMask());
    EXPECT_EQ(pic.Mask(false), nullptr);
    fw::PicturePtr mask = pic.Mask(true);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask, pic.Mask(true)) << "the same mask every time";
    EXPECT_EQ(mask->Width(), 4);
    EXPECT_EQ(hrvtest::rgbAt(*mask, 0, 0), 0x000000u);
}

TEST(Picture, DrawingWithAMaskShowsOnlyTheOpaquePart)
{
    // In a mask, black is opaque and white is transparent. Drawn at (3,3), the icon's red shows at
    // x 3 to 4, and the blue shows through at x 5 to 6.
    auto icon = Picture::New(4, 4);
    icon->Graphics().SetForeColor(Color(0xFF0000));
    icon->Graphics().FillRect(0, 0, 4, 4);
    auto mask = icon->Mask(true);
    mask->Graphics().SetForeColor(Color(0xFFFFFF));
    mask->Graphics().FillRect(2, 0, 2, 4); // right half transparent

    Picture target(10, 10);
    target.Graphics().SetForeColor(Color(0x0000FF));
    target.Graphics().FillRect(0, 0, 10, 10);
    target.Graphics().DrawPicture(icon, 3, 3);
    EXPECT_EQ(hrvtest::rgbAt(target, 3, 3), 0xFF0000u);
    EXPECT_EQ(hrvtest::rgbAt(target, 4, 6), 0xFF0000u);
    EXPECT_EQ(hrvtest::rgbAt(target, 5, 3), 0x0000FFu);
    EXPECT_EQ(hrvtest::rgbAt(target, 7, 3), 0x0000FFu);
}

TEST(Picture, GreyMaskBlends)
{
    auto icon = Picture::New(1, 1);
    icon->Graphics().SetForeColor(Color(0x000000));
    icon->Graphics().FillRect(0, 0, 1, 1);
    // A mid-grey mask blends the black icon over white to about half, checked loosely between 100
    // and 155.
    icon->Mask(true)->RGBSurface().SetPixel(0, 0, fw::RGB(128, 128, 128));
    Picture target(1, 1);
    target.Graphics().DrawPicture(icon, 0, 0);
    int grey = qRed(target.Image().pixel(0, 0));
    EXPECT_GT(grey, 100);
    EXPECT_LT(grey, 155);
}

TEST(Picture, TransparentWhiteWithoutMask)
{
    auto icon = Picture::New(2, 1);
    icon->RGBSurface().SetPixel(0, 0, Color(0x112233));
    // SetTransparent(1) makes white pixels transparent. The icon's second pixel is still white
    // from creation, so the green shows there. With 0, white is drawn.
    icon->SetTransparent(1);
    Picture target(2, 1);
    target.Graphics().SetForeColor(Color(0x00FF00));
    target.Graphics().FillRect(0, 0, 2, 1);
    target.Graphics().DrawPicture(icon, 0, 0);
    EXPECT_EQ(hrvtest::rgbAt(target, 0, 0), 0x112233u);
    EXPECT_EQ(hrvtest::rgbAt(target, 1, 0), 0x00FF00u);

    icon->SetTransparent(0);
    target.Graphics().DrawPicture(icon, 0, 0);
    EXPECT_EQ(hrvtest::rgbAt(target, 1, 0), 0xFFFFFFu);
}

TEST(Picture, ScaledDrawPicksTheSourceRectangle)
{
    auto src = Picture::New(32, 32);
    src->Graphics().SetForeColor(Color(0xFF0000));
    src->Graphics().FillRect(0, 0, 16, 32); // left half red
    Picture target(20, 20);
    // Scales the whole 32-by-32 source into 16 by 16 at (2,2). The red columns 0 to 15 land at x 2
    // to 9, leaving x 16 white.
    target.Graphics().DrawPicture(src, 2, 2, 16, 16, 0, 0, 32, 32);
    EXPECT_EQ(hrvtest::rgbAt(target, 3, 10), 0xFF0000u);
    EXPECT_EQ(hrvtest::rgbAt(target, 16, 10), 0xFFFFFFu);
    EXPECT_EQ(hrvtest::rgbAt(target, 1, 1), 0xFFFFFFu);
    // Only the right half, stretched.
    Picture right(16, 16);
    // The source rectangle starts at x=16, past the red, so no red appears. extentOf gives right
    // -1 when nothing matches.
    right.Graphics().DrawPicture(src, 0, 0, 16, 16, 16, 0, 16, 32);
    EXPECT_EQ(extentOf(right.Image(), 0xFF0000).right, -1);
}

TEST(Picture, SurfaceSeesDrawingAndDrawingGoesOnAfterReading)
{
    Picture pic(5, 5);
    Graphics& g = pic.Graphics();
    g.SetForeColor(Color(0x102030));
    g.FillRect(0, 0, 1, 1);
    // The surface and the Graphics see each other's writes, in either order.
    fw::RGBSurface& s = pic.RGBSurface();
    EXPECT_EQ(s.Pixel(0, 0), Color(0x102030));
    g.FillRect(1, 1, 1, 1);
    EXPECT_EQ(s.Pixel(1, 1), Color(0x102030));
    s.SetPixel(2, 2, fw::RGB(1, 2, 3));
    EXPECT_EQ(s.Pixel(2, 2), fw::RGB(1, 2, 3));
    // Outside: black, writes ignored.
    EXPECT_EQ(s.Pixel(-1, 0), Color(0));
    EXPECT_EQ(s.Pixel(5, 0), Color(0));
    s.SetPixel(9, 9, Color(0xFFFFFF));
}

TEST(Picture, TransformMapsEveryComponent)
{
    Picture pic(2, 1);
    pic.RGBSurface().SetPixel(0, 0, fw::RGB(0, 149, 200));
    pic.RGBSurface().SetPixel(1, 0, fw::RGB(150, 255, 10));
    // Transform maps each of red, green and blue through the 256-entry table. Here every component
    // below 150 becomes 150.
    std::vector<int> map(256);
    for (int i = 0; i < 256; ++i)
        map[std::size_t(i)] = std::max(i, 150);
    pic.RGBSurface().Transform(map);
    EXPECT_EQ(pic.RGBSurface().Pixel(0, 0), fw::RGB(150, 150, 200));
    EXPECT_EQ(pic.RGBSurface().Pixel(1, 0), fw::RGB(150, 255, 150));
}

TEST(Picture, LoadTurnsAlphaIntoTheMask)
{
    // Alpha 255 becomes a black (opaque) mask pixel, and alpha 0 becomes a white (transparent)
    // one.
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(10, 20, 30, 255));
    img.setPixel(1, 0, qRgba(10, 20, 30, 0));
    auto pic = Picture::FromImage(img);
    ASSERT_TRUE(pic->HasMask());
    EXPECT_EQ(hrvtest::rgbAt(*pic->Mask(false), 0, 0), 0x000000u);
    EXPECT_EQ(hrvtest::rgbAt(*pic->Mask(false), 1, 0), 0xFFFFFFu);
    // Load returns null for a file that cannot be read.
    EXPECT_EQ(Picture::Load("/nonexistent/none.png"), nullptr);
}

TEST(Color, ComponentsAndClamping)
{
    // Color packs 0xRRGGBB. RGB clamps each component to 0 to 255, so -5 becomes 0 and 300 becomes
    // 255.
    constexpr Color c(0x3C76C0);
    static_assert(c.Red() == 0x3C && c.Green() == 0x76 && c.Blue() == 0xC0);
    EXPECT_EQ(fw::RGB(100, 100, 100), Color(0x646464));
    EXPECT_EQ(fw::RGB(-5, 300, 7), Color(0x00FF07));
    EXPECT_EQ(Color::FromQColor(QColor(1, 2, 3)), fw::RGB(1, 2, 3));
}
