#pragma once

// Makes the list boxes and pop-up menus known to layout tables: "NSListBox",
// "HRVTimeCardListBox", "JobPopupMenu" and "SearchableMenu". Safe to call
// more than once.
void RegisterListControls();
