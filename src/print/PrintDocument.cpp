#include "print/PrintDocument.h"

#include "print/PrintLayout.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "fw/core/MessageService.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/Services.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

struct Line {
    QString text;
    bool endsParagraph = false;
};

// A block on a 1 x 1 picture in its font: it measures as the block's own
// measure does, never on the page.
class BlockMetrics {
public:
    explicit BlockMetrics(const PrintLayoutTextBlock& block) : mBlock(block) { block.applyStyle(mG); }

    // The height of `lines` wrapped lines, as measure counts it: the descent
    // once and a text height per line.
    double linesHeight(std::size_t lines) const
    {
        return std::trunc(mG.TextHeight() - mG.TextAscent() + double(lines) * mG.TextHeight());
    }

    // The lines the block's text wraps into when measured at `width`.
    std::vector<Line> wrappedLines(std::int64_t width) const
    {
        const double wrap = double(width - mBlock.LeftMargin - 10);
        std::vector<Line> out;
        for (const QString& para : fw::SplitLines(mBlock.Text)) {
            const QStringList lines = mG.BreakLines(para, wrap);
            for (int i = 0; i < lines.size(); ++i)
                out.push_back({lines[i], i == lines.size() - 1});
        }
        return out;
    }

private:
    const PrintLayoutTextBlock& mBlock;
    QImage mPicture{1, 1, QImage::Format_ARGB32};
    fw::Graphics mG{&mPicture};
};

QString joined(const std::vector<Line>& lines, std::size_t from, std::size_t to)
{
    QString text;
    for (std::size_t i = from; i < to; ++i) {
        text += lines[i].text;
        if (lines[i].endsParagraph && i + 1 < to)
            text += QLatin1Char('\n');
    }
    return text;
}

PrintBlock styledCopy(const PrintLayoutTextBlock& from, const QString& text)
{
    auto block = std::make_shared<PrintLayoutTextBlock>();
    block->Text = text;
    from.copyStyleTo(block.get());
    return block;
}

// One page: a column as large as the page with `header` (if any) at its
// top, then the blocks carried over from the page before and the
// document's blocks from `next` on, as many as can fit. `taken` is how many
// of the document's blocks the page was offered.
//
// A block takes its height and 7 more, so no more than Height / 7 + 1
// blocks fit on a page; should every block offered fit all the same (one
// that measures less than nothing), the page is laid out again with twice
// as many.
std::unique_ptr<PrintLayout> layOutPage(fw::Graphics* page, const PrintBlockArray* header,
                                        const PrintBlockArray& carried,
                                        const PrintBlockArray& blocks, std::size_t next,
                                        std::size_t& taken)
{
    std::size_t offer = 0;
    for (;;) {
        auto layout = std::make_unique<PrintLayout>();
        layout->Column.push_back(std::make_shared<PrintLayoutColumn>());
        layout->setScale(1.0);
        layout->setupColumnsForDraw(page);
        PrintLayoutColumn& col = *layout->Column[0];
        if (header)
            col.Header = *header;
        if (offer == 0)
            offer = std::size_t(std::max<std::int64_t>(col.Height, 0) / 7 + 2);
        taken = std::min(offer - std::min(offer, carried.size()), blocks.size() - next);
        PrintBlockArray items;
        items.reserve(carried.size() + taken);
        items.insert(items.end(), carried.begin(), carried.end());
        items.insert(items.end(), blocks.begin() + std::ptrdiff_t(next),
                     blocks.begin() + std::ptrdiff_t(next + taken));
        col.appendItems(items);
        if (col.Clipping || next + taken == blocks.size())
            return layout;
        offer *= 2;
    }
}

// Whether the header, when nothing of the body went on the page, leaves no
// room for one line of the first body block: it did not fit whole, or the
// line does not fit below it.
bool headerLeavesNoRoom(const PrintLayoutColumn& col)
{
    if (col.TextBlock.size() < col.Header.size())
        return true;
    if (col.Header.empty())
        return false;
    const BlockMetrics metrics(*col.BlockOverflow.front());
    return metrics.linesHeight(1) > double(col.Height - col.nextTop());
}

