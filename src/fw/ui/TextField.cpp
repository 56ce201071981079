/*
 * Gives a single-line text field whose TextFieldEdit widget is created by CreateWidget from the
 * text, limits, read-only state and cursor stored in fields until then. While mRefuseOutside is
 * set, the field blocks outside text: paste, undo and redo keys beep, a middle-click paste is
 * dropped, input methods are off, Edit menu Paste and Undo only beep, and drops are reported as
 * DropObject without inserting. The widget's textChanged signal goes to TextChangedByWidget. Its
 * selectionChanged and cursorPositionChanged signals go to selectionMaybeChanged, which raises
 * SelChange only when the start or length actually differ. eventFilter handles context menus,
 * double clicks, drags and drops on the widget.
 */
#include "fw/ui/TextField.h"

#include "fw/ui/EditMenuState.h"
#include "fw/ui/EditOperations.h"
#include "fw/ui/Guard.h"
#include "fw/ui/Keys.h"
#include "fw/ui/LineEditText.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/RaiseEvent.h"
#include "fw/ui/Services.h"
#include "fw/ui/SingleLineEdit.h"
#include "fw/ui/Utf8LimitValidator.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>

namespace fw {

// The widget: a single-line edit that keeps outside text away while its
// field asks for that.
class TextFieldEdit final : public SingleLineEdit {
public:
    TextFieldEdit(TextField* field, QWidget* parent) : SingleLineEdit(parent), mField(field) {}
    void Detach() { mField = nullptr; }

    // The character whose box holds x (see TextField::CharPosAtXY).
    int CharacterAt(int x)
    {
        const QString t = displayText();
        // Empty text always gives character 0.
        if (t.isEmpty())
            return 0;
        const QFontMetricsF fm(font());
        // Where the first character begins, whatever the margins and the
        // scroll: cursorPositionAt turns from 0 to 1 in the middle of it.
        int lo = -4096;
        int hi = 4096;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (cursorPositionAt(QPoint(mid, height() / 2)) >= 1)
                hi = mid;
            else
                lo = mid + 1;
        }
        // If the first character is 8 wide and the switch is at x 14, the text's left edge
        // (origin) is 10.
        const double origin = lo - fm.horizontalAdvance(t.left(1)) / 2.0;
        if (x < origin)
            return 0;
        // Returns the first character whose right edge lies past x. For "ab", 8 pixels each, with
        // origin 10: x 15 gives 0, x 20 gives 1, and x 30 gives 2, one past the last character.
        for (int i = 0; i < t.size(); ++i) {
            if (x < origin + fm.horizontalAdvance(t.left(i + 1)))
                return i;
        }
        return int(t.size());
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Only Paste, Undo and Redo are refused. Every other key reaches the edit.
        if (refusing() && (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Undo)
                           || e->matches(QKeySequence::Redo))) {
            e->accept();
            fw::Beep();
            return;
        }
        SingleLineEdit::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The press is swallowed as well as the release, so a middle click does nothing at all.
        if (refusing() && e->button() == Qt::MiddleButton) {
            e->accept();
            return;
        }
        QLineEdit::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The X11 selection is pasted on the middle button's release.
        if (refusing() && e->button() == Qt::MiddleButton) {
            e->accept();
            return;
        }
        SingleLineEdit::mouseReleaseEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        // Both preedit and committed text are dropped, and CreateWidget also turns input methods
        // off.
        if (refusing()) {
            e->accept();
            return;
        }
        QLineEdit::inputMethodEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        // The field's own menu is built by the control; Qt's never shows.
        e->accept();
    }

private:
    // A detached widget refuses nothing.
    bool refusing() const { return mField && mField->RefusesOutsideText(); }
    TextField* mField;
};

TextField::TextField()
{
    DeclareEvent("SelChange", SelChange);
    DeclareEvent("DropObject", DropObject);
    // Formatted fields take no outside text: Paste and Undo only beep.
    AddEditMenuHandlers(*this, {
        .cut = [this] { Cut(); },
        .copy = [this] { Copy(); },
        .paste = [this] { mRefuseOutside ? Beep() : Paste(); },
        .clear = [this] { Clear(); },
        .selectAll = [this] { SelectAll(); },
        .undo = [this] { mRefuseOutside ? Beep() : Undo(); },
    });
}

TextField::~TextField()
{
    // The widget outlives this part of the object (Control deletes it).
    if (auto* e = static_cast<TextFieldEdit*>(LineEdit())) {
        e->Detach();
        // The disconnect keeps the widget's signals from reaching this object's handlers.
        QObject::disconnect(e, nullptr, this, nullptr);
    }
}

