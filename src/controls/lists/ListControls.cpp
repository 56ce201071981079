/*
 * Registers each list control class with the framework's control registry under its own class
 * name, so a layout table that names one of them can create it.
 */
#include "controls/lists/ListControls.h"

#include "controls/lists/HRVTimeCardListBox.h"
#include "controls/lists/JobPopupMenu.h"
#include "controls/lists/NSListBox.h"
#include "controls/lists/SearchableMenu.h"
#include "fw/ui/ControlRegistry.h"

void RegisterListControls()
{
    fw::RegisterControlClass<NSListBox>(QStringLiteral("NSListBox"));
    fw::RegisterControlClass<HRVTimeCardListBox>(QStringLiteral("HRVTimeCardListBox"));
    fw::RegisterControlClass<JobPopupMenu>(QStringLiteral("JobPopupMenu"));
    fw::RegisterControlClass<SearchableMenu>(QStringLiteral("SearchableMenu"));
}
