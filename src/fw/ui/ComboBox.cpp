/*
 * An editable combo box whose text lives in its line edit. Text, selection, length limits and the
 * edit-menu handlers all act on LineEdit() through the shared line-edit helpers. The list rows are
 * separate from the text. AddRows, RemoveRow and DeleteAllRows change the rows while mQuiet is
 * set, so textChanged from the widget is not reported, and they put the text back when Qt changed
 * it. Typing is reported through textChangedByWidget, and a case-insensitive inline completer
 * fills in text from the rows.
 */
#include "fw/ui/ComboBox.h"

#include "fw/core/Exceptions.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/EditMenuState.h"
#include "fw/ui/EditOperations.h"
#include "fw/ui/Guard.h"
#include "fw/ui/Keys.h"
#include "fw/ui/LineEditText.h"
#include "fw/ui/SingleLineEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace fw {
namespace {

// Typing completes the text inline from the first row that begins with it,
// whatever the letter case.
void completeInline(QCompleter* completer)
{
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
}

} // namespace

// The widget: a QComboBox that lets Return, Enter and Esc go on to the
// window instead of keeping them.
class ComboBoxWidget final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const int k = e->key();
        // The keys pass on only while the popup is closed; with the list open, the combo uses them
        // to choose a row or close the list.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)
            && !view()->isVisible()) {
            e->ignore();
            return;
        }
        QComboBox::keyPressEvent(e);
    }
};

ComboBox::ComboBox()
{
    AddEditMenuHandlers(*this, {
        .cut = [this] { CutLine(LineEdit()); },
        .copy = [this] { CopyLine(LineEdit()); },
        .paste = [this] { PasteLine(LineEdit()); },
        .clear = [this] { ClearLineSelection(LineEdit()); },
        .selectAll = [this] {
            if (QLineEdit* e = LineEdit())
                e->selectAll();
        },
        .undo = [this] { UndoLine(LineEdit()); },
    });
}

void ComboBox::OnEnableMenuItems()
{
    EditMenuState state = LineEditMenuState(LineEdit());
    // Whether there is text is judged from the whole text, overriding what the line-edit helper
    // set.
    state.hasText = !Text().isEmpty();
    state.EnableItems();
    Control::OnEnableMenuItems();
}

ComboBox::~ComboBox()
{
    // The line edit's connections to this object are cut at the start of destruction, before the
    // QObject base would remove them, so text changes during teardown do not reach a partly
    // destroyed ComboBox.
    if (QComboBox* c = Combo())
        QObject::disconnect(c->lineEdit(), nullptr, this, nullptr);
}

QComboBox* ComboBox::Combo() const
{
    return static_cast<QComboBox*>(Widget());
}

QLineEdit* ComboBox::LineEdit() const
{
    QComboBox* c = Combo();
    return c ? c->lineEdit() : nullptr;
}

QWidget* ComboBox::CreateWidget(QWidget* parent)
{
    auto* c = new ComboBoxWidget(parent);
    c->setLineEdit(new SingleLineEdit(c)); // editable
    c->setInsertPolicy(QComboBox::NoInsert);
    // The combo starts with no current row and empty text.
    c->setCurrentIndex(-1);
    c->lineEdit()->clear();
    if (QCompleter* completer = c->completer())
        completeInline(completer);
    QObject::connect(c->lineEdit(), &QLineEdit::textChanged, this,
                     [this] { Guarded([this] { textChangedByWidget(); }); });
    return c;
}

void ComboBox::Attached()
{
    // The line edit, where typing arrives, is watched as well.
    WatchWidget(LineEdit());
}

void ComboBox::textChangedByWidget()
{
    if (!mQuiet)
        TextChangedByWidget(Text());
}

void ComboBox::AddRow(const QString& text)
{
    AddRows({text});
}

void ComboBox::AddRows(const QStringList& texts)
{
    QComboBox* c = Combo();
    if (!c || texts.isEmpty())
        return;
    // QComboBox makes the first row of an empty list current, which would
    // put its text in; keep the text and the selection as they were.
    const QString text = Text();
    const int start = SelStart();
    const int length = SelLength();
    mQuiet = true;
    c->addItems(texts);
    // Without this, adding "x" and "y" to an empty combo whose text is "ab" would make row 0
    // current and show "x".
    c->setCurrentIndex(-1);
    // The text is restored only when it changed. The selection is set afterwards because setting
    // the text moves it.
    if (Text() != text)
        SetLineText(c->lineEdit(), mValidator, text);
    SetSelStart(start);
    SetSelLength(length);
    mQuiet = false;
}

