/*
 * Tests how HTMLTag writes: encodeValue against decodeValue, GetStream and the tree AddTag builds,
 * attribute editing, deep copies, and WriteDocument and ParseDocument on real files in a temporary
 * folder. Most tests write a tree, read the text back with ParseDocument and compare the results,
 * either as text or through flatten, which lists each tag the way the reader returns them flat.
 * trickyValues supplies values holding quotes, angle brackets, percent signs, line ends and
 * non-ASCII text. The file tests arm fw::IOFaults to fail one write or sync, then check that the
 * target keeps its old content and that no other file is left in the folder. FaultReset clears
 * those faults before and after.
 */
#include "TestSupport.h"
#include "fw/core/BinaryStream.h"
#include "help/HTMLTag.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every tag of a tree in document order as name, closing mark and stored
// attributes, which is what the reader gives back flat.
QStringList flatten(const HTMLTag& tag, bool withClosing)
{
    QStringList out;
    // With withClosing false, closing tags are skipped because the reader drops them while AddTag
    // keeps them in the tree; their children are still walked.
    if (withClosing || !tag.isClose()) {
        QString line = (tag.isClose() ? "/" : "") + tag.GetTagName();
        for (qint64 i = 0; i < tag.AttributeCount(); ++i)
            line += " " + tag.GetAttribute(i) + "=" + tag.GetValue(tag.GetAttribute(i), "");
        out << line;
    }
    for (qint64 i = 0; i < tag.TagCount(QString()); ++i)
        out << flatten(*tag.TagList(i), withClosing);
    return out;
}

// Values that the writer has to protect for the reader.
const QStringList& trickyValues()
{
    // Built once and shared. Beyond each escaped character, it includes "%" followed by digits,
    // such as "%%13" and "%34%60%62%37", whose stored and plain readings would differ, line ends
    // of each kind, and non-ASCII text.
    static const QStringList values = {
        "",
        "plain",
        R"(say "hi")",
        "it's",
        R"(both ' and ")",
        "a<b>c",
        "<topic title=\"x\">",
        "> at the start",
        "100%",
        "%",
        "%1",
        "%13 written out",
        "%34%60%62%37",
        "%%13",
        "50% of %3",
        "line\rbreak",
        "line\nfeed",
        "crlf\r\nend\r",
        "tab\there",
        "  blanks around  ",
        "= and == and a=b",
        "naïve café – 日本語 😀",
        "\r",
    };
    return values;
}

// Clears injected faults on construction and destruction, so an assertion that ends a test early
// cannot leave an armed fault for the next test.
struct FaultReset {
    FaultReset() { fw::IOFaults::Reset(); }
    ~FaultReset() { fw::IOFaults::Reset(); }
};

} // namespace

TEST(HTMLTagWrite, EncodeIsTheInverseOfDecode)
{
    for (const QString& value : trickyValues()) {
        const QString stored = HTMLTag::encodeValue(value);
        // A stored value must hold nothing the reader takes as a delimiter: a double quote would
        // end the quoted value, "<" or ">" would open or end a tag, and a carriage return is
        // escaped as well.
        EXPECT_FALSE(stored.contains(u'"') || stored.contains(u'<') || stored.contains(u'>') ||
                     stored.contains(QChar(13)))
            << stored.toStdString();
        EXPECT_EQ(HTMLTag::decodeValue(stored), value);
    }
    // The four escapes, and a "%" stays as it is unless digits of an escape
    // follow it.
    EXPECT_EQ(HTMLTag::encodeValue("a\r\"<>b"), QString("a%13%34%60%62b"));
    // A percent not followed by an escape code is left alone, matching the decoder, which leaves
    // such a percent alone too.
    EXPECT_EQ(HTMLTag::encodeValue("100% %1 %"), QString("100% %1 %"));
    // A literal "%13" has to be escaped so it does not decode to a carriage return: its "%"
    // becomes %37, giving "%3713", which decodes back in one pass to "%13".
    EXPECT_EQ(HTMLTag::encodeValue("%13"), QString("%3713"));
}

