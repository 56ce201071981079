#include "controls/fields/FieldControls.h"

#include "controls/fields/ICAutoCompleteEditField.h"
#include "controls/fields/ICAutoCompleteListBox.h"
#include "controls/fields/ICEditField.h"
#include "controls/fields/ICEditFormatField.h"
#include "fw/ui/ControlRegistry.h"

void RegisterFieldControls()
{
    fw::RegisterControlClass(QStringLiteral("ICEditField"), [] { return std::make_unique<ICEditField>(); });
    fw::RegisterControlClass(QStringLiteral("ICEditFormatField"),
                             [] { return std::make_unique<ICEditFormatField>(); });
    fw::RegisterControlClass(QStringLiteral("ICAutoCompleteEditField"),
                             [] { return std::make_unique<ICAutoCompleteEditField>(); });
    fw::RegisterControlClass(QStringLiteral("ICAutoCompleteListBox"),
                             [] { return std::make_unique<ICAutoCompleteListBox>(); });
}
