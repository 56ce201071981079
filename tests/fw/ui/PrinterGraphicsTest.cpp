/*
 * Tests printing to a PDF through the Graphics that OpenPrinterDialog returns, with PdfPrinting
 * given the output path, and tests RecordingGraphics, which keeps each drawing call as an Op
 * carrying the style in force. The PDF page must measure text exactly as a Graphics drawing into
 * an image does, so line breaks worked out for a picture hold on paper. A failed write must show
 * in both NextPage and EndJob, with the reason placed in the text EndJob fills.
 */
#include "fw/ui/PrinterGraphics.h"
#include "fw/ui/RecordingGraphics.h"
#include "fw/ui/Services.h"

#include "TestSupport.h"
#include "UiTestServices.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

TEST(PrinterGraphics, PdfPageIsThePrintableAreaInPointsAndMeasuresLikeAPicture)
{
    hrvtest::TempFolder dir;
    hrvtest::PdfPrinting printing(dir.file("out.pdf"));
    std::unique_ptr<fw::Graphics> page = fw::OpenPrinterDialog();
    ASSERT_NE(page, nullptr);
    // The page reports its printable area in points, 576 by 756.
    EXPECT_EQ(page->Width(), 576);
    EXPECT_EQ(page->Height(), 756);

    QImage img(1, 1, QImage::Format_ARGB32);
    fw::Graphics picture(&img);
    // The string is long, so StringWidth and BreakLines at width 300 are compared over several
    // lines.
    const QString text = QString("measured the same on paper ").repeated(20);
    for (const char* font : {"System", "SmallSystem"}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(std::string(font) + (bold ? " bold" : ""));
            for (fw::Graphics* g : {page.get(), &picture}) {
                g->SetTextFont(font);
                g->SetBold(bold);
            }
            EXPECT_EQ(page->TextHeight(), picture.TextHeight());
            EXPECT_EQ(page->TextAscent(), picture.TextAscent());
            EXPECT_EQ(page->StringWidth(text), picture.StringWidth(text));
            EXPECT_EQ(page->BreakLines(text, 300), picture.BreakLines(text, 300));
        }
    }
    EXPECT_TRUE(page->NextPage());
    QString why;
    EXPECT_TRUE(page->EndJob(&why));
    EXPECT_TRUE(why.isEmpty());
    // The file size is checked only after the page has been released.
    page.reset();
    EXPECT_GT(QFileInfo(dir.file("out.pdf")).size(), 0);
}

TEST(PrinterGraphics, AFileThatCannotBeWrittenFailsTheJobWithItsReason)
{
    hrvtest::TempFolder dir;
    // This path runs under folders that do not exist.
    const QString path = dir.file("no/such/folder/out.pdf");
    hrvtest::PdfPrinting printing(path);
    std::unique_ptr<fw::Graphics> page = fw::OpenPrinterDialog();
    ASSERT_NE(page, nullptr);
    page->DrawString("lost", 10, 20);
    // Drawing raises nothing, but NextPage already reports the failure.
    EXPECT_FALSE(page->NextPage());
    QString why;
    EXPECT_FALSE(page->EndJob(&why));
    // The reason starts with the absolute path and carries the system's error text.
    EXPECT_TRUE(why.startsWith(QFileInfo(path).absoluteFilePath())) << why.toStdString();
    EXPECT_TRUE(why.contains("No such file or directory")) << why.toStdString();
    // A second EndJob keeps answering false.
    EXPECT_FALSE(page->EndJob()) << "the answer stays";
}

TEST(RecordingGraphics, RecordsEveryCallWithItsStyle)
{
    fw::RecordingGraphics g(500, 700);
    EXPECT_EQ(g.Width(), 500);
    EXPECT_EQ(g.Height(), 700);
    g.SetTextFont("SmallSystem");
    g.SetBold(true);
    g.SetForeColor(fw::RGB(1, 2, 3));
    g.FillRect(1, 2, 3, 4);
    g.SetPenHeight(2);
    g.DrawRect(5, 6, 7, 8);
    g.DrawLine(9, 10, 11, 12);
    EXPECT_TRUE(g.NextPage());
    // This text goes to page 1 after NextPage, with a wrap width of 15; pages count from 0, so
    // Texts(0) is empty and PageCount is 2.
    g.DrawString("text", 13, 14, 15);
    using Op = fw::RecordingGraphics::Op;
    const auto& ops = g.Ops();
    // Five ops are expected: the style setters add none of their own, and the Page op marks
    // NextPage.
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].kind, Op::Fill);
    EXPECT_EQ(ops[0].color, fw::RGB(1, 2, 3));
    EXPECT_EQ(ops[0].font, "SmallSystem");
    EXPECT_TRUE(ops[0].bold);
    EXPECT_EQ(ops[1].kind, Op::Outline);
    EXPECT_EQ(ops[1].pen, 2);
    EXPECT_EQ(ops[2].kind, Op::Line);
    // For a line, w and h hold the end point, 11 and 12.
    EXPECT_EQ(ops[2].w, 11);
    EXPECT_EQ(ops[2].h, 12);
    EXPECT_EQ(ops[3].kind, Op::Page);
    EXPECT_EQ(ops[4].kind, Op::Text);
    EXPECT_EQ(ops[4].page, 1);
    EXPECT_EQ(ops[4].wrap, 15);
    EXPECT_EQ(g.Texts(1), QStringList{"text"});
    EXPECT_TRUE(g.Texts(0).isEmpty());
    EXPECT_EQ(g.PageCount(), 2);
}
