#include "DocFixture.h"
#include "TestSupport.h"
#include "fw/core/BinaryStream.h"
#include "help/HTMLTag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <cerrno>

// The help book that ships in resources/: its form, and that it covers the
// program's windows and commands.

namespace {

const QString kBookPath = QStringLiteral(HRV_RESOURCES_DIR "/HelpBook.text");

QString bookText()
{
    return QString::fromUtf8(hrvtest::readFile(kBookPath));
}

HTMLTagPtr readBook()
{
    HTMLTagPtr book = HTMLTag::New();
    QString why;
    EXPECT_TRUE(book->ParseDocument(fw::FolderItem(kBookPath), false, "TEXT", &why)) << why.toStdString();
    return book;
}

// Everything the book says, titles and texts.
QString allText(const HTMLTag& book)
{
    QString text;
    for (qint64 i = 0; i < book.TagCount(QString()); ++i)
        text += book.TagList(i)->GetValue("title", "") + "\n" + book.TagList(i)->GetValue("text", "") + "\n";
    return text;
}

QString topicText(const HTMLTag& book, const QString& title)
{
    for (qint64 i = 0; i < book.TagCount(QString()); ++i) {
        if (book.TagList(i)->GetValue("title", "") == title)
            return book.TagList(i)->GetValue("text", "");
    }
    ADD_FAILURE() << "no topic " << title.toStdString();
    return QString();
}

} // namespace

TEST(HelpBook, OneRootThenOneTagPerLine)
{
    const QString text = bookText();
    ASSERT_FALSE(text.isEmpty()) << kBookPath.toStdString();
    EXPECT_FALSE(text.contains("<!--")) << "a comment would list as an empty topic";
    EXPECT_FALSE(text.contains(QChar(13)));

    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.first().startsWith("<helpbook "));
    EXPECT_EQ(lines.last(), QString("</helpbook>"));
    // Each tag whole on its line, and no value holds a raw "<", ">" or quote
    // beyond the two around it.
    static const QRegularExpression topicLine(R"re(^<topic title="[^"<>]+" text="[^"<>]+">$)re");
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(topicLine.match(lines[i]).hasMatch()) << "line " << i + 1 << ": " << lines[i].left(80).toStdString();
}

TEST(HelpBook, TopicsInOrder)
{
    HTMLTagPtr book = readBook();
    EXPECT_EQ(book->GetTagName(), QString("helpbook"));
    EXPECT_EQ(book->GetValue("title", ""), QString("Horavel Help"));

    QStringList titles;
    for (qint64 i = 0; i < book->TagCount(QString()); ++i)
        titles << book->TagList(i)->GetValue("title", "");
    const QStringList expected = {
        "Welcome to Horavel",
        "The Main Window",
        "Choosing What You See",
        "The Calendar",
        "The Time List",
        "Totals and Summary",
        "The Toolbar",
        "New Time Entries",
        "The Time Card Editor",
        "Typing Dates, Times and Amounts",
        "Editing and Deleting Entries",
        "Quick Entry",
        "The Timer",
        "Jobs and the Job List",
        "Deleting a Job",
        "Overtime",
        "Printing a Report",
        "Print Options and Presets",
        "The Date Picker",
        "Exporting to a Spreadsheet",
        "Your Data File",
        "Where Horavel Keeps Its Files",
        "Backups and Updating Older Files",
        "Damaged Files",
        "The File Menu",
        "The Edit Menu",
        "The Help Menu",
        "About Horavel",
        "Keyboard Shortcuts",
    };
    EXPECT_EQ(titles, expected);
}

TEST(HelpBook, ValuesDecodeCleanly)
{
    HTMLTagPtr book = readBook();
    ASSERT_GT(book->TagCount(QString()), 0);
    static const QRegularExpression strayEscape(R"(%\d)");
    for (qint64 i = 0; i < book->TagCount(QString()); ++i) {
        HTMLTagPtr topic = book->TagList(i);
        SCOPED_TRACE(topic->GetValue("title", "").toStdString());
        EXPECT_EQ(topic->GetTagName(), QString("topic"));
        ASSERT_EQ(topic->AttributeCount(), 2);
        EXPECT_EQ(topic->GetAttribute(0), QString("title"));
        EXPECT_EQ(topic->GetAttribute(1), QString("text"));
        for (const char* name : {"title", "text"}) {
            const QString value = topic->GetValue(name, "");
            EXPECT_FALSE(value.trimmed().isEmpty()) << name;
            EXPECT_FALSE(value.contains(strayEscape)) << name;
            EXPECT_FALSE(value.contains('\n')) << name << ": line breaks are written %13";
            EXPECT_FALSE(value.contains("\r\r\r")) << name << ": at most one blank line";
            EXPECT_FALSE(value.startsWith('\r') || value.endsWith('\r')) << name;
        }
        EXPECT_FALSE(topic->GetValue("title", "").contains('\r'));
    }
}

