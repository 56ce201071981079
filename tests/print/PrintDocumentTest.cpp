/*
 * Drives PrintDocument end to end against a recording printer that counts opened jobs and pages,
 * records each drawing operation with its page, and can cancel or refuse a page. appendTextBlock
 * may split a block into one block per line. Print then lays out header and body blocks page by
 * page. The tests check pagination by reading back what was drawn: the header on each page, every
 * body line once and in order, and the result and messages when printing is cancelled or fails.
 */
#include "print/PrintDocument.h"

#include "CoreTestServices.h"
#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "UiTestServices.h"

#include <gtest/gtest.h>

namespace {

using Op = fw::RecordingGraphics::Op;

using hrvtest::textBlock;

// Texts drawn in one font, in order, with the page of each.
std::vector<std::pair<int, QString>> textsIn(const hrvtest::RecordingPrinting& p,
                                             const QString& font)
{
    // Keeps the recorded order, so callers can check both the sequence of lines and that their
    // page numbers never go back.
    std::vector<std::pair<int, QString>> out;
    for (const Op& op : p.ops)
        if (op.kind == Op::Text && op.font == font)
            out.push_back({op.page, op.text});
    return out;
}

} // namespace

TEST(PrintDocument, SplitsAppendedBlocksAtLineEndsOnlyWithAutoBreakup)
{
    PrintDocument doc;
    EXPECT_TRUE(doc.AutoBreakup);
    // CR LF must count as a single break, so this text yields two blocks, not three.
    auto two = textBlock("first\r\nsecond", "SmallSystem", true, "0, 200");
    two->Background = fw::RGB(200, 200, 200);
    two->Alignment = 2;
    doc.appendTextBlock(two);
    // The trailing line end produces two blocks: "ends" and an empty one, making four in all.
    doc.appendTextBlock(textBlock("ends\n"));
    ASSERT_EQ(doc.textBlocks().size(), 4u) << "CR LF is one line end";
    EXPECT_EQ(doc.textBlocks()[0]->Text, "first");
    EXPECT_EQ(doc.textBlocks()[1]->Text, "second");
    for (int i : {0, 1}) {
        const PrintBlock& b = doc.textBlocks()[i];
        // The split parts are new blocks carrying the original's font, weight, tabs, background
        // and alignment.
        EXPECT_NE(b, two);
        EXPECT_EQ(b->TextFont, "SmallSystem");
        EXPECT_TRUE(b->Bold);
        EXPECT_EQ(b->Tabs, "0, 200");
        EXPECT_EQ(b->Background, fw::RGB(200, 200, 200));
        EXPECT_EQ(b->Alignment, 2);
    }
    EXPECT_EQ(doc.textBlocks()[3]->Text, "") << "a line end at the end gives an empty block";

    PrintDocument kept;
    // With AutoBreakup off, the very same block object is stored, line ends and all.
    kept.AutoBreakup = false;
    auto b = textBlock("a\nb");
    kept.appendTextBlock(b);
    ASSERT_EQ(kept.textBlocks().size(), 1u);
    EXPECT_EQ(kept.textBlocks()[0], b);
}

TEST(PrintDocument, EmptyDocumentPrintsOneBlankPage)
{
    hrvtest::RecordingPrinting printer;
    PrintDocument doc;
    // Even with no blocks, one job is opened and one page produced, with nothing drawn on it.
    EXPECT_TRUE(doc.Print());
    EXPECT_EQ(printer.opened, 1);
    EXPECT_EQ(printer.pages, 1);
    EXPECT_TRUE(printer.ops.empty());
}

