#pragma once

#include "print/PrintLayoutTextBlock.h"

// A printable report: header blocks at the top of every page and body blocks
// below them, flowing over as many pages as they need.
class PrintDocument {
public:
    // Split every appended block at its line ends.
    bool AutoBreakup = true;
    // Printed at the top of every page; a caller may replace the array
    // itself (the options record's PrintHeader) or add to it.
    PrintBlockList Header = std::make_shared<PrintBlockArray>();

    // With AutoBreakup each line of the block's text becomes a new block in
    // the block's style (any line end: CR LF text gives no blank rows);
    // without, the block itself is kept.
    void appendTextBlock(const PrintBlock& block);
    // Asks for a printer and prints every page. False when the dialog was
    // cancelled (silently) or the job failed (the user is told why).
    //
    // Every page takes at least one line, so printing always ends: a body
    // block taller than the room below the header is split at its wrapped
    // lines, those that fit here and the rest on the next page (a tabbed
    // block is placed whole and cut at the page's bottom edge instead); when
    // the header leaves no room for one line, the first page holds the
    // header alone, cut at the bottom edge, and the body follows on pages
    // without it.
    bool Print();

    const PrintBlockArray& textBlocks() const { return mTextBlockList; }

private:
    PrintBlockArray mTextBlockList;
};
