/*
 * Checks the layout arithmetic of PrintLayoutColumn and PrintLayout using blocks of fixed height:
 * which blocks a column takes, where they are painted, and which are handed on. A column fills
 * TextBlock from its Header and then from the appended body, in order. It stops at the first block
 * whose bottom edge would pass Height; that block and everything after it go to BlockOverflow or
 * to a chained overflow column, and Clipping records whether any remain. PrintLayout sizes its
 * columns from the page, draws them side by side, and passes font, scale and notes settings to the
 * blocks they hold. Positions are read from the fill, outline and line operations a
 * RecordingGraphics captures.
 */
#include "print/PrintLayout.h"

#include "fw/ui/RecordingGraphics.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Op = fw::RecordingGraphics::Op;

// A block of a fixed height, so the fitting arithmetic shows plainly.
class FixedBlock final : public PrintLayoutTextBlock {
public:
    FixedBlock(QString text, std::int64_t height) : mHeight(height) { Text = std::move(text); }
    // Ignores the width but still resolves the block as a real one would. It counts calls so a
    // test can see how often measuring happened.
    void measure(std::int64_t& height, std::int64_t width) override
    {
        (void)width;
        resolve();
        ++measured;
        height = mHeight;
    }
    int measured = 0;

private:
    std::int64_t mHeight;
};

PrintBlock fixed(const QString& text, std::int64_t height)
{
    return std::make_shared<FixedBlock>(text, height);
}

PrintBlockArray fixedBlocks(int n, std::int64_t height, const QString& prefix = "b")
{
    PrintBlockArray out;
    for (int i = 0; i < n; ++i)
        out.push_back(fixed(prefix + QString::number(i), height));
    return out;
}

// Scale 1 keeps painted positions equal to measured ones.
std::shared_ptr<PrintLayoutColumn> column(std::int64_t width, std::int64_t height)
{
    auto c = std::make_shared<PrintLayoutColumn>();
    c->Width = width;
    c->Height = height;
    c->Scale = 1.0;
    return c;
}

} // namespace

TEST(PrintLayoutColumn, FillsA700HighPageAt18Plus27k)
{
    // Blocks start 18 down, and each takes its 20 plus a gap of 7, so block k sits at 18 + 27k.
    // Block 24 ends at 686, while block 25 would end at 713, past 700. That leaves the header and
    // 24 body blocks, with body[24] to body[29] left over.
    auto col = column(612, 700);
    col->Header.push_back(fixed("head", 20));
    const PrintBlockArray body = fixedBlocks(30, 20);
    col->appendItems(body);
    ASSERT_EQ(col->TextBlock.size(), 25u) << "the header and 24 body blocks";
    EXPECT_EQ(col->TextBlock[0], col->Header[0]);
    EXPECT_TRUE(col->Clipping);
    ASSERT_EQ(col->BlockOverflow.size(), 6u);
    EXPECT_EQ(col->BlockOverflow.front(), body[24]);
    EXPECT_EQ(col->BlockOverflow.back(), body[29]);

    fw::RecordingGraphics page(612, 700);
    col->Paint(&page, 18, 18);
    const auto fills = page.OpsOf(Op::Fill);
    ASSERT_EQ(fills.size(), 25u);
    for (std::size_t k = 0; k < fills.size(); ++k)
        EXPECT_EQ(fills[k].y, 18 + 27 * double(k)) << k;
    EXPECT_EQ(fills.back().y + 20, 686);
    // 594 is the 612 column width less the 18 it is painted at.
    EXPECT_EQ(fills.front().w, 594);
}

