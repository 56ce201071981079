#pragma once

#include "fw/ui/Color.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace fw {
class Graphics;
}

class PrintLayoutTextBlock;

// Blocks are shared: one block can sit in a document's lists, a page
// column's lists and an options record's header at once. Arrays of blocks
// are shared too: the options record's PrintHeader is the document's Header.
using PrintBlock = std::shared_ptr<PrintLayoutTextBlock>;
using PrintBlockArray = std::vector<PrintBlock>;
using PrintBlockList = std::shared_ptr<PrintBlockArray>;

// One styled piece of a printed page: measures the height it needs for a
// width and paints itself at a position of a page.
//
// Tab mode (Tabs set and the text holds a TAB): field i of the text is drawn
// at stop i over a fill of Background from that stop to the right edge,
// starting 3 above the block's top; fields past the last stop are not drawn.
// Plain mode: one fill from the top over the width, the text by Alignment
// (1 left, 2 centred, 3 right-aligned at the page coordinate width - its
// width; 0 counts as 1, anything else draws the fill only). Fills are one
// line high (TextHeight + 7) however the text wraps; text is black.
class PrintLayoutTextBlock {
public:
    PrintLayoutTextBlock();
    virtual ~PrintLayoutTextBlock() = default;

    // A block whose LeftMargin this one takes over at every measure and
    // paint; not owned.
    std::weak_ptr<PrintLayoutTextBlock> AlignMargin;
    std::int64_t Alignment = 1;
    fw::Color Background;
    bool Bold = false;
    // "title" makes the column draw a square at the block's left edge.
    QString identifier;
    // -1 until the first measure (2 x TextHeight) or paint (18) resolves it.
    std::int64_t LeftMargin = -1;
    double Scale = 0.0;
    QString Tabs;
    QString Text;
    QString TextFont;
    std::int64_t TextSize = 0;

    // Every property but Text, the AlignMargin reference itself included.
    // Throws fw::NilObjectException for a null target.
    virtual void copyStyleTo(PrintLayoutTextBlock* target) const;
    // The height for the given width: trunc(TextHeight - TextAscent +
    // StringHeight(Text, width - LeftMargin - 10)) on a fresh measuring
    // picture, never the page, so heights do not depend on the printer.
    virtual void measure(std::int64_t& height, std::int64_t width);
    // Throws fw::NilObjectException for a null surface.
    virtual void Paint(fw::Graphics* g, std::int64_t x, std::int64_t y, std::int64_t width);

    // Whether Paint draws the block by its tab stops.
    bool isTabbed() const;
    // The stops of Tabs, in the order written; a field that is no number
    // is 0.
    std::vector<double> tabStops() const;
    // The font, size and bold of this block on a surface, and its tab
    // stops when it is tabbed, so a surface measures a row in the cells it
    // is drawn in.
    void applyStyle(fw::Graphics& g) const;

protected:
    // Alignment 0 becomes 1; AlignMargin's LeftMargin is taken over.
    void resolve();

private:
    // The last measure's inputs and result: a column measures each block
    // to fit it and again to paint it.
    struct Measured {
        QString text, font, tabs;
        std::int64_t size = 0, wrap = 0;
        bool bold = false;
        std::int64_t height = -1;
    };
    Measured mMeasured;
};
