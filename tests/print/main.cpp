/*
 * Registers the standard, drawn, list and field control kinds before running the GUI tests, so
 * test windows can build those controls.
 */
#include "GuiTestSupport.h"

#include "controls/drawn/DrawnControls.h"
#include "controls/fields/FieldControls.h"
#include "controls/lists/ListControls.h"
#include "fw/ui/StandardControls.h"

int main(int argc, char** argv)
{
    fw::RegisterStandardControls();
    RegisterDrawnControls();
    RegisterListControls();
    RegisterFieldControls();
    return hrvtest::RunGuiTests(argc, argv);
}
