/*
 * Runs the field-control GUI tests after registering the field controls.
 */
#include "GuiTestSupport.h"

#include "controls/fields/FieldControls.h"

int main(int argc, char** argv)
{
    return hrvtest::RunGuiTests(argc, argv, {RegisterFieldControls});
}
