#include "help/HTMLTag.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Base64.h"
#include "fw/core/TextFunctions.h"
#include "fw/core/UserCancelled.h"

#include <QFile>
#include <QHash>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

namespace {

// The first position of one character at or after a position. Attribute
// reading asks each character from ever later positions, so the last answer
// is reused while it still holds: a long tag is read in linear time.
class NextOf {
public:
    NextOf(const QString& text, QChar ch) : mText(text), mCh(ch) {}

    qsizetype at(qsizetype from)
    {
        if (from < 0)
            from = 0;
        if (mKnown && from >= mFrom && (mAt < 0 || mAt >= from))
            return mAt;
        mKnown = true;
        mFrom = from;
        mAt = mText.indexOf(mCh, from);
        return mAt;
    }

private:
    const QString& mText;
    QChar mCh;
    bool mKnown = false;
    qsizetype mFrom = 0;
    qsizetype mAt = -1;
};

// The escape codes of stored values; "%37" keeps a literal "%" before digits
// that would otherwise read as one of the others.
QChar escaped(QChar tens, QChar units)
{
    if (tens == u'1' && units == u'3')
        return QChar(13);
    if (tens == u'3' && units == u'4')
        return u'"';
    if (tens == u'3' && units == u'7')
        return u'%';
    if (tens == u'6' && units == u'0')
        return u'<';
    if (tens == u'6' && units == u'2')
        return u'>';
    return QChar();
}

bool failWith(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

// --- Reading -----------------------------------------------------------------

void HTMLTag::ParseStream(const QString& tagText)
{
    if (!tagText.startsWith(u'<')) {
        mAttribute.clear();
        mAttValue.clear();
        mTagArray.clear();
        mTagName.clear();
        mPlainData = true;
        mPlainText = tagText;
        return;
    }

    // The tag ends at the first ">"; without one it runs to the end.
    const qsizetype gt = tagText.indexOf(u'>', 1);
    const QString t = gt >= 0 ? tagText.left(gt + 1) : tagText;
    const qsizetype end = gt >= 0 ? gt : t.size();

    const qsizetype firstBlank = t.indexOf(u' ');
    QString name = fw::Trim(t.mid(1, (firstBlank >= 0 ? firstBlank : end) - 1));
    if (name.startsWith(u'/')) {
        mCloseTag = true;
        name.remove(0, 1);
    }
    mTagName = name;

    if (name == QStringLiteral("!--")) {
        // Runs of blanks become one; the text stops before the ">".
        QString text;
        if (firstBlank >= 0) {
            for (qsizetype i = firstBlank + 1; i < end; ++i) {
                if (t[i] == u' ' && !text.isEmpty() && text.back() == u' ')
                    continue;
                text += t[i];
            }
        }
        mAttribute = QStringList{QString()};
        mAttValue = QStringList{text};
        mTagArray.clear();
        return;
    }

    NextOf blank(t, u' '), equals(t, u'='), dquote(t, u'"'), squote(t, u'\''), close(t, u'>');
    auto finder = [&](QChar d) -> NextOf& {
        if (d == u' ')
            return blank;
        if (d == u'"')
            return dquote;
        if (d == u'\'')
            return squote;
        return close;
    };

    const qsizetype passes = t.count(u'=') + 1;
    QString current;
    qsizetype p = 0;
    for (qsizetype n = 1; n <= passes; ++n) {
        const qsizetype s = blank.at(p);
        if (s < 0)
            break;
        const qsizetype e = equals.at(s + 1);
        if (e < 0)
            break;
        // "=" right after the blank: the name of the pass before goes on.
        if (e > s + 1)
            current = fw::Trim(t.mid(s + 1, e - s - 1));

        const qsizetype dq = dquote.at(e);
        const qsizetype sq = squote.at(e);
        QChar delimiter = u'"';
        qsizetype o = dq;
        if (sq >= 0 && (dq < 0 || sq < dq)) {
            delimiter = u'\'';
            o = sq;
        }
        const qsizetype w = blank.at(e);
        if (o < 0 || (w >= 0 && w < o)) {
            delimiter = u' ';
            o = e;
        }
        const qsizetype found = finder(delimiter).at(e);
        if (found < 0 || found >= end) {
            delimiter = u'>';
            o = e;
        }

        const qsizetype c = finder(delimiter).at(o + 1);
        if (c < 0)
            break; // a quote that never closes: the attribute is dropped
        mAttribute.append(current);
        mAttValue.append(t.mid(o + 1, c - o - 1));
        p = c;
    }
    FinishParse();
}

void HTMLTag::ParseDocument(const QString& text)
{
    const QString doc = UseBase64Encoding ? QString::fromUtf8(fw::DecodeBase64(text.toUtf8())) : text;
    qsizetype p = 0;
    bool first = true;
    for (;;) {
        const qsizetype l = doc.indexOf(u'<', p);
        if (l < 0)
            break;
        const qsizetype r = doc.indexOf(u'>', l);
        if (r < 0)
            break;
        const QString tagText = doc.mid(l, r - l + 1);
        if (first) {
            first = false;
            ParseStream(tagText);
        } else {
            HTMLTagPtr child = New(tagText);
            if (!child->isClose() && !StoreParsedTagExternally(child))
                mTagArray.push_back(std::move(child));
        }
        p = r;
    }
    FinishParseDocument();
}

bool HTMLTag::ParseDocument(const fw::FolderItem& file, bool flag, const QString& fileType,
                            QString* reason)
{
    Q_UNUSED(flag);
    QByteArray bytes;
    if (!file.Exists()) {
        if (!file.CreateBinaryFile(fileType, reason))
            return false;
    } else {
        auto in = file.OpenAsBinaryFile(false, reason);
        if (!in)
            return false;
        if (!in->ReadAll(bytes))
            return failWith(reason, in->LastError());
    }
    ParseDocument(QString::fromUtf8(bytes));
    return true;
}

QString HTMLTag::decodeValue(const QString& value)
{
    if (!value.contains(u'%'))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'%' && i + 2 < value.size()) {
            const QChar c = escaped(value[i + 1], value[i + 2]);
            if (!c.isNull()) {
                out += c;
                i += 2;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

QString HTMLTag::encodeValue(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QChar(13))
            out += QStringLiteral("%13");
        else if (c == u'"')
            out += QStringLiteral("%34");
        else if (c == u'<')
            out += QStringLiteral("%60");
        else if (c == u'>')
            out += QStringLiteral("%62");
        else if (c == u'%' && i + 2 < value.size() && !escaped(value[i + 1], value[i + 2]).isNull())
            out += QStringLiteral("%37");
        else
            out += c;
    }
    return out;
}

// --- Name ----------------------------------------------------------------------

void HTMLTag::SetTagName(const QString& name)
{
    mTagName = fw::Trim(name).isEmpty() ? QStringLiteral("META") : name;
}

void HTMLTag::SetStream(const QString& text)
{
    mAttribute.clear();
    mAttValue.clear();
    mTagArray.clear();
    mPlainData = false;
    mPlainText.clear();
    // A tag read afresh is a closing tag only if its new text says so.
    mCloseTag = false;
    mTagName.clear();
    debugString = text;
    ParseStream(text);
}

// --- Attributes ----------------------------------------------------------------

QString HTMLTag::GetValue(const QString& name, const QString& defaultValue) const
{
    const QString wanted = fw::Trim(name);
    for (qsizetype i = 0; i < mAttribute.size(); ++i) {
        if (fw::TextEquals(fw::Trim(mAttribute[i]), wanted))
            return decodeValue(mAttValue[i]);
    }
    return defaultValue;
}

void HTMLTag::ChangeAttribute(const QString& oldName, const QString& newName, const QString& value)
{
    QString from = fw::Trim(oldName);
    QString to = fw::Trim(newName);
    if (to.isEmpty())
        to = from;
    if (from.isEmpty())
        from = to;
    if (from.isEmpty())
        return;
    const QString stored = encodeValue(value);
    bool matched = false;
    for (qsizetype i = 0; i < mAttribute.size(); ++i) {
        if (fw::TextEquals(fw::Trim(mAttribute[i]), from)) {
            mAttribute[i] = to;
            mAttValue[i] = stored;
            matched = true;
        }
    }
    if (!matched) {
        mAttribute.append(to);
        mAttValue.append(stored);
    }
}

void HTMLTag::RemoveAttribute(const QString& name)
{
    const QString wanted = fw::Trim(name);
    for (qsizetype i = 0; i < mAttribute.size(); ++i) {
        if (fw::TextEquals(fw::Trim(mAttribute[i]), wanted)) {
            mAttribute.removeAt(i);
            mAttValue.removeAt(i);
            return;
        }
    }
}

bool HTMLTag::AttributeFound(const QString& name) const
{
    for (const QString& a : mAttribute) {
        if (fw::TextEquals(a, name))
            return true;
    }
    return false;
}

QString HTMLTag::GetAttribute(qint64 index) const
{
    if (index < 0 || index >= mAttribute.size())
        return QString();
    return mAttribute[qsizetype(index)];
}

// --- Children ------------------------------------------------------------------

qint64 HTMLTag::TagCount(const QString& name) const
{
    if (name.isEmpty())
        return qint64(mTagArray.size());
    qint64 count = 0;
    for (const HTMLTagPtr& child : mTagArray) {
        if (child && fw::TextEquals(child->GetTagName(), name))
            ++count;
    }
    return count;
}

HTMLTagPtr HTMLTag::TagList(qint64 index) const
{
    if (index < 0 || index >= qint64(mTagArray.size()))
        return nullptr;
    return mTagArray[size_t(index)];
}

std::vector<HTMLTagPtr> HTMLTag::TagList(const QString& name) const
{
    if (name.isEmpty())
        return mTagArray;
    std::vector<HTMLTagPtr> found;
    for (const HTMLTagPtr& child : mTagArray) {
        if (child && fw::TextEquals(child->GetTagName(), name))
            found.push_back(child);
    }
    return found;
}

void HTMLTag::AddTag(const HTMLTagPtr& child)
{
    if (!child)
        return;
    mTagArray.push_back(child);
    ParseTagList();
}

void HTMLTag::AddTag(const QString& text)
{
    AddTag(New(text));
}

void HTMLTag::ParseTagList()
{
    std::vector<HTMLTagPtr> children;
    children.swap(mTagArray);
    // Children are only ever taken from the front, so the next child of the
    // same name is fixed from the start: find it for every child at once.
    const size_t count = children.size();
    std::vector<size_t> nextSame(count, count);
    {
        QHash<QString, size_t> seen;
        for (size_t i = count; i-- > 0;) {
            if (!children[i])
                continue;
            const QString key = children[i]->GetTagName().toCaseFolded();
            const auto it = seen.constFind(key);
            if (it != seen.cend())
                nextSame[i] = it.value();
            seen.insert(key, i);
        }
    }

    std::vector<HTMLTagPtr> list;
    size_t first = 0;
    while (first < count && !fw::UserCancelled()) {
        const HTMLTagPtr& head = children[first];
        const size_t same = nextSame[first];
        if (head && same < count && children[same]->isClose()) {
            HTMLTagPtr nest = New(head->GetStream());
            list.push_back(nest);
            ++first;
            // The tags up to and including the closing tag move inside.
            while (first <= same)
                nest->AddTag(children[first++]);
        } else {
            if (head)
                list.push_back(head);
            ++first;
        }
        fw::BackgroundTask();
    }
    // Children not visited (a cancel) stay before the rebuilt ones.
    mTagArray.assign(children.begin() + qsizetype(first), children.end());
    mTagArray.insert(mTagArray.end(), list.begin(), list.end());
}

// --- Copying and writing -------------------------------------------------------

HTMLTagPtr HTMLTag::getCopy(bool deep) const
{
    Q_UNUSED(deep);
    HTMLTagPtr copy = New();
    copy->SetTagName(mTagName);
    copy->Text = Text;
    for (const QString& name : mAttribute)
        copy->SetValue(name, GetValue(name, QString()));
    for (const HTMLTagPtr& child : mTagArray) {
        if (child)
            copy->AddTag(child->getCopy(true));
    }
    return copy;
}

QString HTMLTag::GetStream() const
{
    QString out;
    writeTo(out);
    return out;
}

void HTMLTag::writeTo(QString& out) const
{
    if (mPlainData) {
        out += mPlainText;
        return;
    }
    // The "/" goes back in, or the tag would read back as a new opening tag.
    out += mCloseTag ? QStringLiteral("</") : QStringLiteral("<");
    out += mTagName;
    const bool comment = mTagName == QStringLiteral("!--");
    for (qsizetype i = 0; i < mAttribute.size(); ++i) {
        out += u' ';
        const QString& value = mAttValue[i];
        if (mAttribute[i].isEmpty() && comment) {
            out += value;
            continue;
        }
        // A nameless value elsewhere keeps its "=" and quotes, after a second
        // blank: written bare it would be lost or read as an attribute of its
        // own, and "=" right after one blank would take the name before it.
        if (mAttribute[i].isEmpty())
            out += u' ';
        const QChar quote = value.contains(u'"') ? u'\'' : u'"';
        out += mAttribute[i];
        out += u'=';
        out += quote;
        out += value;
        out += quote;
    }
    out += u'>';
    for (const HTMLTagPtr& child : mTagArray) {
        if (child && !child->MarkAsDeleted)
            child->writeTo(out);
    }
    out += Text;
    if (!mTagArray.empty() || !Text.isEmpty()) {
        out += QStringLiteral("</");
        out += mTagName;
        out += u'>';
    }
}

bool HTMLTag::WriteDocument(const fw::FolderItem& file, const QString& fileType, QString* reason) const
{
    if (file.isNull())
        return failWith(reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
    if (file.isFolder())
        return failWith(reason, QString::fromLocal8Bit(std::strerror(EISDIR)));
    QByteArray bytes = GetStream().toUtf8();
    if (UseBase64Encoding)
        bytes = fw::EncodeBase64(bytes);

    // The whole text goes to a scratch file first; CopyFileTo then writes it
    // beside the target, syncs it and renames it over the target, so the old
    // document stays whole when anything fails.
    QTemporaryFile scratch;
    if (!scratch.open())
        return failWith(reason, scratch.errorString());
    const fw::FolderItem scratchItem(scratch.fileName());
    {
        auto out = scratchItem.CreateBinaryFile(fileType, reason);
        if (!out)
            return false;
        if (!out->Write(bytes) || !out->Close())
            return failWith(reason, out->LastError());
    }
    // The copy takes the scratch file's mode: give it the old document's, or
    // the ordinary mode of a new file.
    const QFileDevice::Permissions mode = file.Exists()
        ? QFile::permissions(file.NativePath())
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(scratch.fileName(), mode);
    return scratchItem.CopyFileTo(file, reason);
}
