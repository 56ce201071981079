#pragma once

#include "fw/core/FolderItem.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class HTMLTag;
using HTMLTagPtr = std::shared_ptr<HTMLTag>;

// One tag of the help book's mark-up: a name, a closing mark, attributes and
// child tags. The help window reads the book with
//
//     HTMLTagPtr book = HTMLTag::New();
//     book->ParseDocument(text);            // first tag fills `book` itself
//     for (qint64 i = 0; i < book->TagCount(QString()); ++i)
//         book->TagList(i)->GetValue("title", "");
//
// The mark-up: a tag runs from "<" to the first ">" after it; attributes are
// name="value", name='value' or name=value, separated by blanks (a line end
// separates nothing); a name starting with "/" marks a closing tag; "<!-- x>"
// is a comment. Values are kept in their stored form, in which a carriage
// return, a double quote, "<" and ">" are written "%13", "%34", "%60" and
// "%62", and a "%" that would otherwise start one of those is written "%37".
// The reader never nests: every tag after the first that is not a closing tag
// becomes a child of the first. Nesting is made by AddTag (see ParseTagList).
//
// Names of tags and attributes compare with fw::TextEquals (ignoring case).
// Make tags with New(): it raises Open once the object is whole.
class HTMLTag {
public:
    virtual ~HTMLTag() = default;
    HTMLTag(const HTMLTag&) = delete;
    HTMLTag& operator=(const HTMLTag&) = delete;

    // An empty tag named "META" (T may be a subclass), Open raised.
    template <class T = HTMLTag>
    static std::shared_ptr<T> New()
    {
        std::shared_ptr<T> tag(new T());
        static_cast<HTMLTag*>(tag.get())->Open();
        return tag;
    }
    // A tag read from text with ParseDocument: given one tag text, that tag
    // with no children.
    template <class T = HTMLTag>
    static std::shared_ptr<T> New(const QString& text)
    {
        std::shared_ptr<T> tag = New<T>();
        tag->ParseDocument(text);
        return tag;
    }

    // --- Reading -------------------------------------------------------------

    // Reads one tag text ("<" through the first ">") into this tag; attributes
    // are added to those it holds. A text that does not start with "<" makes
    // this a plain-data tag that writes the text back unchanged.
    void ParseStream(const QString& tagText);
    // Reads a document: its first tag into this tag, every later tag that is
    // not a closing tag into a new child. Text between tags is ignored; a "<"
    // without a ">" after it ends the scan. With UseBase64Encoding the text is
    // first decoded from Base64 (as UTF-8). Never fails.
    void ParseDocument(const QString& text);
    // Reads a UTF-8 file with ParseDocument. A missing file is created empty
    // (of fileType) and read as such. False, with the system's reason, when
    // the file cannot be opened, created or read; the tag is then unchanged.
    // The flag is not used.
    bool ParseDocument(const fw::FolderItem& file, bool flag, const QString& fileType,
                       QString* reason = nullptr);

    // Replace "%13", "%34", "%37", "%60", "%62" by their characters; any
    // other "%" stays.
    static QString decodeValue(const QString& value);
    // The stored form of a value: the inverse of decodeValue.
    static QString encodeValue(const QString& value);

    // --- Name ----------------------------------------------------------------

    QString GetTagName() const { return mTagName; }
    // A name empty after trimming becomes "META".
    void SetTagName(const QString& name);
    bool isClose() const { return mCloseTag; }
    // Empties the tag (attributes, children, closing mark, plain data), keeps
    // the text in debugString and reads it with ParseStream.
    void SetStream(const QString& text);
    // ParseStream without emptying first.
    void AddStream(const QString& text) { ParseStream(text); }

    // --- Attributes ----------------------------------------------------------