// What the writer writes, the reader reads back: each tricky value as an
// attribute of the root and of a child, through GetStream and ParseDocument.
TEST(HTMLTagWrite, TrickyValuesReadBack)
{
    for (const QString& value : trickyValues()) {
        SCOPED_TRACE(value.toStdString());
        HTMLTagPtr root = HTMLTag::New();
        root->SetTagName("book");
        // The value goes on the root, on the child as title and, doubled, as text, and a plain
        // attribute follows to show that nothing before it swallowed it.
        root->SetValue("title", value);
        HTMLTagPtr topic = HTMLTag::New();
        topic->SetTagName("topic");
        topic->SetValue("title", value);
        topic->SetValue("text", value + value);
        topic->SetValue("after", "still read");
        root->AddTag(topic);

        const QString written = root->GetStream();
        EXPECT_FALSE(written.contains(QChar(13)));
        HTMLTagPtr back = HTMLTag::New();
        // ParseDocument must find the topic as the single child, so nothing in any value may end a
        // tag or open a new one.
        back->ParseDocument(written);
        EXPECT_EQ(back->GetTagName(), QString("book"));
        EXPECT_EQ(back->GetValue("title", "missing"), value);
        ASSERT_EQ(back->TagCount(QString()), 1);
        EXPECT_EQ(back->TagList(0)->GetValue("title", "missing"), value);
        EXPECT_EQ(back->TagList(0)->GetValue("text", "missing"), value + value);
        EXPECT_EQ(back->TagList(0)->GetValue("after", "missing"), QString("still read"));
        EXPECT_EQ(back->GetStream(), written) << "written again, the same text";
    }
}

TEST(HTMLTagWrite, StreamForm)
{
    HTMLTagPtr tag = HTMLTag::New();
    tag->SetTagName("topic");
    tag->SetValue("title", "A");
    EXPECT_EQ(tag->GetStream(), QString(R"(<topic title="A">)")) << "no closing tag without children or Text";
    // Setting Text makes GetStream write Text and then a closing tag.
    tag->Text = "xy";
    EXPECT_EQ(tag->GetStream(), QString(R"(<topic title="A">xy</topic>)"));

    // A stored raw double quote (read from single quotes) goes between single
    // quotes; one set through SetValue is stored as %34.
    HTMLTagPtr quoted = HTMLTag::New(R"(<t a='say "hi"'>)");
    quoted->SetValue("b", R"(say "hi")");
    EXPECT_EQ(quoted->GetStream(), QString(R"(<t a='say "hi"' b="say %34hi%34">)"));

    // A closing tag keeps its "/"; a child marked deleted is left out, but
    // its parent still closes.
    HTMLTagPtr parent = HTMLTag::New("<p>");
    HTMLTagPtr gone = HTMLTag::New("<gone>");
    gone->MarkAsDeleted = true;
    // Children are pushed straight onto the Tags() list without AddTag, so </q> stays a direct
    // child of p and is written as it is.
    parent->Tags().push_back(gone);
    parent->Tags().push_back(HTMLTag::New("</q>"));
    EXPECT_EQ(parent->GetStream(), QString("<p></q></p>"));
}

