/*
 * Checks that a long report printed through PrintDocument reaches a PDF file whole, and that a PDF
 * path that cannot be written is reported. The first test prints the same report twice. The first
 * run goes through RecordingPrinting to learn how many pages the layout makes. The second goes
 * through PdfPrinting into a temporary folder, and the poppler tools pdfinfo and pdftotext read
 * the result back. Every page must repeat the header blocks, and the entry and note numbers found
 * across pages must run on without gaps or repeats up to the last one. RecordedMessages catches
 * what a user would be told during printing.
 */
#include "print/PrintDocument.h"

#include "CoreTestServices.h"
#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "UiTestServices.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Six stops serve the entry rows and the heads. Rows carry seven tab-separated fields, so the
// seventh field has no stop of its own, and the page check for "Notes" depends on that.
const QString kTabs = QStringLiteral("0, 200, 275, 350, 425, 475");
const QChar kTab = QLatin1Char('\t');

using hrvtest::textBlock;

// A report shaped like the main window's: title, range line and heads in
// the header; an entry row per entry, a note row under every third, totals.
void buildReport(PrintDocument& doc, PrintBlockList header, int entries)
{
    // The caller's array becomes the header itself, so the inserts below land in the array the
    // caller holds. The second test checks that the pointer stays the same.
    doc.Header = header;
    // The title goes in front of whatever the caller's array already holds.
    doc.Header->insert(doc.Header->begin(), textBlock("Quarterly Report", "System", true, QString()));
    doc.Header->push_back(textBlock(QStringList{"From Date: ", "01/01/2024    ", "To Date: ", "03/31/2024", "", "", ""}.join(kTab),
                              "System", false, QString()));
    // The heads are bold and use kTabs, so the page check can match Job, Date, Begin, End, Hrs and
    // Pay in one row.
    doc.Header->push_back(textBlock(QStringList{"Job", "Date", "Begin", "End", "Hrs", "Pay", "Notes"}.join(kTab),
                              "System", true, kTabs));
    for (int i = 0; i < entries; ++i) {
        // The label uses four digits with leading zeros, so i = 7 gives Job0007 and the page check
        // can read the number back with \d{4}.
        const QString label = QStringLiteral("Job%1").arg(i, 4, 10, QLatin1Char('0'));
        doc.appendTextBlock(textBlock(QStringList{label, "01/15/2024", "9:00 AM", "5:00 PM", "8.00", "$1,234.50", ""}.join(kTab),
                                "System", false, kTabs));
        // Entries 0, 3, 6 and so on get a two-line note. With 300 entries that makes 100 notes,
        // the last one for entry 297, so the page check steps its expected note number by three.
        if (i % 3 == 0)
            doc.appendTextBlock(textBlock(QStringLiteral("     Note%1 line one\r\nsecond line").arg(i, 4, 10, QLatin1Char('0')),
                                    "SmallSystem", false, kTabs));
    }
    auto totals = textBlock(QStringList{"Totals:", "", "", "", "1234.50", "$9,999.00", ""}.join(kTab), "SmallSystem",
                      false, kTabs);
    // The grey background marks the totals row. It is appended last, so it must land on the final
    // page.
    totals->Background = fw::RGB(200, 200, 200);
    doc.appendTextBlock(totals);
}

// Starts the program, waits up to 60 seconds and returns only its standard output. If the start
// fails or the wait times out, the string is empty or partial, and the checks that use it then
// fail.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Both poppler tools must be on the PATH. Without them the first test is skipped instead of
// failing.
bool havePoppler()
{
    return !QStandardPaths::findExecutable("pdfinfo").isEmpty()
           && !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

} // namespace

