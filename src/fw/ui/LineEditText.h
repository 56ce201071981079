#pragma once

#include <QClipboard>
#include <QString>

#include "fw/ui/EditMenuState.h"

class QLineEdit;

namespace fw {

class Utf8LimitValidator;

// Text, selection and limits of the QLineEdit inside a single-line text
// control (a text field, a combo box). Each takes the widget or nullptr
// before it exists, and then gives 0 or nothing.
//
// Positions and lengths count characters from 0. Setting the start puts
// the caret there with nothing selected; setting the length then selects
// that many characters from the start.
int LineSelStart(const QLineEdit* e);
void SetLineSelStart(QLineEdit* e, int start);
int LineSelLength(const QLineEdit* e);
void SetLineSelLength(QLineEdit* e, int length);
QString LineSelText(const QLineEdit* e);

// Sets the text from code: it passes the byte limit whole.
void SetLineText(QLineEdit* e, Utf8LimitValidator* validator, const QString& text);
// The most characters; 0 for no limit.
void SetLineLimitText(QLineEdit* e, int limit);
// The most UTF-8 bytes the user can put in; installs the validator the first
// time and tells it the text the widget holds now.
void SetLineLimitBytes(QLineEdit* e, Utf8LimitValidator*& validator, int bytes);

void CutLine(QLineEdit* e);
void CopyLine(QLineEdit* e);
// Inserts the clipboard's text (or the X11 selection's) at the selection,
// each line break and tab as a space (see SingleLineEdit); nothing in a
// read-only widget.
void PasteLine(QLineEdit* e, QClipboard::Mode mode = QClipboard::Clipboard);
void UndoLine(QLineEdit* e);
// Removes the selection unless the widget is read-only.
void ClearLineSelection(QLineEdit* e);

// The Edit menu's state from the widget: the selection, whether it is
// writable, its undo history. hasText is the control's to fill in.
EditMenuState LineEditMenuState(const QLineEdit* e);

} // namespace fw