// Read, written and read again: the same tags, names and stored values.
TEST(HelpBook, ReadsBackAsWritten)
{
    HTMLTagPtr book = readBook();
    HTMLTagPtr again = HTMLTag::New();
    again->ParseDocument(book->GetStream());
    ASSERT_EQ(again->TagCount(QString()), book->TagCount(QString()));
    EXPECT_EQ(again->GetStream(), book->GetStream());

    // Each topic is written back exactly as its line in the file.
    const QStringList lines = bookText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), book->TagCount(QString()) + 2);
    for (qint64 i = 0; i < book->TagCount(QString()); ++i)
        EXPECT_EQ(book->TagList(i)->GetStream(), lines[qsizetype(i) + 1]);
}

// Every window and every menu command of the program is described, each
// command with its shortcut in the topic of its menu.
TEST(HelpBook, CoversTheProgram)
{
    HTMLTagPtr book = readBook();
    const QString all = allText(*book);

    const QStringList windowsAndControls = {
        // main window
        "Horavel", "View by", "Show", "All Jobs", "Days", "Week", "Month", "Year", "calendar", "time list",
        "Daily Summary", "Weekly Summary", "Monthly Summary", "Annual Summary", "Total Hours:", "Total Pay:",
        "New Time", "Print", "Start Timer", "Stop Timer", "Clear Timer", "Now Timing:", "Started on",
        "Edit Item", "Delete Item", "Show Current Month", "Show Selected Month",
        // time card editor, quick entry, date picker
        "Edit Time Card", "Record", "Unpaid:", "Pay Rate:", "Bonus:", "Overtime:", "OT Rate:", "Notes:",
        "Quick Entry", "Minutes", "Starting Now", "Ending Now", "date picker",
        // jobs
        "Job List", "Label:", "Default Pay Rate:", "Calculate Overtime", "Delete Job Options", "Delete Job",
        // printing and export
        "Print Options", "Select Job:", "Report Title:", "Untitled Report", "From Date:", "To Date:",
        "Presets:", "Yesterday", "Last Month", "Last Year", "Today", "This Month", "This Year",
        "Export to file", "Horavel Export",
        // files, help, about, repair, update
        "Horavel Data", "Horavel Preferences", "Kestrin Mobile Data", "Document Update", "Update",
        "Web Site", "About Horavel",
    };
    for (const QString& phrase : windowsAndControls)
        EXPECT_TRUE(all.contains(phrase)) << phrase.toStdString();

    const struct {
        const char* topic;
        const char* caption;
        const char* shortcut;
    } commands[] = {
        {"The File Menu", "New Entry...", "Ctrl+N"},
        {"The File Menu", "Quick Entry...", "Ctrl+Shift+N"},
        {"The File Menu", "Close", "Ctrl+W"},
        {"The File Menu", "Export...", nullptr},
        {"The File Menu", "Print...", "Ctrl+P"},
        {"The File Menu", "Quit", "Ctrl+Q"},
        {"The Edit Menu", "Undo", "Ctrl+Z"},
        {"The Edit Menu", "Cut", "Ctrl+X"},
        {"The Edit Menu", "Copy", "Ctrl+C"},
        {"The Edit Menu", "Paste", "Ctrl+V"},
        {"The Edit Menu", "Clear", nullptr},
        {"The Edit Menu", "Delete", nullptr},
        {"The Edit Menu", "Select All", "Ctrl+A"},
        {"The Edit Menu", "Edit Jobs...", nullptr},
        {"The Help Menu", "Visit Kestrin Software...", nullptr},
        {"The Help Menu", "Provide Feedback...", nullptr},
        {"The Help Menu", "Horavel Help", "Ctrl+?"},
        {"The Help Menu", "About Horavel...", nullptr},
    };
    const QString shortcuts = topicText(*book, "Keyboard Shortcuts");
    for (const auto& c : commands) {
        SCOPED_TRACE(c.caption);
        const QString text = topicText(*book, c.topic);
        const QString caption = QString::fromUtf8(c.caption);
        if (c.shortcut) {
            const QString shortcut = QString::fromUtf8(c.shortcut);
            EXPECT_TRUE(text.contains(caption + " (" + shortcut + ")")) << "in " << c.topic;
            EXPECT_TRUE(shortcuts.contains(shortcut));
        } else {
            EXPECT_TRUE(text.contains(caption)) << "in " << c.topic;
        }
    }
}

