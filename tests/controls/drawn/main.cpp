/*
 * Runs the GUI tests with the drawn controls registered.
 */
#include "GuiTestSupport.h"

#include "controls/drawn/DrawnControls.h"

int main(int argc, char** argv)
{
    return hrvtest::RunGuiTests(argc, argv, {RegisterDrawnControls});
}