TEST(PrintToPdf, AReportOfHundredsOfEntriesReachesThePaperWhole)
{
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed (poppler-utils)";
    const int entries = 300;
    int recordedPages = 0;
    {
        hrvtest::RecordingPrinting recording;
        PrintDocument doc;
        buildReport(doc, std::make_shared<PrintBlockArray>(), entries);
        ASSERT_TRUE(doc.Print());
        recordedPages = recording.pages;
    }
    // More than five pages make sure the page loop below sees the header repeat and the numbering
    // run across several page breaks.
    ASSERT_GT(recordedPages, 5);

    hrvtest::TempFolder dir;
    hrvtest::PdfPrinting pdf(dir.file("report.pdf"));
    hrvtest::RecordedMessages messages;
    PrintDocument doc;
    auto header = std::make_shared<PrintBlockArray>();
    buildReport(doc, header, entries);
    // buildReport must keep the given array, not a different one.
    EXPECT_EQ(doc.Header, header) << "one array object";
    ASSERT_TRUE(doc.Print());
    EXPECT_TRUE(messages.texts.isEmpty());
    // HRV_SAVE_RENDERS=<folder> keeps the report for a person to look at.
    const QString keep = qEnvironmentVariable("HRV_SAVE_RENDERS");
    if (!keep.isEmpty())
        QFile::copy(dir.file("report.pdf"), QDir(keep).filePath("report.pdf"));

    const QString info = run("pdfinfo", {dir.file("report.pdf")});
    // pdfinfo prints a "Pages:" line. Its count must equal the recorded one; for example, twelve
    // recorded pages must show as "Pages:" followed by spaces and 12.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(recordedPages))))
        << info.toStdString();

    // These hold the numbers expected for the next entry and the next note. They carry over from
    // page to page, so a row lost or repeated at a page break is caught.
    int next = 0;
    int nextNote = 0;
    for (int page = 1; page <= recordedPages; ++page) {
        SCOPED_TRACE(page);
        // -layout keeps each row's columns on one line, -f and -l limit the output to this page,
        // and "-" sends the text to standard output.
        const QString text = run("pdftotext", {"-layout", "-f", QString::number(page), "-l",
                                               QString::number(page), dir.file("report.pdf"), "-"});
        EXPECT_TRUE(text.contains("Quarterly Report"));
        EXPECT_TRUE(text.contains("From Date:"));
        EXPECT_TRUE(text.contains(QRegularExpression("Job\\s+Date\\s+Begin\\s+End\\s+Hrs\\s+Pay")));
        EXPECT_FALSE(text.contains("Notes")) << "the seventh head has no stop";
        const QStringList lines = text.split('\n');
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = QRegularExpression("Job(\\d{4})\\s+01/15/2024").match(line);
            if (m.hasMatch()) {
                // Each row found must be the expected one. next then follows the number actually
                // found, so one missing row fails once rather than on every later row.
                EXPECT_EQ(m.captured(1).toInt(), next) << line.toStdString();
                next = m.captured(1).toInt() + 1;
            }
            const QRegularExpressionMatch n = QRegularExpression("Note(\\d{4}) line one").match(line);
            if (n.hasMatch()) {
                EXPECT_EQ(n.captured(1).toInt(), nextNote);
                nextNote = n.captured(1).toInt() + 3;
            }
        }
        // Only the last page has to carry the totals row.
        if (page == recordedPages) {
            EXPECT_TRUE(text.contains("Totals:"));
        }
    }
    // After the last page, 300 entries leave next at 300, and notes at 0, 3, ..., 297 leave
    // nextNote at 300 as well.
    EXPECT_EQ(next, entries);
    EXPECT_EQ(nextNote, entries);
}

TEST(PrintToPdf, AnUnwritableFileIsReportedWithItsReason)
{
    hrvtest::TempFolder dir;
    // The folders in this path do not exist, so the PDF file cannot be created.
    const QString path = dir.file("missing/folder/report.pdf");
    hrvtest::PdfPrinting pdf(path);
    hrvtest::RecordedMessages messages;
    PrintDocument doc;
    doc.appendTextBlock(textBlock("row", "System", false, QString()));
    // Print returns false and raises exactly one message. It holds a fixed lead line, a blank
    // line, and then both the path and the system's reason.
    EXPECT_FALSE(doc.Print());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("The report could not be printed.\n\n"));
    EXPECT_TRUE(messages.texts[0].contains(path)) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains("No such file or directory"))
        << messages.texts[0].toStdString();
}
