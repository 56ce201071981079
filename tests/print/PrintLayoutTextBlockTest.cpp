/*
 * Unit tests for PrintLayoutTextBlock: its defaults, how measure computes a height and fixes the
 * left margin, how Paint lays text out by tab stops or alignment, and how copyStyleTo copies the
 * style. Each test builds blocks through the block helper and checks them against metrics from a
 * fw::Graphics on a 1x1 image. Paint output is checked through the ops a RecordingGraphics keeps.
 * Expected positions are derived from the same font metrics, so the tests hold for any font size.
 */
#include "print/PrintLayoutTextBlock.h"

#include "fw/core/Exceptions.h"
#include "fw/ui/RecordingGraphics.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Op = fw::RecordingGraphics::Op;

// Returns the line height a Graphics reports for the font, so expectations follow the real font
// metrics.
double textHeight(const QString& font, bool bold = false)
{
    // A 1x1 image is enough to get a Graphics for measuring fonts without a page.
    QImage img(1, 1, QImage::Format_ARGB32);
    fw::Graphics g(&img);
    g.SetTextFont(font);
    g.SetBold(bold);
    return g.TextHeight();
}

PrintBlock block(const QString& text, const QString& tabs = QString(), std::int64_t alignment = 1)
{
    auto b = std::make_shared<PrintLayoutTextBlock>();
    b->Text = text;
    b->TextFont = QStringLiteral("System");
    b->Tabs = tabs;
    b->Alignment = alignment;
    // Scale starts at 0.0, so each test block is given a scale of 1.0.
    b->Scale = 1.0;
    return b;
}

} // namespace

TEST(PrintLayoutTextBlock, StartsWithItsDefaults)
{
    PrintLayoutTextBlock b;
    EXPECT_EQ(b.LeftMargin, -1);
    EXPECT_EQ(b.Alignment, 1);
    EXPECT_EQ(b.Background, fw::RGB(255, 255, 255));
    EXPECT_EQ(b.TextSize, 0);
    EXPECT_EQ(b.Scale, 0.0);
    EXPECT_FALSE(b.Bold);
    EXPECT_TRUE(b.Text.isEmpty() && b.Tabs.isEmpty() && b.TextFont.isEmpty()
                && b.identifier.isEmpty());
    EXPECT_EQ(b.AlignMargin.lock(), nullptr);
}

TEST(PrintLayoutTextBlock, LeftMarginIsResolvedOnceAndAlignMarginWins)
{
    const double th = textHeight("System");
    auto measured = block("x");
    std::int64_t h = 0;
    measured->measure(h, 594);
    // A LeftMargin of -1 is resolved by the first measure to twice the text height, truncated.
    EXPECT_EQ(measured->LeftMargin, std::int64_t(std::trunc(2.0 * th)));
    measured->TextFont = QStringLiteral("SmallSystem");
    measured->measure(h, 594);
    fw::RecordingGraphics page;
    measured->Paint(&page, 18, 18, 594);
    // The second measure with another font and the Paint both keep the margin from the first
    // measure.
    EXPECT_EQ(measured->LeftMargin, std::int64_t(std::trunc(2.0 * th))) << "never recomputed";

    auto painted = block("x");
    painted->Paint(&page, 18, 18, 594);
    // With no measure first, Paint takes its x argument as the left margin.
    EXPECT_EQ(painted->LeftMargin, 18) << "painted without a measure";

    auto other = block("y");
    other->LeftMargin = 30;
    auto follower = block("z");
    follower->LeftMargin = 5;
    // AlignMargin overrides the block's own LeftMargin of 5 whenever it is set.
    follower->AlignMargin = other;
    follower->measure(h, 594);
    EXPECT_EQ(follower->LeftMargin, 30);
    other->LeftMargin = 44;
    follower->Paint(&page, 18, 18, 594);
    // Paint takes the linked block's margin again, so a change made after measure still reaches
    // the follower.
    EXPECT_EQ(follower->LeftMargin, 44);
}

