#include "fw/ui/SingleLineEdit.h"

#include "fw/core/TextFunctions.h"
#include "fw/ui/LineEditText.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace fw {

void SingleLineEdit::keyPressEvent(QKeyEvent* e)
{
    if (!e->matches(QKeySequence::Paste)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Ctrl+Shift+Insert pastes the X11 selection, as in any QLineEdit.
    const bool selection =
        e->key() == Qt::Key_Insert && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    PasteLine(this, selection ? QClipboard::Selection : QClipboard::Clipboard);
    e->accept();
}

void SingleLineEdit::mouseReleaseEvent(QMouseEvent* e)
{
    // The X11 selection is pasted where the middle button was pressed.
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()
        && !isReadOnly()) {
        deselect();
        PasteLine(this, QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void SingleLineEdit::dropEvent(QDropEvent* e)
{
    const QMimeData* mime = e->mimeData();
    const QString text = mime && mime->hasText() ? mime->text() : QString();
    if (OneLine(text) == text) {
        QLineEdit::dropEvent(e);
        return;
    }
    // The same drop, of the text on one line: as long as the text dropped,
    // so QLineEdit selects what came in.
    QMimeData oneLine;
    oneLine.setText(OneLine(text));
    QDropEvent drop(e->position(), e->possibleActions(), &oneLine, e->buttons(), e->modifiers(),
                    e->type());
    drop.setDropAction(e->dropAction());
    QLineEdit::dropEvent(&drop);
    e->setDropAction(drop.dropAction());
    e->setAccepted(drop.isAccepted());
}

} // namespace fw