QLineEdit* TextField::LineEdit() const
{
    return static_cast<QLineEdit*>(Widget());
}

QWidget* TextField::CreateWidget(QWidget* parent)
{
    auto* e = new TextFieldEdit(this, parent);
    e->setFrame(true);
    // A limit of 0 means no limit, so maxLength is only set for a positive one.
    if (mLimit.maxChars > 0)
        e->setMaxLength(mLimit.maxChars);
    e->setReadOnly(mReadOnly);
    e->setText(mText);
    mLastText.Reset(mText);
    if (mLimit.maxBytes > 0) {
        // The validator exists only if a byte limit was set before the widget was made. It starts
        // out accepting the initial text.
        mValidator = new Utf8LimitValidator(e);
        mValidator->SetLimit(mLimit.maxBytes);
        mValidator->SetAccepted(mText);
        e->setValidator(mValidator);
    }
    // Input methods are disabled while outside text is refused.
    e->setAttribute(Qt::WA_InputMethodEnabled, !mRefuseOutside);
    if (mCursor)
        e->setCursor(*mCursor);
    // These seed the comparison in selectionMaybeChanged, so the first signal after creation
    // raises SelChange only on a real move.
    mLastSelStart = SelStart();
    mLastSelLength = 0;
    QObject::connect(e, &QLineEdit::textChanged, this, [this] { Guarded([this] { TextChangedByWidget(Text()); }); });
    // A caret move without a selection emits only cursorPositionChanged, so both signals are
    // watched. selectionMaybeChanged drops the duplicate when both fire.
    QObject::connect(e, &QLineEdit::selectionChanged, this, [this] { Guarded([this] { selectionMaybeChanged(); }); });
    QObject::connect(e, &QLineEdit::cursorPositionChanged, this,
                     [this] { Guarded([this] { selectionMaybeChanged(); }); });
    return e;
}

QString TextField::Text() const
{
    QLineEdit* e = LineEdit();
    return e ? e->text() : mText;
}

void TextField::SetText(const QString& text)
{
    if (QLineEdit* e = LineEdit())
        SetLineText(e, mValidator, text);
    else
        mText = mLimit.maxChars > 0 ? text.left(mLimit.maxChars) : text;
}

int TextField::SelStart() const
{
    return LineSelStart(LineEdit());
}

void TextField::SetSelStart(int start)
{
    SetLineSelStart(LineEdit(), start);
}

int TextField::SelLength() const
{
    return LineSelLength(LineEdit());
}

void TextField::SetSelLength(int length)
{
    SetLineSelLength(LineEdit(), length);
}

QString TextField::SelText() const
{
    return LineSelText(LineEdit());
}

void TextField::SetSelText(const QString& text)
{
    if (QLineEdit* e = LineEdit())
        e->insert(text);
}

// The field is a single line, so y is unused.
int TextField::CharPosAtXY(int x, int) const
{
    auto* e = static_cast<TextFieldEdit*>(LineEdit());
    return e ? e->CharacterAt(x) : 0;
}

void TextField::SetMouseCursor(std::optional<Qt::CursorShape> cursor)
{
    mCursor = cursor;
    // With no cursor given, the I-beam is restored.
    if (QLineEdit* e = LineEdit())
        e->setCursor(cursor ? *cursor : Qt::IBeamCursor);
}

void TextField::SetLimitText(int limit)
{
    mLimit.maxChars = std::max(0, limit);
    // A negative limit becomes 0, meaning no limit.
    SetLineLimitText(LineEdit(), mLimit.maxChars);
}

void TextField::SetLimitBytes(int bytes)
{
    mLimit.maxBytes = std::max(0, bytes);
    SetLineLimitBytes(LineEdit(), mValidator, mLimit.maxBytes);
}

void TextField::SetReadOnly(bool on)
{
    mReadOnly = on;
    if (QLineEdit* e = LineEdit())
        e->setReadOnly(on);
}

void TextField::SetRefusesOutsideText(bool on)
{
    mRefuseOutside = on;
    // Only input methods are switched here. The key, mouse and drag checks read mRefuseOutside
    // when each event arrives.
    if (QLineEdit* e = LineEdit())
        e->setAttribute(Qt::WA_InputMethodEnabled, !on);
}

void TextField::Copy()
{
    CopyLine(LineEdit());
}

void TextField::Cut()
{
    CutLine(LineEdit());
}

void TextField::Paste()
{
    PasteLine(LineEdit());
}

void TextField::Clear()
{
    ClearLineSelection(LineEdit());
}

void TextField::Undo()
{
    UndoLine(LineEdit());
}

