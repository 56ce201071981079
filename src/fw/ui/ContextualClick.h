#pragma once

#include <Qt>

namespace fw {

// Whether the mouse-down being handled is a contextual click (the right
// button). Controls note each press before they raise MouseDown.
bool IsContextualClick();
void NoteMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace fw
