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

// The lines a block's text wraps into when measured at `width`.
std::vector<Line> wrappedLines(const PrintLayoutTextBlock& block, std::int64_t width,
                               double* lineHeight, double* extra)
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    fw::Graphics g(&picture);
    block.applyFont(g);
    *lineHeight = g.TextHeight();
    *extra = g.TextHeight() - g.TextAscent();
    const double wrap = double(width - block.LeftMargin - 10);
    std::vector<Line> out;
    for (const QString& para : fw::SplitLines(block.Text)) {
        const QStringList lines = g.BreakLines(para, wrap);
        for (int i = 0; i < lines.size(); ++i)
            out.push_back({lines[i], i == lines.size() - 1});
    }
    return out;
}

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

// Places the column's first left-over body block on a page where nothing
// else fits: the lines that fit, or the whole block cut at the bottom edge.
void placeTallBlock(PrintLayoutColumn& col)
{
    const PrintBlock first = col.BlockOverflow.front();
    const std::int64_t width = static_cast<std::int64_t>(std::trunc(double(col.Width) - 18.0));
    double lineHeight = 0, extra = 0;
    const std::vector<Line> lines = wrappedLines(*first, width, &lineHeight, &extra);
    const std::int64_t room = col.Height - col.nextTop();
    std::size_t fit = 0;
    while (fit < lines.size()
           && std::trunc(extra + double(fit + 1) * lineHeight) <= double(room))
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

// Room for one line of the first left-over body block below the header.
bool roomForOneLine(const PrintLayoutColumn& col)
{
    const PrintBlock& first = col.BlockOverflow.front();
    const std::int64_t width = static_cast<std::int64_t>(std::trunc(double(col.Width) - 18.0));
    double lineHeight = 0, extra = 0;
    wrappedLines(*first, width, &lineHeight, &extra);
    return std::trunc(extra + lineHeight) <= double(col.Height - col.nextTop());
}

} // namespace

PrintDocument::PrintDocument() : AutoBreakup(true) {}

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
    const std::size_t total = mTextBlockList.size();
    for (;;) {
        std::unique_ptr<PrintLayout> layout;
        std::size_t taken = 0;
        // A block takes its height and 7 more, so no more than Height / 7 + 1
        // blocks fit on a page; should every block offered fit all the same
        // (one that measures less than nothing), the page is laid out again
        // with twice as many.
        std::size_t offer = 0;
        for (;;) {
            layout = std::make_unique<PrintLayout>();
            layout->Column.push_back(std::make_shared<PrintLayoutColumn>());
            layout->setScale(1.0);
            layout->setupColumnsForDraw(page.get());
            PrintLayoutColumn& col = *layout->Column[0];
            if (withHeader)
                col.Header = *Header;
            if (offer == 0)
                offer = std::size_t(std::max<std::int64_t>(col.Height, 0) / 7 + 2);
            taken = std::min(offer - std::min(offer, carried.size()), total - next);
            PrintBlockArray items;
            items.reserve(carried.size() + taken);
            items.insert(items.end(), carried.begin(), carried.end());
            items.insert(items.end(), mTextBlockList.begin() + std::ptrdiff_t(next),
                         mTextBlockList.begin() + std::ptrdiff_t(next + taken));
            col.appendItems(items);
            if (col.Clipping || next + taken == total)
                break;
            offer *= 2;
        }
        PrintLayoutColumn& col = *layout->Column[0];

        if (col.Clipping && col.TextBlock.size() <= col.Header.size()) {
            // Nothing of the body went on this page.
            if (col.TextBlock.size() < col.Header.size() || (!col.Header.empty() && !roomForOneLine(col))) {
                // The header leaves no room: it takes this page alone, cut at
                // the bottom edge, and the body goes on pages without it.
                // Header blocks left over head the overflow, in order.
                const std::size_t placed = col.TextBlock.size();
                for (std::size_t i = placed; i < col.Header.size(); ++i)
                    col.TextBlock.push_back(col.Header[i]);
                col.BlockOverflow.erase(col.BlockOverflow.begin(),
                                        col.BlockOverflow.begin()
                                            + std::ptrdiff_t(col.Header.size() - placed));
                withHeader = false;
                col.Clipping = !col.BlockOverflow.empty();
            } else {
                placeTallBlock(col);
            }
        }
        layout->Draw(page.get());
        carried = std::move(col.BlockOverflow);
        next += taken;
        layout.reset();
        if (carried.empty() && next == total)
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
