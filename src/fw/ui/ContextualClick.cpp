/*
 * Remembers the last noted press's button; a contextual click means that button was the right one.
 */
#include "fw/ui/ContextualClick.h"

namespace fw {

namespace {
Qt::MouseButton gButton = Qt::NoButton;
}

bool IsContextualClick()
{
    return gButton == Qt::RightButton;
}

void NoteMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers)
{
    gButton = button;
}

} // namespace fw
