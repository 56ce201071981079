/*
 * Tests how HTMLTag reads text. ParseStream fills one tag from a single tag text, ParseDocument
 * scans a whole text into a root tag plus a flat list of children, and decodeValue undoes the
 * percent escapes in stored values. Each case builds a fresh tag through HTMLTag::New, feeds it
 * text, and checks the tag name, the closing mark, the attribute names and what GetStream writes
 * back. Table-driven tests use SCOPED_TRACE so that a failure names its case. RecordingTag counts
 * the Open, FinishParse and FinishParseDocument hooks and filters children through
 * StoreParsedTagExternally, so the number and order of those events can be checked.
 */
#include "TestSupport.h"
#include "help/HTMLTag.h"

#include <QStringList>
#include <gtest/gtest.h>


namespace {

// Collects the title of each direct child in list order, with "?" for a child that has none, so
// that a whole document scan compares against one expected list; the empty name given to TagCount
// counts children of every name.
QStringList titlesOf(const HTMLTag& root)
{
    QStringList titles;
    for (qint64 i = 0; i < root.TagCount(QString()); ++i)
        titles << root.TagList(i)->GetValue("title", "?");
    return titles;
}

// One row of the OneTagText table: the input text, plus the name, closing mark and attribute names
// the reader should produce from it.
struct TagCase {
    const char* what;
    const char* text;
    const char* name;
    bool closing;
    QStringList names;
    QStringList stored; // as GetStream writes each value, quotes included
};

} // namespace

// One tag text at a time: the name, the closing mark, and each attribute's
// name and stored value (seen through the writer, which copies stored values).
TEST(HTMLTagRead, OneTagText)
{
    // Each row pins one reading rule, and its what string labels it in failure output. Rows that
    // list fewer names than the text holds show where the reader stops. For example, in <t
    // a="1"b="2"> no blank follows the closing quote, so only a is kept, and in <t a = "x"> the
    // blank after = gives a an empty value and ends the reading.
    const TagCase cases[] = {
        {"two attributes", R"(<topic title="Intro" text="Line one%13Line two">)", "topic", false,
         {"title", "text"}, {R"(title="Intro")", R"(text="Line one%13Line two")"}},
        {"closing tag", "</topic>", "topic", true, {}, {}},
        {"single quote first, then unquoted", R"(<t a='say "hi"' b=plain>)", "t", false, {"a", "b"},
         {R"(a='say "hi"')", R"(b="plain")"}},
        {"double quote first keeps a single quote", R"(<t a="it's">)", "t", false, {"a"}, {R"(a="it's")"}},
        {"unquoted values end at a blank", "<t a=b c=d>", "t", false, {"a", "c"}, {R"(a="b")", R"(c="d")"}},
        {"blank after = gives an empty value and stops", R"(<t a = "x">)", "t", false, {"a"}, {R"(a="")"}},
        {"no blank between attributes", R"(<t a="1"b="2">)", "t", false, {"a"}, {R"(a="1")"}},
        {"unclosed quote drops the attribute", R"(<t a="unclosed>)", "t", false, {}, {}},
        {"unclosed quote after a good one", R"(<t a="1" b="2>)", "t", false, {"a"}, {R"(a="1")"}},
        {"repeated names", R"(<t a="1" a="2">)", "t", false, {"a", "a"}, {R"(a="1")", R"(a="2")"}},
        {"nameless value takes the name before", R"(<t a="1" =2>)", "t", false, {"a", "a"},
         {R"(a="1")", R"(a="2")"}},
        {"a first value without a name", "<t =1>", "t", false, {""}, {R"( ="1")"}},
        {"blanks alone before = name nothing", R"(<t a="1"  =2>)", "t", false, {"a", ""},
         {R"(a="1")", R"( ="2")"}},
        {"a name without a value runs into the next", R"(<t a b="x">)", "t", false, {"a b"}, {R"(a b="x")"}},
        {"line end between attributes", "<t a=\"1\"\nb=\"2\">", "t", false, {"a"}, {R"(a="1")"}},
        {"blanks inside quotes", R"(<t a="x = 'y' z">)", "t", false, {"a"}, {R"(a="x = 'y' z")"}},
        {"empty quoted value", R"(<t a="" b='q'>)", "t", false, {"a", "b"}, {R"(a="")", R"(b="q")"}},
        {"a blank right after < leaves the name empty", "< t >", "", false, {}, {}},
        {"empty tag", "<>", "", false, {}, {}},
        {"no blank after !--", "<!--a note-->", "!--a", false, {}, {}},
        {"no closing >", "<t a=1", "t", false, {}, {}},
        {"only the first > counts", R"(<t a="1"> b="2">)", "t", false, {"a"}, {R"(a="1")"}},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.what);
        HTMLTagPtr tag = HTMLTag::New();
        tag->ParseStream(QString::fromUtf8(c.text));
        EXPECT_EQ(tag->GetTagName(), QString::fromUtf8(c.name));
        EXPECT_EQ(tag->isClose(), c.closing);
        // ASSERT rather than EXPECT: on a wrong count the whole test ends here, so the loop below
        // never indexes c.stored past what the row provides.
        ASSERT_EQ(tag->AttributeCount(), c.names.size());
        // Rebuilds the text GetStream should write: "<", then "/" for a closing tag, the name,
        // each stored attribute after one blank, and finally ">". For the two-attribute row this
        // gives <topic title="Intro" text="Line one%13Line two">.
        QString expected = "<" + QString(c.closing ? "/" : "") + QString::fromUtf8(c.name);
        for (qsizetype i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(tag->GetAttribute(i), c.names[i]);
            expected += " " + c.stored[i];
        }
        EXPECT_EQ(tag->GetStream(), expected + ">");
    }
}

