#include "CoreTestServices.h"
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "UiTestServices.h"

#include "fw/ui/Application.h"
#include "fw/ui/SharedWindow.h"
#include "help/HelpWindow.h"
#include "program/ProgramInfo.h"
#include "program/ProgramResources.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

// The help window, shown on the desktop and driven with clicks and keys,
// with its book read from a temporary resources folder.

namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    // The book is read once per run; each test starts with it unread.
    HelpWindowTest() { ResetProgramResourcesForTesting(); }
    ~HelpWindowTest() override
    {
        closeAll();
        QCoreApplication::sendPostedEvents();
        ResetProgramResourcesForTesting();
    }

    void writeBook(const QString& text) { hrvtest::writeFile(bookPath(), text.toUtf8()); }
    QString bookPath() const { return tmp.file("HelpBook.text"); }

    void closeAll()
    {
        while (auto open = fw::OpenInstance<HelpWindow>())
            open->Close();
    }

    int helpWindowCount() const
    {
        int n = 0;
        for (int i = 0; i < app.WindowCount(); ++i)
            if (dynamic_cast<HelpWindow*>(app.WindowAt(i)) && app.WindowAt(i)->IsOpen())
                ++n;
        return n;
    }

    static QStringList rows(HelpWindow& w)
    {
        QStringList out;
        for (int i = 0; i < w.TopicList().ListCount(); ++i)
            out << w.TopicList().List(i);
        return out;
    }

    // The middle of a row, in the list view's viewport.
    static QPoint rowPoint(HelpWindow& w, int row)
    {
        fw::ListBox& list = w.TopicList();
        return list.View()->viewport()->mapFrom(list.View(), list.CellBounds(row, 0).center());
    }
    // A click on a topic's row, as a person chooses it.
    static void clickRow(HelpWindow& w, int row,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        hrvtest::click(w.TopicList().View()->viewport(), rowPoint(w, row), Qt::LeftButton,
                       modifiers);
    }

    hrvtest::TempFolder tmp;
    hrvtest::FixedResources resources{tmp.path()};
    hrvtest::RecordedMessages messages;
    hrvtest::RecordedUrls urls;
    fw::Application app;
};

const QString kThreeTopics = QStringLiteral(
    "<helpbook title=\"Test Help\">\n"
    "<topic title=\"First\" text=\"Line one%13Line two\"></topic>\n"
    "<topic title=\"Second\" text=\"The second topic.\"></topic>\n"
    "<topic title=\"Third\" text=\"The third topic.\"></topic>\n"
    "</helpbook>\n");

TEST_F(HelpWindowTest, ListsTheTopicsAndShowsTheFirstOnceVisible)
{
    writeBook(QStringLiteral("<book>\n"
                             "<topic title=\"Alpha\" text=\"one%13two\"></topic>\n"
                             "<topic title=\"Beta\" text=\"second text\"></topic>\n"
                             "</book>\n"));
    std::shared_ptr<HelpWindow> w = HelpWindow::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Title(), QString("Help Window"));
    EXPECT_EQ(rows(*w), QStringList({"Alpha", "Beta"}));
    ASSERT_EQ(w->Topics().size(), 2u);
    EXPECT_EQ(w->TopicList().ListIndex(), 0);
    // "%13" is a line break: two lines in the area.
    EXPECT_EQ(w->MainText().Text(), QString("one\ntwo"));
    EXPECT_EQ(w->MainText().Editor()->document()->blockCount(), 2);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();

    clickRow(*w, 1);
    EXPECT_EQ(w->TopicList().ListIndex(), 1);
    EXPECT_EQ(w->MainText().Text(), QString("second text"));
}

// The text is in place before the window shows itself: Open loads, then shows.
TEST_F(HelpWindowTest, TheFirstTopicIsInPlaceBeforeTheWindowShows)
{
    writeBook(kThreeTopics);
    class Watcher : public QObject {
    public:
        QString textAtShow = QStringLiteral("(never shown)");
        fw::TextArea* area = nullptr;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show && area)
                textAtShow = area->Text();
            return false;
        }
    } watcher;
    // Made by hand to watch its frame before Open runs.
    auto w = std::make_shared<HelpWindow>();
    EXPECT_FALSE(w->Visible());
    watcher.area = &w->MainText();
    w->Frame()->installEventFilter(&watcher);
    w->Construct();
    w->Frame()->removeEventFilter(&watcher);
    EXPECT_EQ(watcher.textAtShow, QString("Line one\nLine two"));
    w->Close();
}

