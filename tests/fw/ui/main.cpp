/*
 * Runs the GUI tests through the shared runner and returns its exit status.
 */
#include "GuiTestSupport.h"

int main(int argc, char** argv)
{
    return hrvtest::RunGuiTests(argc, argv);
}