TEST(PrintLayoutTextBlock, MeasureIsDescentPlusTheWrappedLines)
{
    const QString longText = QString("word ").repeated(80);
    struct Case {
        const char* name;
        QString font;
        bool bold;
        QString text;
        std::int64_t width;
    };
    const Case cases[] = {
        {"one line", "System", false, "Acme\t03/05/2024", 594},
        {"empty", "System", false, "", 594},
        {"small bold", "SmallSystem", true, "Totals:", 594},
        {"wraps", "System", false, longText, 594},
        {"wraps narrower", "SmallSystem", false, longText, 200},
        {"line ends", "System", false, "a\r\nb\nc", 594},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = block(c.text);
        b->TextFont = c.font;
        b->Bold = c.bold;
        // h starts at -1, so the expectation shows that measure assigns the height rather than
        // adding to it.
        std::int64_t h = -1;
        b->measure(h, c.width);

        QImage img(1, 1, QImage::Format_ARGB32);
        fw::Graphics g(&img);
        g.SetTextFont(c.font);
        g.SetBold(c.bold);
        // The wrap width is the block width less the left margin and 10. For 594 and a margin of
        // 2*th, that is 584 - 2*th.
        const double wrap = double(c.width - b->LeftMargin - 10);
        EXPECT_EQ(h, std::int64_t(std::trunc(g.TextHeight() - g.TextAscent()
                                             + g.StringHeight(c.text, wrap))));
        // Even empty text measures at least one line height, because the descent and one line are
        // always counted.
        EXPECT_GE(h, std::int64_t(g.TextHeight()));
    }
    auto wide = block(longText);
    auto narrow = block(longText);
    std::int64_t hw = 0, hn = 0;
    wide->measure(hw, 594);
    narrow->measure(hn, 200);
    // The same text wraps into more lines at 200 than at 594, so its height is greater.
    EXPECT_GT(hn, hw);
    EXPECT_GT(hw, std::int64_t(2 * textHeight("System")));
}

