#pragma once

// Makes the list boxes and pop-up menus known to layout tables: the
// framework's "Listbox" and "PopupMenu", and "NSListBox",
// "HRVTimeCardListBox", "JobPopupMenu" and "SearchableMenu".
void RegisterListControls();