TEST(HTMLTagWrite, AttributeEditing)
{
    HTMLTagPtr tag = HTMLTag::New();
    tag->SetValue("title", "a<b");
    ASSERT_EQ(tag->AttributeCount(), 1);
    // A tag whose name was never set is written as META, and the "<" in the value is stored as %60
    // and decoded again by GetValue.
    EXPECT_EQ(tag->GetStream(), QString(R"(<META title="a%60b">)"));
    EXPECT_EQ(tag->GetValue("title", ""), QString("a<b"));

    // AddStream takes the name x and appends the three attributes read to the one already there: 1
    // + 3 = 4.
    tag->AddStream(R"(<x title="second" other="o" title="third">)");
    ASSERT_EQ(tag->AttributeCount(), 4) << "AddStream appends";
    // The old name is trimmed and matched without regard to case, so the title from SetValue and
    // both titles from AddStream all become name with the value new.
    tag->ChangeAttribute(" title ", "name", "new");
    EXPECT_EQ(tag->GetStream(), QString(R"(<x name="new" name="new" other="o" name="new">)"))
        << "every match is renamed";
    // No attribute is named missing, so a fifth one is appended at index 4.
    tag->ChangeAttribute("missing", "", "v");
    EXPECT_EQ(tag->GetAttribute(4), QString("missing")) << "no match appends; the empty new name is the old";
    tag->ChangeAttribute("", "other", "o2");
    EXPECT_EQ(tag->GetValue("other", ""), QString("o2")) << "the empty old name is the new";
    // A blank old name trims to empty, and so does the empty new one, so neither can stand in for
    // the other.
    tag->ChangeAttribute(" ", "", "ignored");
    EXPECT_EQ(tag->AttributeCount(), 5) << "both names empty change nothing";

    // Of name, name, other, name, missing only the first goes, leaving name, other, name, missing.
    tag->RemoveAttribute("NAME");
    EXPECT_EQ(tag->AttributeCount(), 4) << "only the first of a name goes";
    EXPECT_EQ(tag->GetAttribute(0), QString("name"));
    EXPECT_EQ(tag->GetAttribute(1), QString("other"));
    tag->RemoveAttribute("nothing");
    EXPECT_EQ(tag->AttributeCount(), 4);

    EXPECT_TRUE(tag->AttributeFound("Other"));
    // AttributeFound ignores case but, unlike ChangeAttribute, does not trim.
    EXPECT_FALSE(tag->AttributeFound(" other")) << "found compares untrimmed";
    EXPECT_EQ(tag->GetAttribute(-1), QString());
    // Indices outside 0 to 3 give an empty name.
    EXPECT_EQ(tag->GetAttribute(4), QString());

    tag->SetTagName("   ");
    // A name made only of blanks gives META, not the earlier x.
    EXPECT_EQ(tag->GetTagName(), QString("META"));
    tag->SetTagName("topic");
    EXPECT_EQ(tag->GetTagName(), QString("topic"));
}

TEST(HTMLTagWrite, SetStreamStartsAfresh)
{
    // The closing mark, the attribute and the child from AddTag must all be gone after SetStream.
    HTMLTagPtr tag = HTMLTag::New("</old a=\"1\">");
    ASSERT_TRUE(tag->isClose());
    tag->AddTag("<child>");
    tag->SetStream("<new b=\"2\">");
    EXPECT_FALSE(tag->isClose());
    EXPECT_EQ(tag->GetStream(), QString(R"(<new b="2">)"));
    EXPECT_EQ(tag->debugString, QString(R"(<new b="2">)"));
}

// AddTag nests a closing tag's span into the tag it closes.
TEST(HTMLTagWrite, AddTagNests)
{
    HTMLTagPtr root = HTMLTag::New();
    root->SetTagName("root");
    root->AddTag("<a>");
    root->AddTag("<b>");
    // Adding </a> finds the open a and moves the tags added after it, b and </a> itself, under a,
    // so the root keeps one child.
    root->AddTag("</a>");
    ASSERT_EQ(root->TagCount(QString()), 1);
    HTMLTagPtr a = root->TagList(0);
    EXPECT_EQ(a->GetTagName(), QString("a"));
    EXPECT_FALSE(a->isClose());
    ASSERT_EQ(a->TagCount(QString()), 2);
    EXPECT_EQ(a->TagList(0)->GetTagName(), QString("b"));
    EXPECT_TRUE(a->TagList(1)->isClose());
    // Having children, a writes its own closing tag after them, so </a> appears twice: once as the
    // kept child and once from a.
    EXPECT_EQ(root->GetStream(), QString("<root><a><b></a></a></root>"));

    // Written and read back, the tree gains no tag.
    HTMLTagPtr back = HTMLTag::New();
    back->ParseDocument(root->GetStream());
    EXPECT_EQ(flatten(*back, false), flatten(*root, false));

    // Deeper: a tag of the same name in between is passed over.
    HTMLTagPtr deep = HTMLTag::New("<r>");
    for (const char* t : {"<x n=\"1\">", "<x n=\"2\">", "<y>", "</y>", "</x>", "<z>"})
        deep->AddTag(QString(t));
    // Adding </x> passes over x n=2 and closes x n=1, which takes x n=2, y and </x> as children. y
    // already holds </y>, so </y> is written twice, while x n=2 has no children and writes no
    // closing tag.
    EXPECT_EQ(deep->GetStream(), QString(R"(<r><x n="1"><x n="2"><y></y></y></x></x><z></r>)"));
    deep->AddTag(HTMLTagPtr());
    EXPECT_EQ(deep->TagCount(QString()), 3) << "a null child is ignored";
}

