#include "controls/drawn/DrawnControls.h"

#include "controls/drawn/ICCalendarControl.h"
#include "controls/drawn/ICToolbar.h"
#include "controls/drawn/ICWhiteButton.h"
#include "fw/ui/ControlRegistry.h"

void RegisterDrawnControls()
{
    fw::RegisterControlClass(QStringLiteral("ICCalendarControl"),
                             [] { return std::make_unique<ICCalendarControl>(); });
    fw::RegisterControlClass(QStringLiteral("ICToolbar"), [] { return std::make_unique<ICToolbar>(); });
    fw::RegisterControlClass(QStringLiteral("ICWhiteButton"),
                             [] { return std::make_unique<ICWhiteButton>(); });
}