// The topic on damaged files tells what the program does with one: it
// quotes the message the store gives, names the copy set aside beside the
// file, and sends the person to no window, since no command opens the
// repair window.
TEST(HelpBook, TheDamagedFilesTopicTellsWhatReallyHappens)
{
    hrvtest::DocFixture fx;
    fx.doc = fx.createAndOpen();
    fx.addJob("Acme");
    fx.doc->Close();
    fx.doc.reset();
    {
        QFile f(fx.path());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray("\x05\0\0\0X", 5)); // a frame too short to be one
    }
    fx.messages.texts.clear();
    fx.doc = std::make_shared<HRVDocument>();
    ASSERT_TRUE(fx.doc->Open(fx.file()));
    ASSERT_EQ(fx.messages.texts.size(), 1);
    const QFileInfo data(fx.path());
    const QStringList copies = QDir(data.path()).entryList({data.fileName() + ".damaged-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);

    HTMLTagPtr book = readBook();
    const QString topic = topicText(*book, "Damaged Files");
    // The message's own words around the two paths.
    QString words = fx.messages.texts[0];
    words.replace(QDir(data.path()).filePath(copies[0]), "\n");
    words.replace(fx.path(), "\n");
    for (const QString& part : words.split('\n', Qt::SkipEmptyParts)) {
        const QString quoted = part.trimmed();
        if (quoted != ".") {
            EXPECT_TRUE(topic.contains(quoted)) << quoted.toStdString();
        }
    }
    EXPECT_TRUE(topic.contains(".damaged-"));
    EXPECT_TRUE(topic.contains("Horavel Data"));

    // A change refused in a file open for reading only, in the words that
    // the topic quotes before the reason.
    fx.doc->Close();
    fw::IOFaults::FailWriteOpens(EROFS);
    fx.doc = std::make_shared<HRVDocument>();
    const bool opened = fx.doc->Open(fx.file());
    fw::IOFaults::Reset();
    ASSERT_TRUE(opened);
    fx.messages.texts.clear();
    EXPECT_FALSE(fx.doc->NewJob()->DoCommit());
    ASSERT_EQ(fx.messages.texts.size(), 1);
    const QString refused = fx.messages.texts[0];
    const QString refusedWords = refused.left(refused.indexOf(" (")).replace(fx.path(), "...");
    EXPECT_TRUE(topic.contains('"' + refusedWords + '"')) << refusedWords.toStdString();

    const QString all = allText(*book);
    for (const char* gone : {"File Doctor", "Quick Repair", "repair mode"})
        EXPECT_FALSE(all.contains(gone, Qt::CaseInsensitive)) << gone;
}

// What a second copy shows: one started in the same session meets the
// program's own lock, one from another session meets the data file's lock,
// as a second document on the file does here, and then cannot open it.
TEST(HelpBook, TheDataFileTopicTellsWhatASecondCopyShows)
{
    hrvtest::DocFixture fx;
    fx.doc = fx.createAndOpen();
    fx.messages.texts.clear();
    auto second = std::make_shared<HRVDocument>();
    EXPECT_FALSE(second->Open(fx.file()));
    ASSERT_EQ(fx.messages.texts.size(), 1);

    HTMLTagPtr book = readBook();
    const QString topic = topicText(*book, "Your Data File");
    for (const QString& said : {QStringLiteral("A copy of Horavel is already running."), fx.messages.texts[0],
                                QStringLiteral("The data file could not be opened.")})
        EXPECT_TRUE(topic.contains('"' + said + '"')) << said.toStdString();
}
