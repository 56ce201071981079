#include "GuiTestSupport.h"

#include "fw/ui/StandardControls.h"

int main(int argc, char** argv)
{
    fw::RegisterStandardControls();
    return hrvtest::RunGuiTests(argc, argv);
}
