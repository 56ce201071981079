#pragma once

// Makes the field classes known to layout tables: "ICEditField",
// "ICEditFormatField", "ICAutoCompleteEditField" and "ICAutoCompleteListBox".
// Safe to call more than once.
void RegisterFieldControls();