TEST_F(HelpWindowTest, LeavingNoRowSelectedEmptiesTheText)
{
    writeBook(kThreeTopics);
    auto w = HelpWindow::Instance();
    QWidget* vp = w->TopicList().View()->viewport();

    // The user's way: a Ctrl-click on the selected row, then a click on another.
    clickRow(*w, 0, Qt::ControlModifier);
    EXPECT_EQ(w->TopicList().ListIndex(), -1);
    EXPECT_EQ(w->MainText().Text(), QString());
    clickRow(*w, 2);
    EXPECT_EQ(w->TopicList().ListIndex(), 2);
    EXPECT_EQ(w->MainText().Text(), QString("The third topic."));

    // A click below the last row, and from code.
    hrvtest::click(vp, QPoint(20, vp->height() - 5));
    EXPECT_EQ(w->MainText().Text(), QString());
    w->TopicList().SetListIndex(1);
    EXPECT_EQ(w->MainText().Text(), QString("The second topic."));
    w->TopicList().SetListIndex(-1);
    EXPECT_EQ(w->MainText().Text(), QString());
}

TEST_F(HelpWindowTest, OneWindowAtATimeKeepsItsSelectionUntilClosed)
{
    writeBook(kThreeTopics);
    auto first = HelpWindow::Instance();
    clickRow(*first, 1);

    // Asked again while open: the same window, nothing reloaded.
    auto again = HelpWindow::Instance();
    EXPECT_EQ(again, first);
    EXPECT_EQ(helpWindowCount(), 1);
    EXPECT_EQ(again->TopicList().ListCount(), 3);
    EXPECT_EQ(again->TopicList().ListIndex(), 1);
    EXPECT_EQ(again->MainText().Text(), QString("The second topic."));

    // Closed after choosing the third topic: the next one is new and starts
    // at the first. The book is not read again: it is gone from the disk.
    clickRow(*first, 2);
    first->Close();
    EXPECT_EQ(helpWindowCount(), 0);
    ASSERT_TRUE(QFile::remove(bookPath()));
    auto next = HelpWindow::Instance();
    EXPECT_NE(next, first);
    EXPECT_TRUE(next->Visible());
    EXPECT_EQ(rows(*next), QStringList({"First", "Second", "Third"}));
    EXPECT_EQ(next->TopicList().ListIndex(), 0);
    EXPECT_EQ(next->MainText().Text(), QString("Line one\nLine two"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A book without topics, or none at all, opens an empty window; only a book
// that cannot be read is reported, once, naming the file.
TEST_F(HelpWindowTest, ABookWithoutTopicsOpensAnEmptyWindow)
{
    struct Case {
        const char* name;
        const char* text; // nullptr: no file; "dir": a folder in its place
        int messages;
    };
    const Case cases[] = {
        {"empty file", "", 0},
        {"root tag alone", "<helpbook title=\"Help\">\n", 0},
        {"only closing tags after the root", "<helpbook>\n</topic>\n</helpbook>\n", 0},
        {"no root tag at all", "just some words, no tags\n", 0},
        {"missing file", nullptr, 1},
        {"unreadable (a folder)", "dir", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramResourcesForTesting();
        messages.texts.clear();
        QFile::remove(bookPath());
        QDir(bookPath()).removeRecursively();
        if (c.text && QString(c.text) == "dir")
            ASSERT_TRUE(QDir().mkpath(bookPath()));
        else if (c.text)
            writeBook(QString::fromUtf8(c.text));

        auto w = HelpWindow::Instance();
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->TopicList().ListCount(), 0);
        EXPECT_EQ(w->TopicList().ListIndex(), -1);
        EXPECT_EQ(w->MainText().Text(), QString());
        ASSERT_EQ(messages.texts.size(), c.messages);
        if (c.messages) {
            EXPECT_TRUE(messages.texts[0].contains(QDir::toNativeSeparators(bookPath())))
                << messages.texts[0].toStdString();
        }

        // A second window reads nothing and reports nothing more.
        w->Close();
        auto again = HelpWindow::Instance();
        EXPECT_EQ(again->TopicList().ListCount(), 0);
        EXPECT_EQ(messages.texts.size(), c.messages);
        again->Close();
    }
}

// Every tag after the root is a topic, whatever its name; missing attributes
// give an empty row or text.
TEST_F(HelpWindowTest, EveryLaterTagIsATopic)
{
    writeBook(QStringLiteral("<!-- a comment first fills the root -->\n"
                             "<topic title=\"Titled\" text=\"Body\">\n"
                             "<!-- a comment after the root -->\n"
                             "<note text=\"No title\">\n"
                             "<topic title=\"No text\">\n"));
    auto w = HelpWindow::Instance();
    EXPECT_EQ(rows(*w), QStringList({"Titled", "", "", "No text"}));
    EXPECT_EQ(w->MainText().Text(), QString("Body"));
    clickRow(*w, 1);
    EXPECT_EQ(w->TopicList().ListIndex(), 1);
    EXPECT_EQ(w->MainText().Text(), QString());
    clickRow(*w, 2);
    EXPECT_EQ(w->MainText().Text(), QString("No title"));
    clickRow(*w, 3);
    EXPECT_EQ(w->TopicList().ListIndex(), 3);
    EXPECT_EQ(w->MainText().Text(), QString());
}

// Mark-up in a topic is text: shown as written, never styled, linked or loaded.
TEST_F(HelpWindowTest, MarkUpInATopicIsShownLiterally)
{
    writeBook(QStringLiteral(
        "<helpbook>\n"
        "<topic title=\"%60i%62Tags%60/i%62\" text=\"%60b%62bold%60/b%62 and "
        "%60img src=%34http://127.0.0.1:9/x.png%34%62 and %60a href=%34file:///etc/passwd%34%62link%60/a%62\">\n"
        "</helpbook>\n"));
    auto w = HelpWindow::Instance();
    const QString shown = QStringLiteral(
        "<b>bold</b> and <img src=\"http://127.0.0.1:9/x.png\"> and <a href=\"file:///etc/passwd\">link</a>");
    EXPECT_EQ(w->TopicList().List(0), QString("<i>Tags</i>"));
    EXPECT_EQ(w->MainText().Text(), shown);

    QTextDocument* doc = w->MainText().Editor()->document();
    EXPECT_EQ(doc->toPlainText(), shown);
    ASSERT_EQ(doc->blockCount(), 1);
    for (QTextBlock::iterator it = doc->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        EXPECT_FALSE(f.isImageFormat());
        EXPECT_FALSE(f.isAnchor());
        EXPECT_NE(f.fontWeight(), QFont::Bold);
    }
    EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:9/x.png")).isValid());
}

TEST_F(HelpWindowTest, WebSiteOpensTheMakersSiteAndLeavesTheWindowAsItWas)
{
    writeBook(kThreeTopics);
    auto w = HelpWindow::Instance();
    clickRow(*w, 2);
    hrvtest::click(w->PushButton1());
    EXPECT_EQ(urls.urls, QStringList({QString::fromLatin1(ProgramInfo::kHomePage)}));
    EXPECT_TRUE(w->IsOpen());
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(HelpWindow::Instance(), w);
    EXPECT_EQ(w->TopicList().ListIndex(), 2);
    EXPECT_EQ(w->MainText().Text(), QString("The third topic."));
}

// A floating tool window of fixed size, above the program's other windows
// but not above other programs'.
TEST_F(HelpWindowTest, AFixedFloatingToolWindow)
{
    writeBook(kThreeTopics);
    auto w = HelpWindow::Instance();
    EXPECT_EQ(w->Type(), fw::Window::kFloating);
    QWidget* frame = w->Frame();
    EXPECT_EQ(frame->windowType(), Qt::Tool);
    const Qt::WindowFlags flags = frame->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    ASSERT_NE(frame->windowHandle(), nullptr);
    EXPECT_EQ(frame->windowHandle()->type(), Qt::Tool);
    EXPECT_EQ(w->Content()->size(), QSize(550, 300));
    EXPECT_EQ(w->Content()->minimumSize(), w->Content()->maximumSize());
    EXPECT_FALSE(w->Resizable());
    EXPECT_EQ(w->WindowMenuBar(), nullptr);
}

// The shipped book, through the window, as the user sees it.
TEST_F(HelpWindowTest, TheShippedBookInTheWindow)
{
    resources.folder = QStringLiteral(HRV_RESOURCES_DIR);
    auto w = HelpWindow::Instance();
    EXPECT_TRUE(messages.texts.isEmpty());
    ASSERT_GE(w->TopicList().ListCount(), 20);
    EXPECT_EQ(w->TopicList().List(0), QString("Welcome to Horavel"));
    EXPECT_TRUE(w->MainText().Text().startsWith("Horavel keeps a record"));
    EXPECT_FALSE(w->MainText().Text().contains(QChar(13)));
    // Every topic, read down the list with the arrow key.
    hrvtest::waitActive(*w);
    clickRow(*w, 0);
    for (int i = 0; i < w->TopicList().ListCount(); ++i) {
        if (i > 0)
            hrvtest::key(Qt::Key_Down);
        ASSERT_EQ(w->TopicList().ListIndex(), i);
        EXPECT_FALSE(w->TopicList().List(i).isEmpty()) << i;
        EXPECT_FALSE(w->MainText().Text().isEmpty()) << i;
    }
    hrvtest::key(Qt::Key_Home);
    ASSERT_EQ(w->TopicList().ListIndex(), 0);

    const QImage shot = w->Content()->grab().toImage();
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(550, 300));
    // Text drawn in the list and in the area.
    EXPECT_GT(hrvtest::countNear(shot, QRect(12, 31, 190, 40), qRgb(0, 0, 0), 100), 20);
    EXPECT_GT(hrvtest::countNear(shot, QRect(222, 31, 300, 40), qRgb(0, 0, 0), 100), 20);
    const QString folder = qEnvironmentVariable("HRV_SAVE_RENDERS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        shot.save(QDir(folder).filePath("HelpWindow-book.png"));
    }
}

} // namespace