TEST(PrintLayoutColumn, FitsByTheBottomEdgeAndNeverOutOfOrder)
{
    {
        // 18 + 20 = 38 exactly: a block ending right on Height still fits.
        auto col = column(612, 38);
        col->appendItems({fixed("exact", 20)});
        EXPECT_EQ(col->TextBlock.size(), 1u) << "bottom edge exactly on Height";
        EXPECT_FALSE(col->Clipping);
    }
    {
        auto col = column(612, 100);
        // The tall block would end at 45 + 90 = 135, so it goes over. The small block behind it
        // goes over too, although it would fit.
        const PrintBlockArray body = {fixed("a", 20), fixed("tall", 90), fixed("small", 5)};
        col->appendItems(body);
        ASSERT_EQ(col->TextBlock.size(), 1u);
        EXPECT_EQ(col->BlockOverflow, (PrintBlockArray{body[1], body[2]}));
    }
    {
        auto col = column(612, 100);
        // Header blocks obey the same fitting rule as body blocks.
        const PrintBlockArray header = {fixed("h1", 20), fixed("h2", 90)};
        col->Header = header;
        const PrintBlockArray body = {fixed("a", 5)};
        col->appendItems(body);
        EXPECT_EQ(col->TextBlock, (PrintBlockArray{header[0]}));
        EXPECT_EQ(col->BlockOverflow, (PrintBlockArray{header[1], body[0]}))
            << "a header block that does not fit goes over with all after it";
        EXPECT_TRUE(col->Clipping);
    }
    {
        auto col = column(612, 100);
        col->appendItems({});
        EXPECT_TRUE(col->TextBlock.empty());
        EXPECT_FALSE(col->Clipping);
        EXPECT_TRUE(col->BlockOverflow.empty());
    }
}

TEST(PrintLayout, SizesColumnsFromThePageAndAnswersTheClippingOne)
{
    fw::RecordingGraphics page(612, 792);
    // A lone column with no sizes takes the whole page, 612 by 792.
    PrintLayout one;
    one.Column.push_back(std::make_shared<PrintLayoutColumn>());
    one.setupColumnsForDraw(&page);
    EXPECT_EQ(one.Column[0]->Width, 612);
    EXPECT_EQ(one.Column[0]->Height, 792);

    PrintLayout two;
    // Two columns split the width at 306 each. The second is painted at 306 + 18 = 324, and each
    // fill is 306 − 18 = 288 wide.
    two.Column = {std::make_shared<PrintLayoutColumn>(), std::make_shared<PrintLayoutColumn>()};
    two.setScale(1.0);
    two.setupColumnsForDraw(&page);
    EXPECT_EQ(two.Column[1]->Width, 306);
    two.Column[0]->appendItems({fixed("left", 20)});
    // The 800-high block cannot fit, so column 1 clips and is the one reported.
    two.Column[1]->appendItems({fixed("right", 20), fixed("over", 800)});
    EXPECT_TRUE(two.isClipping());
    EXPECT_EQ(two.getClippingColumn(), two.Column[1]);
    two.Draw(&page);
    const auto fills = page.OpsOf(Op::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].x, 18);
    EXPECT_EQ(fills[1].x, 324);
    EXPECT_EQ(fills[0].w, 288);

    PrintLayout none;
    none.Column.push_back(column(612, 792));
    none.Column[0]->appendItems({fixed("a", 20)});
    EXPECT_FALSE(none.isClipping());
    EXPECT_EQ(none.getClippingColumn(), nullptr);
}