TEST(PrintDocument, CancelPrintsNothingAndSaysNothing)
{
    hrvtest::RecordingPrinting printer;
    hrvtest::RecordedMessages messages;
    // Cancelling gives false without drawing anything and without any message to the user.
    printer.cancel = true;
    PrintDocument doc;
    doc.Header->push_back(textBlock("Title", "System", true));
    doc.appendTextBlock(textBlock("row"));
    EXPECT_FALSE(doc.Print());
    EXPECT_TRUE(printer.ops.empty());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(PrintDocument, RepeatsTheHeaderOnEveryPageAndPrintsEveryRowOnce)
{
    hrvtest::RecordingPrinting printer;
    PrintDocument doc;
    // The header array is shared, so blocks pushed or inserted after assignment still reach the
    // document. The insert puts Title before Heads.
    auto shared = std::make_shared<PrintBlockArray>();
    doc.Header = shared;
    shared->push_back(textBlock("Heads", "System", true, "0, 200"));
    shared->insert(shared->begin(), textBlock("Title", "System", true));
    // Two hundred small rows are enough to need more than three pages.
    for (int i = 0; i < 200; ++i)
        doc.appendTextBlock(textBlock(QStringLiteral("row %1").arg(i), "SmallSystem"));
    EXPECT_TRUE(doc.Print());
    ASSERT_GT(printer.pages, 3);
    for (int p = 0; p < printer.pages; ++p) {
        const QStringList texts = printer.Texts(p);
        ASSERT_GE(texts.size(), 3);
        EXPECT_EQ(texts[0], "Title") << p;
        EXPECT_EQ(texts[1], "Heads") << p;
    }
    const auto rows = textsIn(printer, "SmallSystem");
    ASSERT_EQ(rows.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(rows[i].second, QStringLiteral("row %1").arg(i));
    // Every block stays within the page.
    for (const Op& op : printer.ops) {
        if (op.kind == Op::Fill) {
            EXPECT_LE(op.y + op.h, 756 + 7) << op.page;
        }
    }
}

namespace {

// Claims less than no height, so that far more of it fit on a page than of
// any block with text.
class ShrinkingBlock final : public PrintLayoutTextBlock {
public:
    void measure(std::int64_t& height, std::int64_t) override { height = -6; }
};

} // namespace

TEST(PrintDocument, APageTakesEveryBlockThatFitsHoweverMany)
{
    hrvtest::RecordingPrinting printer;
    PrintDocument doc;
    doc.AutoBreakup = false;
    QStringList all;
    for (int i = 0; i < 1000; ++i) {
        auto b = std::make_shared<ShrinkingBlock>();
        b->Text = QString::number(i);
        b->TextFont = "System";
        doc.appendTextBlock(b);
        all << b->Text;
    }
    EXPECT_TRUE(doc.Print());
    // Block k sits at 18 + k and ends 6 above that: blocks 0 to 744 fit
    // within 756.
    ASSERT_EQ(printer.pages, 2);
    // By that arithmetic, 745 blocks land on the first page and the remaining 255 on the second,
    // with none lost or reordered across the break.
    EXPECT_EQ(printer.Texts(0).size(), 745);
    EXPECT_EQ(printer.Texts(), all);
}

TEST(PrintDocument, BlocksTallerThanAPageAndAHugeTitleStillEnd)
{
    // About 12,600 characters of wrapping words in the small font, far taller than a page, so the
    // block must be broken across pages.
    const QString note = QString("note words that wrap ").repeated(600);
    {
        hrvtest::RecordingPrinting printer;
        PrintDocument doc;
        doc.Header->push_back(textBlock("Title", "System", true));
        doc.appendTextBlock(textBlock("before", "System"));
        doc.appendTextBlock(textBlock(note, "SmallSystem"));
        doc.appendTextBlock(textBlock("after", "System"));
        EXPECT_TRUE(doc.Print());
        EXPECT_GT(printer.pages, 2);
        QString joined;
        int lastPage = -1;
        for (const auto& [page, text] : textsIn(printer, "SmallSystem")) {
            EXPECT_GE(page, lastPage);
            lastPage = page;
            joined += text;
        }
        // Joining the pieces checks that breaking the block neither drops nor repeats any text.
        EXPECT_EQ(joined, note) << "every line once, in order";
        // The title is drawn once per page even while the tall block is being carried over.
        EXPECT_EQ(printer.Texts().count("Title"), printer.pages);
        EXPECT_EQ(printer.Texts().count("after"), 1);
    }
    {
        hrvtest::RecordingPrinting printer;
        PrintDocument doc;
        // A title too tall to share a page with rows: it is printed once with the header, and the
        // rows begin on the next page.
        doc.Header->push_back(textBlock(QString("A very long title ").repeated(900), "System", true));
        doc.Header->push_back(textBlock("Heads", "System", true));
        for (int i = 0; i < 100; ++i)
            doc.appendTextBlock(textBlock(QStringLiteral("row %1").arg(i), "SmallSystem"));
        EXPECT_TRUE(doc.Print());
        const auto rows = textsIn(printer, "SmallSystem");
        ASSERT_EQ(rows.size(), 100u);
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(rows[i].second, QStringLiteral("row %1").arg(i));
            EXPECT_GE(rows[i].first, 1) << "the first page holds the header alone";
        }
        EXPECT_EQ(printer.Texts(0).count("Heads"), 1);
        EXPECT_EQ(printer.Texts().count("Heads"), 1) << "later pages go without the header";
    }
    {
        // A tabbed row too tall for any page is cut at the bottom edge.
        hrvtest::RecordingPrinting printer(576, 60);
        PrintDocument doc;
        doc.appendTextBlock(textBlock(QString("x ").repeated(400) + "\tend", "System", false, "0, 200"));
        doc.appendTextBlock(textBlock("next"));
        EXPECT_TRUE(doc.Print());
        EXPECT_EQ(printer.Texts().count("next"), 1);
        // Cutting the row keeps the job finite instead of carrying the rest of the row onward page
        // after page.
        EXPECT_EQ(printer.pages, 2);
    }
}

TEST(PrintDocument, AFailedJobIsReportedAndAnswersFalse)
{
    hrvtest::RecordingPrinting printer;
    hrvtest::RecordedMessages messages;
    // The second page is refused, so the job stops after the first and the user is told once, with
    // the printer named.
    printer.refusePage = 2;
    PrintDocument doc;
    for (int i = 0; i < 100; ++i)
        doc.appendTextBlock(textBlock(QStringLiteral("row %1").arg(i)));
    EXPECT_FALSE(doc.Print());
    EXPECT_EQ(printer.pages, 1) << "nothing more after the refused page";
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("The report could not be printed."));
    EXPECT_TRUE(messages.texts[0].contains("Test Printer"));
}
