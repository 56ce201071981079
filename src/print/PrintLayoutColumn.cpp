/*
 * Lays out and paints one column of a printed page. appendItems places Header, then the body
 * blocks, downward, measuring each. The first block that does not fit, and every block after it,
 * goes to the linked overflow column, which lays them out the same way, or else to BlockOverflow
 * with Clipping set. Paint measures the placed blocks again to step by the same heights and can
 * add ruled lines; the setters and removeAllObjects walk the overflow chain too.
 */
#include "print/PrintLayoutColumn.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "fw/ui/Graphics.h"

#include <cmath>

namespace {

// A null block in any list throws rather than being skipped.
PrintLayoutTextBlock& deref(const PrintBlock& block)
{
    if (!block)
        throw fw::NilObjectException("no block");
    return *block;
}

} // namespace

void PrintLayoutColumn::appendItems(const PrintBlockArray& items)
{
    Clipping = false;
    // A caller may hand in one of this column's own arrays.
    PrintBlockArray own;
    const PrintBlockArray* body = &items;
    // Copied first because BlockOverflow is cleared and TextBlock grows below, which would change
    // an aliased input while it is being read.
    if (&items == &BlockOverflow || &items == &TextBlock || &items == &Header) {
        own = items;
        body = &own;
    }
    BlockOverflow.clear();
    const PrintBlockArray header = Header;
    PrintBlockArray left;
    std::int64_t y = 18;
    bool over = false;
    const std::int64_t width = blockWidth();
    // Once one block has not fitted, the rest go over in order without
    // being measured: nothing on this page depends on their heights, and a
    // long report would otherwise measure every remaining block per page.
    auto place = [&](const PrintBlockArray& blocks) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (!over) {
                std::int64_t h = 0;
                deref(blocks[i]).measure(h, width);
                fw::BackgroundTask();
                // A block fits while its bottom edge stays within Height: with Height 700 and y
                // 18, a 40-high block fits and the next one starts at 18 + 40 + 7 = 65.
                if (y + h <= Height) {
                    TextBlock.push_back(blocks[i]);
                    y = y + h + 7;
                    continue;
                }
                over = true;
            }
            left.insert(left.end(), blocks.begin() + std::ptrdiff_t(i), blocks.end());
            return;
        }
    };
    place(header);
    place(*body);
    // Recorded even after an overflow: it is where the first unplaced block would have gone.
    mNextTop = y;
    if (!over)
        return;
    // The chained column places its own Header before these blocks, and this column's Clipping
    // stays false.
    if (overflow) {
        overflow->appendItems(left);
        return;
    }
    Clipping = true;
    BlockOverflow = std::move(left);
}

std::int64_t PrintLayoutColumn::blockWidth() const
{
    return static_cast<std::int64_t>(std::trunc(double(Width) - 18.0));
}

void PrintLayoutColumn::Paint(fw::Graphics* g, std::int64_t x, std::int64_t y)
{
    if (!g)
        throw fw::NilObjectException("Paint: no page");
    std::int64_t cy = y;
    std::int64_t titleBox = 0;
    const std::int64_t width = blockWidth();
    for (const PrintBlock& block : TextBlock) {
        PrintLayoutTextBlock& b = deref(block);
        std::int64_t h = 0;
        b.measure(h, width);
        b.Paint(g, x, cy, width);
        if (b.identifier == QLatin1String("title")) {
            // The square's side is one descent plus one text height, read from the page after the
            // first title block has applied its style; it is worked out once and reused for later
            // titles.
            if (titleBox == 0)
                titleBox = static_cast<std::int64_t>(
                    std::trunc(g->TextHeight() - g->TextAscent() + g->TextHeight()));
            g->SetPenHeight(static_cast<int>(Scale));
            g->DrawRect(double(x), double(cy + 1), double(titleBox), double(titleBox));
            g->SetPenHeight(1);
        }
        cy = cy + h + 7;
        fw::BackgroundTask();
    }
    if (!NotesFiller)
        return;
    cy = cy + 5;
    while (Height - cy >= 15) {
        g->SetPenHeight(static_cast<int>(Scale));
        g->DrawLine(double(x), double(cy + 20), double(x + Width - 25), double(cy + 20));
        // 20 / 3 is integer division, so rules are 26 apart; the loop stops once less than 15
        // remains below cy.
        cy = cy + 20 + 20 / 3;
        g->SetPenHeight(1);
    }
}

void PrintLayoutColumn::removeAllObjects()
{
    // Only placed blocks are dropped; BlockOverflow and Header keep theirs.
    TextBlock.clear();
    if (overflow)
        overflow->removeAllObjects();
    Clipping = false;
}

void PrintLayoutColumn::setScale(double scale)
{
    Scale = scale;
    for (const PrintBlock& block : TextBlock) {
        deref(block).Scale = scale;
        fw::BackgroundTask();
    }
    if (overflow)
        overflow->setScale(scale);
}

void PrintLayoutColumn::setTextFont(const QString& font)
{
    for (const PrintBlock& block : TextBlock) {
        deref(block).TextFont = font;
        fw::BackgroundTask();
    }
    if (overflow)
        overflow->setTextFont(font);
}
