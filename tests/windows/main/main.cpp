/*
 * Runs the GUI tests, passing command-line arguments and the drawn, list and field control
 * registration functions to hrvtest::RunGuiTests, whose result becomes the exit code.
 */
#include "GuiTestSupport.h"

#include "controls/drawn/DrawnControls.h"
#include "controls/fields/FieldControls.h"
#include "controls/lists/ListControls.h"

int main(int argc, char** argv)
{
    return hrvtest::RunGuiTests(argc, argv,
                                {RegisterDrawnControls, RegisterListControls, RegisterFieldControls});
}
