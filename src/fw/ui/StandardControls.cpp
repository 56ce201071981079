#include "fw/ui/StandardControls.h"

#include "fw/ui/Canvas.h"
#include "fw/ui/CheckBox.h"
#include "fw/ui/ControlRegistry.h"
#include "fw/ui/ImageWell.h"
#include "fw/ui/Label.h"
#include "fw/ui/ListBox.h"
#include "fw/ui/PagePanel.h"
#include "fw/ui/PopupMenu.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/RadioButton.h"
#include "fw/ui/TextField.h"

namespace fw {

namespace {

template <class C>
void add(const char* name)
{
    RegisterControlClass(QString::fromLatin1(name), [] { return std::make_unique<C>(); });
}

} // namespace

void RegisterStandardControls()
{
    add<Label>("Label");
    add<Label>("StaticText");
    add<PushButton>("PushButton");
    add<CheckBox>("CheckBox");
    add<RadioButton>("RadioButton");
    add<ImageWell>("ImageWell");
    add<PagePanel>("PagePanel");
    add<Canvas>("Canvas");
    add<ListBox>("Listbox");
    add<ListBox>("ListBox");
    add<PopupMenu>("PopupMenu");
    add<TextField>("TextField");
    add<TextField>("EditField");
}

} // namespace fw