TEST(PrintLayoutTextBlock, PaintsByTabStopsOrAlignment)
{
    const double th = textHeight("System");
    fw::RecordingGraphics probe;
    probe.SetTextFont("System");
    const double sw100 = probe.StringWidth("Report");
    const QString wide = QString("W").repeated(120);
    const double swWide = probe.StringWidth(wide);

    struct Fill {
        double x, y, w;
    };
    struct Text {
        QString text;
        double x;
    };
    struct Case {
        const char* name;
        QString tabs;
        QString text;
        std::int64_t alignment;
        std::int64_t x, width;
        std::vector<Fill> fills;
        std::vector<Text> texts;
        std::int64_t alignmentAfter;
    };
    const std::int64_t y = 100;
    // In tab mode each stop s gives a fill at x+s, y-3, width-s and a field drawn at x+s, in the
    // stops' written order. Extra fields are dropped, and a stop with no field gets an empty
    // string.
    const Case cases[] = {
        {"tab mode: fields at their stops, the third not drawn", "0, 200", "a\tb\tc", 1, 18, 594,
         {{18, y - 3, 594}, {218, y - 3, 394}}, {{"a", 18}, {"b", 218}}, 1},
        {"stops in written order, fewer fields than stops", "200, 0, 300", "a\tb", 1, 18, 594,
         {{218, y - 3, 394}, {18, y - 3, 594}, {318, y - 3, 294}}, {{"a", 218}, {"b", 18}, {"", 318}}, 1},
        {"a stop that is no number is 0", "abc, 100", "a\tb", 1, 18, 594,
         {{18, y - 3, 594}, {118, y - 3, 494}}, {{"a", 18}, {"b", 118}}, 1},
        {"tabs but no TAB: plain", "0, 200", "Acme", 1, 18, 594, {{18, y, 594}}, {{"Acme", 18}}, 1},
        {"TAB but no tabs: one string", "", "a\tb", 1, 18, 594, {{18, y, 594}}, {{"a\tb", 18}}, 1},
        {"left", "", "Report", 1, 18, 594, {{18, y, 594}}, {{"Report", 18}}, 1},
        {"alignment 0 is left and stored as 1", "", "Report", 0, 18, 594, {{18, y, 594}},
         {{"Report", 18}}, 1},
        {"right ends at the page coordinate width", "", "Report", 3, 18, 500, {{18, y, 500}},
         {{"Report", 500 - sw100}}, 3},
        {"centred", "", "Report", 2, 18, 500, {{18, y, 500}},
         {{"Report", 18 + 250 - sw100 / 2}}, 2},
        {"centred but too wide: at x", "", wide, 2, 18, 100, {{18, y, 100}}, {{wide, 18}}, 2},
        {"alignment 5: the fill only", "", "Report", 5, 18, 500, {{18, y, 500}}, {}, 5},
    };
    // The centring case needs a string wider than the 100-wide block plus both 18 margins, so that
    // it falls back to x.
    ASSERT_GT(swWide, 100 + 2 * 18);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = block(c.text, c.tabs, c.alignment);
        b->Background = fw::RGB(200, 200, 200);
        fw::RecordingGraphics page;
        b->Paint(&page, c.x, y, c.width);
        const auto fills = page.OpsOf(Op::Fill);
        ASSERT_EQ(fills.size(), c.fills.size());
        for (std::size_t i = 0; i < fills.size(); ++i) {
            EXPECT_DOUBLE_EQ(fills[i].x, c.fills[i].x);
            EXPECT_DOUBLE_EQ(fills[i].y, c.fills[i].y);
            EXPECT_DOUBLE_EQ(fills[i].w, c.fills[i].w);
            // Every fill is the text height plus 7 tall, whatever the mode.
            EXPECT_DOUBLE_EQ(fills[i].h, th + 7);
            EXPECT_EQ(fills[i].color, fw::RGB(200, 200, 200));
        }
        const auto texts = page.OpsOf(Op::Text);
        ASSERT_EQ(texts.size(), c.texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.texts[i].text);
            EXPECT_NEAR(texts[i].x, c.texts[i].x, 1e-9);
            // Text is drawn at the top y plus one text height, even in tab mode where the fill
            // moves up by 3.
            EXPECT_DOUBLE_EQ(texts[i].y, y + th);
            // Here width - 18 equals both width - x and width - LeftMargin, because Paint takes x
            // = 18 as the margin.
            EXPECT_DOUBLE_EQ(texts[i].wrap, double(c.width - 18));
            EXPECT_EQ(texts[i].color, fw::RGB(0, 0, 0));
            EXPECT_EQ(texts[i].font, "System");
        }
        // Alignment 0 is rewritten to 1 by Paint. Other values, even 5, which draws no text, are
        // kept.
        EXPECT_EQ(b->Alignment, c.alignmentAfter);
    }
}

TEST(PrintLayoutTextBlock, CopyStyleToKeepsTheTargetsTextAndSharesAlignMargin)
{
    auto margin = block("m");
    auto src = block("source", "0, 200", 3);
    src->AlignMargin = margin;
    src->Bold = true;
    src->identifier = "title";
    src->LeftMargin = 12;
    src->Scale = 2.5;
    src->TextFont = "SmallSystem";
    src->TextSize = 9;
    src->Background = fw::RGB(1, 2, 3);
    PrintLayoutTextBlock target;
    target.Text = "kept";
    src->copyStyleTo(&target);
    EXPECT_EQ(target.Text, "kept");
    // AlignMargin points to the same block as the source's and is not a copy of it.
    EXPECT_EQ(target.AlignMargin.lock(), margin);
    EXPECT_EQ(target.Alignment, 3);
    EXPECT_TRUE(target.Bold);
    EXPECT_EQ(target.identifier, "title");
    EXPECT_EQ(target.LeftMargin, 12);
    EXPECT_EQ(target.Scale, 2.5);
    EXPECT_EQ(target.Tabs, "0, 200");
    EXPECT_EQ(target.TextFont, "SmallSystem");
    EXPECT_EQ(target.TextSize, 9);
    EXPECT_EQ(target.Background, fw::RGB(1, 2, 3));
    // Both methods throw on a null target before they change anything the test can observe.
    EXPECT_THROW(src->copyStyleTo(nullptr), fw::NilObjectException);
    EXPECT_THROW(src->Paint(nullptr, 0, 0, 10), fw::NilObjectException);
}
