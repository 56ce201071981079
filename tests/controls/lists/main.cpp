/*
 * Runs this folder's GUI tests with the list control classes registered.
 */
#include "GuiTestSupport.h"

#include "controls/lists/ListControls.h"

int main(int argc, char** argv)
{
    return hrvtest::RunGuiTests(argc, argv, {RegisterListControls});
}
