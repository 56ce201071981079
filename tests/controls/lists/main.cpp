#include "GuiTestSupport.h"

#include "controls/lists/ListControls.h"
#include "fw/ui/StandardControls.h"

int main(int argc, char** argv)
{
    fw::RegisterStandardControls();
    RegisterListControls();
    return hrvtest::RunGuiTests(argc, argv);
}
