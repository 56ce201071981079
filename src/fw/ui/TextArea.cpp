/*
 * Gives a multi-line plain-text control whose widget, TextAreaEdit, sends every insertion through
 * TextArea::FitAtSelection. That covers typed keys, pasted or dropped mime data and committed
 * input-method text. FitAtSelection applies mLimit to the text as it would be once the selection
 * is replaced. Until CreateWidget runs, the text lives in mText and the other settings in their
 * fields; after that, the editor holds the state. The editor's textChanged signal feeds
 * TextChangedByWidget, so TextChange fires only when the text differs from the last one reported.
 * The constructor maps the Edit menu commands to the area's own Cut, Copy, Paste and the rest, and
 * the destructor cuts the widget's link back to the area.
 */
#include "fw/ui/TextArea.h"

#include "fw/ui/EditMenuState.h"
#include "fw/ui/EditOperations.h"
#include "fw/ui/Guard.h"
#include "fw/ui/Keys.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

namespace fw {
namespace {

// The text a key types into a plain text edit, or nothing for keys that
// edit, move or command instead.
QString typedText(const QKeyEvent& e, bool tabs)
{
    const int k = e.key();
    // Both Return and Enter type a line break.
    if (k == Qt::Key_Return || k == Qt::Key_Enter)
        return QStringLiteral("\n");
    // A Tab types "\t" only when tabs are allowed. Otherwise it is left to move the focus.
    if (k == Qt::Key_Tab)
        return tabs ? QStringLiteral("\t") : QString();
    const QString t = e.text();
    // Control and Meta combinations are commands, not typing.
    if (t.isEmpty() || e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return QString();
    // Keys such as Backspace (text "\x08") or Delete (0x7f) carry a control character. They edit
    // rather than type, so they are not limited.
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    return t;
}

} // namespace

// The widget: a plain text edit whose every way in (keys, paste, drops,
// input methods) passes through its area's limits.
class TextAreaEdit final : public QPlainTextEdit {
public:
    TextAreaEdit(TextArea* area, QWidget* parent) : QPlainTextEdit(parent), mArea(area) {}
    void Detach() { mArea = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Once the editor is detached from its area, or when it is read-only, no text is counted
        // as typed and the key goes to Qt unchanged.
        const QString typed = mArea && !isReadOnly() ? typedText(*e, !tabChangesFocus()) : QString();
        if (!typed.isEmpty()) {
            const QString fit = mArea->FitAtSelection(typed);
            // Nothing of the typed text fits, so the key is swallowed.
            if (fit.isEmpty()) {
                e->accept();
                return;
            }
            // Only part fits, so the cut text is inserted directly. When all of it fits, Qt's own
            // handling types it.
            if (fit != typed) {
                insertPlainText(fit);
                e->accept();
                return;
            }
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        // Any mime data carrying text is accepted. Only its plain text is used below.
        return source && source->hasText();
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source || !source->hasText())
            return;
        QString text = source->text();
        // The limit is applied before insertion. Text that does not fit at all inserts nothing.
        if (mArea)
            text = mArea->FitAtSelection(text);
        if (text.isEmpty())
            return;
        // Only the plain text: a rich clipboard never brings mark-up in.
        QMimeData plain;
        plain.setText(text);
        QPlainTextEdit::insertFromMimeData(&plain);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        // Only the committed string is limited. Preedit text passes through as it is.
        if (mArea && !e->commitString().isEmpty()) {
            const QString fit = mArea->FitAtSelection(e->commitString());
            if (fit != e->commitString()) {
                // The same preedit, attributes and replacement range are kept, with the commit
                // string cut to what fits.
                QInputMethodEvent cut(e->preeditString(), e->attributes());
                cut.setCommitString(fit, e->replacementStart(), e->replacementLength());
                QPlainTextEdit::inputMethodEvent(&cut);
                return;
            }
        }
        QPlainTextEdit::inputMethodEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        // The area's own menu is built by the control; Qt's never shows.
        e->accept();
    }

private:
    TextArea* mArea;
};

TextArea::TextArea()
{
    // Each Edit menu command is routed to this area's own method of the same meaning.
    AddEditMenuHandlers(*this, {
        .cut = [this] { Cut(); },
        .copy = [this] { Copy(); },
        .paste = [this] { Paste(); },
        .clear = [this] { Clear(); },
        .selectAll = [this] { SelectAll(); },
        .undo = [this] { Undo(); },
    });
}

TextArea::~TextArea()
{
    // The cast relies on the widget being the TextAreaEdit made by CreateWidget. Detach makes the
    // widget's overrides stop calling into the area. The disconnect stops textChanged from
    // reaching this object.
    if (auto* e = static_cast<TextAreaEdit*>(Editor())) {
        e->Detach();
        QObject::disconnect(e, nullptr, this, nullptr);
    }
}

QPlainTextEdit* TextArea::Editor() const
{
    return static_cast<QPlainTextEdit*>(Widget());
}

QWidget* TextArea::CreateWidget(QWidget* parent)
{
    auto* e = new TextAreaEdit(this, parent);
    // Tab moves the focus by default. The AllowTabs setting turns this off.
    e->setTabChangesFocus(true);
    e->setReadOnly(mReadOnly);
    e->setPlainText(mText);
    // The first edit is compared against the initial text, so loading it is no change.
    mLastText.Reset(mText);
    // The vertical bar is either always shown or never shown. The horizontal bar appears as
    // needed, and without one, lines wrap at the widget's width.
    e->setVerticalScrollBarPolicy(mVScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(mHScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setLineWrapMode(mHScroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    // The signal is connected after setPlainText, so the initial text raises nothing.
    QObject::connect(e, &QPlainTextEdit::textChanged, this,
                     [this] { Guarded([this] { TextChangedByWidget(Text()); }); });
    return e;
}

void TextArea::Attached()
{
    // A scroll area's mouse events go to its viewport, so the viewport is watched rather than the
    // editor frame.
    if (QPlainTextEdit* e = Editor())
        WatchWidget(e->viewport());
}

bool TextArea::eventFilter(QObject* watched, QEvent* event)
{
    // A modifier or dead key alone types nothing and is no key to the
    // area's handlers.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && KeyText(*static_cast<QKeyEvent*>(event)).isEmpty())
        return false;
    // Every other event goes to Control's filter.
    return Control::eventFilter(watched, event);
}

QString TextArea::Text() const
{
    QPlainTextEdit* e = Editor();
    return e ? e->toPlainText() : mText;
}

void TextArea::SetText(const QString& text)
{
    QPlainTextEdit* e = Editor();
    if (!e) {
        mText = text;
        return;
    }
    // Setting the same text again would move the caret to the start and clear the undo history, so
    // it is skipped.
    if (text == Text())
        return;
    // Text set from code is taken whole, without the limits. The resulting textChanged still
    // raises TextChange.
    e->setPlainText(text);
}

int TextArea::SelStart() const
{
    QPlainTextEdit* e = Editor();
    return e ? e->textCursor().selectionStart() : 0;
}

void TextArea::SetSelStart(int start)
{
    QPlainTextEdit* e = Editor();
    if (!e)
        return;
    QTextCursor c = e->textCursor();
    // The position is clamped: -3 becomes 0, and 50 on a 10-character text becomes 10. Setting a
    // position without an anchor leaves nothing selected.
    c.setPosition(std::clamp(start, 0, int(Text().size())));
    e->setTextCursor(c);
}

int TextArea::SelLength() const
{
    QPlainTextEdit* e = Editor();
    if (!e)
        return 0;
    const QTextCursor c = e->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextArea::SetSelLength(int length)
{
    QPlainTextEdit* e = Editor();
    if (!e)
        return;
    const int start = SelStart();
    // The length is clamped to what remains after the start. With start 4 on 10 characters, a
    // length of 20 selects 6.
    const int n = std::clamp(length, 0, int(Text().size()) - start);
    QTextCursor c = e->textCursor();
    c.setPosition(start);
    c.setPosition(start + n, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

QString TextArea::SelText() const
{
    QPlainTextEdit* e = Editor();
    if (!e)
        return QString();
    // The document writes a paragraph separator for a line break.
    return e->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void TextArea::SetSelText(const QString& text)
{
    // No limit is applied to text inserted from code.
    if (QPlainTextEdit* e = Editor())
        e->insertPlainText(text);
}

QString TextArea::FitAtSelection(const QString& inserted) const
{
    // With no active limit, everything fits.
    if (!mLimit.Active())
        return inserted;
    const QString text = Text();
    const int start = SelStart();
    // base is the text with the selection removed. For "hello world" with start 6 and length 5,
    // base is "hello ".
    const QString base = text.left(start) + text.mid(start + SelLength());
    return mLimit.Fit(inserted, base);
}

void TextArea::SetReadOnly(bool on)
{
    mReadOnly = on;
    if (QPlainTextEdit* e = Editor())
        e->setReadOnly(on);
}

void TextArea::SetLimitText(int limit)
{
    // Negative limits become 0, meaning no limit. Only the stored limit changes, because it is
    // checked at each insertion.
    mLimit.maxChars = std::max(0, limit);
}

void TextArea::SetLimitBytes(int bytes)
{
    mLimit.maxBytes = std::max(0, bytes);
}

void TextArea::SetHasVerticalScrollbar(bool on)
{
    mVScroll = on;
    if (QPlainTextEdit* e = Editor())
        e->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TextArea::SetHasHorizontalScrollbar(bool on)
{
    mHScroll = on;
    if (QPlainTextEdit* e = Editor()) {
        e->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setLineWrapMode(on ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
}

void TextArea::Copy()
{
    if (QPlainTextEdit* e = Editor())
        e->copy();
}

void TextArea::Cut()
{
    if (QPlainTextEdit* e = Editor())
        e->cut();
}

void TextArea::Paste()
{
    if (QPlainTextEdit* e = Editor())
        e->paste();
}

void TextArea::Clear()
{
    QPlainTextEdit* e = Editor();
    // removeSelectedText ignores read-only mode, so that is checked here.
    if (e && !e->isReadOnly() && e->textCursor().hasSelection())
        e->textCursor().removeSelectedText();
}

void TextArea::Undo()
{
    if (QPlainTextEdit* e = Editor())
        e->undo();
}

void TextArea::SelectAll()
{
    if (QPlainTextEdit* e = Editor())
        e->selectAll();
}

void TextArea::OnEnableMenuItems()
{
    QPlainTextEdit* e = Editor();
    EditMenuState state;
    // Without an editor, nothing is selected, writable or undoable. hasText still comes from
    // mText.
    state.selected = e && e->textCursor().hasSelection();
    state.writable = e && !e->isReadOnly();
    state.hasText = !Text().isEmpty();
    state.canUndo = e && e->document()->isUndoAvailable();
    state.EnableItems();
    // Control's own menu handling runs after the area's.
    Control::OnEnableMenuItems();
}

bool TextArea::ApplySetting(const QString& key, const QVariant& value)
{
    auto is = [&](const char* k) { return key == QLatin1String(k); };
    if (is("ReadOnly")) {
        SetReadOnly(value.toBool());
    } else if (is("HasVerticalScrollbar") || is("ScrollbarVertical")) {
        SetHasVerticalScrollbar(value.toBool());
    } else if (is("HasHorizontalScrollbar") || is("ScrollbarHorizontal")) {
        SetHasHorizontalScrollbar(value.toBool());
    } else if (is("AllowTabs")) {
        // AllowTabs and HasBorder are not stored, so they only take effect when the editor already
        // exists.
        if (QPlainTextEdit* e = Editor())
            e->setTabChangesFocus(!value.toBool());
    } else if (is("HasBorder") || is("Border")) {
        if (QPlainTextEdit* e = Editor())
            e->setFrameShape(value.toBool() ? QFrame::StyledPanel : QFrame::NoFrame);
    } else {
        // The text is always plain and never checked for spelling; the
        // look settings of the original have no effect here.
        static const char* const ignored[] = {
            "Multiline", "AllowSpellChecking", "AllowStyledText", "Styled", "HideSelection",
            "LineHeight", "LineSpacing", "UnicodeMode", "TextAlignment", "Alignment", "Format",
            "ValidationMask", "Mask", "BackgroundColor", "BackColor", "HasBackColor",
            "TextColor", "UseFocusRing", "AllowAutoHideScrollbars"};
        for (const char* k : ignored)
            if (is(k))
                return true;
        // Limits, Text and the remaining keys are handled by TextControl and then Control.
        return TextControl::ApplySetting(key, value);
    }
    return true;
}

} // namespace fw
