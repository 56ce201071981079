#include "GuiTestSupport.h"

#include "controls/drawn/DrawnControls.h"
#include "fw/ui/StandardControls.h"

int main(int argc, char** argv)
{
    fw::RegisterStandardControls();
    RegisterDrawnControls();
    return hrvtest::RunGuiTests(argc, argv);
}