void TextField::SelectAll()
{
    // SetSelStart(0) collapses the selection, then SetSelLength selects the whole text from there.
    SetSelStart(0);
    SetSelLength(int(Text().size()));
}

void TextField::OnSelChange()
{
    RaiseEvent(SelChange);
}

void TextField::OnDropObject(const DragItem& item, int action)
{
    RaiseEvent(DropObject, item, action);
}

void TextField::OnEnableMenuItems()
{
    EnableEditMenuItems();
    Control::OnEnableMenuItems();
}

void TextField::EnableEditMenuItems()
{
    EditMenuState state = LineEditMenuState(LineEdit());
    // hasText is read from Text, so it is right even before the widget exists.
    state.hasText = !Text().isEmpty();
    // Undo is refused in a field that takes no outside text.
    state.canUndo = state.canUndo && !mRefuseOutside;
    state.EnableItems();
}

bool TextField::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("ReadOnly")) {
        SetReadOnly(value.toBool());
        return true;
    }
    // These keys are accepted and have no effect.
    static const char* const ignored[] = {"Border", "UseFocusRing", "Format", "Password",
                                          "Alignment", "BackColor", "HasBackColor", "TextColor",
                                          "Styled", "Multiline", "ScrollbarVertical", "Mask"};
    for (const char* k : ignored)
        if (key == QLatin1String(k))
            return true;
    return TextControl::ApplySetting(key, value);
}

void TextField::selectionMaybeChanged()
{
    const int start = SelStart();
    const int length = SelLength();
    // A caret move from 3 to 5 raises SelChange once, and the second signal for the same state
    // returns here.
    if (start == mLastSelStart && length == mLastSelLength)
        return;
    mLastSelStart = start;
    mLastSelLength = length;
    OnSelChange();
}

bool TextField::handleContextMenu(int x, int y)
{
    MenuItem base;
    OnConstructContextualMenu(base, x, y);
    // An empty menu shows nothing. The event still counts as handled, so Qt's menu does not show
    // either.
    if (base.Count() == 0)
        return true;
    QWidget* w = Widget();
    // The event's position is relative to the widget and is mapped to the screen for the popup.
    const QPoint g = w ? w->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    if (MenuItem* chosen = base.PopUp(g.x(), g.y())) {
        // If the chosen item's OnAction returns false, the field's OnContextualMenuAction handles
        // the item.
        if (!chosen->OnAction())
            OnContextualMenuAction(*chosen);
    }
    return true;
}

bool TextField::handleDrop(QEvent* event)
{
    auto* d = static_cast<QDropEvent*>(event);
    const QMimeData* mime = d->mimeData();
    QStringList files;
    QString text;
    if (mime) {
        // Only local files are collected, and other URLs are left out. Text and files can come in
        // the same drop.
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
        if (mime->hasText())
            text = mime->text();
    }
    // Actions other than copy, move and link are reported as the default action.
    int action = kDragActionDefault;
    switch (d->dropAction()) {
    case Qt::CopyAction: action = kDragActionCopy; break;
    case Qt::MoveAction: action = kDragActionMove; break;
    case Qt::LinkAction: action = kDragActionLink; break;
    default: break;
    }
    OnDropObject(DragItem(text, files), action);
    // DropObject is always raised first. A field that refuses outside text then consumes the drop
    // so nothing is inserted. Otherwise false lets the line edit insert the text.
    if (mRefuseOutside) {
        d->acceptProposedAction();
        return true;
    }
    return false;
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    // Only the field's own widget gets the handling below.
    if (watched != Widget())
        return Control::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // A modifier or dead key alone types nothing and is no key to the
        // field's handlers.
        if (KeyText(*static_cast<QKeyEvent*>(event)).isEmpty())
            return false;
        break;
    case QEvent::ContextMenu: {
        auto* c = static_cast<QContextMenuEvent*>(event);
        return Guarded([&] { return handleContextMenu(c->pos().x(), c->pos().y()); });
    }
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton)
            break;
        // A double click is a second press; a field that takes presses
        // itself must not have Qt select a word under it.
        QMouseEvent press(QEvent::MouseButtonPress, m->position(), m->scenePosition(),
                          m->globalPosition(), m->button(), m->buttons(), m->modifiers());
        return Control::eventFilter(watched, &press);
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (mRefuseOutside) {
            // Accept, so the drop is reported, but keep the caret where it is.
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            // Returning true keeps the line edit from moving its caret to follow the drag.
            return true;
        }
        break;
    case QEvent::Drop:
        // Guarded passes handleDrop's answer back as the filter's result.
        return Guarded([&] { return handleDrop(event); });
    default:
        break;
    }
    return Control::eventFilter(watched, event);
}

} // namespace fw
