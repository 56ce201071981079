#pragma once

#include "print/PrintLayoutTextBlock.h"

#include <QString>

#include <cstdint>
#include <memory>

// One column of a printed page: places its header blocks and then body
// blocks from the top (18) down while each block's bottom edge stays within
// Height, 7 apart, and keeps the rest, in order, as its overflow. Blocks
// are measured and painted at the width Width - 18.
class PrintLayoutColumn {
public:
    PrintBlockArray BlockOverflow;
    bool Clipping = false;
    PrintBlockArray Header;
    std::int64_t Height = 0;
    // Pen height of the square drawn at a title block and of ruled lines.
    double Scale = 0.0;
    PrintBlockArray TextBlock;
    std::int64_t Width = 0;
    // Draw ruled lines for handwritten notes below the last block.
    bool NotesFiller = false;
    // Takes the blocks this column cannot place, instead of BlockOverflow.
    std::shared_ptr<PrintLayoutColumn> overflow;

    // Places Header and then `items`; once one block has not fitted, every
    // later one goes to the overflow too. TextBlock is not emptied first.
    void appendItems(const PrintBlockArray& items);
    void Paint(fw::Graphics* g, std::int64_t x, std::int64_t y);
    void removeAllObjects();
    void setScale(double scale);
    void setTextFont(const QString& font);

    // Where the next block would go after the last appendItems.
    std::int64_t nextTop() const { return mNextTop; }
    // The width blocks are measured and painted at.
    std::int64_t blockWidth() const;

private:
    std::int64_t mNextTop = 18;
};
