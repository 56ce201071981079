/*
 * Turns a choice from the drop-down into a Changed call with that row's text, and marks a row by
 * its text (letter case aside).
 */
#include "windows/entry/HRVJobBevelButtonMenu.h"

#include "fw/core/TextFunctions.h"

HRVJobBevelButtonMenu::HRVJobBevelButtonMenu()
{
    DeclareEvent("Changed", Changed);
}

void HRVJobBevelButtonMenu::OnAction()
{
    // With no row marked there is nothing to hand on.
    if (!Changed || MenuValue() < 0)
        return;
    Changed(List(MenuValue()));
}

void HRVJobBevelButtonMenu::SelectBySearch(const QString& text)
{
    if (text.isEmpty()) {
        SetMenuValue(-1);
        return;
    }
    // The search stops at the first match, so with repeated labels the earliest row is marked.
    for (int row = 0; row < RowCount(); ++row) {
        if (fw::TextEquals(List(row), text)) {
            SetMenuValue(row);
            return;
        }
    }
}