// The header takes the page alone, cut at the bottom edge: header blocks
// left over move from the head of the overflow onto the page.
void placeHeaderAlone(PrintLayoutColumn& col)
{
    const std::size_t placed = col.TextBlock.size();
    for (std::size_t i = placed; i < col.Header.size(); ++i)
        col.TextBlock.push_back(col.Header[i]);
    col.BlockOverflow.erase(col.BlockOverflow.begin(),
                            col.BlockOverflow.begin() + std::ptrdiff_t(col.Header.size() - placed));
    col.Clipping = !col.BlockOverflow.empty();
}

// Places the column's first left-over body block on a page where nothing
// else fits: the lines that fit, or the whole block cut at the bottom edge.
void placeTallBlock(PrintLayoutColumn& col)
{
    const PrintBlock first = col.BlockOverflow.front();
    const BlockMetrics metrics(*first);
    const std::vector<Line> lines = metrics.wrappedLines(col.blockWidth());
    const std::int64_t room = col.Height - col.nextTop();
    std::size_t fit = 0;
    while (fit < lines.size() && metrics.linesHeight(fit + 1) <= double(room))
        ++fit;
    fit = std::max<std::size_t>(fit, 1);
    if (first->isTabbed() || fit >= lines.size()) {
        col.TextBlock.push_back(first);
        col.BlockOverflow.erase(col.BlockOverflow.begin());
    } else {
        col.TextBlock.push_back(styledCopy(*first, joined(lines, 0, fit)));
        col.BlockOverflow.front() = styledCopy(*first, joined(lines, fit, lines.size()));
    }
    col.Clipping = !col.BlockOverflow.empty();
}

} // namespace

void PrintDocument::appendTextBlock(const PrintBlock& block)
{
    if (!AutoBreakup) {
        mTextBlockList.push_back(block);
        return;
    }
    if (!block)
        throw fw::NilObjectException("appendTextBlock: no block");
    for (const QString& line : fw::SplitLines(block->Text)) {
        mTextBlockList.push_back(styledCopy(*block, line));
        fw::BackgroundTask();
    }
}

bool PrintDocument::Print()
{
    std::unique_ptr<fw::Graphics> page = fw::OpenPrinterDialog();
    if (!page)
        return false;
    if (!Header)
        throw fw::NilObjectException("Print: no header");

    bool withHeader = true;
    // The body still to print is what the last page left over, then the
    // document's blocks from `next` on. A page is offered only as many
    // blocks as can fit on it, so a page costs the same however long the
    // report is and nothing of a page is kept once it is drawn.
    PrintBlockArray carried;
    std::size_t next = 0;
    for (;;) {
        std::size_t taken = 0;
        std::unique_ptr<PrintLayout> layout = layOutPage(
            page.get(), withHeader ? Header.get() : nullptr, carried, mTextBlockList, next, taken);
        PrintLayoutColumn& col = *layout->Column[0];
        if (col.Clipping && col.TextBlock.size() <= col.Header.size()) {
            // Nothing of the body went on this page.
            if (headerLeavesNoRoom(col)) {
                // The body goes on pages without the header.
                placeHeaderAlone(col);
                withHeader = false;
            } else {
                placeTallBlock(col);
            }
        }
        layout->Draw(page.get());
        carried = std::move(col.BlockOverflow);
        next += taken;
        layout.reset();
        if (carried.empty() && next == mTextBlockList.size())
            break;
        if (!page->NextPage())
            break;
        fw::BackgroundTask();
    }

    QString why;
    const bool printed = page->EndJob(&why);
    page.reset();
    if (!printed) {
        QString text = QStringLiteral("The report could not be printed.");
        if (!why.isEmpty())
            text += QStringLiteral("\n\n") + why;
        fw::MsgBox(text);
    }
    return printed;
}
