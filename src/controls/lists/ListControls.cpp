#include "controls/lists/ListControls.h"

#include "controls/lists/HRVTimeCardListBox.h"
#include "controls/lists/JobPopupMenu.h"
#include "controls/lists/NSListBox.h"
#include "controls/lists/SearchableMenu.h"
#include "fw/ui/ControlRegistry.h"

void RegisterListControls()
{
    fw::RegisterControlClass(QStringLiteral("NSListBox"), [] { return std::make_unique<NSListBox>(); });
    fw::RegisterControlClass(QStringLiteral("HRVTimeCardListBox"),
                             [] { return std::make_unique<HRVTimeCardListBox>(); });
    fw::RegisterControlClass(QStringLiteral("JobPopupMenu"),
                             [] { return std::make_unique<JobPopupMenu>(); });
    fw::RegisterControlClass(QStringLiteral("SearchableMenu"),
                             [] { return std::make_unique<SearchableMenu>(); });
}
