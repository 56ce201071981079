#include "GuiTestSupport.h"

#include "controls/fields/FieldControls.h"
#include "fw/ui/StandardControls.h"

int main(int argc, char** argv)
{
    fw::RegisterStandardControls();
    RegisterFieldControls();
    return hrvtest::RunGuiTests(argc, argv);
}
