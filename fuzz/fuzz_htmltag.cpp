// Feeds arbitrary bytes to the help book's tag reader as UTF-8 text and as
// Base64, then holds the writer to the reader: what is written from a tree
// that was read must read back to the same tree, and nesting the children
// with AddTag must neither lose nor gain a tag when written and read again.
#include "help/HTMLTag.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Tags that are not closing tags, children of closing tags included: what
// the reader gives back of a written tree.
size_t openTags(const HTMLTag& tag)
{
    size_t n = tag.isClose() ? 0 : 1;
    for (qint64 i = 0; i < tag.TagCount(QString()); ++i)
        n += openTags(*tag.TagList(i));
    return n;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void exercise(const QString& text, bool base64)
{
    HTMLTagPtr first = HTMLTag::New();
    first->UseBase64Encoding = base64;
    first->ParseDocument(text);
    const QString written = first->GetStream();

    HTMLTagPtr second = HTMLTag::New();
    second->ParseDocument(written);
    check(second->TagCount(QString()) == first->TagCount(QString()));
    check(second->GetStream() == written);

    // Nest the first tag texts, closing tags included, with AddTag (which
    // rebuilds all children each time, so only a few) and write the tree out.
    HTMLTagPtr nested = HTMLTag::New();
    nested->SetTagName(QStringLiteral("root"));
    const QString doc = base64 ? QString() : text;
    qsizetype p = 0;
    for (int added = 0; added < 48; ++added) {
        const qsizetype l = doc.indexOf(u'<', p);
        const qsizetype r = l < 0 ? -1 : doc.indexOf(u'>', l);
        if (r < 0)
            break;
        nested->AddTag(doc.mid(l, r - l + 1));
        p = r;
    }
    HTMLTagPtr flat = HTMLTag::New();
    flat->ParseDocument(nested->GetStream());
    check(size_t(flat->TagCount(QString())) + 1 == openTags(*nested));
    (void)nested->getCopy(true)->GetStream();

    for (qint64 i = 0; i < first->TagCount(QString()) && i < 16; ++i) {
        HTMLTagPtr child = first->TagList(i);
        for (qint64 a = 0; a < child->AttributeCount(); ++a) {
            const QString name = child->GetAttribute(a);
            const QString value = child->GetValue(name, QString());
            check(HTMLTag::decodeValue(HTMLTag::encodeValue(value)) == value);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    exercise(text, false);
    exercise(text, true);

    // One tag text straight into ParseStream, as AddStream and SetStream do.
    HTMLTagPtr one = HTMLTag::New();
    one->SetStream(text);
    one->AddStream(text);
    (void)one->GetStream();
    return 0;
}