TEST(HTMLTagRead, ValuesComeBackDecoded)
{
    HTMLTagPtr tag = HTMLTag::New();
    // One tag that holds an escaped value, a single-quoted value containing double quotes, and a
    // repeated name, so each lookup below checks one decoding or lookup rule.
    tag->ParseStream(R"(<topic title="Intro" text="Line one%13Line two" q='say "hi"' a="1" a="2">)");
    EXPECT_EQ(tag->GetValue("text", ""), QString("Line one\rLine two"));
    EXPECT_EQ(tag->GetValue(" TEXT ", ""), QString("Line one\rLine two")) << "names are trimmed, case ignored";
    EXPECT_EQ(tag->GetValue("q", ""), QString(R"(say "hi")"));
    EXPECT_EQ(tag->GetValue("a", ""), QString("1")) << "the first of a repeated name";
    EXPECT_EQ(tag->GetValue("missing", "x%13"), QString("x%13")) << "the default is not decoded";
    EXPECT_EQ(tag->GetValue("title", "unused"), QString("Intro"));
}

TEST(HTMLTagRead, CommentTags)
{
    HTMLTagPtr tag = HTMLTag::New();
    tag->ParseStream("<!-- a   note -->");
    // The reader takes "!--" as the name and the rest as a single attribute with an empty name, so
    // no title is found in it.
    EXPECT_EQ(tag->GetTagName(), QString("!--"));
    ASSERT_EQ(tag->AttributeCount(), 1);
    EXPECT_EQ(tag->GetAttribute(0), QString());
    EXPECT_EQ(tag->GetValue("title", ""), QString());
    // Runs of blanks are one blank; the comment is written back as read.
    EXPECT_EQ(tag->GetStream(), QString("<!-- a note -->"));

    // Three blanks after "!--" are written back as two, while the blank run inside the text still
    // shrinks to one.
    HTMLTagPtr spaced = HTMLTag::New("<!--   a   note -->");
    EXPECT_EQ(spaced->GetStream(), QString("<!--  a note -->"));

    HTMLTagPtr bare = HTMLTag::New();
    // Even "<!-->" with no text gets the one nameless attribute.
    bare->ParseStream("<!-->");
    EXPECT_EQ(bare->GetTagName(), QString("!--"));
    EXPECT_EQ(bare->AttributeCount(), 1);

    // A comment read from its written form is the same comment.
    HTMLTagPtr again = HTMLTag::New(tag->GetStream());
    EXPECT_EQ(again->GetStream(), tag->GetStream());
}

