/*
 * Registers each self-drawn control class with the framework under its own class name, so layout
 * tables can create ICCalendarControl, ICToolbar and ICWhiteButton by name.
 */
#include "controls/drawn/DrawnControls.h"

#include "controls/drawn/ICCalendarControl.h"
#include "controls/drawn/ICToolbar.h"
#include "controls/drawn/ICWhiteButton.h"
#include "fw/ui/ControlRegistry.h"

void RegisterDrawnControls()
{
    fw::RegisterControlClass<ICCalendarControl>(QStringLiteral("ICCalendarControl"));
    fw::RegisterControlClass<ICToolbar>(QStringLiteral("ICToolbar"));
    fw::RegisterControlClass<ICWhiteButton>(QStringLiteral("ICWhiteButton"));
}
