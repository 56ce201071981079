/*
 * Reads and changes a QLineEdit's selection, text, limits and clipboard actions for single-line
 * text controls, and each function checks for a null widget first. A Utf8LimitValidator keeps the
 * byte limit. It is created on the first SetLineLimitBytes call with the QLineEdit as its parent
 * and is held by the caller through a reference. SetLineText switches that validator to passing
 * for the length of a setText from code.
 */
#include "fw/ui/LineEditText.h"

#include "fw/core/TextFunctions.h"
#include "fw/ui/Utf8LimitValidator.h"

#include <QGuiApplication>
#include <QLineEdit>

#include <algorithm>

namespace fw {

int LineSelStart(const QLineEdit* e)
{
    if (!e)
        return 0;
    // With nothing selected, the start is the caret, so a length set next counts from the caret.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void SetLineSelStart(QLineEdit* e, int start)
{
    if (!e)
        return;
    e->setCursorPosition(std::clamp(start, 0, int(e->text().size())));
    e->deselect();
}

int LineSelLength(const QLineEdit* e)
{
    return e ? int(e->selectedText().size()) : 0;
}

void SetLineSelLength(QLineEdit* e, int length)
{
    if (!e)
        return;
    const int start = LineSelStart(e);
    // The length is clamped to the characters after start; e.g. 10 characters, start 7 and length
    // 5 select 3.
    const int n = std::clamp(length, 0, int(e->text().size()) - start);
    if (n == 0) {
        e->setCursorPosition(start);
        e->deselect();
    } else {
        e->setSelection(start, n);
    }
}

QString LineSelText(const QLineEdit* e)
{
    return e ? e->selectedText() : QString();
}

void SetLineText(QLineEdit* e, Utf8LimitValidator* validator, const QString& text)
{
    if (!e)
        return;
    // Passing is on only around setText, so text set from code is taken whole while user edits
    // stay held to the byte limit.
    if (validator)
        validator->SetPassing(true);
    e->setText(text);
    if (validator)
        validator->SetPassing(false);
}

void SetLineLimitText(QLineEdit* e, int limit)
{
    // A limit of 0 or below restores 32767, which is QLineEdit's default maximum length.
    if (e)
        e->setMaxLength(limit > 0 ? limit : 32767);
}

void SetLineLimitBytes(QLineEdit* e, Utf8LimitValidator*& validator, int bytes)
{
    if (!e)
        return;
    if (!validator) {
        validator = new Utf8LimitValidator(e);
        e->setValidator(validator);
    }
    validator->SetLimit(bytes);
    validator->SetAccepted(e->text());
}

void CutLine(QLineEdit* e)
{
    if (e)
        e->cut();
}

void CopyLine(QLineEdit* e)
{
    if (e)
        e->copy();
}

void PasteLine(QLineEdit* e, QClipboard::Mode mode)
{
    if (!e || e->isReadOnly())
        return;
    const QString text = QGuiApplication::clipboard()->text(mode);
    const QString oneLine = OneLine(text);
    // QLineEdit's own paste, which Undo takes back by itself, wherever the
    // text is one line already; otherwise the text as a drop brings it in.
    if (mode == QClipboard::Clipboard && oneLine == text)
        e->paste();
    else if (!oneLine.isEmpty() || e->hasSelectedText())
        e->insert(oneLine);
}

void UndoLine(QLineEdit* e)
{
    if (e)
        e->undo();
}

void ClearLineSelection(QLineEdit* e)
{
    // Inserting an empty string over the selection deletes it as an ordinary edit of the widget.
    if (e && e->hasSelectedText() && !e->isReadOnly())
        e->insert(QString());
}

EditMenuState LineEditMenuState(const QLineEdit* e)
{
    EditMenuState state;
    state.selected = e && e->hasSelectedText();
    state.writable = e && !e->isReadOnly();
    state.canUndo = e && e->isUndoAvailable();
    return state;
}

} // namespace fw
