/*
 * Registers the four field control classes with the control registry under their own class names,
 * so layouts can create them by name.
 */
#include "controls/fields/FieldControls.h"

#include "controls/fields/ICAutoCompleteEditField.h"
#include "controls/fields/ICAutoCompleteListBox.h"
#include "controls/fields/ICEditField.h"
#include "controls/fields/ICEditFormatField.h"
#include "fw/ui/ControlRegistry.h"

void RegisterFieldControls()
{
    fw::RegisterControlClass<ICEditField>(QStringLiteral("ICEditField"));
    fw::RegisterControlClass<ICEditFormatField>(QStringLiteral("ICEditFormatField"));
    fw::RegisterControlClass<ICAutoCompleteEditField>(QStringLiteral("ICAutoCompleteEditField"));
    fw::RegisterControlClass<ICAutoCompleteListBox>(QStringLiteral("ICAutoCompleteListBox"));
}
