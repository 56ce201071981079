/*
 * Binds each standard control class to the names a layout table can use for it, through
 * RegisterControlClass. Some classes get more than one name: Label also answers to "StaticText",
 * ListBox to both "Listbox" and "ListBox", TextField to "EditField", and ProgressWheel to
 * "ChasingArrows". Each call names one class and one name, so a second name for a class always
 * needs its own line.
 */
#include "fw/ui/StandardControls.h"

#include "fw/ui/BevelButton.h"
#include "fw/ui/Canvas.h"
#include "fw/ui/CheckBox.h"
#include "fw/ui/ComboBox.h"
#include "fw/ui/ControlRegistry.h"
#include "fw/ui/ImageWell.h"
#include "fw/ui/Label.h"
#include "fw/ui/ListBox.h"
#include "fw/ui/PagePanel.h"
#include "fw/ui/PopupMenu.h"
#include "fw/ui/ProgressBar.h"
#include "fw/ui/ProgressWheel.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/RadioButton.h"
#include "fw/ui/TabPanel.h"
#include "fw/ui/TextArea.h"
#include "fw/ui/TextField.h"
#include "fw/ui/UpDownArrows.h"

namespace fw {

void RegisterStandardControls()
{
    RegisterControlClass<Label>(QStringLiteral("Label"));
    RegisterControlClass<Label>(QStringLiteral("StaticText"));
    RegisterControlClass<PushButton>(QStringLiteral("PushButton"));
    RegisterControlClass<CheckBox>(QStringLiteral("CheckBox"));
    RegisterControlClass<RadioButton>(QStringLiteral("RadioButton"));
    RegisterControlClass<ImageWell>(QStringLiteral("ImageWell"));
    RegisterControlClass<PagePanel>(QStringLiteral("PagePanel"));
    RegisterControlClass<Canvas>(QStringLiteral("Canvas"));
    // Both capitalisations are registered, each as a separate name for the same class.
    RegisterControlClass<ListBox>(QStringLiteral("Listbox"));
    RegisterControlClass<ListBox>(QStringLiteral("ListBox"));
    RegisterControlClass<PopupMenu>(QStringLiteral("PopupMenu"));
    RegisterControlClass<TextField>(QStringLiteral("TextField"));
    RegisterControlClass<TextField>(QStringLiteral("EditField"));
    RegisterControlClass<BevelButton>(QStringLiteral("BevelButton"));
    RegisterControlClass<UpDownArrows>(QStringLiteral("UpDownArrows"));
    RegisterControlClass<ComboBox>(QStringLiteral("ComboBox"));
    RegisterControlClass<TextArea>(QStringLiteral("TextArea"));
    RegisterControlClass<TabPanel>(QStringLiteral("TabPanel"));
    RegisterControlClass<ProgressBar>(QStringLiteral("ProgressBar"));
    RegisterControlClass<ProgressWheel>(QStringLiteral("ProgressWheel"));
    // A second name for ProgressWheel, registered the same way as the alias names above.
    RegisterControlClass<ProgressWheel>(QStringLiteral("ChasingArrows"));
}

} // namespace fw
