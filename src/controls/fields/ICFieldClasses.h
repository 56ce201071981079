#pragma once

// Registers the field classes with the control factory, so layout tables can
// name them: "ICEditField", "ICEditFormatField", "ICAutoCompleteEditField",
// "ICAutoCompleteListBox", and the framework's "TextField" / "EditField".
// Each class also registers itself when its code is linked in; calling this
// once at start-up makes sure of it. Calling it again does no harm.
void RegisterFieldClasses();