void ComboBox::RemoveRow(int row)
{
    // The check comes before any change, so a bad row throws and leaves rows and text untouched.
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException("combo box row " + std::to_string(row));
    const QString text = Text();
    mQuiet = true;
    Combo()->removeItem(row);
    Combo()->setCurrentIndex(-1);
    // This still runs while mQuiet is set, so restoring the text is not reported as a change.
    if (Text() != text)
        SetText(text);
    mQuiet = false;
}

void ComboBox::DeleteAllRows()
{
    const QString text = Text();
    mQuiet = true;
    if (QComboBox* c = Combo())
        c->clear();
    if (Text() != text)
        SetText(text);
    mQuiet = false;
}

int ComboBox::ListCount() const
{
    QComboBox* c = Combo();
    return c ? c->count() : 0;
}

QString ComboBox::List(int row) const
{
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException("combo box row " + std::to_string(row) + " of "
                                   + std::to_string(ListCount()));
    return Combo()->itemText(row);
}

QString ComboBox::Text() const
{
    QLineEdit* e = LineEdit();
    return e ? e->text() : QString();
}

void ComboBox::SetText(const QString& text)
{
    SetLineText(LineEdit(), mValidator, text);
}

int ComboBox::SelStart() const
{
    return LineSelStart(LineEdit());
}

void ComboBox::SetSelStart(int start)
{
    SetLineSelStart(LineEdit(), start);
}

int ComboBox::SelLength() const
{
    return LineSelLength(LineEdit());
}

void ComboBox::SetSelLength(int length)
{
    SetLineSelLength(LineEdit(), length);
}

QString ComboBox::SelText() const
{
    return LineSelText(LineEdit());
}

void ComboBox::SetAutoComplete(bool on)
{
    mAutoComplete = on;
    QComboBox* c = Combo();
    if (!c)
        return;
    if (!on) {
        c->setCompleter(nullptr);
        return;
    }
    if (!c->completer()) {
        auto* completer = new QCompleter(c->model(), c);
        completeInline(completer);
        c->setCompleter(completer);
    }
}

void ComboBox::SetLimitText(int limit)
{
    // Negative limits are treated as 0.
    mLimit.maxChars = std::max(0, limit);
    SetLineLimitText(LineEdit(), mLimit.maxChars);
}

void ComboBox::SetLimitBytes(int bytes)
{
    mLimit.maxBytes = std::max(0, bytes);
    SetLineLimitBytes(LineEdit(), mValidator, mLimit.maxBytes);
}

void ComboBox::SetLayoutText(const QString& text)
{
    // Empty layout text leaves the current text as it is.
    if (!text.isEmpty())
        SetText(text);
}

bool ComboBox::ApplySetting(const QString& key, const QVariant& value)
{
    auto is = [&](const char* k) { return key == QLatin1String(k); };
    if (is("InitialValue")) {
        QStringList rows = SplitLines(value.toString());
        // Blank lines are dropped, so "a\n\nb" adds two rows.
        rows.removeAll(QString());
        AddRows(rows);
        return true;
    }
    if (is("AutoComplete")) {
        SetAutoComplete(value.toBool());
        return true;
    }
    // These keys are accepted but not applied; in particular, the combo keeps no current row from
    // the layout.
    static const char* const ignored[] = {"ListIndex", "SelectedRowIndex", "Hint", "BackColor",
                                          "HasBackColor", "TextColor", "Border", "UseFocusRing"};
    for (const char* k : ignored)
        if (is(k))
            return true;
    return TextControl::ApplySetting(key, value);
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // Key events for which KeyText gives no text go straight to the widget, skipping Control's key
    // handling.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && KeyText(*static_cast<QKeyEvent*>(event)).isEmpty())
        return false;
    return Control::eventFilter(watched, event);
}

} // namespace fw
