/*
 * Walks the rows from the top and stops at the first TextEquals match; a full pass without one
 * clears the selection.
 */
#include "controls/lists/SearchableMenu.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/TextFunctions.h"

void SearchableMenu::SelectBySearch(const QString& text)
{
    for (int i = 0; i <= ListCount() - 1; ++i) {
        if (fw::TextEquals(List(i), text)) {
            SetListIndex(i);
            return;
        }
        fw::BackgroundTask();
    }
    SetListIndex(-1);
}