TEST(PrintLayoutColumn, DrawsTheTitleSquareOncePerColumnSize)
{
    auto title = std::make_shared<PrintLayoutTextBlock>();
    title->Text = "Report";
    title->TextFont = "System";
    title->Bold = true;
    title->identifier = "title";
    auto second = std::make_shared<PrintLayoutTextBlock>();
    title->copyStyleTo(second.get());
    second->Text = "Second";
    second->TextFont = "SmallSystem";
    auto col = column(612, 792);
    // Scale 2 does not enlarge the square: its side still equals the unscaled metric computed
    // below.
    col->Scale = 2;
    col->appendItems({title, second});
    fw::RecordingGraphics page(612, 792);
    col->Paint(&page, 18, 18);

    QImage img(1, 1, QImage::Format_ARGB32);
    fw::Graphics g(&img);
    g.SetTextFont("System");
    g.SetBold(true);
    // The expected side is computed from the bold System font's text height and ascent, truncated
    // to a whole number.
    const double side = std::trunc(g.TextHeight() - g.TextAscent() + g.TextHeight());
    const auto squares = page.OpsOf(Op::Outline);
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_EQ(squares[0].x, 18);
    EXPECT_EQ(squares[0].y, 19);
    EXPECT_EQ(squares[0].w, side);
    EXPECT_EQ(squares[0].h, side);
    // The square is outlined with a pen of 2, and the page pen is back at 1 afterwards.
    EXPECT_EQ(squares[0].pen, 2);
    EXPECT_EQ(squares[1].w, side) << "the side is taken from the first title block";
    EXPECT_EQ(page.PenHeight(), 1);
}

TEST(PrintLayoutColumn, RulesNotesLinesBelowTheLastBlock)
{
    auto col = column(612, 700);
    col->NotesFiller = true;
    col->appendItems({});
    fw::RecordingGraphics page(612, 700);
    col->Paint(&page, 18, 18);
    const auto lines = page.OpsOf(Op::Line);
    ASSERT_EQ(lines.size(), 26u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].y, 43 + 26 * double(i));
        EXPECT_EQ(lines[i].h, lines[i].y);
        EXPECT_EQ(lines[i].x, 18);
        EXPECT_EQ(lines[i].w, 605);
    }
    EXPECT_EQ(lines.back().y, 693);

    auto plain = column(612, 700);
    plain->appendItems({fixed("a", 20)});
    fw::RecordingGraphics page2(612, 700);
    plain->Paint(&page2, 18, 18);
    // Without NotesFiller, nothing is ruled.
    EXPECT_TRUE(page2.OpsOf(Op::Line).empty());
}

TEST(PrintLayoutColumn, OverflowColumnTakesTheBlocksLeftOver)
{
    // The 100-high column holds three blocks, ending at 38, 65 and 92. The 70-high overflow column
    // holds two, ending at 38 and 65, and the sixth stays in its BlockOverflow.
    auto col = column(306, 100);
    col->overflow = column(306, 70);
    const PrintBlockArray body = fixedBlocks(6, 20);
    col->appendItems(body);
    EXPECT_FALSE(col->Clipping);
    EXPECT_TRUE(col->BlockOverflow.empty());
    EXPECT_EQ(col->TextBlock.size(), 3u);
    EXPECT_EQ(col->overflow->TextBlock, (PrintBlockArray{body[3], body[4]}));
    EXPECT_EQ(col->overflow->BlockOverflow, (PrintBlockArray{body[5]}));
    EXPECT_TRUE(col->overflow->Clipping);

    PrintLayout layout;
    layout.Column.push_back(col);
    // Settings reach every placed block in the chain, but not the block left over.
    layout.setTextFont("SmallSystem");
    EXPECT_EQ(body[0]->TextFont, "SmallSystem");
    EXPECT_EQ(body[4]->TextFont, "SmallSystem");
    EXPECT_TRUE(body[5]->TextFont.isEmpty()) << "left over: keeps its font";
    layout.setScale(3);
    EXPECT_EQ(body[4]->Scale, 3);
    layout.setNotesFiller(true);
    EXPECT_TRUE(col->NotesFiller);

    // Clearing empties both columns and resets their Clipping, while the left-over block stays in
    // BlockOverflow.
    col->removeAllObjects();
    EXPECT_TRUE(col->TextBlock.empty());
    EXPECT_TRUE(col->overflow->TextBlock.empty());
    EXPECT_FALSE(col->overflow->Clipping);
    EXPECT_EQ(col->overflow->BlockOverflow.size(), 1u) << "kept";
}