TEST(HTMLTagRead, EscapesDecode)
{
    // Each row pairs a stored text with its decoded form. %13, %34, %60, %62 and %37 each become
    // one character, while a "%" followed by anything else, such as %1, %99 or a lone %, stays as
    // written. "%3713" shows that decoding is a single pass: %37 gives "%", and the "13" after it
    // is not read again.
    const struct {
        const char* stored;
        const char* decoded;
    } cases[] = {
        {"100%34", "100\""},
        {"%13%34%60%62", "\r\"<>"},
        {"%1", "%1"},
        {"%", "%"},
        {"50% off", "50% off"},
        {"%%34", "%\""},
        {"%3713", "%13"},
        {"%37", "%"},
        {"%99 %12 %6", "%99 %12 %6"},
        {"a%13%13b", "a\r\rb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLTag::decodeValue(c.stored), QString(c.decoded)) << c.stored;
}

TEST(HTMLTagRead, NewTagIsEmpty)
{
    HTMLTagPtr tag = HTMLTag::New();
    // A new tag is named META rather than left empty.
    EXPECT_EQ(tag->GetTagName(), QString("META"));
    EXPECT_FALSE(tag->isClose());
    EXPECT_EQ(tag->TagCount(QString()), 0);
    // TagList answers an index outside the child list, including -1, with a null pointer.
    EXPECT_EQ(tag->TagList(0), nullptr);
    EXPECT_EQ(tag->TagList(-1), nullptr);
    EXPECT_EQ(tag->AttributeCount(), 0);
}

// The document scan: the first tag fills the receiving tag, later tags that
// are not closing tags become its children, in order, never nested.
TEST(HTMLTagRead, DocumentScan)
{
    // A comment before the root becomes the root itself. An unescaped ">" inside a quoted value
    // ends that tag early, leaving an unclosed quote, so the child has no title. A stray "<" opens
    // a tag that runs to the next ">" and swallows the topic after it. Text with no "<" leaves the
    // root as a new META tag.
    const struct {
        const char* what;
        const char* text;
        const char* rootName;
        QStringList titles; // of the children, "?" where a child has none
    } cases[] = {
        {"root and two closed topics",
         "<book title=\"B\">\n  <topic title=\"One\" text=\"1\">\n  </topic>\n"
         "  <topic title=\"Two\" text=\"2\"></topic>\n</book>\n",
         "book", {"One", "Two"}},
        {"one topic inside the other", R"(<book><topic title="One"><topic title="Two"></topic></topic></book>)",
         "book", {"One", "Two"}},
        {"a comment between topics", R"(<book><topic title="One"><!-- note --><topic title="Two">)", "book",
         {"One", "?", "Two"}},
        {"a comment before the root", R"(<!-- first --><book><topic title="One">)", "!--", {"?", "One"}},
        {"unescaped > ends the tag", R"(<book><topic title="a>b" text="x"><topic title="Two">)", "book",
         {"?", "Two"}},
        {"the empty text", "", "META", {}},
        {"no < at all", "just text > and more", "META", {}},
        {"last tag without >", R"(<book><topic title="One"><topic title="Two")", "book", {"One"}},
        {"a stray <", R"(<book><topic title="One"> 3 < 4 <topic title="Two">)", "book", {"One", "?"}},
        {"<> is a child", "<book><><topic title=\"One\">", "book", {"?", "One"}},
        {"only closing tags after the root", "<book></a></b></book>", "book", {}},
        {"text before the root", "hello <book><topic title=\"One\">", "book", {"One"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HTMLTagPtr root = HTMLTag::New();
        root->ParseDocument(QString::fromUtf8(c.text));
        EXPECT_EQ(root->GetTagName(), QString(c.rootName));
        EXPECT_EQ(titlesOf(*root), c.titles);
        // Every child must itself be childless, even where the text nests one topic inside
        // another.
        for (qint64 i = 0; i < root->TagCount(QString()); ++i)
            EXPECT_EQ(root->TagList(i)->TagCount(QString()), 0) << "children never nest";
    }
}

TEST(HTMLTagRead, DocumentDetails)
{
    HTMLTagPtr root = HTMLTag::New();
    // The root keeps its own two attributes, the topic and the comment become its two children,
    // and </book> adds nothing.
    root->ParseDocument(R"(<book title="Help" x="1"><topic title="T" text="a%13b"><!-- c --></book>)");
    EXPECT_EQ(root->GetValue("title", ""), QString("Help"));
    EXPECT_EQ(root->AttributeCount(), 2);
    ASSERT_EQ(root->TagCount(QString()), 2);
    EXPECT_EQ(root->TagList(0)->GetValue("text", ""), QString("a\rb"));
    EXPECT_EQ(root->TagList(1)->GetTagName(), QString("!--"));
    // A comment child has no text attribute, so the default comes back.
    EXPECT_EQ(root->TagList(1)->GetValue("text", "none"), QString("none"));

    // Counting and listing by name ignore case; the empty name lists all.
    root->ParseDocument(R"(<x><TOPIC><other>)");
    // The 4 are the topic and comment from the first scan plus TOPIC and other from this one; <x>
    // fills the root again instead of becoming a child.
    EXPECT_EQ(root->TagCount(QString()), 4) << "a second scan adds to the first";
    EXPECT_EQ(root->TagCount("topic"), 2);
    EXPECT_EQ(root->TagList("Topic").size(), 2u);
    EXPECT_EQ(root->TagList(QString()).size(), 4u);
    EXPECT_EQ(root->TagList("nothing").size(), 0u);
}

TEST(HTMLTagRead, PlainData)
{
    HTMLTagPtr tag = HTMLTag::New();
    // Text that does not start with "<" gives an empty name and no attributes, and GetStream
    // returns that text unchanged instead of a tag.
    tag->ParseStream("some text <b>");
    EXPECT_EQ(tag->GetTagName(), QString());
    EXPECT_EQ(tag->AttributeCount(), 0);
    EXPECT_EQ(tag->GetStream(), QString("some text <b>"));
    EXPECT_EQ(tag->GetValue("x", "d"), QString("d"));

    // Reading a proper tag afresh ends the plain data.
    tag->SetStream("<b c=\"1\">");
    EXPECT_EQ(tag->GetStream(), QString(R"(<b c="1">)"));
    // debugString holds the text that was just read.
    EXPECT_EQ(tag->debugString, QString("<b c=\"1\">"));
}

// Outside input of any shape: the reader ends, and keeps what it could read.
TEST(HTMLTagRead, LargeAndBrokenInput)
{
    {
        HTMLTagPtr root = HTMLTag::New();
        // There are 200000 "<" characters and no ">", so no tag ever closes and the root stays a
        // new META tag without children.
        root->ParseDocument(QString(200000, u'<'));
        EXPECT_EQ(root->GetTagName(), QString("META"));
        EXPECT_EQ(root->TagCount(QString()), 0);
    }
    {
        HTMLTagPtr root = HTMLTag::New();
        // Only ">" and never "<", so nothing starts a tag.
        root->ParseDocument(QString(200000, u'>'));
        EXPECT_EQ(root->TagCount(QString()), 0);
    }
    {
        // Many tags.
        QString text = "<book>";
        // Closing tags are not kept as children, so the count equals the 50000 opening tags, and
        // the last child carries n=49999.
        for (int i = 0; i < 50000; ++i)
            text += "<t n=\"" + QString::number(i) + "\"></t>";
        HTMLTagPtr root = HTMLTag::New();
        root->ParseDocument(text);
        ASSERT_EQ(root->TagCount(QString()), 50000);
        EXPECT_EQ(root->TagList(49999)->GetValue("n", ""), QString("49999"));
    }
    {
        // One tag with very many attributes, quoted and not.
        QString text = "<t";
        for (int i = 0; i < 40000; ++i)
            text += i % 2 ? " a=x" : " b=\"y\"";
        text += ">";
        HTMLTagPtr tag = HTMLTag::New();
        tag->ParseStream(text);
        EXPECT_EQ(tag->AttributeCount(), 40000);
        EXPECT_EQ(tag->GetAttribute(39999), QString("a"));
    }
    {
        // Many "=" and quotes that never close.
        HTMLTagPtr tag = HTMLTag::New();
        // All three inputs go to the same tag, and the check afterwards only demands that each
        // call returns.
        tag->ParseStream("<t " + QString(100000, u'=') + QString(100000, u'"') + ">");
        tag->ParseStream("<t a=\"" + QString(100000, u' ') + ">");
        tag->ParseStream("<t " + QString("a= ").repeated(30000) + ">");
        EXPECT_GE(tag->AttributeCount(), 0);
    }
}

namespace {

// Counts the events raised on it; keeps children whose name starts with "k".
class RecordingTag : public HTMLTag {
public:
    int opened = 0;
    int finished = 0;
    int documents = 0;
    // Names of the children in the order the scan offers them to StoreParsedTagExternally.
    QStringList offered;

protected:
    void Open() override { ++opened; }
    void FinishParse() override { ++finished; }
    void FinishParseDocument() override { ++documents; }
    // Returning true keeps the child out of this tag's own list, so only names starting with "k"
    // stay in TagList.
    bool StoreParsedTagExternally(const HTMLTagPtr& child) override
    {
        offered << child->GetTagName();
        return !child->GetTagName().startsWith(u'k');
    }
};

} // namespace

TEST(HTMLTagRead, Events)
{
    auto tag = HTMLTag::New<RecordingTag>();
    // New<RecordingTag>() raises Open once and reads nothing yet.
    EXPECT_EQ(tag->opened, 1);
    EXPECT_EQ(tag->finished, 0);

    // The root tag is read into this tag itself; keep, drop, the comment and k2 are offered, and
    // </keep> is not.
    tag->ParseDocument("<root a=\"1\"><keep><drop></keep><!-- c --><k2>");
    EXPECT_EQ(tag->finished, 1) << "only the root tag is read into this tag";
    EXPECT_EQ(tag->documents, 1);
    EXPECT_EQ(tag->offered, QStringList({"keep", "drop", "!--", "k2"})) << "closing tags are never offered";
    // Of the four offered, keep and k2 start with "k" and are kept, giving two children in scan
    // order.
    ASSERT_EQ(tag->TagCount(QString()), 2);
    EXPECT_EQ(tag->TagList(0)->GetTagName(), QString("keep"));
    EXPECT_EQ(tag->TagList(1)->GetTagName(), QString("k2"));

    // A comment or plain data ends ParseStream without FinishParse.
    tag->ParseStream("<!-- c -->");
    tag->ParseStream("plain");
    EXPECT_EQ(tag->finished, 1);
    tag->ParseStream("<t>");
    EXPECT_EQ(tag->finished, 2);

    // New with text reads it as a document, so one Open, one FinishParse for <one> and one
    // FinishParseDocument are raised.
    auto fromText = HTMLTag::New<RecordingTag>("<one>");
    EXPECT_EQ(fromText->opened, 1);
    EXPECT_EQ(fromText->finished, 1);
    EXPECT_EQ(fromText->documents, 1);
}