    // The decoded value of the first attribute of that name (both trimmed), or
    // defaultValue as given.
    QString GetValue(const QString& name, const QString& defaultValue) const;
    // Gives every attribute named oldName (trimmed) the name newName and the
    // value; appends one when none has it. An empty name stands for the other;
    // both empty change nothing.
    void ChangeAttribute(const QString& oldName, const QString& newName, const QString& value);
    void SetValue(const QString& name, const QString& value) { ChangeAttribute(name, name, value); }
    void AddAttribute(const QString& name, const QString& value) { SetValue(name, value); }
    // Removes the first attribute of that name (both trimmed), if any.
    void RemoveAttribute(const QString& name);
    qint64 AttributeCount() const { return qint64(mAttribute.size()); }
    // Whether an attribute has exactly this name (nothing trimmed).
    bool AttributeFound(const QString& name) const;
    // The name of the attribute at index (from 0); "" outside the list.
    QString GetAttribute(qint64 index) const;

    // --- Children ------------------------------------------------------------

    // The number of children; with a name, of the children of that name.
    qint64 TagCount(const QString& name) const;
    // The child at index (from 0), or nullptr.
    HTMLTagPtr TagList(qint64 index) const;
    // A new array of the children of that name; all children for "".
    std::vector<HTMLTagPtr> TagList(const QString& name) const;
    // The tag's own array of children, for callers that edit it.
    std::vector<HTMLTagPtr>& Tags() { return mTagArray; }
    // Appends a child (a null one is ignored), then nests with ParseTagList.
    void AddTag(const HTMLTagPtr& child);
    // Appends New(text), then nests with ParseTagList.
    void AddTag(const QString& text);
    // The nesting step: a child followed later by a closing tag of its name
    // (with no other tag of that name between) takes the tags between and the
    // closing tag as its own children.
    void ParseTagList();

    // --- Copying and writing -------------------------------------------------

    // A copy of the name, Text, attributes and children (deep; the flag is not
    // used). Attributes that share a name become one, with the first value.
    // The closing mark and the flags are not copied.
    HTMLTagPtr getCopy(bool deep) const;
    // The tag as mark-up: "<name a="v" ...>", the children not marked
    // deleted, Text, and "</name>" when there were children or Text. A closing
    // tag is written "</name ...>". A comment's text follows its name after
    // a blank; a nameless attribute of another tag is written `  ="value"`,
    // the form the reader takes as nameless. No line ends are added.
    QString GetStream() const;
    // Replaces the file with GetStream as UTF-8 (Base64 in lines of 76 with
    // UseBase64Encoding), whole or not at all. False, with the system's
    // reason, when it could not be written; the old file is then unchanged.
    bool WriteDocument(const fw::FolderItem& file, const QString& fileType,
                       QString* reason = nullptr) const;

    // Written after the children, before the closing tag; never read.
    QString Text;
    // A child so marked is left out when its parent is written.
    bool MarkAsDeleted = false;
    // Files are Base64 text (written by WriteDocument, read by ParseDocument).
    bool UseBase64Encoding = false;
    // The last text given to SetStream.
    QString debugString;

protected:
    HTMLTag() = default;

    // Events; nothing in the program handles them.
    // At the end of New().
    virtual void Open() {}
    // At the end of ParseStream, for a tag that is not a comment or plain data.
    virtual void FinishParse() {}
    // At the end of ParseDocument.
    virtual void FinishParseDocument() {}
    // For each new child of ParseDocument that is not a closing tag: true
    // keeps it out of the children.
    virtual bool StoreParsedTagExternally(const HTMLTagPtr& child)
    {
        (void)child;
        return false;
    }

private:
    void writeTo(QString& out) const;

    QString mTagName = QStringLiteral("META");
    bool mCloseTag = false;
    QStringList mAttribute; // trimmed names, in order; a name may repeat
    QStringList mAttValue;  // stored values, index for index with mAttribute
    std::vector<HTMLTagPtr> mTagArray;
    bool mPlainData = false;
    QString mPlainText;
};
