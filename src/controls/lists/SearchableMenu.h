#pragma once

#include "fw/ui/PopupMenu.h"

// A pop-up menu that can select a row by its text.
class SearchableMenu : public fw::PopupMenu {
public:
    // Selects the first row whose text equals text (letter case aside);
    // with none, no row is selected.
    virtual void SelectBySearch(const QString& text);
};
