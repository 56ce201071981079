#pragma once

namespace fw {

// What the Edit menu can do with a text control that has the focus.
struct EditMenuState {
    bool selected = false;
    bool writable = false;
    bool hasText = false;
    bool canUndo = false;

    // The enabling pass every text control shares: Cut and Clear by a
    // writable selection, Copy by the selection, Paste by a writable
    // control and text on the clipboard, Select All by the text, Undo by
    // the control's history.
    void EnableItems() const;
};

} // namespace fw
