#pragma once

#include <QLineEdit>

namespace fw {

// The QLineEdit of a single-line text control (a text field, a combo box).
// Text from outside the program (the clipboard, by a paste key or the Edit
// menu; the X11 selection, by the middle button; a drop) comes in on the
// one line it shows: each line break and tab becomes a space, so what the
// control holds is what the person sees. Typing and text set from code
// come in as they are.
class SingleLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

} // namespace fw