TEST(HTMLTagWrite, CopyIsDeepAndMergesRepeatedNames)
{
    HTMLTagPtr tag = HTMLTag::New(R"(<t a="1" b="x%13y" a="2">)");
    tag->Text = "tail";
    tag->AddTag(R"(<c k="v">)");
    tag->TagList(0)->AddTag("<d>");

    // getCopy(true) carries children and Text, and a repeated name is kept once with its first
    // value, as the single a="1" shows.
    HTMLTagPtr copy = tag->getCopy(true);
    EXPECT_EQ(copy->GetStream(), QString(R"(<t a="1" b="x%13y"><c k="v"><d></c>tail</t>)"));
    copy->TagList(0)->SetValue("k", "changed");
    EXPECT_EQ(tag->TagList(0)->GetValue("k", ""), QString("v")) << "children are copies";

    HTMLTagPtr closing = HTMLTag::New("</e>");
    // The copy made with false is not a closing tag.
    EXPECT_FALSE(closing->getCopy(false)->isClose());
}

// The shape of a book: written, read, written again gives the same text.
TEST(HTMLTagWrite, DocumentReadsBackTheSame)
{
    // The book mixes escapes, a comment, nameless attributes, and single quotes holding both %34
    // and raw double quotes. The first read settles its form, so the check is that a second read
    // and write change nothing.
    const QString book = "<book title=\"Help\">\n"
                         "<topic title=\"One\" text=\"a%13b %34q%34 %60%62 50%\">\n"
                         "<!-- between -->\n"
                         "<nameless =\"a=b\" c=d  =e>\n"
                         "<topic title='It%34s \"two\"' text=\"x\"></topic>\n"
                         "</book>\n";
    HTMLTagPtr first = HTMLTag::New();
    first->ParseDocument(book);
    HTMLTagPtr second = HTMLTag::New();
    second->ParseDocument(first->GetStream());
    EXPECT_EQ(flatten(*second, true), flatten(*first, true));
    EXPECT_EQ(second->GetStream(), first->GetStream());
    // The flat children are One, the comment, nameless, and then the second topic at index 3; %34
    // inside single quotes decodes as well.
    EXPECT_EQ(second->TagList(3)->GetValue("title", ""), QString(R"(It"s "two")"));
    // Each nameless value is written with two blanks before "=", one as a separator and one
    // standing for the empty name, and the unquoted d gains double quotes.
    EXPECT_EQ(second->TagList(2)->GetStream(), QString(R"(<nameless  ="a=b" c="d"  ="e">)"));
}

TEST(HTMLTagWrite, FilesReadBackPlainAndBase64)
{
    hrvtest::TempFolder dir;
    for (bool base64 : {false, true}) {
        SCOPED_TRACE(base64 ? "base64" : "plain");
        const fw::FolderItem file(dir.file(base64 ? "b64.text" : "plain.text"));
        HTMLTagPtr root = HTMLTag::New("<book title=\"Ünïcode – 日本\">");
        // The reader below is given the same UseBase64Encoding as this writer.
        root->UseBase64Encoding = base64;
        // The 30 topics plus wrap, under which </wrap> nests inner, read back flat as 32 children:
        // 30 + wrap + inner.
        for (int i = 0; i < 30; ++i)
            root->AddTag(QString("<topic title=\"T%1\" text=\"%2\">")
                             .arg(i)
                             .arg(HTMLTag::encodeValue("line\rnext ✓ " + QString::number(i))));
        root->AddTag("<wrap>");
        root->AddTag("<inner>");
        root->AddTag("</wrap>");
        QString why;
        // why receives the reason whenever the write fails.
        ASSERT_TRUE(root->WriteDocument(file, "TEXT", &why)) << why.toStdString();

        const QByteArray bytes = hrvtest::readFile(file.NativePath());
        if (base64) {
            // Base64 output is broken into lines of at most 76 characters, so a file of this size
            // spans more than two lines.
            for (const QByteArray& line : bytes.split('\n'))
                EXPECT_LE(line.size(), 76);
            EXPECT_GT(bytes.count('\n'), 2);
        } else {
            EXPECT_EQ(bytes, root->GetStream().toUtf8()) << "the file is UTF-8";
        }

        HTMLTagPtr back = HTMLTag::New();
        back->UseBase64Encoding = base64;
        ASSERT_TRUE(back->ParseDocument(file, false, "TEXT", &why)) << why.toStdString();
        // Closing tags are left out because the reader keeps none, and flatten walks the written
        // nesting into the order in which the reader lists its children.
        EXPECT_EQ(flatten(*back, false), flatten(*root, false)) << "read flat, all written tags";
        EXPECT_EQ(back->TagCount(QString()), 32);
        EXPECT_EQ(back->GetValue("title", ""), QString("Ünïcode – 日本"));
    }
}

TEST(HTMLTagWrite, WriteReplacesWholeOrNotAtAll)
{
    FaultReset faults;
    hrvtest::TempFolder dir;
    const QString path = dir.file("book.text");
    hrvtest::writeFile(path, "<old>");
    // Owner read/write plus group read, a mode the successful write later has to keep.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    HTMLTagPtr tag = HTMLTag::New("<new a=\"1\">");

    // The scratch write, the copy's write, the copy's sync.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        fw::IOFaults::Reset();
        // Steps 0 and 1 arm FailWrite with 1 and 2 for the two writes named above, and step 2
        // fails the sync instead.
        if (step < 2)
            fw::IOFaults::FailWrite(step + 1);
        else
            fw::IOFaults::FailSync(1);
        QString why;
        EXPECT_FALSE(tag->WriteDocument(fw::FolderItem(path), "TEXT", &why));
        EXPECT_FALSE(why.isEmpty());
        // After each failure the old bytes must be intact.
        EXPECT_EQ(hrvtest::readFile(path), QByteArray("<old>"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"book.text"}) << "no scraps";
    }

    fw::IOFaults::Reset();
    QString why;
    ASSERT_TRUE(tag->WriteDocument(fw::FolderItem(path), "TEXT", &why)) << why.toStdString();
    EXPECT_EQ(hrvtest::readFile(path), QByteArray(R"(<new a="1">)"));
    // Only the nine read, write and execute bits are compared, leaving out any other flags
    // QFile::permissions reports.
    const QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
        QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & modeBits,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup)
        << "the old file's mode is kept";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"book.text"});

    // A target inside a folder that does not exist fails and gives a reason.
    EXPECT_FALSE(tag->WriteDocument(fw::FolderItem(dir.file("no/such/folder.text")), "TEXT", &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_FALSE(tag->WriteDocument(fw::FolderItem(dir.path()), "TEXT", &why)) << "a folder is no document";
    EXPECT_FALSE(why.isEmpty());
}

TEST(HTMLTagWrite, ReadingFiles)
{
    hrvtest::TempFolder dir;
    QString why;

    // A missing file is made empty and reads as nothing.
    const fw::FolderItem missing(dir.file("missing.text"));
    HTMLTagPtr tag = HTMLTag::New();
    // The false argument still lets a missing file be read, and the tag stays a new META tag.
    ASSERT_TRUE(tag->ParseDocument(missing, false, "TEXT", &why));
    EXPECT_TRUE(missing.Exists());
    EXPECT_EQ(tag->GetTagName(), QString("META"));

    // A folder, or a path under a missing folder, fails and sets why.
    EXPECT_FALSE(tag->ParseDocument(fw::FolderItem(dir.path()), false, "TEXT", &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_FALSE(tag->ParseDocument(fw::FolderItem(dir.file("no/such.text")), false, "TEXT", &why));
    EXPECT_FALSE(why.isEmpty());

    // Broken UTF-8 and Base64 garbage read without failing.
    hrvtest::writeFile(dir.file("bad.text"), QByteArray("<a t=\"\xff\xfe\"><b>"));
    HTMLTagPtr bad = HTMLTag::New();
    ASSERT_TRUE(bad->ParseDocument(fw::FolderItem(dir.file("bad.text")), false, "TEXT"));
    // <a> fills the root and <b> is its one child, whatever became of the bad bytes in t.
    EXPECT_EQ(bad->TagCount(QString()), 1);
    HTMLTagPtr garbage = HTMLTag::New();
    garbage->UseBase64Encoding = true;
    // The same file read as Base64 must still return true.
    ASSERT_TRUE(garbage->ParseDocument(fw::FolderItem(dir.file("bad.text")), false, "TEXT"));
}
